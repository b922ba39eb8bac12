/*
 * Runs the main window: it builds the menus, maps the frame's own commands, restores and saves
 * settings, and passes dropped files to the application. The constructor creates the child widgets
 * and maps the commands; LoadFrame then fills the menus, reads the profile and starts the idle
 * timer. Closing runs in the opposite direction: pending edits are answered, settings are saved,
 * and the document windows are closed before the frame accepts.
 */
#include "app/CMainFrame.h"

#include "app/AppFolders.h"
#include "app/CCustomStatusBar.h"
#include "app/CMDIClientWnd.h"
#include "app/CMerPhotoApp.h"
#include "app/QtScreenCapture.h"
#include "app/SaneScanner.h"
#include "app/WindowPlacement.h"
#include "platform/CommandIds.h"
#include "platform/Commands.h"
#include "platform/MenuDescription.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/ResStrings.h"
#include "platform/widgets/MenuBuilder.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QUrl>

#include <algorithm>

namespace {

constexpr QSize kIconSize(32, 32);

} // namespace

CMainFrame::CMainFrame(CMerPhotoApp* app)
    : m_app(app), m_statusBar(new CCustomStatusBar(this)), m_mdiClient(new CMDIClientWnd(this)),
      m_capture(std::make_unique<QtScreenCapture>()), m_scanner(std::make_unique<SaneScanner>())
{
    setWindowTitle(LoadResString(IDS_APP_TITLE));
    setCentralWidget(m_mdiClient);
    setStatusBar(m_statusBar);
    m_mdiClient->SetDoubleClickHandler([app] { app->OnFileNew(); });
    MapFrameCommands();
}

// Members such as the tools are destroyed before the QWidget base deletes its children, so leaving
// the sub-windows to the base would be too late.
CMainFrame::~CMainFrame()
{
    // The document windows' views still ask the frame for its tools while
    // they go; they must go while the frame is whole.
    qDeleteAll(m_mdiClient->subWindowList());
}

BOOL CMainFrame::LoadFrame(UINT resource)
{
    QString error;
    const std::optional<MenuDescription> menu = MenuDescription::Load(resource, &error);
    // Returning here leaves settings unread, plug-ins unloaded and the idle timer stopped.
    if (!menu) {
        qWarning("menu %u: %s", resource, qPrintable(error));
        return FALSE;
    }
    MenuBuilder(m_app->GetRouter()).FillMenuBar(menuBar(), *menu);
    BuildViewerMenu();
    if (QMenu* fileMenu = FileMenu()) {
        // The list is rebuilt each time the menu is about to open, since files may have been
        // opened in between.
        connect(fileMenu, &QMenu::aboutToShow, this, [this, fileMenu] { RefreshRecentFiles(fileMenu); });
        RefreshRecentFiles(fileMenu);
    }
    // The frame does not show itself; the show command is left in the application object.
    m_app->m_nCmdShow = LoadWindowPlacement();
    // This fills m_strPluginFolder, so it has to come before the plug-ins are loaded.
    ReadSettings();
    LoadPlugIns();
    m_idleWake.start(kIdleWakePeriodMs, this);
    return TRUE;
}

// The last argument of each profile read is the value used when the entry is absent: 10 undo
// steps, ruler unit 3 and the plug-in folder that belongs to the program folder.
void CMainFrame::ReadSettings()
{
    m_printSettings.Load();
    m_nUndoLimit = GetProfileInt(QStringLiteral("Undo Section"), QStringLiteral("UndoLimit"), 10);
    m_strPluginFolder = GetProfileString(QStringLiteral("File Path"), QStringLiteral("PluginPath"),
                                         AppFoldersFor(m_app->m_strProgramFolder).plugins);
    m_nRulerUnit = GetProfileInt(QStringLiteral("Ruler Section"), QStringLiteral("Ruler Unit"), 3);
    LoadCaptureSettings();
}

void CMainFrame::MapFrameCommands()
{
    MapCommand(ID_APP_EXIT, [this] { close(); });
    MapCommand(ID_VIEW_STATUS_BAR, [this] { m_statusBar->setVisible(!m_statusBar->isVisible()); });
    MapUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) { ui->SetCheck(m_statusBar->isVisible() ? 1 : 0); });
    MapCommand(ID_VIEW_TOOLBAR, [this] {
        if (m_panels)
            m_panels->ShowBar(ID_VIEW_TOOLBAR, !m_panels->IsBarVisible(ID_VIEW_TOOLBAR));
    });
    // m_panels is null until the panels are installed; until then the item is disabled and
    // unchecked, and its command does nothing.
    MapUpdate(ID_VIEW_TOOLBAR, [this](CCmdUI* ui) {
        ui->Enable(m_panels != nullptr);
        ui->SetCheck(m_panels && m_panels->IsBarVisible(ID_VIEW_TOOLBAR) ? 1 : 0);
    });
    MapCommand(ID_WINDOW_CASCADE, [this] { m_mdiClient->cascadeSubWindows(); });
    MapCommand(ID_WINDOW_TILE_HORZ, [this] { m_mdiClient->tileSubWindows(); });
    MapWindowCommands();
    MapViewerCommands();
    MapPreferencesCommand();
    MapCaptureCommands();
    MapScanCommands();
    MapPlugInCommands();
}

// The recent files take the place of the list's first item, as many as
// there are; with none the item stays, disabled.
void CMainFrame::RefreshRecentFiles(QMenu* fileMenu)
{
    QAction* first = nullptr;
    // actions() returns a copy of the list, so deleting an action, which also removes it from the
    // menu, does not disturb the loop. The first item is kept because it marks the position.
    for (QAction* action : fileMenu->actions()) {
        const UINT id = GetCommandId(action);
        if (id == ID_FILE_MRU_FILE1)
            first = action;
        else if (id > ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + CRecentFileList::kSize)
            delete action;
    }
    if (!first)
        return;
    // The description's own text, shown while the list is empty.
    if (!first->property("emptyText").isValid())
        first->setProperty("emptyText", first->text());
    const QString emptyText = first->property("emptyText").toString();
    const QStringList& entries = m_app->GetRecentFileList().Entries();
    first->setText(entries.isEmpty() ? emptyText : QStringLiteral("&1 %1").arg(QDir::toNativeSeparators(entries[0])));
    // All further entries go before this one action, which keeps them in order. With three files
    // the first item becomes "&1", and "&2" and "&3" follow with ids ID_FILE_MRU_FILE1 + 1 and +
    // 2. If the first item ends the menu, value() gives nullptr and insertAction appends.
    QAction* before = fileMenu->actions().value(fileMenu->actions().indexOf(first) + 1);
    for (int i = 1; i < entries.size(); ++i) {
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(entries[i])), fileMenu);
        SetCommandId(action, ID_FILE_MRU_FILE1 + UINT(i));
        fileMenu->insertAction(before, action);
        m_app->GetRouter().AddAction(action);
    }
    m_app->GetRouter().UpdateActions(fileMenu->actions());
}

IActiveDocumentWindow* CMainFrame::GetActiveDocumentWindow() const
{
    QMdiSubWindow* current = m_mdiClient->currentSubWindow();
    // The cast also gives nullptr for a sub-window that does not implement the interface.
    return current ? dynamic_cast<IActiveDocumentWindow*>(current) : nullptr;
}

int CMainFrame::LoadWindowPlacement()
{
    const std::optional<SavedPlacement> saved = ParseWindowPlacement(
        GetProfileString(QString::fromLatin1(WindowPlacementText::kSection), QString::fromLatin1(WindowPlacementText::kEntry)));
    // Without a usable saved placement the geometry is left untouched.
    if (!saved)
        return SW_SHOWNORMAL;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const PlacedWindow placed = PlaceWindow(*saved, screen->availableGeometry(), screen->geometry().size(), kIconSize);
    setGeometry(placed.normal);
    return placed.showCmd;
}

void CMainFrame::SaveWindowPlacement()
{
    const int show = isMinimized() ? SW_SHOWMINIMIZED : isMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    // For a maximized or minimized window this is the restored size, so the next start does not
    // take the full screen as the normal size.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    WriteProfileString(QString::fromLatin1(WindowPlacementText::kSection), QString::fromLatin1(WindowPlacementText::kEntry),
                       FormatWindowPlacement(PlacementToSave(show, normal, workArea)));
}

// Returns the pressed button's id, or 0 without asking when nothing is pending. A crop is asked
// about before a layer resize.
int CMainFrame::AskAboutPendingEdit(IActiveDocumentWindow* window, UINT buttons)
{
    if (window->IsCropPending())
        return AfxMessageBox(QStringLiteral("選択された領域を切り取りますか？"), buttons);
    if (window->IsLayerResizePending())
        return AfxMessageBox(QStringLiteral("ﾚｲﾔｰのｻｲｽﾞを変更しますか？"), buttons);
    return 0;
}

void CMainFrame::AnswerPendingEditOnClose(IActiveDocumentWindow* window)
{
    const bool crop = window->IsCropPending();
    // Crop takes precedence here just as in AskAboutPendingEdit, so the answer is applied to the
    // edit the question named. Both states are read before the question is shown.
    const bool resize = !crop && window->IsLayerResizePending();
    if (!crop && !resize)
        return;
    const bool yes = AskAboutPendingEdit(window, MB_YESNO) == IDYES;
    if (crop)
        yes ? window->ApplyCrop() : window->CancelCrop();
    else
        yes ? window->ApplyLayerResize() : window->CancelLayerResize();
    window->Repaint(FALSE);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The pending edit is settled first, so the document windows ask about unsaved changes with
    // its outcome already in place.
    if (IActiveDocumentWindow* window = GetActiveDocumentWindow())
        AnswerPendingEditOnClose(window);
    SaveBarState();
    SaveWindowPlacement();
    SaveToolSettings();
    // The document windows ask about unsaved changes; one that stays open
    // cancels the close (the settings saved above stand).
    m_mdiClient->closeAllSubWindows();
    const QList<QMdiSubWindow*> open = m_mdiClient->subWindowList();
    // A window that refused to close is still visible; one that has closed but is still listed is
    // hidden and does not count.
    if (std::any_of(open.begin(), open.end(), [](const QMdiSubWindow* window) { return window->isVisible(); })) {
        event->ignore();
        return;
    }
    // Reached only when the close goes ahead; a cancelled close keeps the idle wake-up running.
    m_idleWake.stop();
    // An armed capture would go on waiting for its key without a frame.
    if (m_capture->IsCaptureActive())
        m_capture->StopCapture();
    event->accept();
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    IActiveDocumentWindow* window = GetActiveDocumentWindow();
    if (!window || !window->HasSelection())
        return;
    const bool active = isActiveWindow();
    // The selection is animated only while this window is the active one.
    window->SetSelectionAnimation(active);
    if (!active) {
        // After the switch, key releases go to another window, so an Alt flag left set here could
        // miss its release.
        if (IFrameTool* tool = GetCurrentTool())
            tool->ClearAltFlag();
    }
}

void CMainFrame::timerEvent(QTimerEvent* event)
{
    // The idle wake-up needs no work of its own: the loop turning is enough.
    if (event->timerId() != m_idleWake.timerId())
        QMainWindow::timerEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers the drop only if the enter event was accepted. Any URL passes here; OnDropFiles
    // then skips those that are not local files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    OnDropFiles(event->mimeData()->urls());
    event->acceptProposedAction();
}

void CMainFrame::OnDropFiles(const QList<QUrl>& files)
{
    activateWindow();
    for (const QUrl& url : files) {
        if (url.isLocalFile())
            m_app->OpenDocumentFile(url.toLocalFile());
    }
}
