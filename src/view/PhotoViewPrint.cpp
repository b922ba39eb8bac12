// Printing the document through the application's printer.

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "app/CMainFrame.h"
#include "app/CMerPhotoApp.h"
#include "app/CPrintOptionDlg.h"
#include "kit/KitBitmapDC.h"
#include "model/document/CPhotoDoc.h"
#include "model/edits/DocumentModes.h"
#include "platform/widgets/ModalDialog.h"
#include "view/CPhotoView.h"

namespace {

// The printer is created on first use and handed to the application, so later prints reuse it. The
// result is null only if there is no application object or it still has no printer.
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
    // Without an application or main frame the layout keeps its defaults.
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
    // If there is no printer or painting can't begin on it, nothing is printed. The painter ends
    // the job when it goes out of scope.
    if (printer && painter.begin(printer))
        view->PrintTo(painter, LayoutFromSettings());
}

} // namespace

void CPhotoView::OnFilePrint()
{
    QPrinter* printer = ApplicationPrinter();
    if (!printer)
        return;
    // The dialog works on the same printer object that PrintOn uses next, so the choices made
    // there apply.
    QPrintDialog dialog(printer, this);
    if (DoModal(&dialog) == IDOK)
        PrintOn(this, printer);
}

void CPhotoView::OnFilePrintOptions()
{
    CMerPhotoApp* app = CMerPhotoApp::Instance();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (!frame || !docmodes::CreatePrintBitmap(*m_pDoc))
        return;
    // The copy owns its pixels, so the print bitmap can be freed before the dialog opens.
    const QImage image = KitBitmapDC::WrapRows(m_pDoc->GetPrintBitmap()).copy();
    docmodes::FreePrintBitmap(*m_pDoc);
    CPrintOptionDlg dialog(frame->GetPrintSettings(), image, m_pDoc->GetResolution(), ApplicationPrinter(), this);
    if (dialog.DoModal() != IDOK)
        return;
    // Settings are stored before printing, because LayoutFromSettings reads them back from the
    // frame.
    frame->GetPrintSettings() = dialog.m_settings;
    if (dialog.PrintChosen())
        OnFilePrint();
}

void CPhotoView::OnFilePrintDirect()
{
    PrintOn(this, ApplicationPrinter());
}
