// The history as a whole: trimming to the limit without losing a layer's
// base, limit changes, merging of repeated steps, failed steps, selection
// and floating states.

#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "model/document/DocumentEdit.h"
#include "model/undo/UndoActions.h"
#include "model/undo/UndoRoundTrip.h"
#include "platform/Profile.h"

using undotest::Capture;
using undotest::Diff;
using undotest::HistoryMirror;
using undotest::UndoDocument;

namespace {

// Every channel stays within a byte for i up to 26 and no two values of i share a colour, so a
// state restored from the wrong step shows in the pixels: Shade(1) is (29, 193, 3), Shade(2) is
// (38, 186, 6).
COLORREF Shade(int i)
{
    return RGB(20 + 9 * i, 200 - 7 * i, 3 * i);
}

// A 7 x 5 rect that wanders with i: Spot(0) is (2, 3, 9, 8), Spot(8) is (10, 4, 17, 9). It stays
// inside the area layerL is created over. Its right edge is at least 9 and its bottom at least 8,
// so it also reaches into layerM, which begins at (8, 6), and a stroke on either layer finds
// pixels to change.
CRect Spot(int i)
{
    return CRect(2 + i % 9, 3 + i % 7, 9 + i % 9, 8 + i % 7);
}

// A 6 x 6 floating selection of one colour and coverage at (4, 4).
bool FloatSquare(UndoDocument& f, COLORREF colour, BYTE coverage)
{
    KitBitmapHandle* image = layerbits::NewBitmap(6, 6, 24);
    KitBitmapHandle* mask = layerbits::NewBitmap(6, 6, 8);
    layerbits::Fill(image, colour, CRect(0, 0, 6, 6));
    layerbits::Fill(mask, RGB(coverage, coverage, coverage), CRect(0, 0, 6, 6));
    // The result is held until both bitmaps are deleted, because they stay this helper's to free
    // whether the floating succeeded or not.
    const bool floated = f.doc.FloatSelectionReplace(image, mask, 4, 4) != f.doc.NoPosition();
    layerbits::DeleteBitmap(image);
    layerbits::DeleteBitmap(mask);
    return floated;
}

// The limit counts steps, not records: ten undoable steps need an eleventh record as the state to
// return to. Of the sixteen states, the start and fifteen strokes, the eleven newest remain, so
// ten undos end after stroke 5, which is afterStroke[4].
TEST(UndoHistory, FifteenStrokesUnderLimitTenUndoBackToTheFifth)
{
    UndoDocument f(true, 10);
    HistoryMirror mirror(f);
    std::vector<undotest::DocState> afterStroke;
    for (int i = 1; i <= 15; ++i) {
        f.Stroke(f.layerM, Spot(i), Shade(i));
        mirror.Recorded();
        afterStroke.push_back(Capture(f.doc, false));
    }
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(mirror.Step(true)) << i;
    }
    // One record is still held at this point, but it is the oldest state kept and has nothing
    // before it to go back to.
    EXPECT_FALSE(f.manager.CanUndo());
    EXPECT_FALSE(f.manager.Undo());
    EXPECT_EQ(Diff(afterStroke[4], Capture(f.doc, false)), "");
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(mirror.Step(false)) << i;
    }
    EXPECT_FALSE(f.manager.Redo());
}

// Paint L, many steps of every kind on M, paint L again: L's base has been
// trimmed away long before its second stroke is undone.
class TrimmedBases : public testing::TestWithParam<UINT> {};

// Sixteen states arise: the start, a stroke on L, twelve steps on M, a second stroke on L and a
// last one on M. Even limit 10 keeps just eleven, so the record of L's first stroke is gone in
// every run. From limit 2 up the second undo takes back L's second stroke and must still show the
// first one; limit 1 undoes the stroke on M alone.
TEST_P(TrimmedBases, EveryRemainingStepUndoesAndRedoes)
{
    UndoDocument f(true, GetParam());
    HistoryMirror mirror(f);
    f.Stroke(f.layerL, CRect(3, 3, 8, 8), RGB(1, 100, 1));
    mirror.Recorded();
    for (int i = 0; i < 12; ++i) {
        switch (i % 4) {
        case 0:
            f.Stroke(f.layerM, Spot(i), Shade(i));
            break;
        case 1:
            // The value differs each time this case comes round (31, 35, 39), and the other kinds
            // of step in between keep these records from merging.
            f.layerM->SetOpacity(30 + i);
            ASSERT_TRUE(f.manager.RecordAction(63));
            break;
        case 2:
            f.Select(Spot(i));
            ASSERT_TRUE(f.manager.RecordAction(29));
            break;
        default:
            f.layerM->ResizeCanvas(f.layerM->GetWidth() + 1, f.layerM->GetHeight(), 0, 0);
            ASSERT_TRUE(f.manager.RecordAction(65));
            break;
        }
        mirror.Recorded();
    }
    f.Stroke(f.layerL, CRect(5, 6, 12, 12), RGB(90, 0, 90));
    mirror.Recorded();
    f.Stroke(f.layerM, CRect(1, 1, 4, 4), RGB(5, 5, 5));
    mirror.Recorded();
    // The loops ask the manager instead of counting, since the number of steps left depends on the
    // limit under test.
    while (f.manager.CanUndo()) {
        ASSERT_TRUE(mirror.Step(true));
    }
    while (f.manager.CanRedo()) {
        ASSERT_TRUE(mirror.Step(false));
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, TrimmedBases, testing::Values(1u, 2u, 3u, 10u),
                         [](const auto& info) { return "limit" + std::to_string(info.param); });

TEST(UndoHistory, TrimmedChannelStrokesSurviveUndo)
{
    UndoDocument f(true, 2);
    f.doc.SetChannelMode(TRUE);
    HistoryMirror mirror(f);
    for (int i = 0; i < 6; ++i) {
        f.manager.WaitForSave();
        // Each stroke writes its own coverage, 10, 50, 90 up to 210, so a byte in the channel
        // tells which stroke put it there. This paints directly instead of through Stroke, hence
        // the wait for the pending save just before.
        undotest::Paint(&DocumentEdit(f.doc).MaskChannel(), Spot(i), 0, BYTE(40 * i + 10));
        ASSERT_TRUE(f.manager.RecordAction(3));
        mirror.Recorded();
    }
    // Seven states under a limit of two leave three, so two undos end after the stroke with i = 3.
    // Row 3 of Spot(0) is not touched by the later strokes, which start further down, so the value
    // 10 must survive there.
    ASSERT_TRUE(mirror.Step(true));
    ASSERT_TRUE(mirror.Step(true));
    EXPECT_FALSE(f.manager.Undo());
    // The trimmed first stroke is still there: the channel is not back at its first state.
    EXPECT_NE(undotest::Bytes(f.doc.GetMaskChannel().GetMask()).find(char(10)), std::string::npos);
}

TEST(UndoHistory, LoweringTheLimitWithARedoTail)
{
    UndoDocument f(true, 10);
    HistoryMirror mirror(f);
    for (int i = 0; i < 6; ++i) {
        f.Stroke(i % 2 ? f.layerL : f.layerM, Spot(i), Shade(i));
        mirror.Recorded();
    }
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(mirror.Step(true));
    }
    // The history now stands at its fourth state with three to redo. The next stroke drops those
    // three and makes five states, of which limit 2 keeps three: the new one and two to go back
    // to.
    f.manager.SetLimit(2);
    f.Stroke(f.layerL, CRect(0, 0, 5, 5), RGB(3, 3, 3));
    mirror.Recorded();
    EXPECT_FALSE(f.manager.CanRedo());
    EXPECT_EQ(f.manager.GetUndoCount(), 3);
    ASSERT_TRUE(mirror.Step(true));
    ASSERT_TRUE(mirror.Step(true));
    EXPECT_FALSE(f.manager.Undo());
    ASSERT_TRUE(mirror.Step(false));
    ASSERT_TRUE(mirror.Step(false));
}

// With limit zero not even a base state is kept, so both counts drop to 0, where a history with a
// positive limit never goes below one record. The edit itself is not refused: the black rect stays
// in the document, it just cannot be undone.
TEST(UndoHistory, LimitZeroWithARedoTailEmptiesTheHistory)
{
    UndoDocument f(true, 10);
    for (int i = 0; i < 4; ++i)
        f.Stroke(f.layerM, Spot(i), Shade(i));
    ASSERT_TRUE(f.manager.Undo());
    ASSERT_TRUE(f.manager.Undo());
    f.manager.SetLimit(0);
    undotest::Paint(f.layerM, CRect(0, 0, 30, 20), RGB(0, 0, 0));
    EXPECT_FALSE(f.manager.RecordAction(3));
    // Taken after the paint and the refused record, so the comparison below shows that the refused
    // redo and undo leave the document alone.
    const undotest::DocState now = Capture(f.doc);
    EXPECT_EQ(f.manager.GetUndoCount(), 0);
    EXPECT_EQ(f.manager.GetRedoCount(), 0);
    EXPECT_FALSE(f.manager.CanRedo());
    EXPECT_FALSE(f.manager.Redo());
    EXPECT_FALSE(f.manager.Undo());
    EXPECT_EQ(Diff(now, Capture(f.doc)), "");
    EXPECT_FALSE(f.manager.AddRecord(new CUndoRecord));
}

TEST(UndoHistory, AStepThatCannotBeUndoneChangesNothing)
{
    UndoDocument f;
    // A layer that entered the document without a recorded step has no base.
    CLayer* stray = doctest::AddPlainLayer(f.doc, "S", CRect(0, 0, 10, 10), RGB(50, 50, 50));
    f.Stroke(stray, CRect(1, 1, 4, 4), RGB(9, 9, 9));
    const undotest::DocState before = Capture(f.doc);
    // The refusal has to come before anything is changed: neither the pixels nor the position may
    // move, so the stroke still counts as the second record and nothing becomes redoable.
    EXPECT_FALSE(f.manager.Undo());
    EXPECT_EQ(Diff(before, Capture(f.doc)), "");
    EXPECT_EQ(f.manager.GetUndoCount(), 2);
    EXPECT_EQ(f.manager.GetRedoCount(), 0);
}

// twice performs and records two steps of one kind; added is how many records they may leave: 1
// when the second is merged into the first, 2 when both must stay.
struct MergeCase {
    const char* label;
    std::function<void(UndoDocument&)> twice;
    int added;
};
// GoogleTest finds this by argument lookup and prints the label for a failed case instead of the
// bytes of the struct.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.label; }

class RepeatedSteps : public testing::TestWithParam<MergeCase> {};

// The selection recorded first gives the move and deselect cases something to act on, and its
// different code keeps the first of the two steps from merging into it. The growth is measured
// from after that record.
TEST_P(RepeatedSteps, MergeIntoTheNewestRecordOnlyWhenTheyRepeat)
{
    UndoDocument f;
    f.Select(CRect(4, 4, 10, 10));
    ASSERT_TRUE(f.manager.RecordAction(29));
    const int before = f.manager.GetUndoCount();
    GetParam().twice(f);
    EXPECT_EQ(f.manager.GetUndoCount() - before, GetParam().added);
}

const MergeCase kMergeCases[] = {
    {"MoveRegionTwice",
     [](UndoDocument& f) {
         for (int x : {6, 9}) {
             DocumentEdit(f.doc).Region().SetPosition(x, 5);
             ASSERT_TRUE(f.manager.RecordAction(35));
         }
         // A merged record must carry the later value. Had it kept x = 6, redo would put the
         // selection back at the first of the two positions.
         EXPECT_EQ(f.manager.GetRecord(f.manager.GetUndoCount() - 1)->m_nSelectionX, 9);
     },
     1},
    {"DeselectTwice",
     [](UndoDocument& f) {
         DocumentEdit(f.doc).Region().Deselect();
         ASSERT_TRUE(f.manager.RecordAction(36));
         // Nothing changed since the previous record, yet the call still reports success; the
         // repeat is absorbed and not refused.
         ASSERT_TRUE(f.manager.RecordAction(36));
     },
     1},
    {"OpacityTwiceOnOneLayer",
     [](UndoDocument& f) {
         for (int opacity : {50, 20}) {
             f.layerM->SetOpacity(opacity);
             ASSERT_TRUE(f.manager.RecordAction(63));
         }
         EXPECT_EQ(f.manager.GetRecord(f.manager.GetUndoCount() - 1)->m_nOpacity, 20);
     },
     1},
    {"OpacityOnTwoLayers",
     [](UndoDocument& f) {
         // The code is the same both times, but the steps belong to different layers. Merging them
         // would leave no step of its own for the first layer's opacity.
         for (CLayer* layer : {f.layerM, f.layerL}) {
             DocumentEdit(f.doc).SetCurrentLayer(layer);
             layer->SetOpacity(60);
             ASSERT_TRUE(f.manager.RecordAction(63));
         }
     },
     2},
    {"StrokesNeverMerge",
     [](UndoDocument& f) {
         // Same layer, same rect and same code, and still two records: each stroke has to be
         // undoable by itself.
         f.Stroke(f.layerM, CRect(1, 1, 3, 3), RGB(1, 1, 1));
         f.Stroke(f.layerM, CRect(1, 1, 3, 3), RGB(2, 2, 2));
     },
     2},
};

INSTANTIATE_TEST_SUITE_P(Merges, RepeatedSteps, testing::ValuesIn(kMergeCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The view records the deselect before the region clears; redo must still
// end without a selection, and undo bring the selection back.
TEST(UndoHistory, ADeselectRecordedBeforeTheRegionClearsRedoesToNoSelection)
{
    UndoDocument f(true, 10);
    f.Select(CRect(2, 2, 9, 8));
    ASSERT_TRUE(f.manager.RecordAction(29));
    ASSERT_TRUE(f.manager.RecordAction(36));
    DocumentEdit(f.doc).Region().Deselect();
    ASSERT_TRUE(f.manager.Undo());
    ASSERT_TRUE(f.doc.HasSelection());
    EXPECT_EQ(f.doc.GetSelectionRect(), CRect(2, 2, 9, 8));
    ASSERT_TRUE(f.manager.Redo());
    EXPECT_FALSE(f.doc.HasSelection());
}

// While the mask channel is edited, a new copy of a layer is still a step
// of the layer list: its undo takes the copy away again.
TEST(UndoHistory, ADuplicateInChannelModeUndoesToTheListWithoutTheCopy)
{
    UndoDocument f(true, 10);
    f.doc.SetChannelMode(TRUE);
    const int before = f.doc.GetLayerCount();
    ASSERT_TRUE(f.doc.CopyLayer());
    ASSERT_TRUE(f.manager.RecordAction(UNDO_LAYER_DUPLICATE));
    ASSERT_EQ(f.doc.GetLayerCount(), before + 1);
    ASSERT_TRUE(f.manager.Undo());
    EXPECT_EQ(f.doc.GetLayerCount(), before);
    ASSERT_TRUE(f.manager.Redo());
    EXPECT_EQ(f.doc.GetLayerCount(), before + 1);
}

TEST(UndoHistory, UndoOntoAMoveRegionStepRestoresItsOwnMaskAtItsPlace)
{
    UndoDocument f;
    HistoryMirror mirror(f);
    f.Select(CRect(4, 4, 10, 10));
    ASSERT_TRUE(f.manager.RecordAction(29));
    mirror.Recorded();
    for (int x : {6, 11}) {
        DocumentEdit(f.doc).Region().SetPosition(x, 7);
        ASSERT_TRUE(f.manager.RecordAction(35));
    }
    // Called once after both moves, not inside the loop, because the second move merges into the
    // first and the mirror holds one state per record. A call for each move would add a state
    // without a new record, and the mirror would then drop its oldest state and be one position
    // off for every earlier step.
    mirror.Recorded();
    DocumentEdit(f.doc).Region().Expand(2);
    ASSERT_TRUE(f.manager.RecordAction(39));
    mirror.Recorded();
    ASSERT_TRUE(mirror.Step(true));
    // The offset is that of the second move, x = 11, since the merged record took over the later
    // position. The next undo leads to the selection as it was made, at (4, 4).
    EXPECT_EQ(f.doc.GetRegion().GetOffset(), CPoint(11, 7));
    EXPECT_TRUE(f.host.ants);
    ASSERT_TRUE(mirror.Step(true));
    EXPECT_EQ(f.doc.GetRegion().GetOffset(), CPoint(4, 4));
}

TEST(UndoHistory, FloatingSelectionOfTheTargetStateComesBack)
{
    UndoDocument f;
    HistoryMirror mirror(f);
    f.Select(CRect(4, 4, 10, 10));
    ASSERT_TRUE(f.manager.RecordAction(29));
    mirror.Recorded();
    // Floating the square records nothing by itself. It enters the history with the opacity step
    // that follows, so that record is the one whose state has to bring the floating pixels back.
    ASSERT_TRUE(FloatSquare(f, RGB(0, 250, 0), 255));
    f.layerM->SetOpacity(70);
    ASSERT_TRUE(f.manager.RecordAction(63));
    mirror.Recorded();
    f.doc.DropRegionLayer(FALSE);
    DocumentEdit(f.doc).Region().Deselect();
    ASSERT_TRUE(f.manager.RecordAction(36));
    mirror.Recorded();
    ASSERT_TRUE(mirror.Step(true));
    EXPECT_TRUE(f.doc.IsFloating());
    ASSERT_TRUE(mirror.Step(true));
    EXPECT_FALSE(f.doc.IsFloating());
    ASSERT_TRUE(mirror.Step(false));
    ASSERT_TRUE(mirror.Step(false));
}

// A new layer puts a floating selection down into its layer and ends the
// selection; undo brings back the floating pixels, their outline and the
// layer under them as they were.
TEST(UndoHistory, UndoOfANewLayerFloatsTheMergedSelectionAgain)
{
    UndoDocument f;
    f.Select(CRect(4, 4, 10, 10));
    ASSERT_TRUE(f.manager.RecordAction(29));
    ASSERT_TRUE(FloatSquare(f, RGB(0, 250, 0), 255));
    // This step is what puts the floating state into the history. Without it the undo of the new
    // layer would lead to the selection step, where nothing floated yet.
    f.layerM->SetOpacity(70);
    ASSERT_TRUE(f.manager.RecordAction(63));
    const undotest::DocState floating = Capture(f.doc, false);
    ASSERT_TRUE(f.doc.NewLayer(-1, nullptr));
    ASSERT_TRUE(f.manager.RecordAction(UNDO_LAYER_CREATE));
    ASSERT_FALSE(f.doc.IsFloating());
    ASSERT_FALSE(f.doc.HasSelection());
    ASSERT_TRUE(f.manager.Undo());
    EXPECT_TRUE(f.doc.IsFloating());
    EXPECT_TRUE(f.doc.HasSelection());
    EXPECT_EQ(Diff(floating, Capture(f.doc, false)), "");
}

TEST(UndoHistory, AFillInsideAFloatingSelectionStoresNoRows)
{
    UndoDocument f;
    f.Select(CRect(4, 4, 10, 10));
    ASSERT_TRUE(FloatSquare(f, RGB(0, 0, 0), 0));
    ASSERT_TRUE(f.manager.RecordAction(13));
    // Record 0 is the state taken when the history was attached, so the fill is record 1; the
    // selection and the floating were not recorded. The fill touched floating pixels alone, so the
    // record keeps the floating picture and neither rows nor a whole layer.
    const CUndoRecord* record = f.manager.GetRecord(1);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->HasRows());
    EXPECT_FALSE(record->m_bWhole);
    ASSERT_NE(record->m_pFloating, nullptr);
}

TEST(UndoHistory, UndoDuringALayerResizeOnlyEndsTheResize)
{
    UndoDocument f;
    f.Stroke(f.layerM, CRect(1, 1, 5, 5), RGB(1, 2, 3));
    DocumentEdit(f.doc).SetLayerResize(TRUE);
    // The call reports success because it did something, ending the resize, but the stroke is not
    // taken back: the count stays at 2, and a second undo would be needed for that.
    EXPECT_TRUE(f.manager.Undo());
    EXPECT_FALSE(f.doc.IsLayerResize());
    EXPECT_EQ(f.manager.GetUndoCount(), 2);
}

TEST(UndoHistory, ANewDocumentStartsWithItsLayerAndChannel)
{
    // Built by hand instead of with UndoDocument, which gives its document a path name before
    // attaching. The order of the declarations matters: host keeps a reference to doc and manager
    // is given host, so they must be destroyed in the reverse order.
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 16, 12);
    undotest::FakeUndoHost host(doc);
    CUndoManager manager(true);
    manager.SetLimit(10);
    ASSERT_TRUE(manager.Attach(&host));
    ASSERT_EQ(manager.GetUndoCount(), 1);
    EXPECT_EQ(manager.GetRecord(0)->m_nAction, 1);
    EXPECT_EQ(manager.GetRecord(0)->m_strName, QStringLiteral("NEW"));
    EXPECT_FALSE(manager.CanUndo());
    const undotest::DocState start = Capture(doc);
    undotest::Paint(DocumentEdit(doc).CurrentLayer(), CRect(2, 2, 6, 6), RGB(1, 1, 1));
    DocumentEdit(doc).ToolLayer().SetStrokeRect(CRect(2, 2, 6, 6));
    ASSERT_TRUE(manager.RecordAction(3));
    EXPECT_TRUE(manager.CanUndo());
    ASSERT_TRUE(manager.Undo());
    EXPECT_EQ(Diff(start, Capture(doc)), "");
    EXPECT_FALSE(manager.Attach(nullptr));
}

TEST(UndoHistory, MovesByStepsAndToAnIndex)
{
    UndoDocument f;
    HistoryMirror mirror(f);
    for (int i = 0; i < 6; ++i) {
        f.Stroke(i % 2 ? f.layerL : f.layerM, Spot(i), Shade(i));
        mirror.Recorded();
    }
    struct Move {
        bool undo;
        int n;
        BOOL index;
        int position;  // the undo count afterwards, 0: refused
    };
    // Seven records exist at the start, and each move begins where the last one ended. Three steps
    // back give 4, two forward 6. As an index, 2 means the third record, so the count becomes 3;
    // undo to index 3 is then refused because it lies ahead. Redo to index 6 reaches the end at 7,
    // undoing seven steps would leave no record, and six leave one.
    const Move moves[] = {{true, 3, FALSE, 4}, {false, 2, FALSE, 6}, {true, 2, TRUE, 3}, {true, 3, TRUE, 0},
                          {false, 6, TRUE, 7}, {false, 1, FALSE, 0}, {true, 7, FALSE, 0}, {true, 6, FALSE, 1},
                          // A count past the end by far is refused, not wrapped into range.
                          {false, 1, FALSE, 2}, {false, std::numeric_limits<int>::max(), FALSE, 0}};
    for (const Move& move : moves) {
        const int before = f.manager.GetUndoCount();
        const BOOL moved = move.undo ? f.manager.Undo(move.n, move.index) : f.manager.Redo(move.n, move.index);
        ASSERT_EQ(moved != FALSE, move.position != 0) << move.n;
        // A refused move must leave the position where it was, and the document is compared with
        // that same state.
        const int position = moved ? move.position : before;
        ASSERT_EQ(f.manager.GetUndoCount(), position);
        EXPECT_EQ(Diff(mirror.states[std::size_t(position - 1)], Capture(f.doc, false)), "") << move.n;
    }
}

TEST(UndoHistory, TheLimitComesFromTheProfile)
{
    ASSERT_TRUE(WriteProfileInt(QStringLiteral("Undo Section"), QStringLiteral("UndoLimit"), 3));
    EXPECT_EQ(CUndoManager().GetLimit(), 3u);
    // A negative limit has to become 0. Converted straight to the unsigned limit, -4 would turn
    // into a huge number and the history would practically never be trimmed.
    ASSERT_TRUE(WriteProfileInt(QStringLiteral("Undo Section"), QStringLiteral("UndoLimit"), -4));
    EXPECT_EQ(CUndoManager().GetLimit(), 0u);
    // Leaves a usable limit in the profile, so the zero history of the line above does not carry
    // over to a manager that reads it later.
    ASSERT_TRUE(WriteProfileInt(QStringLiteral("Undo Section"), QStringLiteral("UndoLimit"), 10));
}

TEST(UndoHistory, RefusedAndUnknownCodesRecordNothing)
{
    UndoDocument f;
    for (int code : {0, 55, 69, 87, -1}) {
        EXPECT_FALSE(f.manager.RecordAction(code)) << code;
    }
    // Unlike the codes above this one is accepted, but it adds no record either: the count stays
    // at the one state the history started with.
    EXPECT_TRUE(f.manager.RecordAction(86));
    EXPECT_EQ(f.manager.GetUndoCount(), 1);
    EXPECT_FALSE(f.manager.AddRecord(nullptr));
}

TEST(UndoHistory, IdleFreeingEmptiesTheDiscardList)
{
    UndoDocument f;
    for (int i = 0; i < 4; ++i)
        f.Stroke(f.layerM, Spot(i), Shade(i));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(f.manager.Undo());
    }
    // Recording after three undos cuts off the three redoable records. They are moved to the
    // discard list, not freed on the spot, and wait there until freeing is started.
    f.Stroke(f.layerL, Spot(1), Shade(1));
    EXPECT_EQ(f.manager.GetDiscardCount(), 3u);
    f.manager.StartFreeThread();
    f.manager.WaitForSave();
    EXPECT_EQ(f.manager.GetDiscardCount(), 0u);
}

// Random edits, selections and undo/redo on two layers and the channel
// under a small limit; every position shows exactly its own state.
TEST(UndoHistory, RandomSequencesReplayExactly)
{
    // The sequence of std::mt19937 is fixed by the standard, so the seed and step printed on
    // failure are enough to replay a run.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        UndoDocument f(true, 4);
        HistoryMirror mirror(f);
        std::mt19937 random(seed);
        for (int step = 0; step < 60; ++step) {
            const int action = int(random() % 8);
            const int i = int(random() % 20);
            f.doc.SetChannelMode(action == 5);
            if (action <= 2) {
                f.Stroke(action == 0 ? f.layerL : f.layerM, Spot(i), Shade(i));
            } else if (action == 3) {
                f.Select(Spot(i));
                ASSERT_TRUE(f.manager.RecordAction(29));
            } else if (action == 4) {
                DocumentEdit(f.doc).SetCurrentLayer(f.layerL);
                f.layerL->SetOpacity(10 + i);
                ASSERT_TRUE(f.manager.RecordAction(63));
            } else if (action == 5) {
                undotest::Paint(&DocumentEdit(f.doc).MaskChannel(), Spot(i), 0, BYTE(i * 11));
                ASSERT_TRUE(f.manager.RecordAction(3));
            } else {
                // Action 6 asks for undo and 7 for redo, but 7 falls back to undo when there is
                // nothing to redo. If neither is possible, the step does nothing.
                const bool undo = f.manager.CanUndo() && (action == 6 || !f.manager.CanRedo());
                if (undo || f.manager.CanRedo()) {
                    ASSERT_TRUE(mirror.Step(undo)) << "seed " << seed << " step " << step;
                }
                // Moving through the history records nothing, so Recorded must be skipped: it
                // would cut the mirror's states off at the current position and lose the ones
                // still needed for redo.
                continue;
            }
            mirror.Recorded();
        }
        f.doc.SetChannelMode(FALSE);
        while (f.manager.CanUndo()) {
            ASSERT_TRUE(mirror.Step(true)) << "seed " << seed;
        }
    }
}

} // namespace
