// The history with its real worker: undo and redo issued while the
// snapshot of the step just recorded is still being saved, and freeing
// at idle running alongside. Run it under the sanitizer build.

#include <random>

#include <gtest/gtest.h>

#include "model/document/DocumentEdit.h"
#include "model/undo/UndoRoundTrip.h"

using undotest::Capture;
using undotest::Diff;
using undotest::UndoDocument;

namespace {

TEST(UndoConcurrency, UndoAndRedoWhileTheSaveWorkerRuns)
{
    UndoDocument f(false, 1000);
    std::vector<undotest::DocState> states{Capture(f.doc, false)};
    int position = 1;
    std::mt19937 random(7);
    for (int step = 0; step < 150; ++step) {
        const int i = int(random() % 20);
        // Every edit waits for the pending snapshot of the layer it changes.
        f.manager.WaitForSave();
        ASSERT_EQ(f.manager.GetUndoCount(), position);
        CLayer* layer = i % 2 ? f.layerL : f.layerM;
        DocumentEdit(f.doc).SetCurrentLayer(layer);
        undotest::Paint(layer, CRect(i, i / 2, i + 9, i / 2 + 6), RGB(i * 12, 255 - i * 12, step));
        DocumentEdit(f.doc).ToolLayer().SetStrokeRect(CRect(i, i / 2, i + 9, i / 2 + 6));
        const undotest::DocState edited = Capture(f.doc, false);
        ASSERT_TRUE(f.manager.RecordAction(i % 3 ? 3 : 82));
        states.resize(std::size_t(position));
        states.push_back(edited);
        ++position;
        if (random() % 3 == 0)
            f.manager.StartFreeThread();
        if (random() % 4 == 0)
            f.manager.StopFreeing();
        // No wait here: undo and redo meet the save still running.
        const int moves = int(random() % 3);
        for (int m = 0; m < moves && position > 1; ++m) {
            ASSERT_TRUE(f.manager.Undo());
            --position;
            ASSERT_EQ(Diff(states[std::size_t(position - 1)], Capture(f.doc, false)), "") << "step " << step;
        }
        if (moves && random() % 2) {
            ASSERT_TRUE(f.manager.Redo());
            ++position;
            ASSERT_EQ(Diff(states[std::size_t(position - 1)], Capture(f.doc, false)), "") << "step " << step;
        }
    }
    f.manager.StartFreeThread();
    f.manager.WaitForSave();
    EXPECT_EQ(f.manager.GetDiscardCount(), 0u);
}

} // namespace
