// What a canvas takes from a drag that the move tool brings from another
// document: a copy at the drop position as one step that undoes, and in a
// palette document only a floating selection, snapped to the palette.

#include <gtest/gtest.h>

#include "model/document/DocumentEdit.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/UndoActions.h"
#include "platform/MessageBoxHook.h"
#include "platform/ProfileSandbox.h"
#include "ViewTestSupport.h"

namespace {

using viewtest::ViewWindow;

// The other document's window: a white background and a red square at
// (2, 2)-(8, 8), whose middle can be selected and lifted.
struct Source {
    ViewWindow w{20, 20, 100, 100};
    CLayer* square = nullptr;
    Source()
    {
        square = doctest::AddPlainLayer(w.doc, QStringLiteral("square"), CRect(2, 2, 8, 8), RGB(255, 0, 0));
        square->SetFillKind(FILL_TRANSPARENT);
        w.Init();
    }
    const CLayer& Lift()
    {
        DocumentEdit edit(w.doc);
        edit.Region().CreateRect(3, 3, 6, 6, 0, 0);
        w.doc.FloatSelectionForMove(TRUE);
        return w.doc.GetFloatingLayer();
    }
};

struct DragCopy : testing::Test {
    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    ViewWindow w{40, 30, 200, 150};
    Source source;
    void SetUp() override { w.Init(); }
    int Steps() const
    {
        w.view->GetUndoManager()->WaitForSave();
        return w.view->GetUndoManager()->GetUndoCount();
    }
};

TEST_F(DragCopy, AnRgbDocumentTakesACopyAtTheDropAsOneStepThatUndoes)
{
    for (const bool floating : {false, true}) {
        const QByteArray before = doctest::SaveToBytes(w.doc);
        const int steps = Steps();
        const CLayer& dragged = floating ? source.Lift() : *source.square;
        ASSERT_TRUE(w.view->MoveSelectionToLayer(&dragged, 20, 10));
        const CLayer* copy = w.doc.GetCurrentLayer();
        ASSERT_EQ(w.doc.GetLayerCount(), 2);
        EXPECT_EQ(copy->GetRect(), CRect(20, 10, 20 + dragged.GetWidth(), 10 + dragged.GetHeight()));
        EXPECT_EQ(copy->GetFillKind(), FILL_TRANSPARENT);
        EXPECT_EQ(copy->GetImage()->Row(1)[3 * 1 + 2], 255) << "red, taken from the other document";
        EXPECT_NE(copy->GetName(), QStringLiteral("square")) << "a name of this document's own";
        ASSERT_EQ(Steps(), steps + 1);
        EXPECT_EQ(w.view->GetUndoManager()->GetRecord(steps)->m_nAction, UNDO_DRAG_LAYER);
        ASSERT_TRUE(w.view->GetUndoManager()->Undo());
        EXPECT_EQ(doctest::SaveToBytes(w.doc), before) << "floating " << floating;
    }
}

TEST_F(DragCopy, APaletteDocumentTakesOnlyAFloatingSelectionWithAHardEdge)
{
    DocumentEdit(w.doc).SetColorMode(3);
    const QByteArray before = doctest::SaveToBytes(w.doc);
    const int steps = Steps();
    ASSERT_TRUE(w.view->MoveSelectionToLayer(source.square, 5, 5));
    EXPECT_EQ(doctest::SaveToBytes(w.doc), before) << "a whole layer adds nothing";
    EXPECT_EQ(Steps(), steps);

    ASSERT_TRUE(w.view->MoveSelectionToLayer(&source.Lift(), 5, 6));
    ASSERT_TRUE(w.doc.IsFloating());
    EXPECT_EQ(w.doc.GetFloatingLayer().GetRect(), CRect(5, 6, 8, 9));
    EXPECT_EQ(w.doc.GetSelectionRect(), CRect(5, 6, 8, 9));
    EXPECT_EQ(Steps(), steps + 1);
}

} // namespace
