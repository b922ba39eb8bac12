#pragma once

// The running program with one new white document of width x height in
// its own window, and its closing without saving.

#include <QApplication>

#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/CMerPhotoApp.h"
#include "app/PhotoShellDocument.h"
#include "platform/CommandIds.h"
#include "platform/MessageBoxHook.h"
#include "view/CChildFrame.h"
#include "view/CPhotoView.h"
#include "view/PhotoWindows.h"

namespace viewtest {

// The view of the new document; nullptr when the program did not start.
inline CPhotoView* OpenNewDocument(CMerPhotoApp& app, int width, int height)
{
    app.SetDocumentFactory([] { return std::make_unique<PhotoShellDocument>(); });
    app.SetNewImageDialog([width, height](NewImageSettings& s) {
        s.width = width;
        s.height = height;
        return true;
    });
    photowindows::Install(app);
    if (!app.InitInstance() || !app.GetRouter().Execute(ID_FILE_NEW))
        return nullptr;
    auto* frame = dynamic_cast<CChildFrame*>(app.GetMainFrame()->GetMDIClient()->subWindowList().value(0));
    return frame ? frame->GetView() : nullptr;
}

// The windows go before the main frame, without saving.
inline void CloseProgram(CMerPhotoApp& app, MessageBoxHook& boxes)
{
    boxes.SetDefaultAnswer(IDNO);
    app.GetMainFrame()->GetMDIClient()->closeAllSubWindows();
    QApplication::processEvents();
    app.ExitInstance();
}

} // namespace viewtest
