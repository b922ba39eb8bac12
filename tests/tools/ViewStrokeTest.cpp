// A brush stroke through QTest on a headless canvas view: the view hands
// the events to the brush through the tool bridge, the stroke lands on the
// layer, the view's history holds one step, and undo restores the layer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "ToolTestSupport.h"
#include "model/document/DocumentEdit.h"
#include "tools/CAirBrushTool.h"
#include "tools/CBrushTool.h"
#include "tools/CViewToolBridge.h"
#include "view/CChildFrame.h"
#include "view/CPhotoView.h"
#include "view/IViewToolHost.h"

using namespace tooltest;

namespace {

// A main frame with one tool, current at its index.
class BrushHost : public IViewToolHost {
public:
    BrushHost(std::unique_ptr<CViewToolBridge> tool, int index = TOOL_BRUSH) : m_tool(std::move(tool)), m_index(index) {}
    int GetCurrentToolIndex() const override { return m_index; }
    void StoreCurrentToolIndex(int) override {}
    int GetSelectedToolIndex() const override { return m_index; }
    IViewTool* GetTool(int index) const override { return index == m_index ? m_tool.get() : nullptr; }
    void UpdateStatusBar(CPhotoDoc*, int, int, COLORREF, int, BOOL) override {}
    CSize GetFrameClientSize() const override { return {800, 600}; }

private:
    std::unique_ptr<CViewToolBridge> m_tool;
    int m_index;
};

// A white document of width x height with its canvas buffers.
void SetUpDocument(CPhotoDoc& doc, FakeColors& colors, int width, int height)
{
    doc.SetPanels(DocumentPanels{&colors, nullptr, nullptr});
    doctest::MakeNewDocument(doc, width, height);
}

TEST(ViewStroke, AStrokeThroughTheViewPaintsAndUndoesAsOneStep)
{
    CPhotoDoc doc;
    FakeColors colors;
    colors.foreground = RGB(0, 0, 255);
    SetUpDocument(doc, colors, 120, 80);
    const CLayer* layer = doc.GetCurrentLayer();

    auto brushOwned = std::make_unique<CBrushTool>();
    CBrushTool* brush = brushOwned.get();
    auto preset = SquarePreset(6, 0.5f);
    brush->SetBrush(preset.get(), 0, TRUE);
    BrushHost host(std::make_unique<CViewToolBridge>(std::move(brushOwned)));

    auto* frame = new CChildFrame;
    auto* view = new CPhotoView(&doc, &host);
    frame->SetView(view);
    frame->show();
    view->OnInitialUpdate();
    QApplication::processEvents();
    const std::string before = LayerBytes(layer);
    // Opening the view records its first step on the worker.
    view->GetUndoManager()->WaitForSave();
    const int steps = view->GetUndoManager()->GetUndoCount();

    // Client points map to image points through the view's own conversion.
    POINT a{20, 20}, b{90, 20};
    view->ImageToClient(&a);
    view->ImageToClient(&b);
    view->SubtractScrollOffset(&a);
    view->SubtractScrollOffset(&b);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(a.x, a.y));
    EXPECT_TRUE(brush->IsStroking());
    QTest::mouseMove(view, QPoint((a.x + b.x) / 2, b.y));
    QTest::mouseMove(view, QPoint(b.x, b.y));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(b.x, b.y));
    EXPECT_FALSE(brush->IsStroking());

    EXPECT_EQ(PixelAt(layer, 20, 20), RGB(0, 0, 255));
    EXPECT_EQ(PixelAt(layer, 55, 20), RGB(0, 0, 255));
    EXPECT_EQ(PixelAt(layer, 89, 20), RGB(0, 0, 255));
    EXPECT_EQ(PixelAt(layer, 55, 40), RGB(255, 255, 255));
    CUndoManager* undo = view->GetUndoManager();
    undo->WaitForSave();
    ASSERT_EQ(undo->GetUndoCount(), steps + 1);
    EXPECT_EQ(undo->GetRecord(steps)->m_nAction, 3);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(undo->Undo());
    undo->WaitForSave();
    EXPECT_EQ(LayerBytes(layer), before);
    delete frame;
}

TEST(ViewStroke, ClosingTheViewMidStrokeStopsTheAirbrush)
{
    auto doc = std::make_unique<CPhotoDoc>();
    FakeColors colors;
    SetUpDocument(*doc, colors, 60, 40);
    auto timerOwned = std::make_unique<FakeTimer>();
    FakeTimer* timer = timerOwned.get();
    auto airOwned = std::make_unique<CAirBrushTool>(std::move(timerOwned));
    CAirBrushTool* air = airOwned.get();
    auto preset = SquarePreset(4, 0.25f);
    air->SetBrush(preset.get(), 0, TRUE);
    BrushHost host(std::make_unique<CViewToolBridge>(std::move(airOwned)), TOOL_AIRBRUSH);

    auto* frame = new CChildFrame;
    auto* view = new CPhotoView(doc.get(), &host);
    frame->SetView(view);
    frame->show();
    view->OnInitialUpdate();
    QApplication::processEvents();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_TRUE(air->IsStroking());
    ASSERT_TRUE(timer->IsRunning());
    delete frame;
    doc.reset();
    EXPECT_FALSE(air->IsStroking());
    EXPECT_FALSE(timer->IsRunning());
    timer->Advance(1000);  // nothing may reach the view or document any more
    EXPECT_EQ(air->m_nTimerId, 0u);
}

} // namespace
