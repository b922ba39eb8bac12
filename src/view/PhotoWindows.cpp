/*
 * Registers Create as the application's window step; Create then builds a view host, a canvas view
 * and the child frame that takes both. Title, close question and document closing are joined to
 * the frame through handlers. The view's initial update runs once the frame is in the document
 * area and before it is shown.
 */
#include "view/PhotoWindows.h"

#include <QFileInfo>
#include <QPointer>

#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/CMerPhotoApp.h"
#include "app/PhotoShellDocument.h"
#include "view/CChildFrame.h"
#include "view/CMainFrameViewHost.h"
#include "view/CPhotoView.h"
#include "model/undo/CUndoManager.h"

#include <algorithm>

namespace photowindows {

void Install(CMerPhotoApp& app)
{
    app.SetWindowFactory(
        [&app](IShellDocument* document, bool makeVisible) { return Create(app, document, makeVisible); });
}

bool Create(CMerPhotoApp& app, IShellDocument* document, bool makeVisible)
{
    auto* shellDocument = dynamic_cast<PhotoShellDocument*>(document);
    CMainFrame* mainFrame = app.GetMainFrame();
    // Checked before anything is allocated, so a false return leaves nothing to clean up.
    if (!shellDocument || !shellDocument->GetDocument() || !mainFrame)
        return false;
    CPhotoDoc* doc = shellDocument->GetDocument();
    auto* frame = new CChildFrame;
    auto host = std::make_unique<CMainFrameViewHost>(mainFrame);
    auto* view = new CPhotoView(doc, host.get());
    view->SetCommandRouter(&app.GetRouter());
    // Files dropped on a canvas open as those dropped on the main window do.
    view->SetDroppedFilesHandler([main = QPointer<CMainFrame>(mainFrame)](const QList<QUrl>& files) {
        if (main)
            main->OnDropFiles(files);
    });
    // A negative limit becomes 0 before the cast; -1 would otherwise turn into 4294967295.
    view->GetUndoManager()->SetLimit(UINT(std::max(0, mainFrame->GetUndoLimit())));
    // Moving the pointer does not move the host itself, so the raw pointer the view received above
    // stays valid while the frame keeps the host.
    frame->SetToolHost(std::move(host));
    frame->SetView(view);
    const QString path = document->GetPathName();
    frame->setWindowTitle(path.isEmpty() ? doc->GetTitle() : QFileInfo(path).fileName());
    // The guarded pointer makes a path change reported after the frame is gone do nothing.
    shellDocument->SetPathChangedHandler([window = QPointer<CChildFrame>(frame)](const QString& saved) {
        if (window)
            window->setWindowTitle(QFileInfo(saved).fileName());
    });
    frame->SetDocumentTarget(shellDocument);
    frame->SetCloseQuestion([shellDocument] { return shellDocument->SaveModified() != FALSE; });
    frame->SetClosedHandler([&app, document] {
        if (CDocTemplate* docTemplate = app.GetDocTemplate())
            docTemplate->CloseDocument(document);
    });
    mainFrame->GetMDIClient()->addSubWindow(frame);
    view->OnInitialUpdate();
    if (makeVisible) {
        frame->show();
        view->SetFocus();
    }
    return true;
}

} // namespace photowindows
