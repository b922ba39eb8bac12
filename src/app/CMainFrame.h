#pragma once

// The program's main window: the multi-document area, the menus, the status
// bar, the tools and which one is current, the bars' magnetic links, the
// window placement and the questions and saves on closing.

#include "app/CPlugInManager.h"
#include "app/IActiveDocumentWindow.h"
#include "app/IFramePanels.h"
#include "app/IFrameTool.h"
#include "app/PrintSettings.h"
#include "app/ToolSettings.h"
#include "kit/IKitScanner.h"
#include "kit/IKitScreenCapture.h"
#include "platform/CCmdTarget.h"
#include "platform/UserMessage.h"
#include "platform/WinTypes.h"

#include <QBasicTimer>
#include <QList>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CCustomStatusBar;
class CMDIClientWnd;
class CMerPhotoApp;
class CPhotoDoc;
class CUndoManager;
class QKeyEvent;
class QMenu;
class QUrl;

// Tool indices the frame itself treats specially.
constexpr int kToolPencil = 3;
constexpr int kToolRuler = 19;
constexpr int kToolCrop = 20;
constexpr int kToolLayerResize = 21;
constexpr int kToolStamp = 22;
constexpr int kToolCount = 23;

// The floating bars' ids.
constexpr UINT IDB_MAIN_TOOL_BAR = 32828;
constexpr UINT IDB_COLORS_BAR = 32905;
constexpr UINT IDB_LAYERS_BAR = 32906;
constexpr UINT IDB_NAVIGATOR_BAR = 32907;
constexpr UINT IDB_BRUSH_BAR = 32937;

// Keeps the message loop waking every 3 seconds, so idle work runs again.
constexpr int kIdleWakePeriodMs = 3000;

class CMainFrame : public QMainWindow, public CCmdTarget, public CMessageTarget {
public:
    explicit CMainFrame(CMerPhotoApp* app);
    ~CMainFrame() override;

    // Builds the menus of resource 128 (FALSE when the description is
    // missing or damaged) and reads the window's settings.
    BOOL LoadFrame(UINT resource);

    CMDIClientWnd* GetMDIClient() const { return m_mdiClient; }
    CCustomStatusBar* GetStatusBar() const { return m_statusBar; }
    // The current document window, nullptr when none is open.
    IActiveDocumentWindow* GetActiveDocumentWindow() const;

    // Window placement ("Settings"/"WindowPlacement"); reading returns the
    // show command the window should open with.
    int LoadWindowPlacement();
    void SaveWindowPlacement();

    // The bars (installed by the panels once they exist); the frame owns
    // the ones installed with InstallPanels.
    void SetPanels(IFramePanels* panels) { m_panels = panels; }
    void InstallPanels(std::unique_ptr<IFramePanels> panels);
    // The floating frames' move reports and the bars' close boxes.
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Floats the bars at their saved places (a free place at the screen's
    // right edge for a tabbed bar never placed), restores their links and
    // tabs, and selects the current tool.
    void RestoreBarState();
    void SaveBarState();
    // A floating bar's frame moved: -1 before the four tabbed bars exist,
    // otherwise 1 after snapping the bar.
    LRESULT OnFrameMoved(const void* frame);
    // A tabbed bar's close box: it leaves its chain and hides.
    void OnBarClosed(int code);

    // The tools.
    void InstallTool(int index, std::unique_ptr<IFrameTool> tool);
    // A command of a tool or panel that the frame cannot know of itself.
    void MapToolCommand(UINT id, std::function<void()> handler) { MapCommand(id, std::move(handler)); }
    void MapToolCommandRange(UINT first, UINT last, std::function<void(UINT)> handler)
    {
        MapCommandRange(first, last, std::move(handler));
    }
    // Without one a tool or panel command is enabled whenever it has a handler.
    void MapToolUpdate(UINT first, UINT last, std::function<void(CCmdUI*)> handler)
    {
        MapUpdateRange(first, last, std::move(handler));
    }
    IFrameTool* GetCurrentTool() const;
    int GetCurrentToolIndex() const { return m_nCurrentTool; }
    int GetSubTool() const { return m_nSubTool; }
    void SetCurrentTool(int index);
    // The canvas view's temporary tools store the index without the switch
    // steps; the tool bar's own choice stays the last SetCurrentTool.
    void StoreCurrentToolIndex(int index) { m_nCurrentTool = index; }
    int GetSelectedToolIndex() const { return m_nSelectedTool; }
    IFrameTool* GetTool(int index) const
    {
        return index >= 0 && index < kToolCount ? m_tools[size_t(index)].get() : nullptr;
    }
    // 0 stay (cancelled), 1 go on after a question or a reset, 2 go on
    // (nothing pending, or no document window).
    int ConfirmToolSwitch();
    void SwitchToLayerResizeTool();
    void RestorePreviousTool();
    BOOL LoadToolSettings();
    BOOL SaveToolSettings();
    ToolSettings& GetToolSettings() { return m_toolSettings; }

    // Every key press passes here first; a plain one goes to the main tool
    // dialog as a tool shortcut (and on to its target as usual).
    void PreTranslateMessage(QObject* target, const QKeyEvent* event);

    // Files dropped on the window open one after the other.
    void OnDropFiles(const QList<QUrl>& files);

    // Screen capture: the kit's capture (Qt's screens unless a test gives
    // another) and its options from the profile.
    void SetScreenCapture(std::unique_ptr<IKitScreenCapture> capture);
    IKitScreenCapture& GetScreenCapture() { return *m_capture; }
    BOOL LoadCaptureSettings();
    void SaveCaptureSettings();
    void OnCapture(UINT id);
    void OnCaptureOptions();
    const KitCaptureOptions& GetCaptureOptions() const { return m_captureOptions; }
    const KitCaptureAreaOptions& GetCaptureAreaOptions() const { return m_captureArea; }

    // The plug-ins read from the plug-in folder at start-up.
    CPlugInManager& GetPlugIns() { return m_plugIns; }

    // Scanning: SANE's devices unless a test gives another scanner.
    void SetScanner(std::unique_ptr<IKitScanner> scanner);
    void OnTwainAcquire();

    // File > 設定, while a document window is active.
    void OnPreferences();
    // Every open document window, the active one among them.
    std::vector<IActiveDocumentWindow*> GetDocumentWindows() const;

    // The companion viewer's folder list in the File menu; a folder (with
    // its trailing separator) a document was opened from goes to its top.
    void BuildViewerMenu();
    void AddViewerFolder(const QString& folder);
    void OnViewerFolder(UINT id);

    // The five drawn panes of the status bar for a pointer readout (alpha
    // 0..255, negative when unknown); valid FALSE shows dashes.
    void UpdateStatusBar(const CPhotoDoc* doc, int x, int y, COLORREF colour, int alpha, BOOL valid);

    PrintSettings& GetPrintSettings() { return m_printSettings; }
    int GetUndoLimit() const { return m_nUndoLimit; }
    const QString& GetPluginFolder() const { return m_strPluginFolder; }
    int GetRulerUnit() const { return m_nRulerUnit; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ReadSettings();
    void MapFrameCommands();
    void MapWindowCommands();
    void MapViewerCommands();
    void MapPreferencesCommand();
    void MapCaptureCommands();
    void MapScanCommands();
    void MapPlugInCommands();
    void LoadPlugIns();
    bool CanRunPlugIn() const;
    QMenu* FileMenu() const;
    void FillViewerMenu(const QStringList& folders);
    bool IsActiveWindowInPendingEdit() const;
    bool IsBarPageShowing(UINT barId, int page) const;
    void OnBarPageCommand(UINT barId, int code, int page);
    CUndoManager* ActiveUndoManager() const;
    void StepUndoHistory(BOOL (CUndoManager::*step)(int, BOOL));
    void AnswerPendingEditOnClose(IActiveDocumentWindow* window);
    int AskAboutPendingEdit(IActiveDocumentWindow* window, UINT buttons);
    void RefreshRecentFiles(class QMenu* fileMenu);

    CMerPhotoApp* m_app;
    CCustomStatusBar* m_statusBar;
    CMDIClientWnd* m_mdiClient;
    IFramePanels* m_panels = nullptr;
    std::unique_ptr<IFramePanels> m_ownedPanels;

    int m_nPrevTool = 0;
    // -1 matches no button, so the first selection always notifies the bars.
    int m_nSubTool = -1;
    int m_nCurrentTool = 0;
    int m_nSelectedTool = 0;
    std::array<std::unique_ptr<IFrameTool>, kToolCount> m_tools;
    ToolSettings m_toolSettings;

    PrintSettings m_printSettings;
    int m_nUndoLimit = 10;
    QString m_strPluginFolder;
    int m_nRulerUnit = 3;

    QMenu* m_viewerMenu = nullptr;
    std::unique_ptr<IKitScreenCapture> m_capture;
    std::unique_ptr<IKitScanner> m_scanner;
    CPlugInManager m_plugIns;
    KitCaptureOptions m_captureOptions;
    KitCaptureAreaOptions m_captureArea;
    UINT m_nLastCapture = 0;
    QBasicTimer m_idleWake;
    // Set while the frame moves bar frames itself, so their move reports
    // are not snapped again.
    bool m_movingBars = false;
};
