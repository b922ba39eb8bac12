#pragma once

// What a tool needs of the canvas view it works in: the document and the
// view's undo history, the coordinate conversions with the view's rounding,
// repaints, the mouse capture, the view's timers, a client-area DC for XOR
// feedback, the keyboard state and cursors. The canvas view is adapted to it;
// tests use a stand-in.

#include "platform/WinTypes.h"

class CDC;
class CLayer;
class CPhotoDoc;
class CUndoManager;
class IPhotoViewSink;

class IToolView {
public:
    virtual ~IToolView() = default;

    virtual CPhotoDoc* GetDocument() const = 0;
    // The sink the stroke display is rebuilt for.
    virtual IPhotoViewSink* GetViewSink() = 0;
    // nullptr while the view has no history.
    virtual CUndoManager* GetUndoManager() = 0;

    virtual double GetZoom() const = 0;
    // Image pixels; negative while the zoomed image is smaller than the window.
    virtual POINT GetCentringOffset() const = 0;
    virtual POINT GetScrollPosition() const = 0;

    // Scrolled client pixels to image pixels: trunc(v / zoom + h) + offset,
    // h 0 with truncation, else 0.5.
    virtual void ClientToImage(POINT* pt, BOOL truncate) const;
    // Image pixels to scrolled client pixels: trunc((v - offset) * zoom + 0.5).
    virtual void ImageToClient(POINT* pt) const;
    virtual void ImageToClientRect(RECT* rc) const;
    virtual void SubtractScrollOffset(POINT* pt) const;

    // Window client pixels; nullptr repaints the whole view.
    virtual void InvalidateClient(const RECT* rect, BOOL erase) = 0;

    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual BOOL HasCapture() const = 0;

    // The view's window timers by id (the selection outline's is 32903).
    virtual void SetViewTimer(UINT id, UINT elapseMs) = 0;
    virtual void KillViewTimer(UINT id) = 0;

    // A DC on the client area outside painting; nullptr when there is none.
    virtual CDC* GetClientDC() = 0;
    virtual void ReleaseClientDC(CDC* dc) = 0;

    // Whether the key (VK_SHIFT, VK_CONTROL, VK_MENU) is held now.
    virtual BOOL IsKeyDown(UINT vk) const = 0;
    virtual void SetCursorById(UINT id) = 0;
    // Whether the view has the keyboard focus (a click that activates it selects nothing).
    virtual BOOL HasFocus() const { return TRUE; }
    // The pointer in scrolled client pixels; FALSE, with pt unchanged, when unknown.
    virtual BOOL GetCursorPoint(POINT* pt) const
    {
        (void)pt;
        return FALSE;
    }
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}

    // The view's zoom steps (doubling up to 16, halving down to 1/8) about an
    // image point, and the zoom that shows an image rectangle.
    virtual void ZoomIn(const POINT* imagePoint) { (void)imagePoint; }
    virtual void ZoomOut(const POINT* imagePoint) { (void)imagePoint; }
    virtual void ZoomToRect(RECT* imageRect) { (void)imageRect; }
    // Scrolls to position (zoomed pixels) when the frame's two scroll bars
    // exist and one of them shows; FALSE, with nothing scrolled, otherwise.
    virtual BOOL ScrollTo(POINT position)
    {
        (void)position;
        return FALSE;
    }

    // The document's canvas changed size: the view re-centres, updates its
    // scroll bars and rulers and repaints.
    virtual void RefreshGeometry() {}

    // The stroke began by merging the floating selection into its layer.
    virtual void SetStrokeMerged(bool merged) { (void)merged; }

    // A drag that leaves the view (points in this view's client pixels).
    virtual BOOL IsInsideClient(POINT client) const
    {
        (void)client;
        return TRUE;
    }
    // The document of another canvas under the point; nullptr over anything else.
    virtual const CPhotoDoc* CanvasDocumentAt(POINT client) const
    {
        (void)client;
        return nullptr;
    }
    // That canvas takes a copy of source placed offset image pixels up and
    // left of the pointer, and becomes the active window; FALSE when it took nothing.
    virtual BOOL DropOnCanvasAt(POINT client, const CLayer* source, POINT offset)
    {
        (void)client;
        (void)source;
        (void)offset;
        return FALSE;
    }
};
