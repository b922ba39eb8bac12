// The companion viewer: the File menu's list of recently used folders and
// starting the viewer on one of them.

#include "app/CMainFrame.h"

#include "app/CMerPhotoApp.h"
#include "app/CRegistry.h"
#include "app/ViewerFolders.h"
#include "platform/Commands.h"
#include "platform/MessageBox.h"
#include "platform/ResStrings.h"
#include "platform/widgets/ModalDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>

namespace {

// Keeps a File submenu of recent folders and starts the viewer on the one chosen. The position in
// the folder list becomes the command id, and OnViewerFolder turns it back into a position in a
// freshly loaded list. The viewer's own folder comes from the registry; if that gives no working
// start, the user is asked to find the program and its folder is stored for next time.
constexpr UINT ID_VIEWER_FOLDER_FIRST = 49152;
constexpr int kViewerMenuPosition = 6;
constexpr UINT IDS_VIEWER_MISSING = 59448;
constexpr UINT IDS_NOT_THE_VIEWER = 59450;
const QString kViewerKey = QStringLiteral("SOFTWARE\\Quelbrandt\\MEROVEL30\\System");
const QString kViewerValue = QStringLiteral("MerViewer");
const QString kViewerProgram = QStringLiteral("MeViewer.exe");

// The viewer runs only as an existing program file named by its absolute
// path, with the folder as its one argument: no shell, no search path, no
// splitting of the folder's name.
bool StartViewer(const QString& program, const QString& folder)
{
    const QFileInfo file(program);
    if (!file.isAbsolute() || !file.isFile() || !file.isExecutable())
        return false;
    // Success means the process was started; the viewer then runs on independently.
    return QProcess::startDetached(file.absoluteFilePath(), {folder});
}

} // namespace

QMenu* CMainFrame::FileMenu() const
{
    const QList<QAction*> popups = menuBar()->actions();
    return popups.isEmpty() ? nullptr : popups.first()->menu();
}

void CMainFrame::BuildViewerMenu()
{
    QMenu* fileMenu = FileMenu();
    if (!fileMenu)
        return;
    // The old submenu goes first, so the insert position is counted without it. Deleting a null
    // pointer on the first call does nothing.
    delete m_viewerMenu;
    m_viewerMenu = new QMenu(QStringLiteral("Merovel Viewer"), fileMenu);
    fileMenu->insertMenu(fileMenu->actions().value(kViewerMenuPosition), m_viewerMenu);
    FillViewerMenu(ViewerFolders::Load());
}

void CMainFrame::FillViewerMenu(const QStringList& folders)
{
    if (!m_viewerMenu)
        return;
    m_viewerMenu->clear();
    for (int i = 0; i < folders.size(); ++i) {
        QAction* item = m_viewerMenu->addAction(folders[i]);
        // The third folder, i = 2, gets 49152 + 2 = 49154. OnViewerFolder subtracts the same base.
        SetCommandId(item, ID_VIEWER_FOLDER_FIRST + UINT(i));
        m_app->GetRouter().AddAction(item);
    }
}

void CMainFrame::AddViewerFolder(const QString& folder)
{
    FillViewerMenu(ViewerFolders::Add(folder));
}

void CMainFrame::MapViewerCommands()
{
    // The range is inclusive, hence the - 1: a maximum of 4 folders would end at 49155.
    const UINT last = ID_VIEWER_FOLDER_FIRST + ViewerFolders::kMaxFolders - 1;
    MapCommandRange(ID_VIEWER_FOLDER_FIRST, last, [this](UINT id) { OnViewerFolder(id); });
}

void CMainFrame::OnViewerFolder(UINT id)
{
    const QStringList folders = ViewerFolders::Load();
    const int index = int(id - ID_VIEWER_FOLDER_FIRST);
    // The list is loaded anew and may be shorter than the one the menu was filled from.
    if (index < 0 || index >= folders.size())
        return;
    const QString folder = ViewerFolders::LaunchArgument(folders[index]);
    CRegistry registry;
    CRegistryValue value;
    // The name offered in the search differs by case when the value is
    // missing altogether, as it always has.
    QString offered = QStringLiteral("Meviewer.exe");
    if (registry.QueryValue(kViewerKey, kViewerValue, value)) {
        QString viewerFolder;
        if (value.GetString(viewerFolder) && !viewerFolder.isEmpty()) {
            // A stored "C:/Viewer" becomes "C:/Viewer/MeViewer.exe"; a slash already there isn't
            // doubled.
            if (!viewerFolder.endsWith(u'/'))
                viewerFolder += u'/';
            // A failed start falls through to the question below, as an empty stored folder does.
            if (StartViewer(viewerFolder + kViewerProgram, folder))
                return;
        }
        offered = kViewerProgram;
    }
    if (AfxMessageBox(LoadResString(IDS_VIEWER_MISSING), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    QFileDialog dialog(this, QStringLiteral("メロヴェール　ヴューア　探し。"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Exe Files (*.exe)"));
    dialog.setDefaultSuffix(QStringLiteral("exe"));
    dialog.selectFile(offered);
    if (DoModal(&dialog) != IDOK || dialog.selectedFiles().isEmpty())
        return;
    const QFileInfo chosen(dialog.selectedFiles().first());
    // Compared without regard to case, so "MEVIEWER.EXE" is accepted. Any other name ends the
    // command with the registry unchanged.
    if (chosen.fileName().toLower() != kViewerProgram.toLower()) {
        AfxMessageBox(LoadResString(IDS_NOT_THE_VIEWER));
        return;
    }
    StartViewer(chosen.absoluteFilePath(), folder);
    // Only the folder is stored, because the next launch adds kViewerProgram to it.
    registry.SetString(kViewerKey, kViewerValue, ViewerFolders::FolderOf(chosen.absoluteFilePath()));
}
