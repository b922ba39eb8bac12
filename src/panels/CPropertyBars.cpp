/*
 * Owns the bars in a map keyed by command id and answers the main window by finding a bar and
 * forwarding the call to it, its sheet or its floating frame. The magnetic calls find bars by link
 * code instead, which leaves out the main tool bar. Where a bar or a needed frame is absent,
 * commands do nothing and queries give a neutral answer such as null, 0 or false. The event
 * dispatcher drives OnIdle each time the event loop is about to wait.
 */
#include "panels/CPropertyBars.h"

#include "app/CMainFrame.h"

#include "panels/CBarPageDlg.h"
#include "panels/CCustomMiniDockFrameWnd.h"
#include "panels/CPropertyBar.h"
#include "platform/CommandIds.h"

#include <QAbstractEventDispatcher>
#include <QWidget>

const std::vector<PropertyBarPlace>& CPropertyBars::Places()
{
    static const std::vector<PropertyBarPlace> places = {
        {"Main Tool", IDB_MAIN_TOOL_BAR, 1204, "ToolBarState\\MainToolBar\\", kLinkNone, CSize(76, 352), false},
        {"Colors, Palettes, Brushes", IDB_COLORS_BAR, 32825, "ToolBarState\\CPBPropertyBar\\", kLinkColorsPalettes,
         CSize(206, 122), true},
        {"Layers, Channels", IDB_LAYERS_BAR, 32826, "ToolBarState\\LMPropertyBar\\", kLinkLayersChannels, CSize(206, 163), true},
        {"Navigator, Info, Options", IDB_NAVIGATOR_BAR, 32827, "ToolBarState\\NIOPropertyBar\\", kLinkNavigatorOptions,
         CSize(206, 122), true},
        {"Brush, Fattern Brush", IDB_BRUSH_BAR, 32938, "ToolBarState\\BFPropertyBar\\", kLinkBrush, CSize(206, 144), true},
    };
    return places;
}

CPropertyBars::CPropertyBars(QWidget* mainWindow, const BarFactory& factory) : m_pMainWindow(mainWindow)
{
    for (const PropertyBarPlace& place : Places()) {
        std::unique_ptr<CPropertyBar> bar = factory ? factory(place) : nullptr;
        // The factory may be empty or may return null for a place; both lead to the plain bar.
        if (!bar)
            bar = std::make_unique<CPropertyBar>(place);
        // A bar that fails to create itself is destroyed at the end of this pass, and GetBar then
        // answers null for its id.
        if (bar->CreateBar(mainWindow))
            m_bars[place.id] = std::move(bar);
    }
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        m_idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { OnIdle(); });
}

CPropertyBars::~CPropertyBars()
{
    // The connected lambda holds this object's address, so it has to be cut off before the bars
    // go.
    QObject::disconnect(m_idle);
    // The frames go with their bars.
    for (auto& [id, bar] : m_bars) {
        // The frame has to be read while the bar still exists. The bar is destroyed first because
        // a frame that is its Qt parent would delete it as well, and the unique_ptr would then
        // delete it a second time. Without a frame the delete acts on null and does nothing.
        CCustomMiniDockFrameWnd* frame = bar->GetFloatingFrame();
        bar.reset();
        delete frame;
    }
}

CPropertyBar* CPropertyBars::GetBar(UINT id) const
{
    const auto it = m_bars.find(id);
    return it == m_bars.end() ? nullptr : it->second.get();
}

// IsLinkCode is checked so that asking for kLinkNone cannot match the main tool bar, which carries
// that value as its code.
CPropertyBar* CPropertyBars::GetBarByCode(int code) const
{
    for (const auto& [id, bar] : m_bars)
        if (IsLinkCode(code) && bar->GetPlace().linkCode == code)
            return bar.get();
    return nullptr;
}

// Hidden bars are skipped whole, and within a visible bar only the pages now showing get their
// update.
void CPropertyBars::OnIdle()
{
    for (const auto& [id, bar] : m_bars) {
        if (!bar->isVisible())
            continue;
        bar->OnUpdateCmdUI();
        for (CBarPageDlg* page : bar->GetPages())
            if (page->isVisible())
                page->OnIdleUpdate();
    }
}

int CPropertyBars::CurrentSubToolButton() const
{
    const CPropertyBar* bar = GetBar(IDB_MAIN_TOOL_BAR);
    return bar ? bar->CurrentSubToolButton() : 0;
}

void CPropertyBars::SendToolKey(WPARAM virtualKey, LPARAM keyData)
{
    if (CPropertyBar* bar = GetBar(IDB_MAIN_TOOL_BAR))
        bar->SendToolKey(virtualKey, keyData);
}

void CPropertyBars::ShowToolOptions(int tool)
{
    if (CPropertyBar* bar = GetBar(IDB_NAVIGATOR_BAR))
        bar->ShowToolOptions(tool);
}

void CPropertyBars::SetHardEdged(BOOL hardEdged)
{
    if (CPropertyBar* bar = GetBar(IDB_BRUSH_BAR))
        bar->SetHardEdged(hardEdged);
}

void CPropertyBars::SelectBrush(int index)
{
    if (CPropertyBar* bar = GetBar(IDB_BRUSH_BAR))
        bar->SelectBrush(index);
}

// One tabbed bar that could not be created is enough to make this false.
bool CPropertyBars::HaveTabbedBars() const
{
    for (int code = kFirstLinkCode; code < kFirstLinkCode + kLinkCodeCount; ++code)
        if (!GetBarByCode(code))
            return false;
    return true;
}

// Accepts the address of either the floating frame or the bar inside it. The main tool bar and
// unknown addresses both give kLinkNone.
int CPropertyBars::BarCodeOfFrame(const void* frameOrBar) const
{
    for (const auto& [id, bar] : m_bars) {
        const void* frame = bar->GetFloatingFrame();
        if (IsLinkCode(bar->GetPlace().linkCode) && (frameOrBar == frame || frameOrBar == bar.get()))
            return bar->GetPlace().linkCode;
    }
    return kLinkNone;
}

MagneticBars CPropertyBars::ReadMagneticBars() const
{
    MagneticBars bars;
    for (int code = kFirstLinkCode; code < kFirstLinkCode + kLinkCodeCount; ++code) {
        const CPropertyBar* bar = GetBarByCode(code);
        const CCustomMiniDockFrameWnd* frame = bar ? bar->GetFloatingFrame() : nullptr;
        // A bar without a floating frame leaves its entry as MagneticBars initialized it.
        if (!frame)
            continue;
        MagneticBar& entry = bars.Bar(code);
        entry.visible = bar->isVisible();
        const QPoint corner = bar->mapToGlobal(QPoint(0, 0));
        // The bar's own area in screen coordinates, as opposed to the frame around it: a corner at
        // 100, 50 and a size of 204 by 120 give 100, 50 to 304, 170.
        entry.window = CRect(CPoint(corner.x(), corner.y()), CSize(bar->width(), bar->height()));
        entry.frame = frame->GetWindowRect();
        entry.parentLink = bar->GetParentLink();
        entry.childLink = bar->GetChildLink();
    }
    return bars;
}

void CPropertyBars::ApplyMagneticBars(const MagneticBars& bars, const std::vector<MagneticBars::FrameMove>& moves)
{
    // Links are written for the whole code range, even for bars that do not move; the moves may
    // name just some of the bars.
    for (int code = kFirstLinkCode; code < kFirstLinkCode + kLinkCodeCount; ++code)
        SetBarLinks(code, bars.Bar(code).parentLink, bars.Bar(code).childLink);
    // SWP_NOSIZE makes the two zeros for the size ignored, so a frame changes its place only.
    for (const MagneticBars::FrameMove& move : moves)
        if (CPropertyBar* bar = GetBarByCode(move.code); bar && bar->GetFloatingFrame())
            bar->GetFloatingFrame()->SetWindowPos(move.topLeft.x, move.topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CPropertyBars::HideBar(int code)
{
    if (CPropertyBar* bar = GetBarByCode(code); bar && bar->GetFloatingFrame())
        bar->GetFloatingFrame()->ShowBar(false);
}

bool CPropertyBars::IsBarVisible(UINT barId) const
{
    if (barId == ID_VIEW_TOOLBAR)
        return m_commandToolBar && !m_commandToolBar->isHidden();
    const CPropertyBar* bar = GetBar(barId);
    return bar && bar->GetFloatingFrame() && bar->GetFloatingFrame()->isVisible();
}

// For a property bar the floating frame is shown or hidden, not the bar itself, which matches what
// IsBarVisible reads. The command tool bar's pointer turns null once that widget is destroyed.
void CPropertyBars::ShowBar(UINT barId, bool show)
{
    if (barId == ID_VIEW_TOOLBAR) {
        if (m_commandToolBar)
            m_commandToolBar->setVisible(show);
        return;
    }
    if (CPropertyBar* bar = GetBar(barId); bar && bar->GetFloatingFrame())
        bar->GetFloatingFrame()->ShowBar(show);
}

// An answer of 0 can mean the first page or a missing bar; GetBar tells the two apart.
int CPropertyBars::GetActivePageIndex(UINT barId) const
{
    CPropertyBar* bar = GetBar(barId);
    return bar ? bar->GetSheet().GetActivePageIndex() : 0;
}

void CPropertyBars::SelectPage(UINT barId, int page)
{
    if (CPropertyBar* bar = GetBar(barId))
        bar->GetSheet().SelectPage(page);
}

void CPropertyBars::FloatBar(UINT barId, CPoint topLeft)
{
    if (CPropertyBar* bar = GetBar(barId))
        CCustomMiniDockFrameWnd::FloatBar(bar, m_pMainWindow, topLeft);
}

int CPropertyBars::FloatingFrameWidth(UINT barId) const
{
    const CPropertyBar* bar = GetBar(barId);
    const CCustomMiniDockFrameWnd* frame = bar ? bar->GetFloatingFrame() : nullptr;
    return frame ? frame->width() : 0;
}

// Goes by link code, so the main tool bar cannot be given links here.
void CPropertyBars::SetBarLinks(int code, int parentLink, int childLink)
{
    if (CPropertyBar* bar = GetBarByCode(code))
        bar->SetLinks(parentLink, childLink);
}

void CPropertyBars::RestoreTabState(UINT barId)
{
    if (CPropertyBar* bar = GetBar(barId))
        bar->RestoreState();
}

// What is stored depends on the bar, since SaveState is virtual and the plain version writes less
// for a bar without tabs.
void CPropertyBars::SaveBarState(UINT barId)
{
    if (CPropertyBar* bar = GetBar(barId))
        bar->SaveState();
}
