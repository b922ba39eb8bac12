// The view's life cycle, its own messages, the bindings the model uses
// (selection host, undo host, display sink), commands and printing.

#include <QMetaObject>
#include <QPaintDevice>
#include <QPainter>

#include "model/document/DocumentEdit.h"
#include "kit/KitBitmapDC.h"
#include "platform/CommandIds.h"
#include "model/document/CPhotoDoc.h"
#include "model/edits/DocumentModes.h"
#include "model/undo/CUndoManager.h"
#include "view/CChildFrame.h"
#include "view/CHorzScrollDlgBar.h"
#include "view/CPhotoView.h"
#include "view/CViewDropTarget.h"
#include "view/CVertScrollDlgBar.h"
#include "view/IViewTool.h"
#include "view/IViewToolHost.h"
#include "view/ViewCommandHooks.h"

namespace photoview {

// Works in hundredths of an inch with y pointing up, so ph is negative and the rectangle's bottom
// member holds the edge nearer the top of the page. An image of 720 x 360 at 72 dpi and 100
// percent gives a = 1000 and b = 500. Fitted to a page of 800 by -1100 it becomes 800 by 400 with
// top -750 and bottom -350, centred on -550.
CRect PrintDestination(int width, int height, int resolution, const PrintLayout& layout, int pw, int ph)
{
    // Files carry resolution 0 or 1 at times; nothing here may divide by 0.
    const double res = resolution > 0 ? resolution : 72;
    const double f = (layout.zoomPercent > 0 ? layout.zoomPercent : 100) * 0.01;
    const double a = 100.0 * width * f / res;
    const double b = 100.0 * height * f / res;
    // An empty image ends here, before a and b are used as divisors below.
    if (a <= 0 || b <= 0)
        return CRect();
    if (layout.fitToPaper) {
        // The smaller of the two ratios decides which side fills the paper, and the other side is
        // centred. Zoom scales a and b alike, so it cancels out and has no effect when fitting.
        if (pw / a < -ph / b) {
            const double h = b * pw / a;
            const int top = int((ph - h) * 0.5);
            return CRect(0, top, pw, top + int(h));
        }
        const double w = a * (-ph / b);
        return CRect(int((pw - w) * 0.5), ph, int((pw - w) * 0.5 + w), 0);
    }
    // The factor is 100 / 25.4, the hundredths of an inch in a millimetre: a 10 mm start becomes
    // 39 after truncation.
    const double x = layout.startXmm * 3.9370078740157477;
    const double y = layout.startYmm * 3.9370078740157477;
    return CRect(int(x), int(-(y + b)), int(x + a), int(-y));
}

} // namespace photoview

CPhotoView::CPhotoView(CPhotoDoc* doc, IViewToolHost* host, QWidget* parent)
    : CWnd(parent), m_pDoc(doc), m_pHost(host), m_undo(std::make_unique<CUndoManager>())
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    MapCommand(ID_VIEW_ZOOM_IN, &CPhotoView::OnViewZoomIn);
    MapCommand(ID_VIEW_ZOOM_OUT, &CPhotoView::OnViewZoomOut);
    MapCommand(ID_VIEW_ACTUAL_PIXELS, &CPhotoView::OnViewActualPixels);
    MapCommand(ID_VIEW_FIT_WINDOW, &CPhotoView::OnViewFitWindow);
    MapCommand(ID_FILE_PRINT, &CPhotoView::OnFilePrint);
    MapCommand(ID_FILE_PRINT_DIRECT, &CPhotoView::OnFilePrintDirect);
    MapCommand(ID_LAYER_RESIZE, &CPhotoView::OnLayerResize);
    MapCommand(ID_FILE_PRINT_OPTIONS, &CPhotoView::OnFilePrintOptions);
    MapCommand(32982, [this] { OnFileSaveForWeb(); });
    MapSelectionCommands();
    MapLayerCommands();
    // The handler is captured by value, so the bound command doesn't depend on the loop's
    // reference to the hook.
    for (const ViewCommandHook& hook : GetViewCommandHooks())
        MapCommandRange(hook.first, hook.last, [this, handler = hook.handler](UINT id) { handler(*this, id); });
    MapCommandRules();
    m_dropTarget = std::make_unique<CViewDropTarget>();
    m_dropTarget->AddFormat(QStringLiteral("MerovelPhoto_Layers"));
    m_dropTarget->Register(this);
    // The document gets a plain pointer to an object this view owns, so the destructor has to take
    // it back.
    m_pDoc->SetUndoSaveWait(m_undo.get());
}

CPhotoView::~CPhotoView()
{
    // A drag in progress ends with its view, its timers with it.
    if (IViewTool* tool = CurrentTool(); tool && tool->Flags().buttonDown)
        tool->AbortStroke();
    // No render may reach a view that is gone.
    m_pDoc->GetDisplayCache().DetachView(this);
    // A resize still pending gives the real layer back to the list, which owns it.
    docmodes::EndLayerResize(*m_pDoc, nullptr);
    // The wait must come before m_undo is destroyed with the other members.
    m_undo->WaitForSave();
    // Cleared only if it is still this view's manager. A pointer set by someone else since then
    // stays in place.
    if (m_pDoc->GetUndoSaveWait() == m_undo.get())
        m_pDoc->SetUndoSaveWait(nullptr);
}

// The order matters: the zoom comes first, because the frame size, the centring and the cache
// update that follow work from it. The initialised flag is what lets OnActivateView act, so
// earlier activation messages do nothing.
void CPhotoView::OnInitialUpdate()
{
    SetZoom(CalcFitZoom());
    SizeFrameToImage();
    CalcCentringOffset();
    m_pDoc->ApplyStoredGuides();
    m_bInitialised = TRUE;
    DocumentEdit(*m_pDoc).Region().Attach(this);
    m_undo->Attach(this);
    m_pDoc->GetDisplayCache().Update(m_pDoc->GetLayers(), m_dZoom, nullptr);
    UpdateScrollBars();
    Invalidate(TRUE);
}

// Acts only on a deactivation in which both view pointers are equal. When they differ, as in a
// switch from one view to another, a pending edit is left alone.
void CPhotoView::OnActivateView(BOOL activate, CPhotoView* activated, CPhotoView* deactivated)
{
    if (!m_bInitialised || activate || activated != deactivated)
        return;
    // A pending crop or layer resize is dropped, not applied.
    if (m_pDoc->IsCropMode() || m_pDoc->IsLayerResize()) {
        DocumentEdit edit(*m_pDoc);
        // The tools end their own edits: the resize puts the real layer back.
        for (const int index : {VIEW_TOOL_CROP, VIEW_TOOL_LAYER_RESIZE})
            if (IViewTool* tool = m_pHost ? m_pHost->GetTool(index) : nullptr)
                tool->DropPendingEdit(this);
        // The mode flags are cleared here even if there is no host or the host has no such tool,
        // so the modes end in either case.
        edit.SetCropMode(FALSE);
        edit.SetLayerResize(FALSE);
        Invalidate(FALSE);
    }
}

void CPhotoView::OnLayerResize()
{
    // Without a host or the tool the command does nothing.
    if (IViewTool* tool = m_pHost ? m_pHost->GetTool(VIEW_TOOL_LAYER_RESIZE) : nullptr)
        tool->StartPendingEdit(this);
}

void CPhotoView::RefreshComposite()
{
    // The cache is brought up to date before the repaint is requested, because painting takes its
    // pixels from the cache.
    m_pDoc->GetDisplayCache().Update(m_pDoc->GetLayers(), m_dZoom, nullptr);
    Invalidate(FALSE);
}

BOOL CPhotoView::HasSelection() const
{
    return m_pDoc->HasSelection();
}

void CPhotoView::DeleteSelection(BOOL ctrl, BOOL alt)
{
    // The work is done by a registered worker. If none is registered, the call has no effect.
    if (const ViewDeleteWorker& worker = GetViewDeleteWorker())
        worker(*this, ctrl, alt);
}

void CPhotoView::InvalidateView()
{
    // Called on the render workers: the repaint is queued for this thread
    // and dropped when the view is gone by then.
    QMetaObject::invokeMethod(this, [this] { Invalidate(FALSE); }, Qt::QueuedConnection);
}

// The two messages handled here return 0, and anything else goes on to the message hook, whose
// result is returned.
LRESULT CPhotoView::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == UM_RENDER_DONE) {
        ++m_nRenderDone;
        return 0;
    }
    if (msg == UM_PREVIEW_BITMAPS) {
        // Both parameters carry pointers to bitmap handles, image first and mask second. The
        // sender must keep them valid until the call returns.
        OnPreviewBitmaps(reinterpret_cast<const KitBitmapHandle*>(wParam),
                         reinterpret_cast<const KitBitmapHandle*>(lParam));
        return 0;
    }
    return SendViewMessageHook(*this, msg, wParam, lParam);
}

CSize CPhotoView::DocumentSize() const
{
    return CSize(m_pDoc->GetWidth(), m_pDoc->GetHeight());
}

int CPhotoView::ColorMode() const
{
    return m_pDoc->GetColorMode();
}

// TRUE means a floating selection was there and has been dropped, FALSE that there was nothing to
// do.
BOOL CPhotoView::DropFloatingSelection()
{
    if (!m_pDoc->IsFloating())
        return FALSE;
    m_pDoc->DropRegionLayer(TRUE);
    return TRUE;
}

void CPhotoView::SetStrokeGate(const KitBitmapHandle* gate)
{
    DocumentEdit(*m_pDoc).ToolLayer().SetGateMask(gate);
}

void CPhotoView::SetAntsTimer(bool on)
{
    on ? (void)SetTimer(kAntsTimerId, kAntsPeriodMs) : (void)KillTimer(kAntsTimerId);
}

void CPhotoView::RefreshAfterUndo(unsigned what)
{
    // Centring is recalculated before the scroll bars and rulers are updated. A geometry change
    // also leads to the full repaint below, while a change to the layers alone only redraws the
    // list.
    if (what & REFRESH_GEOMETRY) {
        CalcCentringOffset();
        UpdateScrollBars();
        UpdateRulers(0);
    }
    if (what & (REFRESH_VIEW | REFRESH_GEOMETRY | REFRESH_DOCUMENT))
        Invalidate(TRUE);
    if (what & REFRESH_LAYERS)
        m_pDoc->RepaintLayerList();
}

void CPhotoView::ShowOpacity(int percent)
{
    (void)percent;
    // The percentage is not used: the whole list is repainted instead.
    m_pDoc->RepaintLayerList();
}

void CPhotoView::ShowBlendMode(int mode)
{
    (void)mode;
    m_pDoc->RepaintLayerList();
}

// Flattens the cached composite onto white at its own size, then lets the painter scale that page
// into the rectangle from PrintDestination. Without a composite, or if its image or mask is
// absent, nothing is drawn.
void CPhotoView::PrintTo(QPainter& painter, const photoview::PrintLayout& layout)
{
    const CLayer* composite = m_pDoc->GetDisplayCache().GetComposite();
    if (!composite || !composite->GetImage() || !composite->GetMask())
        return;
    // The composite over white, as the printer gets it.
    const QImage colour = KitBitmapDC::WrapRows(*composite->GetImage());
    const QImage coverage = KitBitmapDC::WrapRows(*composite->GetMask());
    QImage page(colour.size(), QImage::Format_RGB888);
    for (int y = 0; y < page.height(); ++y) {
        const uchar* c = colour.constScanLine(y);
        const uchar* a = coverage.constScanLine(y);
        uchar* out = page.scanLine(y);
        for (int x = 0; x < page.width(); ++x) {
            // The mask value weighs the colour against white: colour 100 with coverage 51 gives
            // (100 * 51 + 255 * 204) / 255 = 224. Coverage 0 leaves pure white and 255 the
            // unchanged colour. The index 2 - ch reverses the channel order for the RGB888 page.
            const int k = a[x];
            for (int ch = 0; ch < 3; ++ch)
                out[3 * x + ch] = uchar((c[3 * x + 2 - ch] * k + 255 * (255 - k)) / 255);
        }
    }
    QPaintDevice* device = painter.device();
    // These are device pixels per hundredth of an inch. At 600 dpi the factor is 6, so a width of
    // 4800 pixels becomes pw = 800. The height is negated to suit PrintDestination.
    const double dpiX = device->logicalDpiX() / 100.0, dpiY = device->logicalDpiY() / 100.0;
    const int pw = int(device->width() / dpiX), ph = -int(device->height() / dpiY);
    const CRect d = photoview::PrintDestination(m_pDoc->GetWidth(), m_pDoc->GetHeight(), m_pDoc->GetResolution(), layout,
                                                pw, ph);
    // 0.01 inch with y upward to device pixels.
    const QRectF target(d.left * dpiX, -d.bottom * dpiY, d.Width() * dpiX, d.Height() * dpiY);
    // At 600 dpi a rectangle with top -750 and bottom -350 lands at device y 2100 with a height of
    // 2400.
    painter.drawImage(target, page);
}
