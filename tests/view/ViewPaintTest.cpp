/*
 * Paints views into their back buffer or onto a page and checks single pixels, then tests how a
 * frame treats pending edits and how a background render reports its end. The paint tests set a
 * zoom, call UpdateWindow and read the buffer, often at points reckoned from the image's origin.
 * The later ones rely on queued message box answers, the event loop and an MDI area.
 */
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QThread>

#include "model/document/DocumentEdit.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxHook.h"
#include "ViewTestSupport.h"

using viewtest::ExpectOnlyMarginAround;
using viewtest::ViewWindow;

namespace {

// The top byte is cut off so that colours compare as 0xRRGGBB whatever the alpha.
QRgb Pixel(CPhotoView* view, int x, int y)
{
    return view->BackBuffer().pixel(x, y) & 0xFFFFFF;
}

// ImageToClient gives a point that still includes the scroll offset; taking it off yields the
// position in the back buffer.
CPoint ImageOriginOnScreen(CPhotoView* view)
{
    CPoint p(0, 0);
    view->ImageToClient(&p);
    view->SubtractScrollOffset(&p);
    return p;
}

// At zoom 2 a cell of 16 screen pixels covers 8 image pixels. Offsets 0 to 15 are the white cell
// and 16 to 31 the grey one, and one cell right and one down is white again.
TEST(ViewPaint, CheckerboardCellsAre16ScreenPixelsWithTheOriginCellWhite)
{
    ViewWindow w(64, 64, 300, 300, false);
    w.doc.NewLayer(-1, nullptr);
    w.Init();
    w.view->SetZoomAt(2.0, 0, 0);
    w.view->UpdateWindow();
    const CPoint o = ImageOriginOnScreen(w.view);
    ASSERT_GT(o.x, 0);
    EXPECT_EQ(Pixel(w.view, o.x, o.y), 0xFFFFFFu);
    EXPECT_EQ(Pixel(w.view, o.x + 15, o.y + 15), 0xFFFFFFu);
    const QRgb grey = Pixel(w.view, o.x + 16, o.y);
    EXPECT_NE(grey, 0xFFFFFFu);
    EXPECT_EQ(Pixel(w.view, o.x + 31, o.y + 15), grey);
    EXPECT_EQ(Pixel(w.view, o.x, o.y + 16), grey);
    EXPECT_EQ(Pixel(w.view, o.x + 16, o.y + 16), 0xFFFFFFu);
}

TEST(ViewPaint, FrameLineAndMarginSurroundTheImage)
{
    ViewWindow w(50, 40, 300, 200);
    w.Init();
    w.view->SetZoomAt(1.0, 0, 0);
    w.view->UpdateWindow();
    const CPoint o = ImageOriginOnScreen(w.view);
    EXPECT_EQ(Pixel(w.view, o.x - 1, o.y + 5), 0u);           // left frame line
    EXPECT_EQ(Pixel(w.view, o.x + 50, o.y + 5), 0u);          // first column past the image
    EXPECT_EQ(Pixel(w.view, o.x + 5, o.y + 40), 0u);          // first row below it
    EXPECT_EQ(Pixel(w.view, o.x + 5, o.y + 5), 0xFFFFFFu);    // the white image
    EXPECT_EQ(Pixel(w.view, 2, 2), 0xC0C0C0u);                // margin
}

TEST(ViewPaint, MarginHoldsNoStalePixelsAfterZoomingOutOrAPaintWithoutErasing)
{
    ViewWindow w(160, 100, 300, 200);
    doctest::AddPlainLayer(w.doc, "red", CRect(0, 0, 160, 100), RGB(255, 0, 0));
    w.Init();
    w.view->SetZoomAt(1.0, 80, 50);
    w.view->UpdateWindow();
    ExpectOnlyMarginAround(w.view, CSize(160, 100), "zoom 1");

    const POINT centre{80, 50};
    // Zooming out shrinks the red image from 160 by 100 to 80 by 50 screen pixels, which leaves a
    // ring of old red that the paint has to cover.
    w.view->ZoomOut(&centre);
    ASSERT_EQ(w.view->GetZoom(), 0.5);
    w.view->UpdateWindow();
    ExpectOnlyMarginAround(w.view, CSize(160, 100), "zoomed out");

    // Red everywhere stands for stale content. Invalidate(FALSE) asks for no erasing, so the paint
    // itself has to fill the margin.
    w.view->BackBuffer().fill(Qt::red);
    w.view->Invalidate(FALSE);
    w.view->UpdateWindow();
    ExpectOnlyMarginAround(w.view, CSize(160, 100), "repainted without erasing");
}

TEST(ViewPaint, LargeImageFillsTheClientWithoutMargin)
{
    ViewWindow w(3000, 3000, 300, 200);
    w.Init();
    w.view->SetZoomAt(2.0, 1500, 1500);
    w.view->UpdateWindow();
    const QImage& buffer = w.view->BackBuffer();
    // At zoom 2 the image is 6000 pixels wide and high, far beyond the client, so grey margin or a
    // black frame line at a sampled point fails the test.
    for (int y = 0; y < buffer.height(); y += 37)
        for (int x = 0; x < buffer.width(); x += 41) {
            ASSERT_EQ(buffer.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << ", " << y;
        }
}

TEST(ViewPaint, PrintingScalesTheCompositeOverWhite)
{
    ViewWindow w(40, 20, 300, 200);
    DocumentEdit(w.doc).SetResolution(0);  // counts as 72
    doctest::AddPlainLayer(w.doc, "red", CRect(0, 0, 20, 20), RGB(255, 0, 0));
    w.Init();
    // 40 by 20 pixels fitted to 400 dots grow tenfold to 400 by 200, so row 200 lies in the image
    // and row 20 outside it, where the black page shows.
    QImage page(400, 400, QImage::Format_RGB32);
    page.fill(Qt::black);
    photoview::PrintLayout layout;
    layout.fitToPaper = TRUE;
    {
        QPainter painter(&page);
        w.view->PrintTo(painter, layout);
    }
    // Fitted to the width: the red half on the left, the white half on the right.
    EXPECT_EQ(page.pixel(100, 200) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(page.pixel(300, 200) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(page.pixel(200, 20) & 0xFFFFFF, 0u) << "above the image";

    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("page.pdf"));
    {
        QPainter painter(&printer);
        w.view->PrintTo(painter, layout);
    }
    EXPECT_GT(QFileInfo(dir.filePath("page.pdf")).size(), 500);
}

TEST(ChildFrame, ClosingWithAPendingCropAsksAndCancelKeepsTheWindow)
{
    MessageBoxHook boxes;
    ViewWindow w(50, 50, 200, 200);
    w.Init();
    DocumentEdit(w.doc).SetCropMode(TRUE);
    // Cancel returns false and keeps the crop, No drops it and returns true, and Yes commits the
    // resize. The crop tool's list ends up with a single drop, so the cancelled question made no
    // call to it.
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(w.frame->AnswerPendingEdits());
    EXPECT_TRUE(w.doc.IsCropMode());
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QString::fromUtf8("選択された領域を切り取りますか？"));
    boxes.Answer(IDNO);
    EXPECT_TRUE(w.frame->AnswerPendingEdits());
    EXPECT_FALSE(w.doc.IsCropMode());
    DocumentEdit(w.doc).SetLayerResize(TRUE);
    boxes.Answer(IDYES);
    EXPECT_TRUE(w.frame->AnswerPendingEdits());
    EXPECT_EQ(w.host.Tool(VIEW_TOOL_LAYER_RESIZE).Names(), std::vector<std::string>{"commit"});
    EXPECT_EQ(w.host.Tool(VIEW_TOOL_CROP).Names(), std::vector<std::string>{"drop"}) << "the No to the crop";
    EXPECT_FALSE(w.doc.IsLayerResize());
    EXPECT_EQ(boxes.Last().text, QString::fromUtf8("ﾚｲﾔｰのｻｲｽﾞを変更しますか？"));
}

TEST(ChildFrame, GuidesLiveInTheFrameAndAreDrawnAsLines)
{
    ViewWindow w(100, 100, 300, 300);
    w.Init();
    w.view->SetZoomAt(1.0, 0, 0);
    const int guide = 30;
    ASSERT_TRUE(w.doc.SetGuides(1, &guide, 1));
    EXPECT_EQ(w.frame->GetRulerGuides(1), std::vector<int>{30});
    w.view->UpdateWindow();
    // NOT-XOR of blue on blue gives white again, so this second full paint must start from a fresh
    // image and not draw the guide over the old one.
    w.view->Invalidate(TRUE);
    w.view->UpdateWindow();
    CPoint p(30, 50);
    w.view->ImageToClient(&p);
    // NOT-XOR of blue on white leaves blue.
    EXPECT_EQ(Pixel(w.view, p.x, p.y), 0x0000FFu);
}

} // namespace

namespace {

TEST(ViewRender, DoneMessageArrivesQueuedAndNeverReachesAClosedView)
{
    {
        ViewWindow w(300, 300, 200, 200);
        w.Init();
        ASSERT_TRUE(w.doc.GetDisplayCache().StartRender(w.view, &w.doc.GetLayers(), nullptr));
        EXPECT_EQ(w.view->GetRenderDoneCount(), 0) << "posted, not sent from the worker";
        // Waits for at most 200 passes with 5 ms of sleep, about a second, and stops at the first
        // notice.
        for (int i = 0; i < 200 && w.view->GetRenderDoneCount() == 0; ++i) {
            QApplication::processEvents();
            QThread::msleep(5);
        }
        EXPECT_EQ(w.view->GetRenderDoneCount(), 1);
    }
    // A view closed in the middle of a render: the render stops with it and
    // its queued repaints and notice are dropped.
    auto* w = new ViewWindow(2000, 2000, 200, 200);
    w->Init();
    ASSERT_TRUE(w->doc.GetDisplayCache().StartRender(w->view, &w->doc.GetLayers(), nullptr));
    delete w;
    QApplication::processEvents();
}

} // namespace

namespace {

TEST(ChildFrame, LosingActivationDropsAPendingCrop)
{
    QMdiArea area;
    auto* first = new ViewWindow(50, 50, 100, 100);
    auto* second = new ViewWindow(50, 50, 100, 100);
    first->Init();
    second->Init();
    area.addSubWindow(first->frame);
    area.addSubWindow(second->frame);
    area.show();
    area.setActiveSubWindow(first->frame);
    DocumentEdit(first->doc).SetCropMode(TRUE);
    area.setActiveSubWindow(second->frame);
    EXPECT_FALSE(first->doc.IsCropMode());
    DocumentEdit(second->doc).SetLayerResize(TRUE);
    second->view->OnActivateView(TRUE, second->view, second->view);
    second->view->OnActivateView(FALSE, nullptr, second->view);
    EXPECT_TRUE(second->doc.IsLayerResize()) << "only the frame's own deactivation drops it";
    DocumentEdit(second->doc).SetLayerResize(FALSE);
    // The MDI area took over the frames, so both windows are deleted before it goes out of scope.
    delete first;
    delete second;
}

} // namespace
