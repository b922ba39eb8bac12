// A pending crop frame in a real document window: every way it can end
// (Enter, Esc, the close question answered Yes, No or Cancel, another
// view activated, the window closed) leaves crop mode off and the tool
// reset, or everything pending after Cancel, with exactly one undo step
// when the crop was applied.

#include <gtest/gtest.h>

#include <memory>

#include "model/document/DocumentTestSupport.h"
#include "model/undo/CUndoManager.h"
#include "platform/MessageBoxHook.h"
#include "platform/VirtualKey.h"
#include "tools/CCropTool.h"
#include "tools/CViewToolBridge.h"
#include "tools/PhotoViewToolView.h"
#include "view/CChildFrame.h"
#include "view/CPhotoView.h"
#include "view/IViewToolHost.h"

namespace {

// The main window's side with only the crop tool, which is current.
class CropHost : public IViewToolHost {
public:
    CropHost() : bridge(std::make_unique<CCropTool>()) {}
    int GetCurrentToolIndex() const override { return VIEW_TOOL_CROP; }
    void StoreCurrentToolIndex(int) override {}
    int GetSelectedToolIndex() const override { return VIEW_TOOL_CROP; }
    // The view may ask for tools this host does not have, and gets null for them. The const_cast
    // is needed because a const method has to hand out a mutable tool.
    IViewTool* GetTool(int index) const override
    {
        return index == VIEW_TOOL_CROP ? const_cast<CViewToolBridge*>(&bridge) : nullptr;
    }
    void UpdateStatusBar(CPhotoDoc*, int, int, COLORREF, int, BOOL) override {}
    CSize GetFrameClientSize() const override { return CSize(800, 600); }
    CCropTool& Crop() { return *static_cast<CCropTool*>(bridge.GetTool()); }

    CViewToolBridge bridge;
};

// The view points at doc and host, so these members must outlive it. They do, because the
// destructor body deletes the frame before members are destroyed.
struct CropWindow {
    CropWindow()
    {
        doctest::MakeNewDocument(doc, 120, 90);
        frame = new CChildFrame;
        view = new CPhotoView(&doc, &host);
        frame->SetView(view);
        frame->show();
        view->OnInitialUpdate();
    }
    ~CropWindow() { delete frame; }

    // The mouse handlers take client coordinates, so image points go through the view's zoom first
    // and then its scroll offset.
    CPoint Client(POINT image) const
    {
        CPoint p(image);
        view->ImageToClient(&p);
        view->SubtractScrollOffset(&p);
        return p;
    }
    // The frame is 80 - 20 = 60 wide, the width expected of the document after a crop.
    void DrawFrame()
    {
        view->OnLButtonDown(MK_LBUTTON, Client({20, 10}));
        view->OnMouseMove(MK_LBUTTON, Client({80, 60}));
        view->OnLButtonUp(0, Client({80, 60}));
    }

    CPhotoDoc doc;
    CropHost host;
    CChildFrame* frame = nullptr;
    CPhotoView* view = nullptr;
};

enum class Path { Enter, Esc, CloseQuestion, OtherViewActivated, WindowClosed };

} // namespace

TEST(CropWindow, PathTimesAnswerTable)
{
    struct Case {
        const char* name;
        Path path;
        // Used only where a question comes up; the rows with 0 expect none.
        int answer;
        bool cropped;
        bool stillPending;
    };
    const Case cases[] = {
        {"Enter applies", Path::Enter, 0, true, false},
        {"Esc drops", Path::Esc, 0, false, false},
        {"closing, Yes applies", Path::CloseQuestion, IDYES, true, false},
        {"closing, No drops", Path::CloseQuestion, IDNO, false, false},
        {"closing, Cancel keeps it", Path::CloseQuestion, IDCANCEL, false, true},
        {"another view activated drops it", Path::OtherViewActivated, 0, false, false},
        {"the window closed, No", Path::WindowClosed, IDNO, false, false},
    };
    for (const Case& c : cases) {
        MessageBoxHook boxes;
        // A new window and tool for each row, so a frame left pending by Cancel cannot reach the
        // next one.
        auto w = std::make_unique<CropWindow>();
        w->DrawFrame();
        // Both the document's mode and the tool's own flag must be set first, or the rows that
        // expect them cleared would prove nothing.
        ASSERT_TRUE(w->doc.IsCropMode()) << c.name;
        ASSERT_TRUE(w->host.Crop().m_bArmed) << c.name;
        // The history's first state is stored on its worker.
        w->view->GetUndoManager()->WaitForSave();
        // The baseline for the step count, read once the worker is idle.
        const int steps = w->view->GetUndoManager()->GetUndoCount();
        // Set before the switch, since the box is answered while the call that raises it is still
        // running.
        boxes.Answer(c.answer);
        switch (c.path) {
        case Path::Enter: w->view->OnKeyDown(VK_RETURN, 1, 0); break;
        case Path::Esc: w->view->OnKeyDown(VK_ESCAPE, 1, 0); break;
        // Only the question is asked here and the frame stays open, which lets the checks after
        // the switch use the view.
        case Path::CloseQuestion: w->frame->AnswerPendingEdits(); break;
        case Path::OtherViewActivated:
            // Deactivates the view, naming it as both the old and the new one. That alone must
            // drop the frame.
            w->view->OnActivateView(FALSE, w->view, w->view);
            // Enter in the window afterwards finds no frame.
            w->view->OnKeyDown(VK_RETURN, 1, 0);
            break;
        case Path::WindowClosed: {
            // Both objects are members of the fixture and not of the frame, so they can still be
            // examined once the window is closed.
            CropHost& host = w->host;
            CPhotoDoc& doc = w->doc;
            w->frame->close();
            EXPECT_FALSE(doc.IsCropMode()) << c.name;
            EXPECT_FALSE(host.Crop().m_bArmed) << c.name;
            EXPECT_EQ(doc.GetWidth(), 120) << c.name;
            // Inside the switch this continues the loop over the rows, skipping the checks below
            // that need the view of an open window.
            continue;
        }
        }
        EXPECT_EQ(w->doc.IsCropMode(), c.stillPending) << c.name;
        // HasFrameIn takes the tool's view interface, so the real view is wrapped for the
        // question.
        PhotoViewToolView seen(w->view);
        EXPECT_EQ(w->host.Crop().HasFrameIn(&seen), c.stillPending) << c.name;
        // Dropped and still pending frames both leave the width at 120; the crop mode and frame
        // checks above tell them apart.
        EXPECT_EQ(w->doc.GetWidth(), c.cropped ? 60 : 120) << c.name;
        // The crop's step may still be with the worker, so the count waits for it. Rows that did
        // not crop must end on the baseline.
        w->view->GetUndoManager()->WaitForSave();
        EXPECT_EQ(w->view->GetUndoManager()->GetUndoCount(), steps + (c.cropped ? 1 : 0)) << c.name;
    }
}
