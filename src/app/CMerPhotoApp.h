#pragma once

// The application object: start-up and shut-down, input timing and the idle
// work of the active document's undo history, the application commands
// (File > New, Open, Help, About, print setup), the new-document request
// block the document reads, the program's folders and the printer.

#include "app/CDocTemplate.h"
#include "app/CRecentFileList.h"
#include "app/IFramePanels.h"
#include "app/NewImageSettings.h"
#include "kit/KitBitmapHandle.h"
#include "platform/CCmdTarget.h"
#include "platform/CommandRouter.h"
#include "platform/WinTypes.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CMainFrame;
class QPrinter;
class QTranslator;

constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDR_PHOTOTYPE = 129;
constexpr UINT ID_HELP_CONTENTS = 32955;

class CMerPhotoApp : public QObject, public CCmdTarget {
public:
    CMerPhotoApp();
    ~CMerPhotoApp() override;

    // The one application object, nullptr outside its lifetime.
    static CMerPhotoApp* Instance() { return s_instance; }

    // The document class and the new-image dialog are plugged in before
    // start-up; without them File > New and Open stay disabled.
    void SetDocumentFactory(CDocTemplate::DocumentFactory factory) { m_documentFactory = std::move(factory); }
    // The document's window (child frame and view), made by the view's side.
    void SetWindowFactory(CDocTemplate::WindowFactory factory) { m_windowFactory = std::move(factory); }
    // Builds the main window's bars once the window exists, before it is
    // shown and the bars are floated.
    using PanelsFactory = std::function<std::unique_ptr<IFramePanels>(CMainFrame& frame)>;
    void SetPanelsFactory(PanelsFactory factory) { m_panelsFactory = std::move(factory); }
    // Shows the new-image dialog with the proposal; true and the answer in
    // settings on OK.
    using NewImageDialog = std::function<bool(NewImageSettings& settings)>;
    void SetNewImageDialog(NewImageDialog dialog) { m_newImageDialog = std::move(dialog); }

    // Start-up; FALSE ends the program. Paths on the command line open
    // nothing; only the files after "--open" (the desktop's open request)
    // are opened once the window is up.
    BOOL InitInstance(const QStringList& arguments = {});
    int ExitInstance();
    BOOL OnIdle(LONG count);
    void NotifyActiveViewIdle(BOOL idle);

    void OnFileNew();
    void OnFileOpen();
    void OnHelp();
    void OnAppAbout();
    void OnFilePrintSetup();
    // The template opens the file (made visible) and it joins the recent files.
    IShellDocument* OpenDocumentFile(const QString& path);
    // A new document from a copy of the bitmap; the caller keeps the bitmap.
    BOOL OpenDocumentFromBitmap(const QString& title, KitBitmapHandle* bitmap);
    // The printer the print commands use; the print options take another.
    QPrinter* GetPrinter() const { return m_printer.get(); }
    void SelectPrinter(std::unique_ptr<QPrinter> printer);

    CMainFrame* GetMainFrame() const { return m_pMainWnd.get(); }
    CDocTemplate* GetDocTemplate() const { return m_docTemplate.get(); }
    CommandRouter& GetRouter() { return m_router; }
    CRecentFileList& GetRecentFileList() { return m_recentFiles; }
    // The show command the main window opens with (the placement may change it).
    int m_nCmdShow = 1;

    // The idle delay and the input stamp.
    int m_nIdleDelay = 2500;
    DWORD m_dwLastInputTick;

    // The new-document request block.
    KitBitmapHandle* m_pNewBitmap = nullptr;
    int m_nNewBackground = 0;
    int m_nNewResolution = 0;
    int m_nNewWidth = 0;
    int m_nNewHeight = 0;
    BOOL m_bNewFromValues = TRUE;
    QString m_strNewTitle;
    int m_nOpenFrame = 0;

    // Folders, each with a trailing separator.
    QString m_strProgramFolder;
    QString m_strBrushFolder;
    QString m_strGradationFolder;
    QString m_strPaletteFolder;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MapAppCommands();
    void LoadQtTranslations();
    CommandRouter::Chain RoutingChain() const;
    void OnRecentFile(UINT id);
    struct OpenChoice {
        QString path;
        int filterIndex = 0;  // 1-based
        BOOL preview = FALSE;
        int frame = 1;        // the GIF frame chosen
    };
    bool RunOpenDialog(OpenChoice* choice);

    static CMerPhotoApp* s_instance;

    CDocTemplate::DocumentFactory m_documentFactory;
    CDocTemplate::WindowFactory m_windowFactory;
    PanelsFactory m_panelsFactory;
    NewImageDialog m_newImageDialog;
    std::unique_ptr<CDocTemplate> m_docTemplate;
    CRecentFileList m_recentFiles;
    CommandRouter m_router;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QTranslator> m_qtTranslator;
    std::unique_ptr<CMainFrame> m_pMainWnd;
};
