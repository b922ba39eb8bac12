/*
 * Arranges the rulers, scroll bars and canvas view inside one client widget, and answers the main
 * window for the document shown. SetView connects view, bars and document; DestroyView undoes
 * that, for the close path and the destructor alike. m_pView is null before SetView and after
 * closing; requests forwarded to the view then give false, 0 or nullptr, or do nothing. A resize
 * runs through LayOut to the view, then through RecalcBars into a second LayOut.
 */
#include "model/document/DocumentEdit.h"
#include "view/CChildFrame.h"

#include <QCloseEvent>
#include <QMenu>

#include "model/document/CPhotoDoc.h"
#include "platform/CommandIds.h"
#include "platform/MessageBox.h"
#include "platform/ResStrings.h"
#include "view/CHorzScrollDlgBar.h"
#include "view/CPhotoView.h"
#include "view/CRuler.h"
#include "view/CVertScrollDlgBar.h"
#include "view/IViewTool.h"
#include "view/IViewToolHost.h"

namespace {

const char* const kCropQuestion = "選択された領域を切り取りますか？";
const char* const kResizeQuestion = "ﾚｲﾔｰのｻｲｽﾞを変更しますか？";

QWidget* MakeRuler(CChildFrame* frame, QWidget* parent, UINT id)
{
    auto* ruler = new CRuler(frame, id == CChildFrame::kTopRulerId, parent);
    ruler->setObjectName(QString::number(id));
    ruler->setWindowTitle(QString());
    return ruler;
}

// Ctrl+W is File > Close's accelerator, which runs under that command's
// enabling; the window menu keeps the system's Ctrl+F4.
void LeaveCtrlWToFileClose(QMenu* systemMenu)
{
    if (!systemMenu)
        return;
    const QKeySequence ctrlW(Qt::CTRL | Qt::Key_W);
    for (QAction* action : systemMenu->actions()) {
        QList<QKeySequence> keys = action->shortcuts();
        if (keys.removeAll(ctrlW) > 0)
            action->setShortcuts(keys);
    }
}

} // namespace

// m_client must stay declared before the rulers and bars in the class: members are initialised in
// declaration order, and the others take it as their parent.
CChildFrame::CChildFrame(QWidget* parent)
    : QMdiSubWindow(parent), m_client(new QWidget(this)), m_topRuler(MakeRuler(this, m_client, kTopRulerId)),
      m_leftRuler(MakeRuler(this, m_client, kLeftRulerId)), m_horzBar(new CHorzScrollDlgBar(m_client)),
      m_vertBar(new CVertScrollDlgBar(m_client))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(m_client);
    // Only the view's zoom shows the bars, once it has set their step.
    m_horzBar->hide();
    m_vertBar->hide();
    LeaveCtrlWToFileClose(systemMenu());
    MapCommand(ID_FILE_CLOSE, [this] { close(); });
    // windowStateChanged also reports minimising and maximising, so only a flip of the
    // WindowActive bit reaches the view. The connection is kept because the destructor has to cut
    // it.
    m_activation = connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
        const bool was = before & Qt::WindowActive, is = now & Qt::WindowActive;
        if (m_pView && was != is)
            m_pView->OnActivateView(is, m_pView, m_pView);
    });
}

CChildFrame::~CChildFrame()
{
    // The base still reports state changes while it is destroyed.
    disconnect(m_activation);
    // Does nothing after an accepted close, which has already destroyed the view. Otherwise the
    // view goes here, while m_host still exists, since members are destroyed only after this body.
    DestroyView();
}

void CChildFrame::DestroyView()
{
    if (!m_pView)
        return;
    // The document and both bars were given pointers to this frame or its view, so they are told
    // to let go before the delete.
    if (CPhotoDoc* doc = m_pView->GetDocument())
        doc->SetGuideRulers(nullptr);
    m_horzBar->SetView(nullptr);
    m_vertBar->SetView(nullptr);
    delete m_pView;
    m_pView = nullptr;
}

void CChildFrame::SetToolHost(std::unique_ptr<IViewToolHost> host)
{
    m_host = std::move(host);
}

void CChildFrame::SetView(CPhotoView* view)
{
    m_pView = view;
    view->setParent(m_client);
    view->SetFrame(this);
    m_horzBar->SetView(view);
    m_vertBar->SetView(view);
    if (CPhotoDoc* doc = view->GetDocument())
        doc->SetGuideRulers(this);
    LayOut();
}

CSize CChildFrame::GetBarsClientSize() const
{
    return CSize(m_client->width() - kRulerThickness, m_client->height() - kRulerThickness);
}

void CChildFrame::ResizeForClient(int cx, int cy)
{
    // The frame around the client is the style's and the window manager's:
    // measured, not assumed.
    const QSize frame = size() - m_client->size();
    // A 426 x 350 window around a 418 x 318 client has a frame of 8 x 32; asking for 400 x 300
    // gives 8 + 400 + 18 by 32 + 300 + 18, the same window.
    resize(frame + QSize(cx + kRulerThickness, cy + kRulerThickness));
}

QSize CChildFrame::sizeHint() const
{
    return size().expandedTo(minimumSizeHint());
}

void CChildFrame::RecalcBars(int cx, int cy)
{
    const bool horz = m_horzBar->GetInfo().nMax != 0;
    const bool vert = m_vertBar->GetInfo().nMax != 0;
    if (horz == vert) {
        m_horzBar->Resize(cx, cy, kCornerReserve);
        m_vertBar->Resize(cx, cy, kCornerReserve);
    } else if (horz) {
        m_horzBar->Resize(cx, cy, CScrollDlgBar::kThickness);
    } else {
        m_vertBar->Resize(cx, cy, CScrollDlgBar::kThickness);
    }
    LayOut();
}

void CChildFrame::LayOut()
{
    const int t = kRulerThickness;
    const int w = m_client->width(), h = m_client->height();
    // isVisibleTo does not depend on the window being on screen, so a layout before the first show
    // already counts unhidden bars.
    const int barH = m_horzBar->isVisibleTo(m_client) ? CScrollDlgBar::kThickness : 0;
    const int barW = m_vertBar->isVisibleTo(m_client) ? CScrollDlgBar::kThickness : 0;
    m_topRuler->setGeometry(t, 0, std::max(0, w - t), t);
    m_leftRuler->setGeometry(0, t, t, std::max(0, h - t));
    m_horzBar->setGeometry(t, h - CScrollDlgBar::kThickness, std::max(0, w - t), CScrollDlgBar::kThickness);
    m_vertBar->setGeometry(w - CScrollDlgBar::kThickness, t, CScrollDlgBar::kThickness, std::max(0, h - t));
    // The bars are placed even while hidden, but the view gives up room only for a shown one: a
    // 418 x 318 client without bars leaves it 400 x 300.
    if (m_pView)
        m_pView->setGeometry(t, t, std::max(0, w - t - barW), std::max(0, h - t - barH));
}

void CChildFrame::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    LayOut();
    if (m_pView) {
        // The view already has its new geometry when it hears of the resize, and RecalcBars comes
        // last because it chooses by the ranges that hold after this call.
        m_pView->OnFrameResized();
        const CSize size = GetBarsClientSize();
        RecalcBars(size.cx, size.cy);
    }
}

void CChildFrame::SetRulerOrigin(int ruler, int origin)
{
    (ruler == 1 ? m_nTopOrigin : m_nLeftOrigin) = origin;
    (ruler == 1 ? m_topRuler : m_leftRuler)->update();
}

std::vector<int> CChildFrame::GetRulerGuides(int ruler) const
{
    return ruler == 1 ? m_topGuides : m_leftGuides;
}

void CChildFrame::SetRulerGuides(int ruler, const std::vector<int>& positions)
{
    std::vector<int>& guides = ruler == 1 ? m_topGuides : m_leftGuides;
    // Positions beyond kMaxGuides are dropped from the end, and an empty list clears the guides.
    guides.assign(positions.begin(), positions.begin() + std::min<size_t>(positions.size(), CPhotoDoc::kMaxGuides));
    (ruler == 1 ? m_topRuler : m_leftRuler)->update();
}

CommandRouter::Chain CChildFrame::CommandTargets()
{
    CommandRouter::Chain chain;
    if (m_pView)
        chain.push_back(m_pView);
    if (m_pDocTarget)
        chain.push_back(m_pDocTarget);
    chain.push_back(this);
    return chain;
}

bool CChildFrame::IsCropPending() const
{
    return m_pView && m_pView->GetDocument() && m_pView->GetDocument()->IsCropMode();
}

bool CChildFrame::IsLayerResizePending() const
{
    return m_pView && m_pView->GetDocument() && m_pView->GetDocument()->IsLayerResize();
}

// The tool carries the edit out or drops it; whatever it did, the mode ends here.
void CChildFrame::EndPendingEdit(int toolIndex, bool apply)
{
    if (m_pView)
        m_pView->EndPendingEdit(toolIndex, apply);
}

void CChildFrame::ApplyCrop()
{
    EndPendingEdit(VIEW_TOOL_CROP, true);
}

void CChildFrame::CancelCrop()
{
    EndPendingEdit(VIEW_TOOL_CROP, false);
}

void CChildFrame::ApplyLayerResize()
{
    EndPendingEdit(VIEW_TOOL_LAYER_RESIZE, true);
}

void CChildFrame::CancelLayerResize()
{
    EndPendingEdit(VIEW_TOOL_LAYER_RESIZE, false);
}

void CChildFrame::Repaint(BOOL erase)
{
    if (m_pView)
        m_pView->Invalidate(erase);
}

int CChildFrame::ColorMode() const
{
    return m_pView ? m_pView->ColorMode() : 0;
}

bool CChildFrame::HasSelection() const
{
    return m_pView && m_pView->HasSelection();
}

void CChildFrame::SetSelectionAnimation(bool on)
{
    if (m_pView)
        m_pView->SetAntsTimer(on);
}

void CChildFrame::NotifyIdle(BOOL idle)
{
    (void)idle;
}

CPhotoDoc* CChildFrame::GetDocument() const
{
    return m_pView ? m_pView->GetDocument() : nullptr;
}

CUndoManager* CChildFrame::GetUndoManager() const
{
    return m_pView ? m_pView->GetUndoManager() : nullptr;
}

void CChildFrame::UpdateRulers()
{
    if (m_pView)
        m_pView->UpdateRulers(0);
}

void CChildFrame::RefreshComposite()
{
    if (m_pView)
        m_pView->RefreshComposite();
}

bool CChildFrame::AnswerPendingEdits()
{
    // Crop is looked at first, and reading it once before the message box sends the answer to the
    // mode the question named.
    const bool crop = IsCropPending();
    if (!crop && !IsLayerResizePending()) {
        if (m_pView)
            m_pView->DropFloatingSelection();
        return true;
    }
    const int answer = AfxMessageBox(QString::fromUtf8(crop ? kCropQuestion : kResizeQuestion), MB_YESNOCANCEL);
    // Cancel leaves the edit pending and stops the close; No drops the edit but still returns
    // true, so closing goes on.
    if (answer == IDCANCEL)
        return false;
    if (crop)
        answer == IDYES ? ApplyCrop() : CancelCrop();
    else
        answer == IDYES ? ApplyLayerResize() : CancelLayerResize();
    return true;
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    // m_closeQuestion runs second, so it is asked about the document as the crop or resize left
    // it; refusing then does not bring the pending edit back. An unset question counts as consent.
    if (!AnswerPendingEdits() || (m_closeQuestion && !m_closeQuestion())) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    // The base class can still refuse, and the window then needs its view, so nothing is torn down
    // before this test.
    if (!event->isAccepted())
        return;
    // The pointer, colour and opacity readouts belonged to this window.
    if (m_host)
        m_host->UpdateStatusBar(nullptr, -1, -1, 0, -1, FALSE);
    // The closed handler runs after the view is gone, so GetDocument returns nullptr inside it.
    // The document may go away there, and a view still alive would be left with a dangling
    // pointer.
    DestroyView();
    if (m_onClosed)
        m_onClosed();
}
