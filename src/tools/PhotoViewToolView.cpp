/*
 * Passes the tools' requests on to one canvas view, mostly as single calls. The work of its own
 * lies in translating points between screen, widget, scrolled client and image pixels, and in
 * finding another canvas under the pointer. A drop runs through CanvasAt to the target view, turns
 * the point into that view's image pixels and lets the target take the layer content. No state is
 * kept besides the view pointer.
 */
#include "tools/PhotoViewToolView.h"

#include <QApplication>
#include <QCursor>
#include <QMdiArea>

#include "model/selection/RegionHost.h"
#include "view/CChildFrame.h"
#include "view/CPhotoView.h"

CPhotoDoc* PhotoViewToolView::GetDocument() const
{
    return m_view->GetDocument();
}

IPhotoViewSink* PhotoViewToolView::GetViewSink()
{
    return m_view;
}

CUndoManager* PhotoViewToolView::GetUndoManager()
{
    return m_view->GetUndoManager();
}

double PhotoViewToolView::GetZoom() const
{
    return m_view->GetZoom();
}

POINT PhotoViewToolView::GetCentringOffset() const
{
    return m_view->GetCentringOffset();
}

POINT PhotoViewToolView::GetScrollPosition() const
{
    return m_view->GetScrollPosition();
}

void PhotoViewToolView::ClientToImage(POINT* pt, BOOL truncate) const
{
    m_view->ClientToImage(pt, truncate);
}

void PhotoViewToolView::ImageToClient(POINT* pt) const
{
    m_view->ImageToClient(pt);
}

void PhotoViewToolView::ImageToClientRect(RECT* rc) const
{
    m_view->ImageToClientRect(rc);
}

void PhotoViewToolView::SubtractScrollOffset(POINT* pt) const
{
    m_view->SubtractScrollOffset(pt);
}

void PhotoViewToolView::InvalidateClient(const RECT* rect, BOOL erase)
{
    // A null rect stands for the whole client area.
    if (rect)
        m_view->InvalidateRect(rect, erase);
    else
        m_view->Invalidate(erase);
}

void PhotoViewToolView::SetCapture()
{
    m_view->SetCapture();
}

void PhotoViewToolView::ReleaseCapture()
{
    // Not tied to m_view, unlike SetCapture; HasCapture tells whether this view is the holder.
    CWnd::ReleaseCapture();
}

BOOL PhotoViewToolView::HasCapture() const
{
    return CWnd::GetCapture() == m_view;
}

void PhotoViewToolView::SetViewTimer(UINT id, UINT elapseMs)
{
    m_view->SetTimer(id, elapseMs);
}

void PhotoViewToolView::KillViewTimer(UINT id)
{
    m_view->KillTimer(id);
}

CDC* PhotoViewToolView::GetClientDC()
{
    // Every context obtained here has to go back through ReleaseClientDC on the same view, as
    // RubberBandOnScreen::Show does.
    return m_view->GetDC();
}

void PhotoViewToolView::ReleaseClientDC(CDC* dc)
{
    m_view->ReleaseDC(dc);
}

BOOL PhotoViewToolView::IsKeyDown(UINT vk) const
{
    // The high bit marks a pressed key and makes the signed result negative; a key that is merely
    // toggled on, such as Caps Lock, gives 1 and does not count.
    return CWnd::GetKeyState(int(vk)) < 0;
}

void PhotoViewToolView::SetCursorById(UINT id)
{
    m_view->SetCursorById(id);
}

void PhotoViewToolView::BeginWaitCursor()
{
    // The cast selects RegionHost's member of this name; EndWaitCursor goes through the same base
    // so that the two stay paired.
    static_cast<RegionHost*>(m_view)->BeginWaitCursor();
}

void PhotoViewToolView::EndWaitCursor()
{
    static_cast<RegionHost*>(m_view)->EndWaitCursor();
}

void PhotoViewToolView::ZoomIn(const POINT* imagePoint)
{
    m_view->ZoomIn(imagePoint);
}

void PhotoViewToolView::ZoomOut(const POINT* imagePoint)
{
    m_view->ZoomOut(imagePoint);
}

void PhotoViewToolView::ZoomToRect(RECT* imageRect)
{
    m_view->ZoomToRect(imageRect);
}

BOOL PhotoViewToolView::ScrollTo(POINT position)
{
    return m_view->ScrollTo(position);
}

void PhotoViewToolView::RefreshGeometry()
{
    m_view->RefreshAfterUndo(IUndoViewHost::REFRESH_GEOMETRY | IUndoViewHost::REFRESH_DOCUMENT);
}

BOOL PhotoViewToolView::HasFocus() const
{
    return m_view->hasFocus();
}

BOOL PhotoViewToolView::GetCursorPoint(POINT* pt) const
{
    // The result is in scrolled client pixels, and a pointer outside the view still yields a
    // point, so success says nothing about being inside.
    const QPoint local = m_view->mapFromGlobal(QCursor::pos());
    POINT p{local.x(), local.y()};
    m_view->AddScrollOffset(&p);
    *pt = p;
    return TRUE;
}

BOOL PhotoViewToolView::IsInsideClient(POINT client) const
{
    // Takes an unscrolled point, since the widget's rectangle starts at (0, 0); a view 200 pixels
    // wide accepts x from 0 to 199.
    return m_view->rect().contains(client.x, client.y);
}

CPhotoView* PhotoViewToolView::CanvasAt(POINT client, QPoint* targetClient) const
{
    const QPoint global = m_view->mapToGlobal(QPoint(client.x, client.y));
    // The widget under the point may be a child of a canvas, so the search climbs the parents
    // until it meets one.
    for (QWidget* widget = QApplication::widgetAt(global); widget; widget = widget->parentWidget()) {
        auto* canvas = dynamic_cast<CPhotoView*>(widget);
        if (!canvas)
            continue;
        // The tool's own canvas ends the search with nullptr, so a drop on it is not treated as a
        // transfer.
        if (canvas == m_view)
            return nullptr;
        // Written only when a canvas is found; callers must test the returned pointer before using
        // the point.
        if (targetClient)
            *targetClient = canvas->mapFromGlobal(global);
        return canvas;
    }
    return nullptr;
}

const CPhotoDoc* PhotoViewToolView::CanvasDocumentAt(POINT client) const
{
    const CPhotoView* canvas = CanvasAt(client, nullptr);
    return canvas ? canvas->GetDocument() : nullptr;
}

BOOL PhotoViewToolView::DropOnCanvasAt(POINT client, const CLayer* source, POINT offset)
{
    QPoint at;
    CPhotoView* canvas = CanvasAt(client, &at);
    if (!canvas)
        return FALSE;
    POINT q{at.x(), at.y()};
    // The scroll offset has to be added first, because ClientToImage works on scrolled pixels.
    canvas->AddScrollOffset(&q);
    canvas->ClientToImage(&q, TRUE);
    // The offset is the grabbed point's distance from the content's origin: a drop at image point
    // (120, 80) with offset (20, 30) passes (100, 50).
    const BOOL taken = canvas->MoveSelectionToLayer(source, q.x - offset.x, q.y - offset.y);
    // The target window is activated and repainted even if it did not take the content; a canvas
    // outside an MDI area is only repainted.
    if (CChildFrame* frame = canvas->GetFrame(); frame && frame->mdiArea())
        frame->mdiArea()->setActiveSubWindow(frame);
    canvas->Invalidate(FALSE);
    return taken;
}
