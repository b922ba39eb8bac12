// The canvas tools in a real document window. The zoom and hand tools
// reach the view's zoom and scroll bars. A pending crop frame: every way it
// can end (Enter, Esc, the close question answered Yes, No or Cancel,
// another view activated, the window closed) leaves crop mode off and the
// tool reset, or everything pending after Cancel, with exactly one undo
// step when the crop was applied.

#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <memory>

#include "model/document/DocumentTestSupport.h"
#include "model/undo/CUndoManager.h"
#include "platform/MessageBoxHook.h"
#include "platform/VirtualKey.h"
#include "tools/CCropTool.h"
#include "tools/CHandTool.h"
#include "tools/CLayerResizeTool.h"
#include "tools/CMoveTool.h"
#include "tools/CZoomTool.h"
#include "tools/CViewToolBridge.h"
#include "tools/PhotoViewToolView.h"
#include "view/CChildFrame.h"
#include "view/CPhotoView.h"
#include "view/IViewToolHost.h"

namespace {

// The main window's side with one tool, which is current.
class OneToolHost : public IViewToolHost {
public:
    // The bridge takes ownership of the tool, so the tool lives exactly as long as this host.
    // Tests reach it again only through the bridge.
    OneToolHost(int index, std::unique_ptr<CTool> tool) : index(index), bridge(std::move(tool)) {}
    int GetCurrentToolIndex() const override { return index; }
    void StoreCurrentToolIndex(int) override {}
    int GetSelectedToolIndex() const override { return index; }
    // An index other than the host's own gets null. The interface makes this method const yet
    // returns a mutable tool, hence the const_cast.
    IViewTool* GetTool(int i) const override { return i == index ? const_cast<CViewToolBridge*>(&bridge) : nullptr; }
    void UpdateStatusBar(CPhotoDoc*, int, int, COLORREF, int, BOOL) override {}
    CSize GetFrameClientSize() const override { return CSize(800, 600); }
    // The cast is unchecked: call this only on a host built with a CCropTool, and Resize() only on
    // one built with a CLayerResizeTool.
    CCropTool& Crop() { return *static_cast<CCropTool*>(bridge.GetTool()); }
    CLayerResizeTool& Resize() { return *static_cast<CLayerResizeTool*>(bridge.GetTool()); }

    int index;
    CViewToolBridge bridge;
};

// One document shown in one real frame, with the tool host behind it. The view keeps pointers to
// doc and host, so both are members here and are destroyed after the destructor body has deleted
// the frame.
struct ToolWindow {
    ToolWindow(int index, std::unique_ptr<CTool> tool, CSize size = CSize(120, 90)) : host(index, std::move(tool))
    {
        doctest::MakeNewDocument(doc, size.cx, size.cy);
        frame = new CChildFrame;
        view = new CPhotoView(&doc, &host);
        frame->SetView(view);
        frame->show();
        view->OnInitialUpdate();
    }
    // Only the frame is deleted, since SetView handed it the view. This also runs after a test has
    // called close(), so closing must leave the frame object alive.
    ~ToolWindow() { delete frame; }

    // Turns an image pixel into the client coordinates the mouse handlers take, using the zoom and
    // scroll position at the moment of the call. A point computed earlier no longer names the same
    // pixel once either has changed.
    CPoint Client(POINT image) const
    {
        CPoint p(image);
        view->ImageToClient(&p);
        view->SubtractScrollOffset(&p);
        return p;
    }
    // Draws a frame from (20, 10) to (80, 60) in image pixels, so an applied crop leaves the
    // document 60 wide instead of 120.
    void DrawFrame()
    {
        view->OnLButtonDown(MK_LBUTTON, Client({20, 10}));
        view->OnMouseMove(MK_LBUTTON, Client({80, 60}));
        view->OnLButtonUp(0, Client({80, 60}));
    }

    CPhotoDoc doc;
    OneToolHost host;
    CChildFrame* frame = nullptr;
    CPhotoView* view = nullptr;
};

enum class Path { Enter, Esc, CloseQuestion, OtherViewActivated, WindowClosed };

// The ways a pending edit ends, and what each leaves.
struct Ending {
    const char* name;
    Path path;
    // The button the message box hook is told to answer with; 0 stands in the rows whose path
    // expects no question.
    int answer;
    bool applied;
    // True only for Cancel. It is separate from applied because an edit that was not applied may
    // be either dropped or still open.
    bool stillPending;
};

// Shared by the crop and the layer resize tests, so a row added here runs for both tools. The
// resize test skips WindowClosed rows.
const Ending kEndings[] = {
    {"Enter applies", Path::Enter, 0, true, false},
    {"Esc drops", Path::Esc, 0, false, false},
    {"closing, Yes applies", Path::CloseQuestion, IDYES, true, false},
    {"closing, No drops", Path::CloseQuestion, IDNO, false, false},
    {"closing, Cancel keeps it", Path::CloseQuestion, IDCANCEL, false, true},
    {"another view activated drops it", Path::OtherViewActivated, 0, false, false},
    {"the window closed, No", Path::WindowClosed, IDNO, false, false},
};

// Ends the edit in w's window the case's way (the window closed aside).
template <class Window>
void End(Window& w, const Ending& c)
{
    switch (c.path) {
    case Path::Enter: w.view->OnKeyDown(VK_RETURN, 1, 0); break;
    case Path::Esc: w.view->OnKeyDown(VK_ESCAPE, 1, 0); break;
    // Asks the close question without closing the frame, so the view and its undo history can
    // still be examined after every answer, Cancel included.
    case Path::CloseQuestion: w.frame->AnswerPendingEdits(); break;
    case Path::OtherViewActivated:
        // FALSE reports a deactivation. The same view fills both view arguments, as the fixture
        // has no second one.
        w.view->OnActivateView(FALSE, w.view, w.view);
        // Enter in the window afterwards finds nothing pending.
        w.view->OnKeyDown(VK_RETURN, 1, 0);
        break;
    case Path::WindowClosed: w.frame->close(); break;
    }
}

} // namespace

TEST(CropWindow, PathTimesAnswerTable)
{
    for (const Ending& c : kEndings) {
        // Declared before the window and therefore destroyed after it, so the hook is still in
        // place while the window is torn down.
        MessageBoxHook boxes;
        auto w = std::make_unique<ToolWindow>(VIEW_TOOL_CROP, std::make_unique<CCropTool>());
        w->DrawFrame();
        // Without these two asserts, a frame that never came up would pass the rows that expect
        // nothing pending.
        ASSERT_TRUE(w->doc.IsCropMode()) << c.name;
        ASSERT_TRUE(w->host.Crop().m_bArmed) << c.name;
        // The history's first state is stored on its worker.
        w->view->GetUndoManager()->WaitForSave();
        const int steps = w->view->GetUndoManager()->GetUndoCount();
        // The answer has to be set before End, because the question is asked and answered inside
        // that call.
        boxes.Answer(c.answer);
        End(*w, c);
        // After closing, only the document and the tool are examined. Both belong to the fixture,
        // whereas the checks below go through the view of a closed window.
        if (c.path == Path::WindowClosed) {
            EXPECT_FALSE(w->doc.IsCropMode()) << c.name;
            EXPECT_FALSE(w->host.Crop().m_bArmed) << c.name;
            EXPECT_EQ(w->doc.GetWidth(), 120) << c.name;
            continue;
        }
        EXPECT_EQ(w->doc.IsCropMode(), c.stillPending) << c.name;
        // The tool knows views through the tool interface, so the real view is wrapped before
        // asking whether the pending frame is in it.
        PhotoViewToolView seen(w->view);
        EXPECT_EQ(w->host.Crop().HasFrameIn(&seen), c.stillPending) << c.name;
        EXPECT_EQ(w->doc.GetWidth(), c.applied ? 60 : 120) << c.name;
        // The undo count is read only after the worker has finished, just as for the count taken
        // before the ending.
        w->view->GetUndoManager()->WaitForSave();
        EXPECT_EQ(w->view->GetUndoManager()->GetUndoCount(), steps + (c.applied ? 1 : 0)) << c.name;
    }
}

TEST(CanvasWindow, ZoomClicksStepTheViewAndTheHandScrollsIt)
{
    ToolWindow w(VIEW_TOOL_ZOOM, std::make_unique<CZoomTool>(), CSize(400, 300));
    w.view->SetZoomAt(1.0, 0, 0);
    // Computed at zoom 1.0 and reused for the right click at 2.0. Only the zoom factor is checked,
    // so the point need not still lie over pixel (100, 100).
    const CPoint at = w.Client({100, 100});
    w.view->OnLButtonDown(MK_LBUTTON, at);
    w.view->OnLButtonUp(0, at);
    EXPECT_EQ(w.view->GetZoom(), 2.0);
    // The right button zooms out on the press alone, so no release follows.
    w.view->OnRButtonDown(MK_RBUTTON, at);
    EXPECT_EQ(w.view->GetZoom(), 1.0);

    ToolWindow hand(VIEW_TOOL_HAND, std::make_unique<CHandTool>(), CSize(400, 300));
    // At zoom 2.0 the 400 by 300 image covers 800 by 600 screen pixels, which gives the scroll
    // bars a range to move in.
    hand.view->SetZoomAt(2.0, 0, 0);
    const CPoint before = hand.view->GetScrollPosition();
    const CPoint press = hand.Client({100, 80});
    hand.view->OnLButtonDown(MK_LBUTTON, press);
    // The image follows the hand, so the scroll position moves the opposite way: 30 left and 20 up
    // on the pointer add 30 and 20 to it.
    hand.view->OnMouseMove(MK_LBUTTON, CPoint(press.x - 30, press.y - 20));
    hand.view->OnLButtonUp(0, CPoint(press.x - 30, press.y - 20));
    EXPECT_EQ(hand.view->GetScrollPosition(), CPoint(before.x + 30, before.y + 20));
}

TEST(CanvasWindow, LayerResizePathTimesAnswerTable)
{
    for (const Ending& c : kEndings) {
        if (c.path == Path::WindowClosed)
            continue;
        MessageBoxHook boxes;
        ToolWindow w(VIEW_TOOL_LAYER_RESIZE, std::make_unique<CLayerResizeTool>());
        // Taken before the resize starts, because the layer list shows a working copy while the
        // edit is pending. This pointer still names the real layer at the end, where its width
        // tells whether the edit was applied.
        const CLayer* layer = w.doc.GetCurrentLayer();
        w.view->GetUndoManager()->WaitForSave();
        const int steps = w.view->GetUndoManager()->GetUndoCount();
        w.view->OnLayerResize();
        ASSERT_TRUE(w.doc.IsLayerResize()) << c.name;
        ASSERT_TRUE(w.host.Resize().m_bPending) << c.name;
        // The right grip dragged 20 pixels to the left.
        w.view->OnLButtonDown(MK_LBUTTON, w.Client({120, 45}));
        // The grip sits at the middle of the right edge, (120, 45) on a 120 by 90 layer. Pulling
        // it to x = 100 leaves the rectangle (0, 0)-(100, 90).
        w.view->OnMouseMove(MK_LBUTTON, w.Client({100, 45}));
        w.view->OnLButtonUp(0, w.Client({100, 45}));
        EXPECT_EQ(w.host.Resize().m_rcLayer, CRect(0, 0, 100, 90)) << c.name;
        EXPECT_EQ(w.doc.GetResizeLayer().GetWidth(), 100) << c.name << ": the copy shows the new size";
        boxes.Answer(c.answer);
        End(w, c);
        EXPECT_EQ(w.doc.IsLayerResize(), c.stillPending) << c.name;
        EXPECT_EQ(bool(w.host.Resize().m_bPending), c.stillPending) << c.name;
        EXPECT_EQ(layer->GetWidth(), c.applied ? 100 : 120) << c.name;
        const CLayerList& layers = w.doc.GetLayers();
        // Looks for the working copy by address, not by content, so a real layer of equal size
        // cannot be mistaken for it.
        const bool workShown = std::find(layers.begin(), layers.end(), &w.doc.GetResizeLayer()) != layers.end();
        EXPECT_EQ(workShown, c.stillPending) << c.name << ": the real layer is back in the list";
        w.view->GetUndoManager()->WaitForSave();
        EXPECT_EQ(w.view->GetUndoManager()->GetUndoCount(), steps + (c.applied ? 1 : 0)) << c.name;
    }
}

namespace {

// Another window on doc beside first's, driven by first's tools.
struct SecondWindow {
    // The second view gets the first window's host, so both views share one tool object and a drag
    // begun in one can end over the other.
    SecondWindow(CPhotoDoc* doc, ToolWindow& first)
    {
        frame = new CChildFrame;
        view = new CPhotoView(doc, &first.host);
        frame->SetView(view);
        frame->show();
        // Placed beside the first window with a 20 pixel gap, so a point over the second canvas is
        // not also over the first.
        frame->move(first.frame->frameGeometry().right() + 20, first.frame->y());
        view->OnInitialUpdate();
    }
    ~SecondWindow() { delete frame; }
    CChildFrame* frame;
    CPhotoView* view;
};

} // namespace

TEST(MoveWindows, ALayerDraggedOntoAnotherDocumentsWindowIsCopiedThereButNotOntoItsOwnSecondWindow)
{
    MessageBoxHook boxes;
    ToolWindow a(VIEW_TOOL_MOVE, std::make_unique<CMoveTool>());
    CLayer* red = doctest::AddPlainLayer(a.doc, QStringLiteral("red"), CRect(10, 10, 30, 30), RGB(255, 0, 0));
    red->SetFillKind(FILL_TRANSPARENT);
    CPhotoDoc other;
    doctest::MakeNewDocument(other, 120, 90);
    // The same-document pass runs first and must add nothing to other; the second pass adds the
    // one copy counted after the loop.
    for (const bool sameDocument : {true, false}) {
        SecondWindow b(sameDocument ? &a.doc : &other, a);
        // Lets the showing and moving of the new window take effect before its position is used to
        // map the pointer.
        QApplication::processEvents();
        // The whole saved document is compared, so the dragged layer must be back at its old place
        // as well as still present, in both passes.
        const QByteArray before = doctest::SaveToBytes(a.doc);
        const int otherLayers = other.GetLayerCount();
        a.view->OnLButtonDown(MK_LBUTTON, a.Client({15, 15}));
        a.view->OnMouseMove(MK_LBUTTON, a.Client({17, 15}));
        // Over the second window's canvas, as the first view sees the pointer.
        const QPoint over = a.view->mapFromGlobal(b.view->mapToGlobal(QPoint(40, 30)));
        // The move and the release go to the first view although the pointer has left it, as they
        // would with the mouse captured. The coordinates therefore lie outside its client area.
        a.view->OnMouseMove(MK_LBUTTON, CPoint(over.x(), over.y()));
        a.view->OnMouseMove(MK_LBUTTON, CPoint(over.x() + 1, over.y()));
        a.view->OnLButtonUp(0, CPoint(over.x() + 1, over.y()));
        EXPECT_EQ(doctest::SaveToBytes(a.doc), before) << "same document " << sameDocument;
        EXPECT_EQ(other.GetLayerCount(), otherLayers + (sameDocument ? 0 : 1));
    }
    // One layer from MakeNewDocument plus the copy. The copy is also the current layer, and its
    // width is that of the red one, 30 - 10 = 20.
    ASSERT_EQ(other.GetLayerCount(), 2);
    EXPECT_EQ(other.GetCurrentLayer()->GetWidth(), 20);
}
