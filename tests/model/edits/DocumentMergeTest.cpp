// Merge down, merge visible, merge all and flattening text layers: the
// merged pixels against a flatten of the same layers, names, blend modes and
// places of the result, the question at the canvas edge, and undo.

#include <gtest/gtest.h>

#include <string>

#include "model/document/DocumentEdit.h"
#include "model/undo/UndoRoundTrip.h"
#include "model/blend/BlendModes.h"
#include "model/edits/DocumentMerge.h"
#include "platform/MessageBoxHook.h"

using undotest::UndoDocument;

namespace {

const QString kOutsideQuestion = QStringLiteral("ｷｬﾝﾊﾞｽの範囲からはみ出しています。\n作業を続けますか？");

// The given layers flattened, bottom first, into a transparent layer over rect.
std::string Flattened(std::initializer_list<CLayer*> layers, CRect rect)
{
    // Stands in for the layer a merge should produce: it starts transparent at the expected place
    // and takes the layers from the bottom up.
    CLayer expected;
    expected.CreateFromRect(&rect, FILL_TRANSPARENT, 0);
    expected.Flatten(CLayerList(layers), nullptr);
    // Joins image and mask in the same order as Pixels, so the two strings compare directly.
    return undotest::Bytes(expected.GetImage()) + undotest::Bytes(expected.GetMask());
}

std::string Pixels(const CLayer* layer)
{
    return undotest::Bytes(layer->GetImage()) + undotest::Bytes(layer->GetMask());
}

// Waits for the save before touching the record. At least one step must exist, as the newest one
// sits at count - 1.
const CUndoRecord* Newest(UndoDocument& f)
{
    f.manager.WaitForSave();
    return f.manager.GetRecord(f.manager.GetUndoCount() - 1);
}

struct BlendCase {
    const char* name;
    int mode;
    int opacity;
};

// GoogleTest finds this by the argument's type and prints the name in place of the raw bytes of
// the struct. It has to stay in the same namespace as the type.
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class MergeDownBlend : public testing::TestWithParam<BlendCase> {};

// M (current) over L, partly past L's edges: the union of both, cut by nothing.
TEST_P(MergeDownBlend, EqualsTheFlattenOfBothLayersAndUndoes)
{
    UndoDocument f;
    // Both layers are faded, so the test notices if the opacity of either one is lost in the
    // merge.
    f.layerL->SetOpacity(70);
    f.layerM->SetBlendMode(GetParam().mode);
    f.layerM->SetOpacity(GetParam().opacity);
    // Taken before the merge, while both layers still are as the test set them up. The rectangle
    // is the union of L and M.
    const std::string expected = Flattened({f.layerL, f.layerM}, CRect(2, 2, 30, 22));
    CLayer* merged = nullptr;
    // The first function makes the change and the second checks the result. The ASSERT ends just
    // the function it stands in, so the round trip carries on after a failure.
    undotest::ExpectRoundTrip(f, [&] { ASSERT_TRUE(docmerge::MergeDown(f.doc, &f.manager)); }, [&] {
        merged = DocumentEdit(f.doc).CurrentLayer();
        EXPECT_EQ(merged->GetRect(), CRect(2, 2, 30, 22));
        EXPECT_EQ(Pixels(merged), expected);
        EXPECT_EQ(merged->GetName(), QStringLiteral("L"));
        // M's mode is already worked into the pixels; keeping it on the result would apply it
        // twice.
        EXPECT_EQ(merged->GetBlendMode(), BLEND_NORMAL);
        EXPECT_EQ(merged->GetFillKind(), FILL_COLOR);
        EXPECT_EQ(doctest::UserLayerNames(f.doc), (std::vector<std::string>{"背景", "L"}));
        const CUndoRecord* record = Newest(f);
        EXPECT_EQ(record->m_nAction, 57);
        // The record lists the merged layers with the upper one first. The extra data must hold
        // UndoLayers, as get_if gives null for anything else.
        EXPECT_EQ(*std::get_if<UndoLayers>(&record->m_Extra), (UndoLayers{f.layerM, f.layerL}));
    });
    // The round trip ends in the undone state, so M is current again.
    EXPECT_EQ(f.doc.GetCurrentLayer(), f.layerM);
}

// Dissolve scatters pixels, so its case passes only if the merge and the separate flatten scatter
// them alike.
INSTANTIATE_TEST_SUITE_P(Modes, MergeDownBlend,
                         testing::Values(BlendCase{"Normal", BLEND_NORMAL, 100}, BlendCase{"NormalHalf", BLEND_NORMAL, 50},
                                         BlendCase{"Multiply", BLEND_MULTIPLY, 100},
                                         BlendCase{"ScreenFaded", BLEND_SCREEN, 60},
                                         BlendCase{"Difference", BLEND_DIFFERENCE, 100},
                                         BlendCase{"Dissolve", BLEND_DISSOLVE, 40},
                                         BlendCase{"Hue", BLEND_HUE, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MergeDown, OntoTheBackgroundTakesItsNameAndMode)
{
    UndoDocument f;
    DocumentEdit(f.doc).SetCurrentLayer(f.layerL);
    f.layerL->SetBlendMode(BLEND_MULTIPLY);
    ASSERT_TRUE(docmerge::MergeDown(f.doc, &f.manager));
    const CLayer* merged = f.doc.GetCurrentLayer();
    EXPECT_EQ(merged->GetName(), QStringLiteral("背景"));
    EXPECT_EQ(merged->GetBlendMode(), BLEND_NORMAL);
    EXPECT_EQ(merged->GetFillKind(), FILL_WHITE);
    // Red multiplied onto white is red.
    const BYTE* p = merged->GetImage()->Row(5) + 5 * 3;
    // Reads pixel (5, 5), 15 bytes into row 5. The bytes are stored blue, green, red, hence the
    // reversed order.
    EXPECT_EQ(RGB(p[2], p[1], p[0]), RGB(200, 10, 10));
    // Merged layers are not destroyed but marked as excluded, which lets undo bring them back.
    // UserLayerNames below leaves them out.
    EXPECT_TRUE(f.background->IsExcluded());
    EXPECT_TRUE(f.layerL->IsExcluded());
    EXPECT_EQ(doctest::UserLayerNames(f.doc), (std::vector<std::string>{"背景", "M"}));
    EXPECT_EQ(f.doc.GetTargetLayer(), merged);
}

struct Answer {
    const char* name;
    int answer;
};

class MergeDownPastEdge : public testing::TestWithParam<Answer> {};

TEST_P(MergeDownPastEdge, AsksAndOnlyYesMergesCutToTheCanvas)
{
    UndoDocument f;
    f.layerM->SetPosition(20, f.layerM->GetY());  // reaches x = 42 on a 32-wide canvas
    // Records the move as a step of its own, so that the count taken below differs from the later
    // one by the merge alone.
    f.manager.RecordAction(4);
    MessageBoxHook boxes;
    boxes.Answer(GetParam().answer);
    // Captured after the move, so a declined merge is compared with the moved state.
    const undotest::DocState before = undotest::Capture(f.doc);
    const int steps = f.manager.GetUndoCount();
    const BOOL merged = docmerge::MergeDown(f.doc, &f.manager);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, kOutsideQuestion);
    EXPECT_EQ(boxes.Last().type, MB_YESNO | MB_ICONQUESTION);
    if (GetParam().answer != IDYES) {
        EXPECT_FALSE(merged);
        EXPECT_EQ(undotest::Diff(before, undotest::Capture(f.doc)), "");
        EXPECT_EQ(f.manager.GetUndoCount(), steps) << "a declined merge records no step";
        return;
    }
    EXPECT_TRUE(merged);
    // The union would run from x = 2 to 42; the canvas ends at 32, so the right edge is cut there,
    // while L's left and top edges stay.
    EXPECT_EQ(f.doc.GetCurrentLayer()->GetRect(), CRect(2, 2, 32, 22));
    EXPECT_EQ(f.manager.GetUndoCount(), steps + 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, MergeDownPastEdge,
                         testing::Values(Answer{"Yes", IDYES}, Answer{"No", IDNO}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the lowest layer current there is nothing to merge into: the call returns false and records
// no step.
TEST(MergeDown, NothingBelowTheBottomLayer)
{
    UndoDocument f;
    DocumentEdit(f.doc).SetCurrentLayer(f.background);
    const int steps = f.manager.GetUndoCount();
    EXPECT_FALSE(docmerge::MergeDown(f.doc, &f.manager));
    EXPECT_EQ(f.doc.GetLayerCount(), 3);
    EXPECT_EQ(f.manager.GetUndoCount(), steps);
}

TEST(MergeVisible, OpaqueBottomNamesTheResultAndHiddenLayersStay)
{
    UndoDocument f;
    f.layerL->SetVisible(false);
    f.layerM->SetBlendMode(BLEND_SCREEN);
    const std::string expected = Flattened({f.background, f.layerL, f.layerM}, CRect(0, 0, 32, 24));
    undotest::ExpectRoundTrip(f, [&] { ASSERT_TRUE(docmerge::MergeVisibleLayers(f.doc, &f.manager)); }, [&] {
        const CLayer* merged = f.doc.GetCurrentLayer();
        EXPECT_EQ(Pixels(merged), expected);
        EXPECT_EQ(merged->GetName(), QStringLiteral("背景"));
        // The result takes the place of the opaque bottom layer, so the hidden L now lies above
        // it, although M was above L before.
        EXPECT_EQ(doctest::UserLayerNames(f.doc), (std::vector<std::string>{"背景", "L"}));
        EXPECT_FALSE(f.layerL->IsExcluded());
        EXPECT_EQ(Newest(f)->m_nAction, 58);
    });
}

// Bottom visible layer transparent: the current layer is the reference.
struct ReferenceCase {
    const char* name;
    bool currentHidden;
    std::vector<std::string> names;  // user layers after the merge
};

void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }

class MergeVisibleReference : public testing::TestWithParam<ReferenceCase> {};

TEST_P(MergeVisibleReference, TakesTheCurrentLayersNameModeAndPlace)
{
    UndoDocument f;
    // A third layer above M, which makes "just above the current layer" and "above the topmost
    // merged layer" two different places.
    CLayer* top = doctest::AddPlainLayer(f.doc, "N", CRect(0, 0, 6, 6), RGB(9, 90, 9));
    // With the background hidden, L is the lowest visible layer, and its transparent fill below
    // makes the current layer decide name, mode and place.
    f.background->SetVisible(false);
    f.layerL->SetFillKind(FILL_TRANSPARENT);
    f.layerM->SetBlendMode(BLEND_DARKEN);
    CLayer* reference = f.layerM;
    if (GetParam().currentHidden) {
        // The hidden background is current: the result goes above the topmost merged layer.
        f.background->SetBlendMode(BLEND_LIGHTEN);
        reference = f.background;
    }
    f.doc.SelectLayer(reference);
    // The layer that must lie directly under the result in the list.
    const CLayer* after = GetParam().currentHidden ? top : f.layerM;
    ASSERT_TRUE(docmerge::MergeVisibleLayers(f.doc, &f.manager));
    const CLayer* merged = f.doc.GetCurrentLayer();
    EXPECT_EQ(merged->GetName(), reference->GetName());
    EXPECT_EQ(merged->GetBlendMode(), reference->GetBlendMode());
    // The union of the visible layers: N starts at (0, 0), M reaches to (30, 22).
    EXPECT_EQ(merged->GetRect(), CRect(0, 0, 30, 22));
    // Searches the full list, in which merged layers keep their places although they are excluded.
    EXPECT_EQ(*std::next(std::find(f.doc.GetLayers().begin(), f.doc.GetLayers().end(), after)), merged);
    // When the background is hidden and current, it stays, and the result borrows its name, so the
    // name appears twice.
    EXPECT_EQ(doctest::UserLayerNames(f.doc), GetParam().names);
    EXPECT_TRUE(f.layerL->IsExcluded() && f.layerM->IsExcluded() && top->IsExcluded());
}

INSTANTIATE_TEST_SUITE_P(Reference, MergeVisibleReference,
                         testing::Values(ReferenceCase{"CurrentInTheMiddle", false, {"背景", "M"}},
                                         ReferenceCase{"CurrentHidden", true, {"背景", "背景"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MergeVisible, NothingWithoutAVisibleLayer)
{
    UndoDocument f;
    for (CLayer* layer : {f.background, f.layerL, f.layerM})
        layer->SetVisible(false);
    EXPECT_FALSE(docmerge::MergeVisibleLayers(f.doc, &f.manager));
    EXPECT_EQ(f.doc.GetLayerCount(), 3);
}

// White paper must show wherever the layers do not cover. The background is made fully transparent
// and L hidden, so the expected picture is M at 40 percent over white.
TEST(MergeAll, FlattensOverWhiteIntoOneOpaqueLayerAndUndoes)
{
    UndoDocument f;
    f.layerL->SetVisible(false);
    f.layerM->SetOpacity(40);
    f.background->SetFillKind(FILL_TRANSPARENT);
    // Black with mask 0: if the merge ignored the mask, the result would be black in place of
    // white.
    undotest::Paint(f.background, CRect(0, 0, 32, 24), RGB(0, 0, 0), 0);
    CLayer white;
    white.Create(32, 24, FILL_COLOR, RGB(255, 255, 255));
    const std::string expected = Flattened({&white, f.layerM}, CRect(0, 0, 32, 24));
    undotest::ExpectRoundTrip(f, [&] { ASSERT_TRUE(docmerge::MergeAll(f.doc, &f.manager)); }, [&] {
        ASSERT_EQ(f.doc.GetLayerCount(), 1);
        const CLayer* merged = f.doc.GetUserLayerAt(0);
        EXPECT_EQ(merged, f.doc.GetCurrentLayer());
        EXPECT_EQ(Pixels(merged), expected);
        // Bytes puts the size before the content, so this string is "32x24:" followed by 768 bytes
        // of 255, an opaque mask across the canvas.
        EXPECT_EQ(undotest::Bytes(merged->GetMask()), std::to_string(32) + "x24:" + std::string(32 * 24, '\xff'));
        // A transparent bottom layer gives the name 背景 whatever it was called.
        EXPECT_EQ(merged->GetName(), QStringLiteral("背景"));
        EXPECT_TRUE(f.layerL->IsExcluded()) << "hidden layers go too";
        // The hidden L counts among the three recorded layers, so undo can restore it as well.
        EXPECT_EQ(std::get_if<UndoLayers>(&Newest(f)->m_Extra)->size(), 3u);
    });
}

// The deleted background still comes first in the list, so taking the first entry's name would be
// wrong. M is made current to show that L's name does not come from the current layer.
TEST(MergeAll, NamedAfterTheBottomUserLayerNotAnExcludedOne)
{
    UndoDocument f;
    f.doc.DeleteLayer(0, FALSE);  // the background, kept in the list for undo
    // An opaque fill, since a transparent bottom layer would give the fixed name 背景.
    f.layerL->SetFillKind(FILL_WHITE);
    DocumentEdit(f.doc).SetCurrentLayer(f.layerM);
    ASSERT_TRUE(docmerge::MergeAll(f.doc, &f.manager));
    EXPECT_EQ(f.doc.GetCurrentLayer()->GetName(), QStringLiteral("L"));
}

// Adds a small text layer of the given class and records that as a step, so the later flatten has
// a state to undo to. The layer is handed to the document and not deleted here.
template <class TextLayer>
CLayer* AddText(UndoDocument& f, int code)
{
    auto* text = new TextLayer;
    text->Create(12, 8, FILL_TRANSPARENT, 0);
    text->SetPosition(5, 4);
    text->SetName(QStringLiteral("文字"));
    undotest::Paint(text, CRect(6, 5, 12, 9), RGB(7, 7, 70));
    f.doc.AddLayer(text, -1);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(f.manager.RecordAction(code));
    return text;
}

// The code is the step that flattening must record, 61 or 62, not the one AddText records for
// adding the layer.
struct TextCase {
    const char* name;
    std::function<CLayer*(UndoDocument&)> add;
    int code;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class FlattenText : public testing::TestWithParam<TextCase> {};

TEST_P(FlattenText, BecomesAPlainLayerBelowTheTextAndUndoes)
{
    UndoDocument f;
    CLayer* text = GetParam().add(f);
    // Read before flattening; the plain layer must show exactly these pixels.
    const std::string pixels = Pixels(text);
    undotest::ExpectRoundTrip(f, [&] {
        CLayer* replaced = nullptr;
        ASSERT_TRUE(docmerge::FlattenTextLayer(f.doc, -1, &f.manager, &replaced));
        // The last argument reports the layer that was replaced; with index -1 that is the text
        // layer just added.
        EXPECT_EQ(replaced, text);
    }, [&] {
        const CLayer* flat = f.doc.GetCurrentLayer();
        EXPECT_EQ(CPhotoDoc::GetLayerKind(flat), LAYER_KIND_PLAIN);
        EXPECT_EQ(Pixels(flat), pixels);
        EXPECT_EQ(flat->GetName(), QStringLiteral("文字"));
        EXPECT_TRUE(text->IsExcluded());
        // The text layer stays in the list, excluded, directly above the plain one that replaces
        // it.
        EXPECT_EQ(*std::next(std::find(f.doc.GetLayers().begin(), f.doc.GetLayers().end(), flat)), text);
        EXPECT_EQ(Newest(f)->m_nAction, GetParam().code);
    });
}

// The small functions fix the template argument, so one test body serves both text classes.
INSTANTIATE_TEST_SUITE_P(Kinds, FlattenText,
                         testing::Values(TextCase{"Text", [](UndoDocument& f) { return AddText<CTextLayer>(f, 47); }, 61},
                                         TextCase{"Text3D", [](UndoDocument& f) { return AddText<C3DTextLayer>(f, 50); }, 62}),
                         [](const auto& info) { return std::string(info.param.name); });

// Index 1 is L, a plain layer: the call returns false and adds neither a layer nor a step.
TEST(FlattenText, RefusesAPlainLayer)
{
    UndoDocument f;
    const int steps = f.manager.GetUndoCount();
    EXPECT_FALSE(docmerge::FlattenTextLayer(f.doc, 1, &f.manager));
    EXPECT_EQ(f.doc.GetLayerCount(), 3);
    EXPECT_EQ(f.manager.GetUndoCount(), steps);
}

} // namespace
