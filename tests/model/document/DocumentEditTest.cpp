// The change gate: what an edit does to a running render and to the undo
// history's pending snapshot, and the document's changes made while both
// workers run, which must leave the display as a synchronous update draws it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

#include "model/display/IPhotoViewSink.h"
#include "model/document/DocumentEdit.h"
#include "model/document/IUndoSaveWait.h"
#include "model/edits/DocumentGeometry.h"
#include "model/edits/DocumentMerge.h"
#include "model/undo/UndoRoundTrip.h"

namespace {

// Outside an edit the document's layers can only be read.
using DocLayer = decltype(std::declval<CPhotoDoc&>().GetCurrentLayer());
using ListedLayer = decltype(*std::declval<CPhotoDoc&>().GetLayers().begin());
using WalkedLayer = decltype(std::declval<CPhotoDoc&>().GetNextUserLayer(std::declval<CPhotoDoc::POSITION&>()));
// The document in these checks is a non-const CPhotoDoc, so even code that may change the document
// gets read-only layers from it. A writable layer comes from DocumentEdit instead, and even from a
// const edit, since constness of the edit does not carry over to the layer.
static_assert(std::is_same_v<DocLayer, const CLayer*>);
static_assert(std::is_same_v<ListedLayer, const CLayer*>);
static_assert(std::is_same_v<WalkedLayer, const CLayer*>);
static_assert(std::is_same_v<decltype(std::declval<CPhotoDoc&>().GetUserLayerAt(0)), const CLayer*>);
static_assert(std::is_same_v<decltype(std::declval<const DocumentEdit&>().CurrentLayer()), CLayer*>);

class FakeView : public IPhotoViewSink {
public:
    double GetZoom() const override { return 1.0; }
    // Counts the call before sleeping, so a test waiting for the first tile wakes while that call
    // is still held up. The sleep blocks the calling thread and so stretches the render.
    void InvalidateView() override
    {
        tiles.fetch_add(1);
        if (tileDelayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(tileDelayMs));
    }
    LRESULT OnUserMessage(UINT, WPARAM, LPARAM) override { return 0; }

    // Atomic because the test changes the delay and reads the count while render threads are in
    // InvalidateView.
    std::atomic<int> tileDelayMs{0};
    std::atomic<int> tiles{0};
};

class CountingWait : public IUndoSaveWait {
public:
    explicit CountingWait(CUndoManager& history) : m_history(history) {}
    void WaitForUndoSave() override
    {
        // Counts calls, not saves: a wait that finds nothing pending adds one too.
        ++waits;
        m_history.WaitForSave();
    }
    int waits = 0;

private:
    CUndoManager& m_history;
};

// A document of three layers, the top one half transparent, with an undo
// history on its own worker that the document waits for.
struct RacingDocument {
    static constexpr int kWidth = 768;
    static constexpr int kHeight = 512;

    // The initialisers rely on the order in which the members are declared: host refers to doc and
    // wait keeps a reference to manager, so both must come after what they use.
    RacingDocument() : host(doc), manager(false), wait(manager)
    {
        doctest::MakeNewDocument(doc, kWidth, kHeight);
        // This layer ends at row 306 (512 / 2 + 50) and the next starts at column 100, so the two
        // overlap and a change of order, opacity or visibility shows in the pixels.
        lower = doctest::AddPlainLayer(doc, "L", CRect(0, 0, kWidth, kHeight / 2 + 50), RGB(200, 10, 10));
        upper = doctest::AddPlainLayer(doc, "M", CRect(100, 0, kWidth, kHeight), RGB(10, 10, 200));
        upper->SetOpacity(60);
        doc.SetPathName(QStringLiteral("/tmp/edit-test.mpd"));
        manager.Attach(&host);
        // Set after the layers are added, so the edits made during setup are not counted in waits.
        doc.SetUndoSaveWait(&wait);
    }
    // Members are destroyed in reverse order, view and wait before doc. The render that calls the
    // view must have stopped by then, and the document must no longer point at wait.
    ~RacingDocument()
    {
        doc.GetDisplayCache().StopRender();
        doc.SetUndoSaveWait(nullptr);
    }

    // A stroke over most of the current layer, recorded on the worker.
    void Stroke(COLORREF colour)
    {
        // Lets an earlier snapshot finish before the layer is painted over.
        manager.WaitForSave();
        const CRect rect(0, 0, kWidth, kHeight - 20);
        // The temporary edit lasts until the end of the full statement, so the painting happens
        // inside it.
        undotest::Paint(DocumentEdit(doc).CurrentLayer(), rect, colour);
        DocumentEdit(doc).ToolLayer().SetStrokeRect(rect);
        // A failed ASSERT here leaves only Stroke; the calling test runs on.
        ASSERT_TRUE(manager.RecordAction(3));
    }

    // Waits up to 20 s for done; true when it came.
    static bool WaitFor(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Asks once more after the deadline, so a condition met during the last sleep still
        // counts.
        return done();
    }
    bool WaitUntilIdle() const
    {
        return WaitFor([this] { return !doc.GetDisplayCache().IsRendering(); });
    }

    // The display equals what a synchronous update of the layer list draws.
    bool ShowsWhatAnUpdateDraws() const
    {
        // Call this only when no render is running, as it reads the display that a render would
        // still be drawing. The fresh cache takes the document's present size, so a display left
        // at an old size fails the size check.
        CDisplayCache reference;
        if (!reference.Create(doc.GetWidth(), doc.GetHeight()))
            return false;
        reference.Update(doc.GetLayers(), 1.0, nullptr);
        const KitBitmapHandle* a = doc.GetDisplayCache().GetDisplayBitmap();
        const KitBitmapHandle* b = reference.GetDisplayBitmap();
        if (a->Width != b->Width || a->Height != b->Height)
            return false;
        // Compares three bytes per pixel, 2304 for a row of 768, which leaves any padding at the
        // row's end out of it.
        for (int y = 0; y < a->Height; ++y)
            if (std::memcmp(a->Row(y), b->Row(y), std::size_t(a->Width) * 3) != 0)
                return false;
        return true;
    }

    CPhotoDoc doc;
    undotest::FakeUndoHost host;
    CUndoManager manager;
    CountingWait wait;
    FakeView view;
    CLayer* lower = nullptr;
    CLayer* upper = nullptr;
};

TEST(DocumentEdit, StopsARenderAndWaitsOnceThenTheOutermostStartsItAgain)
{
    RacingDocument f;
    f.manager.WaitForSave();
    // With one thread and 20 ms per tile the render is still going when the edit opens and when
    // the later checks look.
    f.view.tileDelayMs = 20;
    f.doc.GetDisplayCache().SetRenderThreads(1);
    ASSERT_TRUE(f.doc.GetDisplayCache().StartRender(&f.view, &f.doc.GetLayers(), nullptr));
    const int waits = f.wait.waits;
    {
        DocumentEdit edit(f.doc);
        EXPECT_FALSE(f.doc.GetDisplayCache().IsRendering());
        {
            DocumentEdit inner(f.doc);
            // The pointer was kept from setup and is writable, so the compiler would not object
            // outside an edit; the open edits are what make this change allowed.
            f.upper->SetOpacity(30);
        }
        EXPECT_FALSE(f.doc.GetDisplayCache().IsRendering()) << "an inner edit leaves the restart to the outer one";
        // Two nested edits give one wait, as only the outermost one waits.
        EXPECT_EQ(f.wait.waits, waits + 1);
    }
    EXPECT_TRUE(f.doc.GetDisplayCache().IsRendering());
    f.view.tileDelayMs = 0;
    ASSERT_TRUE(f.WaitUntilIdle());
    EXPECT_TRUE(f.ShowsWhatAnUpdateDraws());
    {
        DocumentEdit edit(f.doc);
    }
    EXPECT_FALSE(f.doc.GetDisplayCache().IsRendering()) << "a render that had ended is not started again";
    f.view.tileDelayMs = 20;
    {
        DocumentEdit edit(f.doc);
        // No render was running when this edit opened, so the start comes from this request alone.
        // The fixture's destructor stops it.
        edit.RenderAfter(&f.view);
    }
    EXPECT_TRUE(f.doc.GetDisplayCache().IsRendering()) << "a render asked for starts";
}

struct ChangeCase {
    const char* name;
    std::function<void(RacingDocument&)> change;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of its
// raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChangeWhileWorkersRun : public testing::TestWithParam<ChangeCase> {};

// The stroke's snapshot is still being stored and the render has drawn a
// tile and still walks the layers when the change comes.
TEST_P(ChangeWhileWorkersRun, LeavesTheDisplayAsAnUpdateDrawsIt)
{
    RacingDocument f;
    f.Stroke(RGB(30, 160, 30));
    f.view.tileDelayMs = 5;
    f.doc.GetDisplayCache().SetRenderThreads(2);
    ASSERT_TRUE(f.doc.GetDisplayCache().StartRender(&f.view, &f.doc.GetLayers(), nullptr));
    ASSERT_TRUE(RacingDocument::WaitFor([&f] { return f.view.tiles.load() > 0; }));
    // The test opens no edit of its own, so the called function has to stop the render and wait
    // for the snapshot itself.
    GetParam().change(f);
    f.view.tileDelayMs = 0;
    f.manager.WaitForSave();
    // Idle alone proves little, since a render that was stopped and never restarted is idle at
    // once; the comparison below finds what it left undrawn.
    ASSERT_TRUE(f.WaitUntilIdle());
    EXPECT_TRUE(f.ShowsWhatAnUpdateDraws());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeWhileWorkersRun,
    testing::Values(ChangeCase{"MoveLayer", [](RacingDocument& f) { f.doc.MoveLayer(2, 1); }},
                    ChangeCase{"HideLayer", [](RacingDocument& f) { f.doc.SetLayerVisible(2, FALSE); }},
                    ChangeCase{"DeleteLayer", [](RacingDocument& f) { f.doc.DeleteLayer(1, FALSE); }},
                    ChangeCase{"InsertStrokeBuffer", [](RacingDocument& f) { f.doc.InsertToolLayer(SOURCE_PAINT); }},
                    ChangeCase{"ResizeCanvas",
                               [](RacingDocument& f) {
                                   // Widens the canvas from 768 to 832, so the display has to
                                   // change size as well as content.
                                   docgeometry::ResizeCanvas(f.doc, RacingDocument::kWidth + 64,
                                                             RacingDocument::kHeight, 4, nullptr);
                               }},
                    ChangeCase{"FlipCanvas", [](RacingDocument& f) { docgeometry::FlipCanvas(f.doc, 1.0, 1, nullptr); }},
                    ChangeCase{"MergeDown", [](RacingDocument& f) { docmerge::MergeDown(f.doc, nullptr); }}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

} // namespace
