/*
 * Takes the program from start-up to exit and turns application commands into documents.
 * InitInstance builds the document template, the main window, then the event filter and idle hook,
 * and opens requested files last. Opened files and new images both go through the one
 * CDocTemplate, while the description of a new document travels beside the call in the request
 * block, so those fields must be set before the template is called. m_bNewFromValues rests at
 * TRUE; the methods that clear it set it back. Input events and OnIdle share m_dwLastInputTick to
 * time the idle notices.
 */
#include "app/CMerPhotoApp.h"

#include "app/AppFolders.h"
#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/CPreviewFileDialog.h"
#include "app/ViewerFolders.h"
#include "app/InputTiming.h"
#include "app/OpenFileFilter.h"
#include "app/WindowPlacement.h"
#include "kit/KitClipboard.h"
#include "model/formats/FileHelpers.h"
#include "platform/CommandIds.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "platform/ResStrings.h"
#include "platform/widgets/ModalDialog.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QTranslator>
#include <QUrl>

CMerPhotoApp* CMerPhotoApp::s_instance = nullptr;

namespace {

const QString kFilePath = QStringLiteral("File Path");
constexpr UINT IDS_UNSUPPORTED_FILE = 59449;
constexpr UINT IDS_HELP_UNREADABLE = 59451;
constexpr UINT IDS_HELP_CAPTION = 59445;
// The GetFileTypeIndex result for which a failed open leaves the remembered folder and preview
// choice alone; see OnFileOpen.
constexpr int kNativeFileType = 1;

// The folder part of a path, without its last separator.
QString FolderOf(const QString& path)
{
    // "/img/a/x.kpt" gives "/img/a". Without a slash the result is empty, which RunOpenDialog
    // treats as no remembered folder.
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

// The files the desktop asks to open: those after "--open". Other arguments
// (a bare path among them) open nothing.
QStringList ShellOpenRequests(const QStringList& arguments)
{
    // "app a.kpt --open b.kpt c.kpt" yields b.kpt and c.kpt; a trailing "--open" yields an empty
    // list.
    const qsizetype open = arguments.indexOf(QStringLiteral("--open"));
    return open < 0 ? QStringList() : arguments.mid(open + 1);
}

} // namespace

CMerPhotoApp::CMerPhotoApp() : m_dwLastInputTick(GetTickCount())
{
    s_instance = this;
    MapAppCommands();
    // The router gets a function instead of a finished list, because the targets depend on which
    // document window is active and the main window does not exist yet.
    m_router.SetChain([this] { return RoutingChain(); });
}

CMerPhotoApp::~CMerPhotoApp()
{
    // The filter goes first, so events sent during the window's teardown no longer reach
    // eventFilter. s_instance is cleared after the window, so that teardown can still use
    // Instance(). qApp is null if the Qt application has already gone.
    if (qApp)
        qApp->removeEventFilter(this);
    m_pMainWnd.reset();
    s_instance = nullptr;
}

void CMerPhotoApp::MapAppCommands()
{
    MapCommand(ID_APP_ABOUT, &CMerPhotoApp::OnAppAbout);
    MapCommand(ID_FILE_OPEN, &CMerPhotoApp::OnFileOpen);
    MapCommand(ID_FILE_NEW, &CMerPhotoApp::OnFileNew);
    MapCommand(ID_HELP_CONTENTS, &CMerPhotoApp::OnHelp);
    MapCommand(ID_FILE_PRINT_SETUP, &CMerPhotoApp::OnFilePrintSetup);
    MapCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + CRecentFileList::kSize - 1, &CMerPhotoApp::OnRecentFile);
    // Without the document class nothing can be opened or created.
    auto canOpen = [this](CCmdUI* ui) { ui->Enable(m_docTemplate && m_docTemplate->HasDocumentFactory()); };
    MapUpdate(ID_FILE_OPEN, canOpen);
    MapUpdate(ID_FILE_NEW, [this, canOpen](CCmdUI* ui) {
        // canOpen decides first and the next test can only disable, so the item needs both the
        // document class and the dialog.
        canOpen(ui);
        if (!m_newImageDialog)
            ui->Enable(FALSE);
    });
    MapUpdateRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + CRecentFileList::kSize - 1, [this, canOpen](CCmdUI* ui) {
        canOpen(ui);
        // With three entries, offsets 0 to 2 keep what canOpen decided and offset 3 onwards is
        // disabled.
        if (int(ui->m_nID - ID_FILE_MRU_FILE1) >= m_recentFiles.Entries().size())
            ui->Enable(FALSE);
    });
}

// Lists the targets from the most specific to the most general: those of the active document
// window, the main window, then the application, which is present even with no window. The cast is
// needed because the chain holds non-const targets.
CommandRouter::Chain CMerPhotoApp::RoutingChain() const
{
    CommandRouter::Chain chain;
    if (m_pMainWnd) {
        if (IActiveDocumentWindow* window = m_pMainWnd->GetActiveDocumentWindow())
            chain = window->CommandTargets();
        chain.push_back(m_pMainWnd.get());
    }
    chain.push_back(const_cast<CMerPhotoApp*>(this));
    return chain;
}

// Qt's own texts (file dialogs, message box buttons) in the program's
// language; without the translations installed they stay as Qt has them.
void CMerPhotoApp::LoadQtTranslations()
{
    // installTranslator() does not take ownership, so the translator must live on in
    // m_qtTranslator. If loading or installing fails, the local pointer deletes it.
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get()))
        m_qtTranslator = std::move(translator);
}

BOOL CMerPhotoApp::InitInstance(const QStringList& arguments)
{
    LoadQtTranslations();
    m_recentFiles.ReadList();

    const AppFolders folders = AppFoldersFor(QCoreApplication::applicationDirPath());
    m_strProgramFolder = folders.program;
    m_strBrushFolder = folders.brushes;
    m_strPaletteFolder = folders.palettes;
    m_strGradationFolder = folders.gradations;

    m_docTemplate = std::make_unique<CDocTemplate>(IDR_PHOTOTYPE, m_documentFactory);
    if (m_windowFactory)
        m_docTemplate->SetWindowFactory(m_windowFactory);

    m_pMainWnd = std::make_unique<CMainFrame>(this);
    if (!m_pMainWnd->LoadFrame(IDR_MAINFRAME)) {
        // Dropping the frame that failed to load returns m_pMainWnd to null, the state the other
        // methods test for.
        m_pMainWnd.reset();
        return FALSE;
    }
    m_pMainWnd->setAcceptDrops(true);
    if (m_panelsFactory)
        m_pMainWnd->InstallPanels(m_panelsFactory(*m_pMainWnd));

    qApp->installEventFilter(this);
    // aboutToBlock comes when the event loop has run out of events and is about to wait, which
    // makes it the place for idle work.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { OnIdle(0); });

    if (m_nCmdShow == SW_SHOWMAXIMIZED)
        m_pMainWnd->showMaximized();
    else
        m_pMainWnd->show();

    m_pMainWnd->RestoreBarState();
    m_pMainWnd->LoadToolSettings();
    // Comes last because OpenDocumentFile also hands the file's folder to the main window.
    for (const QString& path : ShellOpenRequests(arguments))
        OpenDocumentFile(path);
    return TRUE;
}

int CMerPhotoApp::ExitInstance()
{
    // The list is written before the flush, so anything it puts in the profile is included.
    m_recentFiles.WriteList();
    FlushProfile();
    return 0;
}

// Installed on qApp, so it sees events for objects throughout the program. Input first ends the
// idle state and restarts the delay; the event itself is passed on, whatever PreTranslateMessage
// did with the key.
bool CMerPhotoApp::eventFilter(QObject* watched, QEvent* event)
{
    if (IsInputLikeEvent(event)) {
        NotifyActiveViewIdle(FALSE);
        m_dwLastInputTick = GetTickCount();
    }
    if (m_pMainWnd && (event->type() == QEvent::KeyPress))
        m_pMainWnd->PreTranslateMessage(watched, static_cast<const QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
}

BOOL CMerPhotoApp::OnIdle(LONG)
{
    if (IdleDelayElapsed(GetTickCount(), m_dwLastInputTick, DWORD(m_nIdleDelay))) {
        NotifyActiveViewIdle(TRUE);
        // Stamping again spaces out the notices. With a delay of 2500, input at tick 10000 and a
        // call at 13000 send one notice; a call at 13100 then counts only 100 ticks and sends
        // none.
        m_dwLastInputTick = GetTickCount();
    }
    return FALSE;
}

void CMerPhotoApp::NotifyActiveViewIdle(BOOL idle)
{
    if (!m_pMainWnd)
        return;
    if (IActiveDocumentWindow* window = m_pMainWnd->GetActiveDocumentWindow())
        window->NotifyIdle(idle);
}

void CMerPhotoApp::OnFileNew()
{
    if (!m_newImageDialog || !m_docTemplate)
        return;
    const int open = m_docTemplate->GetDocumentCount();
    NewImageSettings settings;
    // A clipboard image only helps to form the proposal. The pasted bitmap belongs to this method
    // and is freed once the settings are read.
    if (KitClipboardHasImage()) {
        KitBitmapHandle pasted;
        KitPasteFromClipboard(&pasted);
        settings = ReadNewImageSettings(open, &pasted);
        KitFreeBitmap(&pasted);
    } else {
        settings = ReadNewImageSettings(open, nullptr);
    }
    if (!m_newImageDialog(settings))
        return;
    // The document reads these fields while the template creates it, so they are filled in before
    // the call. A cancelled dialog has returned by now, leaving both the block and the stored
    // settings as they were.
    m_nNewResolution = settings.resolution;
    m_nNewWidth = settings.width;
    m_nNewHeight = settings.height;
    m_nNewBackground = settings.background;
    m_strNewTitle = settings.title;
    m_bNewFromValues = TRUE;
    m_docTemplate->OpenDocumentFile(QString());
    WriteNewImageSettings(settings);
}

bool CMerPhotoApp::RunOpenDialog(OpenChoice* choice)
{
    const QStringList filters = OpenFileDialogFilters();
    CPreviewFileDialog dialog(TRUE, QStringLiteral("kpt"), QString(), filters, m_pMainWnd.get());
    // The profile keeps the framework's 1-based index; 0 means the first.
    const int stored = GetProfileInt(kFilePath, QStringLiteral("OpenFileFilter"), 0);
    // A stored 3 selects filters[2]; 0 and negative values become index 0, and a number past the
    // end falls back to the first filter.
    dialog.selectNameFilter(filters.value(std::max(stored, 1) - 1, filters.first()));
    const QString folder = GetProfileString(kFilePath, QStringLiteral("Open"));
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.m_bPreview = GetProfileInt(kFilePath, QStringLiteral("OpenPreview"), 0) == 1;
    if (dialog.DoModal() != IDOK || dialog.selectedFiles().isEmpty())
        return false;
    choice->path = dialog.selectedFiles().first();
    // The dialog keeps the filters with their blanks simplified.
    choice->filterIndex = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
    choice->preview = dialog.m_bPreview;
    choice->frame = StrToInt(dialog.m_strFrame);
    return true;
}

void CMerPhotoApp::OnFileOpen()
{
    if (!m_docTemplate || !m_docTemplate->HasDocumentFactory())
        return;
    OpenChoice choice;
    if (!RunOpenDialog(&choice))
        return;
    const int type = GetFileTypeIndex(choice.path);
    if (type < 0) {
        AfxMessageBox(IDS_UNSUPPORTED_FILE);
        return;
    }
    // Saved before the open is tried, so the filter is remembered even when the file turns out not
    // to open.
    WriteProfileInt(kFilePath, QStringLiteral("OpenFileFilter"), choice.filterIndex);
    // Only a GIF sets the frame; for other types m_nOpenFrame keeps its earlier value.
    if (QString::fromLatin1(FileTypeExtension(type)) == QLatin1String(".GIF"))
        m_nOpenFrame = choice.frame;
    m_bNewFromValues = FALSE;
    IShellDocument* opened = OpenDocumentFile(choice.path);
    // A document built later from the request block must not take a bitmap
    // that nobody gave it.
    m_bNewFromValues = TRUE;
    // A native file that fails to open leaves the stored folder and preview setting alone. For
    // other types both are saved whatever the result.
    if (type == kNativeFileType && !opened)
        return;
    WriteProfileString(kFilePath, QStringLiteral("Open"), FolderOf(choice.path));
    WriteProfileInt(kFilePath, QStringLiteral("OpenPreview"), choice.preview ? 1 : 0);
}

IShellDocument* CMerPhotoApp::OpenDocumentFile(const QString& path)
{
    if (!m_docTemplate)
        return nullptr;
    IShellDocument* document = m_docTemplate->OpenDocumentFile(path);
    // A failed open touches neither the recent files nor the viewer folders. OnRecentFile relies
    // on this.
    if (!document)
        return nullptr;
    m_recentFiles.Add(path);
    if (m_pMainWnd)
        m_pMainWnd->AddViewerFolder(ViewerFolders::FolderOf(path));
    return document;
}

void CMerPhotoApp::OnRecentFile(UINT id)
{
    const int index = int(id - ID_FILE_MRU_FILE1);
    if (index >= m_recentFiles.Entries().size())
        return;
    // A copy, since a successful open changes the list through Add().
    const QString path = m_recentFiles.Entries()[index];
    m_bNewFromValues = FALSE;
    // Nothing was added on failure, so index still points at the entry that did not open.
    if (!OpenDocumentFile(path))
        m_recentFiles.Remove(index);
    m_bNewFromValues = TRUE;
}

// Lends the bitmap to the new document through the request block. The pointer is valid only during
// the template call and is cleared afterwards, because the caller may free the bitmap at any time.
// A null bitmap requests a size of 0 x 0. m_nNewBackground is not touched.
BOOL CMerPhotoApp::OpenDocumentFromBitmap(const QString& title, KitBitmapHandle* bitmap)
{
    m_bNewFromValues = FALSE;
    m_pNewBitmap = bitmap;
    m_strNewTitle = title;
    m_nNewWidth = bitmap ? bitmap->Width : 0;
    m_nNewHeight = bitmap ? bitmap->Height : 0;
    m_nNewResolution = 72;
    if (m_docTemplate)
        m_docTemplate->OpenDocumentFile(QString());
    m_bNewFromValues = TRUE;
    m_pNewBitmap = nullptr;
    m_strNewTitle.clear();
    m_nNewWidth = m_nNewHeight = m_nNewResolution = 0;
    return TRUE;
}

void CMerPhotoApp::OnHelp()
{
    const QString path = m_strProgramFolder + QStringLiteral("MerPhoto.pdf");
    // The file is opened only to find out whether it can be read, so a missing manual gives the
    // program's own message; the desktop's viewer does the real opening.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageBoxWithCaption(LoadResString(IDS_HELP_UNREADABLE), LoadResString(IDS_HELP_CAPTION), MB_OK | MB_ICONSTOP);
        return;
    }
    file.close();
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void CMerPhotoApp::OnAppAbout()
{
    CAboutDlg about(m_strProgramFolder, m_pMainWnd.get());
    about.DoModal();
}

void CMerPhotoApp::OnFilePrintSetup()
{
    // Made on first use and then kept, so the page setup carries over to later calls. Until then
    // GetPrinter() returns null unless SelectPrinter() supplied one.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    QPageSetupDialog dialog(m_printer.get(), m_pMainWnd.get());
    DoModal(&dialog);
}

void CMerPhotoApp::SelectPrinter(std::unique_ptr<QPrinter> printer)
{
    // Null keeps the current printer. A replacement destroys the old one, so pointers obtained
    // earlier from GetPrinter() must not be kept.
    if (printer)
        m_printer = std::move(printer);
}
