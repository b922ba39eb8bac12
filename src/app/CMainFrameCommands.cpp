// The menu commands the main frame handles itself: the Window menu's bar
// commands, undo and redo on the active document window, the document
// windows' arrangement, and the status bar's readout.

#include "app/CMainFrame.h"

#include "app/CCustomStatusBar.h"
#include "app/CMDIClientWnd.h"
#include "app/StatusPaneTexts.h"
#include "model/document/CPhotoDoc.h"
#include "model/undo/CUndoManager.h"
#include "platform/CommandIds.h"
#include "platform/ResStrings.h"

#include <QGuiApplication>
#include <QMdiSubWindow>

namespace {

// Connects menu commands to the bars, the undo history and the status bar. Each command is mapped
// together with an update handler that sets its enabled state and, for bars, its show or hide
// text. Handlers ask for the active document window at the time of the call, so they follow window
// changes and must cope with none being open. Page commands act as toggles and close a bar through
// OnBarClosed, the same path as the close message, so its links are undone as well.
constexpr UINT ID_WINDOW_MAIN_TOOL_BAR = 32830;

struct BarPageCommand {
    UINT id;
    UINT barId;
    int code;
    int page;
    UINT showText;
    UINT hideText;
};

// Bars with two pages have one row per page, sharing the bar id and link code. The two text ids
// are the menu wording while the page is hidden and while it shows.
constexpr BarPageCommand kBarPageCommands[] = {
    {32853, IDB_NAVIGATOR_BAR, kLinkNavigatorOptions, 0, 59398, 59399},
    {32855, IDB_NAVIGATOR_BAR, kLinkNavigatorOptions, 1, 59402, 59403},
    {32856, IDB_COLORS_BAR, kLinkColorsPalettes, 0, 59404, 59405},
    {32857, IDB_COLORS_BAR, kLinkColorsPalettes, 1, 59406, 59407},
    {32858, IDB_BRUSH_BAR, kLinkBrush, 0, 59408, 59409},
    {32859, IDB_LAYERS_BAR, kLinkLayersChannels, 0, 59410, 59411},
    {32860, IDB_LAYERS_BAR, kLinkLayersChannels, 1, 59412, 59413},
};
constexpr UINT kMainToolBarShowText = 59396;
constexpr UINT kMainToolBarHideText = 59397;

// The wait cursor for as long as a step of the undo history runs.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
    // gives it on every way out.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor twice for a single set.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

void CMainFrame::MapWindowCommands()
{
    MapCommand(ID_WINDOW_MAIN_TOOL_BAR, [this] {
        if (m_panels)
            m_panels->ShowBar(IDB_MAIN_TOOL_BAR, !m_panels->IsBarVisible(IDB_MAIN_TOOL_BAR));
    });
    MapUpdate(ID_WINDOW_MAIN_TOOL_BAR, [this](CCmdUI* ui) {
        const bool visible = m_panels && m_panels->IsBarVisible(IDB_MAIN_TOOL_BAR);
        ui->SetText(LoadResString(visible ? kMainToolBarHideText : kMainToolBarShowText));
        ui->Enable(m_panels && !IsActiveWindowInPendingEdit());
    });
    for (const BarPageCommand& command : kBarPageCommands) {
        // The lambdas keep a reference to the row after the loop ends. That works because
        // kBarPageCommands has static storage; a loop variable held by value would leave them
        // dangling.
        MapCommand(command.id, [this, &command] { OnBarPageCommand(command.barId, command.code, command.page); });
        MapUpdate(command.id, [this, &command](CCmdUI* ui) {
            ui->SetText(LoadResString(IsBarPageShowing(command.barId, command.page) ? command.hideText : command.showText));
            ui->Enable(m_panels && !IsActiveWindowInPendingEdit());
        });
    }
    MapCommand(ID_EDIT_UNDO, [this] { StepUndoHistory(&CUndoManager::Undo); });
    MapCommand(ID_EDIT_REDO, [this] { StepUndoHistory(&CUndoManager::Redo); });
    MapUpdate(ID_EDIT_UNDO, [this](CCmdUI* ui) {
        const CUndoManager* undo = ActiveUndoManager();
        ui->Enable(undo && undo->CanUndo());
    });
    MapUpdate(ID_EDIT_REDO, [this](CCmdUI* ui) {
        const CUndoManager* undo = ActiveUndoManager();
        ui->Enable(undo && undo->CanRedo());
    });
    // Relies on the arrangement ids being contiguous from cascade to horizontal tile.
    MapUpdateRange(ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ,
                   [this](CCmdUI* ui) { ui->Enable(!m_mdiClient->subWindowList().isEmpty()); });
}

// Without an active window the answer is false, so commands that test only this stay enabled.
bool CMainFrame::IsActiveWindowInPendingEdit() const
{
    const IActiveDocumentWindow* window = GetActiveDocumentWindow();
    return window && (window->IsCropPending() || window->IsLayerResizePending());
}

bool CMainFrame::IsBarPageShowing(UINT barId, int page) const
{
    return m_panels && m_panels->IsBarVisible(barId) && m_panels->GetActivePageIndex(barId) == page;
}

void CMainFrame::OnBarPageCommand(UINT barId, int code, int page)
{
    if (!m_panels)
        return;
    // Command 32855 closes the navigator bar if page 1 is in front. If page 0 is in front, it
    // keeps the bar open and switches to page 1.
    if (IsBarPageShowing(barId, page)) {
        OnBarClosed(code);
        return;
    }
    if (!m_panels->IsBarVisible(barId))
        m_panels->ShowBar(barId, true);
    m_panels->SelectPage(barId, page);
}

CUndoManager* CMainFrame::ActiveUndoManager() const
{
    const IActiveDocumentWindow* window = GetActiveDocumentWindow();
    return window ? window->GetUndoManager() : nullptr;
}

void CMainFrame::StepUndoHistory(BOOL (CUndoManager::*step)(int, BOOL))
{
    CUndoManager* undo = ActiveUndoManager();
    if (!undo)
        return;
    // Constructed after the null check and alive until the function returns, so it spans the step
    // below.
    WaitCursor wait;
    (undo->*step)(0, TRUE);
}

void CMainFrame::UpdateStatusBar(const CPhotoDoc* doc, int x, int y, COLORREF colour, int alpha, BOOL valid)
{
    const CLayer* layer = doc ? doc->GetUserLayerAt(doc->GetCurrentLayerIndex()) : nullptr;
    // Copied to a local so that its address stays valid during the formatting call. With no layer
    // a null pointer is passed instead of this empty rectangle.
    const CRect rect = layer ? layer->GetRect() : CRect();
    const std::array<QString, 5> texts = FormatStatusPanes(layer ? &rect : nullptr, x, y, colour, alpha, valid);
    // Texts 0 to 4 go to panes 1 to 5; pane 0 is not touched here.
    for (int pane = 1; pane <= int(texts.size()); ++pane)
        m_statusBar->SetPaneText(pane, texts[size_t(pane - 1)]);
}
