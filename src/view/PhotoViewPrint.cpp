// Printing the document through the application's printer.

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "app/CMainFrame.h"
#include "app/CMerPhotoApp.h"
#include "platform/widgets/ModalDialog.h"
#include "view/CPhotoView.h"

namespace {

QPrinter* ApplicationPrinter()
{
    CMerPhotoApp* app = CMerPhotoApp::Instance();
    if (!app)
        return nullptr;
    if (!app->GetPrinter())
        app->SelectPrinter(std::make_unique<QPrinter>());
    return app->GetPrinter();
}

photoview::PrintLayout LayoutFromSettings()
{
    photoview::PrintLayout layout;
    CMerPhotoApp* app = CMerPhotoApp::Instance();
    if (!app || !app->GetMainFrame())
        return layout;
    const PrintSettings& settings = app->GetMainFrame()->GetPrintSettings();
    layout.startXmm = settings.startX;
    layout.startYmm = settings.startY;
    layout.zoomPercent = settings.zoom;
    layout.fitToPaper = settings.fitToPaper;
    return layout;
}

void PrintOn(CPhotoView* view, QPrinter* printer)
{
    QPainter painter;
    if (printer && painter.begin(printer))
        view->PrintTo(painter, LayoutFromSettings());
}

} // namespace

void CPhotoView::OnFilePrint()
{
    QPrinter* printer = ApplicationPrinter();
    if (!printer)
        return;
    QPrintDialog dialog(printer, this);
    if (DoModal(&dialog) == IDOK)
        PrintOn(this, printer);
}

void CPhotoView::OnFilePrintDirect()
{
    PrintOn(this, ApplicationPrinter());
}
