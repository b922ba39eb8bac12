/*
 * Lets tests drive a real view and frame while the tools behind them only take notes. ViewWindow
 * fills a document, gives the view that document and a FakeHost, and shows the view in a child
 * frame. Calls the view makes on a tool obtained from the host land in that tool's own list, and
 * status bar updates land in the host's list. A test acts on the view and then reads those lists;
 * Init is a separate step that the test calls itself.
 */
#pragma once

// A document window without the main window: a child frame with a canvas
// view on a document of a given size, driven by a stand-in for the main
// frame whose tools record every call they get.

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentTestSupport.h"
#include "view/CChildFrame.h"
#include "view/CHorzScrollDlgBar.h"
#include "view/CPhotoView.h"
#include "view/CVertScrollDlgBar.h"
#include "view/IViewTool.h"
#include "view/IViewToolHost.h"

namespace viewtest {

// The fields change meaning with the call: flags holds the mouse flags, the key code for key
// calls, or the mode for "cursor", whose id is stored in point.x.
struct ToolCall {
    std::string what;
    UINT flags = 0;
    CPoint point;
};

class RecordingTool : public IViewTool {
public:
    std::vector<ToolCall> calls;
    // Handed out by reference, so the test and the code under test change the same flags;
    // ClearAltFlag alters them without leaving a record.
    ViewToolFlags flags;
    CRect strokeRect;
    // This and the neighbouring state are set by the test and reported back unchanged; no recorded
    // call updates them.
    bool shapeInProgress = false;
    bool cropArmed = false;

    void SetMainFrame(CMainFrame*) override {}
    void ClearAltFlag() override { flags.alt = FALSE; }
    void OnLButtonDown(CPhotoView*, UINT f, POINT* p) override { Record("down", f, p); }
    void OnLButtonUp(CPhotoView*, UINT f, POINT* p) override { Record("up", f, p); }
    void OnLButtonDblClk(CPhotoView*, UINT f, POINT* p) override { Record("dblclk", f, p); }
    void OnMouseMove(CPhotoView*, UINT f, POINT* p) override { Record("move", f, p); }
    void OnRButtonDown(CPhotoView*, UINT f, POINT* p) override { Record("rdown", f, p); }
    void OnMouseLeaveClient(CPhotoView*) override { calls.push_back({"leave", 0, CPoint()}); }
    void OnSetCursor(CPhotoView*, int mode, UINT id) override { calls.push_back({"cursor", UINT(mode), CPoint(int(id), 0)}); }
    void OnKeyUp(CPhotoView*, UINT key, UINT, UINT) override { calls.push_back({"keyup", key, CPoint()}); }
    void OnKeyDown(CPhotoView*, UINT key, UINT, UINT) override { calls.push_back({"keydown", key, CPoint()}); }
    void AbortStroke() override { calls.push_back({"abort", 0, CPoint()}); }
    void CommitPendingEdit(CPhotoView*) override { calls.push_back({"commit", 0, CPoint()}); }
    void DropPendingEdit(CPhotoView*) override { calls.push_back({"drop", 0, CPoint()}); }
    ViewToolFlags& Flags() override { return flags; }
    bool IsShapeInProgress() const override { return shapeInProgress; }
    bool IsCropArmed() const override { return cropArmed; }
    CRect GetStrokeRect() const override { return strokeRect; }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const ToolCall& call : calls)
            names.push_back(call.what);
        return names;
    }
    // Searches from the newest call back: after down, move, move, up, asking for "move" gives the
    // second one. The result is null if there was none, and it points into calls, so a further
    // recorded call may invalidate it.
    const ToolCall* Last(const std::string& what) const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->what == what)
                return &*it;
        return nullptr;
    }

private:
    // Copies the coordinates, so the caller may reuse its point afterwards. The pointer must not
    // be null.
    void Record(const char* what, UINT f, const POINT* p) { calls.push_back({what, f, CPoint(p->x, p->y)}); }
};

class FakeHost : public IViewToolHost {
public:
    FakeHost()
    {
        for (auto& tool : tools)
            tool = std::make_unique<RecordingTool>();
    }
    // Current and selected can differ: from 2 and 2, StoreCurrentToolIndex(5) gives 5 and 2, while
    // Select(5) gives 5 and 5.
    int current = 2;
    int selected = 2;
    CSize frameClient{1200, 900};
    std::unique_ptr<RecordingTool> tools[23];
    struct Status {
        int x, y;
        COLORREF colour;
        int coverage;
        BOOL valid;
    };
    std::vector<Status> status;

    int GetCurrentToolIndex() const override { return current; }
    void StoreCurrentToolIndex(int index) override { current = index; }
    int GetSelectedToolIndex() const override { return selected; }
    // The constructor fills every slot, so null means an index outside 0 to 22. Tool() has no such
    // check and needs a valid index.
    IViewTool* GetTool(int index) const override { return index >= 0 && index < 23 ? tools[index].get() : nullptr; }
    void UpdateStatusBar(CPhotoDoc*, int x, int y, COLORREF c, int cov, BOOL valid) override
    {
        status.push_back({x, y, c, cov, valid});
    }
    CSize GetFrameClientSize() const override { return frameClient; }
    void Select(int index) { current = selected = index; }
    RecordingTool& Tool(int index) { return *tools[index]; }
};

// A document window of a document width x height whose view's client area
// is clientW x clientH.
struct ViewWindow {
    CPhotoDoc doc;
    FakeHost host;
    CChildFrame* frame = nullptr;
    CPhotoView* view = nullptr;

    ViewWindow(int width, int height, int clientW, int clientH, bool background = true)
    {
        if (background)
            doctest::MakeNewDocument(doc, width, height);
        else
            doctest::SetUpCanvas(doc, width, height);
        frame = new CChildFrame;
        view = new CPhotoView(&doc, &host);
        frame->SetView(view);
        frame->show();
        SetClientSize(clientW, clientH);
    }
    // The frame is deleted before the members doc and host are destroyed, whose addresses the view
    // was given.
    ~ViewWindow() { delete frame; }

    // The view's first update sizes the frame to the image; the client size
    // asked for is put back afterwards.
    void Init()
    {
        // Has to be read before OnInitialUpdate, which changes the size.
        const QSize client = view->size();
        view->OnInitialUpdate();
        SetClientSize(client.width(), client.height());
    }

    // The frame sized so that the view's client is w x h with both bars hidden.
    void SetClientSize(int w, int h)
    {
        frame->GetHorzBar()->hide();
        frame->GetVertBar()->hide();
        const QSize inner = frame->widget()->size();
        const QSize outer = frame->size();
        // Outer minus inner is what the window's border and title take up. If they are 210 and 200
        // wide, a client of 80 needs 10 + 80 plus the ruler thickness.
        frame->resize(outer.width() - inner.width() + w + CChildFrame::kRulerThickness,
                      outer.height() - inner.height() + h + CChildFrame::kRulerThickness);
        // Pending resize and layout events are handled first; arriving later, they could overwrite
        // the exact size set on the next line.
        QApplication::processEvents();
        view->resize(w, h);
    }
};

// Every pixel of the client outside the image and its frame line: the
// margin colour, whatever the back buffer held before.
inline void ExpectOnlyMarginAround(CPhotoView* view, CSize image, const char* when)
{
    CPoint o(0, 0);
    view->ImageToClient(&o);
    view->SubtractScrollOffset(&o);
    CPoint size(image.cx, image.cy);
    view->ScaleToClient(&size);
    // Grown by one pixel on each side for the frame line: an origin of 20, 20 and a scaled size of
    // 80 x 60 give columns 19 to 100 and rows 19 to 80.
    const QRect framed(o.x - 1, o.y - 1, size.x + 2, size.y + 2);
    // The buffer is read as it stands, so the caller has to bring the view up to date first.
    const QImage& buffer = view->BackBuffer();
    // Counts every wrong pixel, but only the first three are printed, which keeps a badly painted
    // window from flooding the log. The comparison ignores alpha.
    int wrong = 0;
    for (int y = 0; y < buffer.height(); ++y)
        for (int x = 0; x < buffer.width(); ++x)
            if (!framed.contains(x, y) && (buffer.pixel(x, y) & 0xFFFFFF) != 0xC0C0C0u && wrong++ < 3)
                ADD_FAILURE() << when << ": " << x << ", " << y << " is " << std::hex << buffer.pixel(x, y);
    EXPECT_EQ(wrong, 0) << when;
}

} // namespace viewtest
