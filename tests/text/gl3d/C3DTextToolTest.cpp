/*
 * Plays mouse drags and double clicks against the 3-D text tool on a 200 by 120 document and
 * checks the layer, dialog and undo record that come of them. A hook answers the modal dialog in
 * the user's place and notes the size and colour it opened with, so a test can compare them with
 * the box it dragged. The tests of moving, resizing and cursors drag out a box first, since they
 * need a layer to act on.
 */
#include <gtest/gtest.h>

#include "model/layers/C3DTextLayer.h"
#include "model/undo/CUndoRecord.h"
#include "model/undo/UndoActions.h"
#include "platform/widgets/ModalDialog.h"
#include "text/gl3d/C3DTextDlg.h"
#include "text/gl3d/C3DTextTool.h"
#include "text/gl3d/CText3D.h"
#include "tools/ToolTestSupport.h"

namespace {

struct Text3DToolFixture {
    tooltest::PaintDocument f{200, 120};
    C3DTextTool tool;
    int dialogs = 0;
    CSize dialogSize;
    COLORREF dialogColour = 0;

    // The dialog answers as given and notes what it was asked for.
    ModalDialogHook user{[this](QDialog* d) {
        // The cast is unchecked, so a test must not make the tool open a modal dialog of another
        // class.
        auto* dialog = static_cast<C3DTextDlg*>(d);
        ++dialogs;
        dialogSize = CSize(dialog->m_nWidth, dialog->m_nHeight);
        dialogColour = dialog->Model().GetTextColor();
        return answer;
    }};
    // Read each time a dialog opens, so a test sets it before the drag it is meant for.
    int answer = IDOK;

    // Points are in client pixels. The view needs its zoom before the press, because the tool
    // turns points into image pixels by it.
    void Drag(POINT from, POINT to, double zoom = 1.0)
    {
        f.view.sink.zoom = zoom;
        tool.OnLButtonDown(&f.view, MK_LBUTTON, &from);
        POINT middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
        tool.OnMouseMove(&f.view, MK_LBUTTON, &middle);
        tool.OnMouseMove(&f.view, MK_LBUTTON, &to);
        tool.OnLButtonUp(&f.view, 0, &to);
    }
    // Null when the current layer is of another kind, which the tests read as no layer made.
    const C3DTextLayer* Current() { return dynamic_cast<const C3DTextLayer*>(f.doc.GetCurrentLayer()); }
    int LastAction() { return f.manager.GetRecord(f.manager.GetUndoCount() - 1)->m_nAction; }
};

} // namespace

// Dragged from its bottom-right corner, the box still gives the layer its
// place: the layer stands where the box was drawn.
TEST(C3DTextTool, ABoxMakesANewLayerInTheForegroundColour)
{
    Text3DToolFixture t;
    t.f.colors.foreground = RGB(10, 120, 30);
    t.Drag({150, 90}, {30, 20});
    ASSERT_EQ(t.dialogs, 1);
    EXPECT_EQ(t.dialogSize, CSize(120, 70));
    EXPECT_EQ(t.dialogColour, RGB(10, 120, 30));
    const C3DTextLayer* layer = t.Current();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetRect(), CRect(30, 20, 150, 90));
    EXPECT_EQ(layer->GetSettings().textColor, RGB(10, 120, 30));
    EXPECT_TRUE(t.f.doc.NeedsNative());
    EXPECT_EQ(t.LastAction(), UNDO_3D_TEXT_CREATE);
}

TEST(C3DTextTool, SmallOrOutsideBoxesAndCancelMakeNothing)
{
    struct Case {
        POINT from, to;
        double zoom;
        int answer;
        int dialogs;
        CSize size;
    };
    // At zoom 16 the third box runs from 9/16 = 0.56 to 19/16 = 1.19; both round to 1, leaving a
    // width of 0. At 1/2, 20 to 30 becomes 40 to 60, hence 20 by 20.
    const Case cases[] = {
        {{20, 20}, {29, 60}, 1.0, IDOK, 0, {}},       // 9 client pixels wide
        {{210, 20}, {260, 60}, 1.0, IDOK, 0, {}},     // starts right of the canvas
        {{9, 9}, {19, 19}, 16.0, IDOK, 0, {}},        // 10 client pixels round to no image pixel
        {{20, 20}, {30, 30}, 0.5, IDOK, 1, {20, 20}}, // the smallest box at 1/2
        {{20, 20}, {60, 60}, 1.0, IDCANCEL, 1, {40, 40}},
    };
    for (const Case& c : cases) {
        Text3DToolFixture t;
        t.answer = c.answer;
        const int steps = t.f.manager.GetUndoCount();
        t.Drag(c.from, c.to, c.zoom);
        EXPECT_EQ(t.dialogs, c.dialogs) << c.from.x << "," << c.zoom;
        if (c.dialogs) {
            EXPECT_EQ(t.dialogSize, c.size);
        }
        const bool made = c.answer == IDOK && c.dialogs == 1;
        EXPECT_EQ(t.Current() != nullptr, made);
        EXPECT_EQ(t.f.manager.GetUndoCount(), steps + (made ? 1 : 0));
    }
}

TEST(C3DTextTool, TheBoxMovesResizesAndEditsTheLayer)
{
    Text3DToolFixture t;
    t.Drag({20, 20}, {120, 60});
    const C3DTextLayer* layer = t.Current();
    ASSERT_NE(layer, nullptr);
    // A deep copy, so it still holds the first drawing when the layer's own bitmap is compared
    // with it after the move.
    QByteArray pixels(reinterpret_cast<const char*>(layer->GetImage()->Bits()),
                      layer->GetImage()->BytesPerLine * layer->GetImage()->Height);

    // Inside: moved, pixels kept, no dialog.
    t.Drag({60, 40}, {75, 45});
    EXPECT_EQ(t.dialogs, 1);
    EXPECT_EQ(layer->GetRect(), CRect(35, 25, 135, 65));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(layer->GetImage()->Bits()), pixels.size()), pixels);
    EXPECT_EQ(t.LastAction(), UNDO_3D_TEXT_MOVE);

    // The bottom-right grip: drawn again at the new size.
    t.Drag({135, 65}, {155, 95});
    EXPECT_EQ(t.dialogs, 2);
    EXPECT_EQ(t.dialogSize, CSize(120, 70));
    EXPECT_EQ(layer->GetRect(), CRect(35, 25, 155, 95));
    EXPECT_EQ(t.LastAction(), UNDO_3D_TEXT_EDIT);

    // A double click edits inside the box only.
    for (POINT p : {POINT{5, 5}, POINT{80, 50}})
        t.tool.OnLButtonDblClk(&t.f.view, MK_LBUTTON, &p);
    // Only (80, 50) lies in the box (35, 25, 155, 95), so the two double clicks raise the count by
    // one, from 2 to 3.
    EXPECT_EQ(t.dialogs, 3);
    EXPECT_EQ(t.dialogSize, CSize(120, 70));
}

// Over the box's grips the cursor tells which way they resize.
TEST(C3DTextTool, GripsShowResizeCursors)
{
    // OnSetCursor is handed no position and asks the view for it, so this view reports whatever
    // point the test sets.
    struct PointedView : tooltest::FakeToolView {
        using FakeToolView::FakeToolView;
        POINT pointer{0, 0};
        BOOL GetCursorPoint(POINT* pt) const override
        {
            *pt = pointer;
            return TRUE;
        }
    };
    Text3DToolFixture t;
    t.Drag({20, 20}, {120, 60});
    PointedView view(&t.f.doc, &t.f.manager);
    // In order: bottom-right corner, middle of the top edge, middle of the left edge, inside,
    // outside. The last two must give back 305, the cursor passed in.
    const std::pair<POINT, UINT> cases[] = {
        {{120, 60}, 1508}, {{70, 20}, 1506}, {{20, 40}, 1505}, {{70, 40}, 305}, {{170, 100}, 305}};
    for (const auto& [at, cursor] : cases) {
        view.pointer = at;
        t.tool.OnSetCursor(&view, 0, 305);
        EXPECT_EQ(view.cursor, cursor) << at.x << "," << at.y;
    }
}
