/*
 * Prints a view's composite to a PDF file and onto an image, then checks the file's marks and
 * single dots of the page. The layout gives the start in millimetres, and a resolution of 0 is
 * reckoned as 72.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include "model/document/DocumentEdit.h"
#include "platform/ProfileSandbox.h"
#include "ViewTestSupport.h"

namespace {

using viewtest::ViewWindow;

TEST(Printing, TheCompositeGoesToAPdfPrinterAndOntoThePageWhereTheLayoutPutsIt)
{
    ProfileSandbox sandbox;
    ViewWindow w{40, 20, 120, 90};
    doctest::AddPlainLayer(w.doc, QStringLiteral("red"), CRect(0, 0, 40, 20), RGB(255, 0, 0));
    DocumentEdit(w.doc).SetResolution(0);  // files carry 0 at times: counts as 72
    w.Init();
    w.view->RefreshComposite();

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    {
        // The painter ends with this block, which completes the PDF before it is read below.
        QPainter painter(&printer);
        w.view->PrintTo(painter, photoview::PrintLayout{});
    }
    QFile pdf(printer.outputFileName());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("/Image"));

    // 100 dots per inch: at 72 pixels per inch and 100 %, 40 pixels span
    // 55 dots, from 10 mm (39 dots) in.
    QImage page(400, 300, QImage::Format_RGB32);
    // 3937 dots per metre are 100 per inch.
    page.setDotsPerMeterX(3937);
    page.setDotsPerMeterY(3937);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        photoview::PrintLayout layout;
        layout.startXmm = layout.startYmm = 10;
        w.view->PrintTo(painter, layout);
    }
    // The image spans about 55 by 27 dots from (39, 39): an offset of (27, 13) is its middle, 60
    // is past its right edge, and (30, 30) comes before its start.
    EXPECT_EQ(page.pixel(39 + 27, 39 + 13), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(39 + 60, 39 + 13), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(30, 30), qRgb(255, 255, 255));
}

} // namespace
