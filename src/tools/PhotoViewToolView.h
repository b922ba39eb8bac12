/*
 * Adapts a canvas view to the interface the tools are written against, so that they need not know
 * the view class. Nearly every override forwards to the view given at construction; the pair for
 * other canvases goes through the private CanvasAt.
 */
#pragma once

// The canvas view as the tools see it.

#include "tools/IToolView.h"

class CPhotoView;
class QPoint;

class PhotoViewToolView : public IToolView {
public:
    // The view must not be null: the forwarding methods use it without a test.
    explicit PhotoViewToolView(CPhotoView* view) : m_view(view) {}

    CPhotoView* GetView() const { return m_view; }

    CPhotoDoc* GetDocument() const override;
    IPhotoViewSink* GetViewSink() override;
    CUndoManager* GetUndoManager() override;
    double GetZoom() const override;
    POINT GetCentringOffset() const override;
    POINT GetScrollPosition() const override;
    void ClientToImage(POINT* pt, BOOL truncate) const override;
    void ImageToClient(POINT* pt) const override;
    void ImageToClientRect(RECT* rc) const override;
    void SubtractScrollOffset(POINT* pt) const override;
    void InvalidateClient(const RECT* rect, BOOL erase) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    BOOL HasCapture() const override;
    void SetViewTimer(UINT id, UINT elapseMs) override;
    void KillViewTimer(UINT id) override;
    // Pairs with ReleaseClientDC, which must be given the same context.
    CDC* GetClientDC() override;
    void ReleaseClientDC(CDC* dc) override;
    BOOL IsKeyDown(UINT vk) const override;
    void SetCursorById(UINT id) override;
    BOOL HasFocus() const override;
    // Yields a scrolled point, whereas IsInsideClient and the two canvas methods below take
    // unscrolled ones.
    BOOL GetCursorPoint(POINT* pt) const override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void ZoomIn(const POINT* imagePoint) override;
    void ZoomOut(const POINT* imagePoint) override;
    void ZoomToRect(RECT* imageRect) override;
    BOOL ScrollTo(POINT position) override;
    void RefreshGeometry() override;
    BOOL IsInsideClient(POINT client) const override;
    const CPhotoDoc* CanvasDocumentAt(POINT client) const override;
    BOOL DropOnCanvasAt(POINT client, const CLayer* source, POINT offset) override;

private:
    // Another canvas under the client point, with the point in its own client pixels.
    CPhotoView* CanvasAt(POINT client, QPoint* targetClient) const;

    // Borrowed, never deleted here, so the view has to outlive this object. CanvasAt also compares
    // against it to recognise the tool's own canvas.
    CPhotoView* m_view;
};
