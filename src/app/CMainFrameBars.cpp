// The main frame's bars: restoring them, the magnetic links between the
// floating tabbed bars, and the key presses handed to the tool palette.

#include "app/CMainFrame.h"

#include "app/ToolShortcuts.h"
#include "platform/Profile.h"
#include "platform/VirtualKey.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

namespace {

// Places the floating bars from the profile, hands saving to the panels object, and keeps
// magnetically linked bars together when one moves or closes. A move or close message is turned
// from a frame pointer into a link code. The links are then read into a MagneticBars copy, changed
// there and applied back. m_panels is the way to all the bars and may be null, in which case bar
// work is skipped. m_movingBars guards against the frame's own moves being handled as new ones.
struct TabbedBarPlace {
    UINT id;
    int code;
    const char* section;
    int defaultY;
};

// In the order they are floated.
constexpr TabbedBarPlace kTabbedBars[] = {
    {IDB_NAVIGATOR_BAR, kLinkNavigatorOptions, "ToolBarState\\NIOPropertyBar\\", 77},
    {IDB_LAYERS_BAR, kLinkLayersChannels, "ToolBarState\\LMPropertyBar\\", 207},
    {IDB_COLORS_BAR, kLinkColorsPalettes, "ToolBarState\\CPBPropertyBar\\", 447},
    {IDB_BRUSH_BAR, kLinkBrush, "ToolBarState\\BFPropertyBar\\", 581},
};
// Holds the same four bars as kTabbedBars in another order. The main tool bar is floated too but
// has no tab state restored.
constexpr UINT kTabRestoreOrder[] = {IDB_LAYERS_BAR, IDB_COLORS_BAR, IDB_NAVIGATOR_BAR, IDB_BRUSH_BAR};
constexpr UINT kSaveOrder[] = {IDB_BRUSH_BAR, IDB_LAYERS_BAR, IDB_MAIN_TOOL_BAR, IDB_COLORS_BAR, IDB_NAVIGATOR_BAR};
const QString kMainToolSection = QStringLiteral("ToolBarState\\MainToolBar\\");
constexpr int kScreenEdgeGap = 5;

} // namespace

void CMainFrame::RestoreBarState()
{
    if (m_panels) {
        const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
        for (const TabbedBarPlace& bar : kTabbedBars) {
            const QString section = QString::fromLatin1(bar.section);
            const int x = GetProfileInt(section, QStringLiteral("XPos"), -1);
            const int y = GetProfileInt(section, QStringLiteral("YPos"), -1);
            // Both values must be -1 for a bar to count as never placed. A stored pair such as
            // (-1, 300) is used as it stands.
            if (x == -1 && y == -1) {
                // Floated once to learn its frame's width, then put at the right edge.
                m_panels->FloatBar(bar.id, CPoint(-1, -1));
                const int width = m_panels->FloatingFrameWidth(bar.id);
                // On a screen 1920 wide, a frame 200 wide lands at x = 1920 - 200 - 5 = 1715. The
                // links are not read for a bar placed this way.
                m_panels->FloatBar(bar.id, CPoint(screenWidth - width - kScreenEdgeGap, bar.defaultY));
                continue;
            }
            m_panels->FloatBar(bar.id, CPoint(x, y));
            m_panels->SetBarLinks(bar.code, GetProfileInt(section, QStringLiteral("Mag_Parent"), kLinkNone),
                                  GetProfileInt(section, QStringLiteral("Mag_Child"), kLinkNone));
        }
        int x = GetProfileInt(kMainToolSection, QStringLiteral("XPos"), -1);
        int y = GetProfileInt(kMainToolSection, QStringLiteral("YPos"), -1);
        if (x == -1 && y == -1) {
            x = 20;
            y = 100;
        }
        m_panels->FloatBar(IDB_MAIN_TOOL_BAR, CPoint(x, y));
        for (UINT id : kTabRestoreOrder)
            m_panels->RestoreTabState(id);
    }
    // Comes after the bars are floated because it selects the brush and shows the tool options
    // through m_panels.
    LoadToolSettings();
    SetCurrentTool(m_nCurrentTool);
}

void CMainFrame::SaveBarState()
{
    if (!m_panels)
        return;
    for (UINT id : kSaveOrder)
        m_panels->SaveBarState(id);
}

void CMainFrame::InstallPanels(std::unique_ptr<IFramePanels> panels)
{
    // The raw pointer is taken first because the move empties panels. It also means m_panels
    // already points to the new object when the assignment below destroys the old one.
    m_panels = panels.get();
    m_ownedPanels = std::move(panels);
}

LRESULT CMainFrame::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case UM_FRAME_MOVED:
        // The frame pointer travels in lParam for a move but in wParam for a close.
        return OnFrameMoved(reinterpret_cast<const void*>(lParam));
    case UM_BAR_CLOSE:
        if (m_panels)
            OnBarClosed(m_panels->BarCodeOfFrame(reinterpret_cast<const void*>(wParam)));
        return 0;
    default:
        return 0;
    }
}

LRESULT CMainFrame::OnFrameMoved(const void* frame)
{
    if (!m_panels || !m_panels->HaveTabbedBars())
        return -1;
    // Our own moves of a chain come back as move reports; the chain is
    // already in place.
    if (m_movingBars)
        return 1;
    const int code = m_panels->BarCodeOfFrame(frame);
    if (!IsLinkCode(code))
        return 1;
    MagneticBars bars = m_panels->ReadMagneticBars();
    // SnapBar works on the local copy, so nothing changes on screen until the links and the moves
    // are applied together below.
    const std::vector<MagneticBars::FrameMove> moves = bars.SnapBar(code);
    m_movingBars = true;
    m_panels->ApplyMagneticBars(bars, moves);
    m_movingBars = false;
    return 1;
}

void CMainFrame::OnBarClosed(int code)
{
    if (!m_panels || !IsLinkCode(code))
        return;
    MagneticBars bars = m_panels->ReadMagneticBars();
    // The bar leaves its chain before it is hidden. The empty move list leaves the other bars
    // where they are.
    bars.Unlink(code);
    m_panels->ApplyMagneticBars(bars, {});
    m_panels->HideBar(code);
}

void CMainFrame::PreTranslateMessage(QObject* target, const QKeyEvent* event)
{
    if (!m_panels || !IsToolShortcutKey(event))
        return;
    // A key travels up from the focus widget when that one ignores it; the
    // tool palette hears it once, at its first receiver.
    const QWidget* focus = QApplication::focusWidget();
    // With no focus widget, only a top-level window counts as first receiver, and the isWidgetType
    // test must precede the cast.
    const bool firstReceiver = focus ? target == focus : target->isWidgetType() && static_cast<QWidget*>(target)->isWindow();
    if (!firstReceiver || !IsToolShortcutTarget(focus))
        return;
    const UINT vk = VirtualKeyFromQt(event->key(), event->modifiers());
    if (vk != 0)
        m_panels->SendToolKey(vk, KeyDataOf(event, vk));
}
