/*
 * Exercises a CPhotoDoc's layer list and the state tied to it: generated names, insertion,
 * copying, deletion, reordering, hit testing, guides, colour mapping, the title and where a stroke
 * is committed. A test builds its own document, changes it through the public calls or through
 * DocumentEdit, then reads it back with the getters. Two views of the list matter throughout:
 * GetLayers returns the raw list, with excluded, tool and floating entries, while the user-layer
 * calls number only the remaining layers from the bottom up. Parameterised suites pair a case
 * struct with a fixture, and PrintTo keeps failure output to a short text.
 */
#include <gtest/gtest.h>

#include "model/document/DocumentEdit.h"
#include "model/document/DocumentTestSupport.h"
#include "model/layers/LayerTestSupport.h"
#include "model/selection/RegionTestSupport.h"
#include "model/stroke/ToolLayerTestSupport.h"
#include "model/layers/C3DTextLayer.h"
#include "model/layers/CTextLayer.h"

using doctest::AddNamedLayers;
using doctest::UserLayerNames;
using Names = std::vector<std::string>;

namespace {

// Existing lists the layers from the bottom up. The label doubles as the GoogleTest parameter
// name, so it may hold only letters, digits and underscores and must be unique in its suite.
struct NameCase {
    const char* label;
    Names existing;
    std::string expected;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class NewLayerName : public testing::TestWithParam<NameCase> {};

// The new number is the highest one found plus one, not the first free one: with 1 and 3 taken the
// result is 4, although 2 is unused.
TEST_P(NewLayerName, TakesOneAboveTheHighestNumberedName)
{
    CPhotoDoc doc;
    AddNamedLayers(doc, GetParam().existing);
    EXPECT_EQ(doc.MakeNewLayerName().toStdString(), GetParam().expected);
}

// A name counts only if it starts with the prefix, has the blank and continues with digits to its
// end. A trailing letter, a leading letter, a missing number and a missing blank therefore all
// leave the result at 1. The 20-digit number is clamped to 2147483647 and is not incremented,
// since adding one would overflow an int.
INSTANTIATE_TEST_SUITE_P(
    Names, NewLayerName,
    testing::Values(NameCase{"none", {}, "ﾚｲﾔー 1"},
                    NameCase{"gap", {"背景", "ﾚｲﾔー 1", "ﾚｲﾔー 3"}, "ﾚｲﾔー 4"},
                    NameCase{"notDigits", {"ﾚｲﾔー 2a", "xﾚｲﾔー 9"}, "ﾚｲﾔー 1"},
                    NameCase{"emptyRemainder", {"ﾚｲﾔー "}, "ﾚｲﾔー 1"},
                    NameCase{"noBlank", {"ﾚｲﾔー5"}, "ﾚｲﾔー 1"},
                    NameCase{"hugeNumberSaturates", {"ﾚｲﾔー 99999999999999999999"}, "ﾚｲﾔー 2147483647"}),
    [](const auto& info) { return info.param.label; });

struct CopyCase {
    const char* label;
    Names existing;
    std::string base;
    std::string expected;
};
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.label; }

class CopyName : public testing::TestWithParam<CopyCase> {};

// The copy number is one above the highest on any layer, whatever its base name: "Aの複写 5" makes
// the first copy of B number 6. A base that is already a copy loses its old suffix first, so
// copying "背景の複写 2" gives "背景の複写 3" and not a nested suffix.
TEST_P(CopyName, NumbersCopiesAcrossAllLayers)
{
    CPhotoDoc doc;
    AddNamedLayers(doc, GetParam().existing);
    EXPECT_EQ(doc.MakeCopyName(QString::fromStdString(GetParam().base)).toStdString(), GetParam().expected);
}

// The percentInName case guards against building the name with chained QString::arg calls, which
// would take the %1 inside the layer's own name for a place marker.
INSTANTIATE_TEST_SUITE_P(
    Names, CopyName,
    testing::Values(CopyCase{"first", {"背景"}, "背景", "背景の複写 1"},
                    CopyCase{"second", {"背景", "背景の複写 1"}, "背景", "背景の複写 2"},
                    CopyCase{"copyOfCopy", {"背景", "背景の複写 1", "背景の複写 2"}, "背景の複写 2", "背景の複写 3"},
                    CopyCase{"otherBase", {"A", "Aの複写 5", "B"}, "B", "Bの複写 6"},
                    CopyCase{"percentInName", {"50%1"}, "50%1", "50%1の複写 1"}),
    [](const auto& info) { return info.param.label; });

TEST(PhotoDocLayers, CopyLayerKeepsKindAndGoesAboveCurrent)
{
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 4, 4);
    auto* text = new CTextLayer;
    text->Create(2, 2, FILL_TRANSPARENT, 0);
    text->SetName(QStringLiteral("文字"));
    text->SetRTF(QStringLiteral("{\\rtf1 x}"));
    // Position 0 inserts directly above the background made by MakeNewDocument. The new layer also
    // becomes current, which is why CopyLayer below duplicates the text layer.
    doc.AddLayer(text, 0);
    ASSERT_TRUE(doc.CopyLayer());
    EXPECT_EQ(UserLayerNames(doc), (Names{"背景", "文字", "文字の複写 1"}));
    // The cast yields null if the copy was made as a plain CLayer, which would lose the RTF.
    auto* copy = dynamic_cast<const CTextLayer*>(doc.GetCurrentLayer());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRTF(), text->GetRTF());
    EXPECT_EQ(doc.GetTargetLayer(), copy);
    EXPECT_TRUE(doc.NeedsNative());
}

TEST(PhotoDocLayers, CopyLayerOfALayerWithoutPixelsFailsAndKeepsTheList)
{
    CPhotoDoc doc;
    AddNamedLayers(doc, {"a"});
    // Frees the pixels but leaves the layer in the list, so CopyLayer has a current layer with
    // nothing to copy. It must then fail without inserting a half-made layer.
    DocumentEdit(doc).CurrentLayer()->FreeBitmaps();
    EXPECT_FALSE(doc.CopyLayer());
    EXPECT_EQ(UserLayerNames(doc), (Names{"a"}));
}

// A position of -1 means directly above the current layer; any other value is the raw index of the
// layer to insert above. With "a" current, x lands at index 1. In the resulting list a, x, b, c,
// raw index 2 is b, so y goes between b and c.
TEST(PhotoDocLayers, AddLayerPlacesByCurrentOrRawPosition)
{
    CPhotoDoc doc;
    AddNamedLayers(doc, {"a", "b", "c"});
    DocumentEdit(doc).SetCurrentLayer(doc.GetUserLayerAt(0));
    auto* afterCurrent = new CLayer;
    afterCurrent->SetName(QStringLiteral("x"));
    doc.AddLayer(afterCurrent, -1);
    EXPECT_EQ(UserLayerNames(doc), (Names{"a", "x", "b", "c"}));
    auto* afterRaw = new CLayer;
    afterRaw->SetName(QStringLiteral("y"));
    doc.AddLayer(afterRaw, 2);
    EXPECT_EQ(UserLayerNames(doc), (Names{"a", "x", "b", "y", "c"}));
    EXPECT_EQ(doc.GetCurrentLayer(), afterRaw);
    EXPECT_EQ(doc.GetTargetLayer(), afterRaw);
}

// Both current and deleted are user-layer indices, with 0 at the bottom.
struct DeleteCase {
    const char* label;
    int current;
    int deleted;
    const char* expectedCurrent;  // nullptr: none
};
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.label; }

class DeleteLayer : public testing::TestWithParam<DeleteCase> {};

// Deleting with FALSE only marks the layer excluded: it stays in the raw list, which keeps its 4
// entries, while the user count falls to 3. If the deleted layer was current, the one below takes
// over, or the one above when it was the bottom layer. Deleting another layer leaves the same
// layer current, even though its index may shift: d goes from 3 to 2 when b is deleted.
TEST_P(DeleteLayer, ExcludesTheLayerAndMovesTheCurrentOne)
{
    CPhotoDoc doc;
    AddNamedLayers(doc, {"a", "b", "c", "d"});
    DocumentEdit(doc).SetCurrentLayer(doc.GetUserLayerAt(GetParam().current));
    // Fetched before the deletion, because afterwards the same index names a different layer. The
    // pointer stays valid since the layer is excluded, not destroyed.
    const CLayer* deleted = doc.GetUserLayerAt(GetParam().deleted);
    doc.DeleteLayer(GetParam().deleted, FALSE);
    EXPECT_TRUE(deleted->IsExcluded());
    EXPECT_EQ(doc.GetLayers().size(), 4u);
    EXPECT_EQ(doc.GetLayerCount(), 3);
    ASSERT_NE(doc.GetCurrentLayer(), nullptr);
    EXPECT_EQ(doc.GetCurrentLayer()->GetName().toStdString(), GetParam().expectedCurrent);
}

INSTANTIATE_TEST_SUITE_P(Rules, DeleteLayer,
                         testing::Values(DeleteCase{"bottomCurrent", 0, 0, "b"},
                                         DeleteCase{"middleCurrent", 2, 2, "b"},
                                         DeleteCase{"topCurrent", 3, 3, "c"},
                                         DeleteCase{"otherThanCurrent", 3, 1, "d"}),
                         [](const auto& info) { return info.param.label; });

// TRUE takes the entry out of the raw list, so its size drops to 1. Excluding the one layer left
// then clears both the current and the target layer, although the raw list still holds that entry.
TEST(PhotoDocLayers, DeleteWithDestroyRemovesAndLastLayerLeavesNoCurrent)
{
    CPhotoDoc doc;
    AddNamedLayers(doc, {"a", "b"});
    doc.DeleteLayer(1, TRUE);
    EXPECT_EQ(doc.GetLayers().size(), 1u);
    doc.DeleteLayer(0, FALSE);
    EXPECT_EQ(doc.GetCurrentLayer(), nullptr);
    EXPECT_EQ(doc.GetTargetLayer(), nullptr);
    doc.DeleteLayer(5, TRUE);  // names no layer: nothing happens
    EXPECT_EQ(doc.GetLayers().size(), 1u);
}

// The value of to is a gap, counted before the layer is taken out: 0 lies below the bottom layer
// and, with four layers, 4 lies above the top one.
struct MoveCase {
    int from;
    int to;
    Names expected;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.from << "to" << c.to; }

class MoveLayer : public testing::TestWithParam<MoveCase> {};

// Moving 0 to gap 3 puts a just before d, so it ends at index 2 and not 3. The two gaps next to
// the layer itself, as in 1 to 2 and 2 to 2, change nothing, and neither does a from index that
// names no layer.
TEST_P(MoveLayer, LandsInTheGapBeforeTheTargetIndex)
{
    CPhotoDoc doc;
    AddNamedLayers(doc, {"a", "b", "c", "d"});
    doc.MoveLayer(GetParam().from, GetParam().to);
    EXPECT_EQ(UserLayerNames(doc), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Gaps, MoveLayer,
                         testing::Values(MoveCase{0, 3, {"b", "c", "a", "d"}}, MoveCase{0, 4, {"b", "c", "d", "a"}},
                                         MoveCase{3, 0, {"d", "a", "b", "c"}}, MoveCase{1, 2, {"a", "b", "c", "d"}},
                                         MoveCase{2, 1, {"a", "c", "b", "d"}}, MoveCase{2, 2, {"a", "b", "c", "d"}},
                                         MoveCase{7, 0, {"a", "b", "c", "d"}}),
                         [](const auto& info) {
                             // Parameter names may not contain punctuation, so the name is put
                             // together from the two numbers.
                             return "from" + std::to_string(info.param.from) + "to" + std::to_string(info.param.to);
                         });

// Move indices count user layers only. With x excluded, gap 2 lies between b and c; taken as a raw
// index it would lie just before b, and the order would stay a, b, c.
TEST(PhotoDocLayers, MoveSkipsExcludedLayers)
{
    CPhotoDoc doc;
    AddNamedLayers(doc, {"a", "x", "b", "c"});
    doc.DeleteLayer(1, FALSE);
    doc.MoveLayer(0, 2);
    EXPECT_EQ(UserLayerNames(doc), (Names{"b", "a", "c"}));
    EXPECT_EQ(doc.GetLayers().size(), 4u);
}

// The result is TRUE when the switch calls for a refresh: a was hidden and is shown on becoming
// current, and the 3D text layer asks for one although it was visible. FALSE has two meanings, a
// switch that needs no refresh and a refused layer, so callers can't read it as failure alone.
TEST(PhotoDocLayers, SetCurrentLayerAnswersWhetherToRefresh)
{
    CPhotoDoc doc;
    AddNamedLayers(doc, {"a", "b"});
    auto* threeD = new C3DTextLayer;
    doc.AddLayer(threeD, -1);
    CLayer* a = DocumentEdit(doc).Layer(doc.GetUserLayerAt(0));
    CLayer* b = DocumentEdit(doc).Layer(doc.GetUserLayerAt(1));
    a->SetVisible(false);
    EXPECT_TRUE(doc.SetCurrentLayer(a));
    EXPECT_TRUE(a->IsVisible());
    EXPECT_EQ(doc.GetCurrentLayer(), a);
    EXPECT_FALSE(doc.SetCurrentLayer(b));
    EXPECT_EQ(doc.GetCurrentLayer(), b);
    EXPECT_TRUE(doc.SetCurrentLayer(threeD));
    EXPECT_FALSE(doc.SetCurrentLayer(nullptr));
    // Null and a layer that is not in the list are both refused, and the current layer stays as it
    // was.
    CLayer outsider;
    EXPECT_FALSE(doc.SetCurrentLayer(&outsider));
    EXPECT_EQ(doc.GetCurrentLayer(), threeD);
}

// The raw list becomes a, tool layer, b, floating layer. Counting, indexing and walking must all
// step over the two internal entries, so b keeps user index 1 and index 2 names nothing.
TEST(PhotoDocLayers, ListedStrokeBufferAndFloatingLayerAreNotUserLayers)
{
    CPhotoDoc doc;
    doctest::SetUpCanvas(doc, 8, 8);
    AddNamedLayers(doc, {"a", "b"});
    DocumentEdit(doc).SetCurrentLayer(doc.GetUserLayerAt(0));
    doc.InsertToolLayer(0);
    // This entry is the address of the document's own floating layer, not of an allocated one; it
    // is taken out again at the end of the test.
    DocumentEdit(doc).Layers().push_back(&DocumentEdit(doc).FloatingLayer());
    ASSERT_EQ(doc.GetLayers().size(), 4u);
    EXPECT_EQ(*std::next(doc.GetLayers().begin()), &doc.GetToolLayer());
    EXPECT_EQ(doc.GetLayerCount(), 2);
    EXPECT_EQ(doc.GetUserLayerIndex(doc.GetUserLayerAt(1)), 1);
    EXPECT_EQ(doc.GetUserLayerAt(2), nullptr);
    EXPECT_EQ(UserLayerNames(doc), (Names{"a", "b"}));
    Names downwards;
    // GetPrevUserLayer moves pos itself and returns null once no user layer is left, which ends
    // the loop.
    for (auto pos = doc.GetTailPosition(); const CLayer* layer = doc.GetPrevUserLayer(pos);)
        downwards.push_back(layer->GetName().toStdString());
    EXPECT_EQ(downwards, (Names{"b", "a"}));
    EXPECT_EQ(CPhotoDoc::GetLayerKind(&doc.GetToolLayer()), LAYER_KIND_TOOL);
    EXPECT_EQ(CPhotoDoc::GetLayerKind(&doc.GetFloatingLayer()), LAYER_KIND_FLOATING);
    DocumentEdit(doc).Layers().remove(&DocumentEdit(doc).FloatingLayer());
    doc.RemoveToolLayer();
    EXPECT_EQ(doc.GetLayers().size(), 2u);
}

// The text layers are CLayer objects too, so a kind test that settled for the base class first
// would report them as plain.
TEST(PhotoDocLayers, LayerKindsTestTheTextKindsFirst)
{
    CTextLayer text;
    C3DTextLayer threeD;
    CLayer plain;
    EXPECT_EQ(CPhotoDoc::GetLayerKind(&text), LAYER_KIND_TEXT);
    EXPECT_EQ(CPhotoDoc::GetLayerKind(&threeD), LAYER_KIND_3DTEXT);
    EXPECT_EQ(CPhotoDoc::GetLayerKind(&plain), LAYER_KIND_PLAIN);
    EXPECT_EQ(text.GetFlag(), 0);
    EXPECT_EQ(plain.GetFlag(), 1);
}

// The search goes down from the top and takes the first layer that is visible and whose mask
// covers the point. The top layer spans 2 to 4 in both directions, so (6, 6) misses its rectangle
// and (3, 3) falls through the hole; both reach the background.
TEST(PhotoDocLayers, HitTestFindsTheTopmostVisibleCoveredPixel)
{
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 8, 8);
    CLayer* top = doctest::AddPlainLayer(doc, QStringLiteral("top"), CRect(2, 2, 5, 5), RGB(255, 0, 0));
    top->Mask()->Row(1)[1] = 0;  // canvas (3, 3)
    const POINT inside{2, 2}, hole{3, 3}, outside{6, 6};
    EXPECT_EQ(doc.HitTestLayer(&inside), top);
    EXPECT_EQ(doc.HitTestLayer(&hole), doc.GetUserLayerAt(0));
    EXPECT_EQ(doc.HitTestLayer(&outside), doc.GetUserLayerAt(0));
    top->SetVisible(false);
    EXPECT_EQ(doc.HitTestLayer(&inside), doc.GetUserLayerAt(0));
}

TEST(PhotoDocLayers, NewLayerDropsTheSelectionAndRepaintsTheList)
{
    CPhotoDoc doc;
    doctest::FakeLayerList list;
    doc.SetPanels({nullptr, nullptr, &list});
    doctest::MakeNewDocument(doc, 8, 8);
    regiontest::FakeHost host;
    DocumentEdit(doc).Region().Attach(&host);
    DocumentEdit(doc).Region().CreateRect(1, 1, 4, 4, 0.0, REGION_NEW);
    // Without a selection at this point the later check that it is gone would prove nothing.
    ASSERT_TRUE(doc.HasSelection());
    ASSERT_TRUE(doc.NewLayer(-1, nullptr));
    EXPECT_FALSE(doc.HasSelection());
    EXPECT_EQ(doc.GetCurrentLayer()->GetName(), QStringLiteral("ﾚｲﾔー 1"));
    // A new layer starts with no area of its own.
    EXPECT_EQ(doc.GetCurrentLayer()->GetWidth(), 0);
    EXPECT_EQ(doc.GetCurrentLayer()->GetFillKind(), FILL_TRANSPARENT);
    EXPECT_GT(list.repaints, 0);
}

// The last argument picks the ruler, 1 for the top and 0 for the left. Without rulers the call
// fails. Beyond 200 positions the rest are cut off, so the last one kept is 199 * 3 = 597, and
// setting the left guides leaves the top ones alone.
TEST(PhotoDocLayers, SetGuidesGoesToTheDocumentsOwnRulersAndKeeps200)
{
    CPhotoDoc doc;
    std::vector<int> positions(250);
    for (int i = 0; i < 250; ++i)
        positions[std::size_t(i)] = i * 3;
    EXPECT_FALSE(doc.SetGuides(250, positions.data(), 1));
    doctest::FakeRulers rulers;
    doc.SetGuideRulers(&rulers);
    EXPECT_TRUE(doc.SetGuides(250, positions.data(), 1));
    EXPECT_TRUE(doc.SetGuides(2, positions.data(), 0));
    ASSERT_EQ(rulers.top.size(), 200u);
    EXPECT_EQ(rulers.top.back(), 199 * 3);
    EXPECT_EQ(rulers.left, (std::vector<int>{0, 3}));
    EXPECT_EQ(doc.GetGuides(1).size(), 200u);
}

struct ColourCase {
    const char* label;
    int mode;
    COLORREF in;
    COLORREF expected;
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.label; }

class MapColor : public testing::TestWithParam<ColourCase> {};

TEST_P(MapColor, GivesWhatTheModeCanHold)
{
    CPhotoDoc doc;
    DocumentEdit(doc).SetColorMode(GetParam().mode);
    // RGBQUAD runs blue, green, red, the reverse of the RGB macro's arguments, so {0, 0, 200, 0}
    // below is RGB(200, 0, 0).
    DocumentEdit(doc).Palette()[0] = RGBQUAD{0, 0, 0, 0};
    DocumentEdit(doc).Palette()[1] = RGBQUAD{255, 255, 255, 0};  // white
    DocumentEdit(doc).Palette()[2] = RGBQUAD{0, 0, 200, 0};      // red 200
    // The remaining entries are black, which leaves black, white and red 200 as the only possible
    // matches.
    for (int i = 3; i < 256; ++i)
        DocumentEdit(doc).Palette()[i] = RGBQUAD{0, 0, 0, 0};
    EXPECT_EQ(doc.MapColorToMode(GetParam().in), GetParam().expected);
}

// RGB(250, 10, 10) differs from the red entry by 50, 10 and 10 and is much farther from black and
// white. The greyOfWhite case makes sure that truncating the weighted sum does not turn 255 into
// 254.
INSTANTIATE_TEST_SUITE_P(
    Modes, MapColor,
    testing::Values(ColourCase{"rgbUnchanged", 0, RGB(10, 20, 30), RGB(10, 20, 30)},
                    ColourCase{"indexedNearest", 1, RGB(250, 10, 10), RGB(200, 0, 0)},
                    ColourCase{"fourColoursNearest", 4, RGB(240, 240, 230), RGB(255, 255, 255)},
                    // trunc(255 * 0.3) = 76
                    ColourCase{"greyOfRed", 2, RGB(255, 0, 0), RGB(76, 76, 76)},
                    ColourCase{"greyOfWhite", 2, RGB(255, 255, 255), RGB(255, 255, 255)},
                    ColourCase{"unknownModeUnchanged", 9, RGB(1, 2, 3), RGB(1, 2, 3)}),
    [](const auto& info) { return info.param.label; });

// The file name itself contains a blank followed by an asterisk, the same characters as the
// marker. Clearing the flag must therefore not strip them by searching the text, and setting it
// twice must not add a second marker.
TEST(PhotoDocLayers, TitleShowsTheModifiedMarkerWithoutChangingTheName)
{
    CPhotoDoc doc;
    doc.SetPathName(QStringLiteral("/tmp/a *b.kpt"));
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("a *b.kpt"));
    doc.SetModifiedFlag(TRUE);
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("a *b.kpt *"));
    doc.SetModifiedFlag(TRUE);
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("a *b.kpt *"));
    doc.SetModifiedFlag(FALSE);
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("a *b.kpt"));
    EXPECT_EQ(doc.GetCleanTitle(), QStringLiteral("a *b.kpt"));
}

// While a selection floats, its layer is the target, and changes made to the layer it came from
// must reach it too, or the two would be shown differently.
TEST(PhotoDocLayers, VisibilityAndBlendModeFollowToTheFloatingSelection)
{
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 8, 8);
    regiontest::FakeHost host;
    DocumentEdit(doc).Region().Attach(&host);
    DocumentEdit(doc).Region().CreateRect(1, 1, 4, 4, 0.0, REGION_NEW);
    doc.FloatSelectionForMove(FALSE);
    ASSERT_TRUE(doc.IsFloating());
    EXPECT_EQ(doc.GetTargetLayer(), &doc.GetFloatingLayer());
    doc.SetLayerVisible(0, FALSE);
    doc.SetBlendMode(103);
    EXPECT_FALSE(doc.GetFloatingLayer().IsVisible());
    EXPECT_EQ(doc.GetFloatingLayer().GetBlendMode(), 103);
    EXPECT_EQ(doc.GetCurrentLayer()->GetBlendMode(), 103);
    EXPECT_TRUE(doc.IsModified());
    // A stroke paints on the floating layer, its buffer above the current layer.
    doc.InsertToolLayer(0);
    EXPECT_EQ(doc.GetTargetLayer(), &doc.GetFloatingLayer());
    // Copied into vectors of const pointers so that the order, bottom to top, can be compared in
    // one step.
    EXPECT_EQ(std::vector<const CLayer*>(doc.GetLayers().begin(), doc.GetLayers().end()),
              (std::vector<const CLayer*>{doc.GetCurrentLayer(), &doc.GetToolLayer(), &doc.GetFloatingLayer()}));
    doc.RemoveToolLayer();
    doc.DropRegionLayer(FALSE);
    EXPECT_FALSE(doc.IsFloating());
    EXPECT_EQ(doc.GetTargetLayer(), doc.GetCurrentLayer());
    EXPECT_EQ(doc.GetLayers().size(), 1u);
}

struct CommitCase {
    const char* label;
    BOOL channelMode;
    BOOL channelInUse;
    bool layerPainted;
    bool channelPainted;
};
void PrintTo(const CommitCase& c, std::ostream* os) { *os << c.label; }

class CommitStroke : public testing::TestWithParam<CommitCase> {};

// The stroke is collected in the tool layer and reaches its destination only with CommitToolLayer,
// so the commit has to come before RemoveToolLayer. With channel mode on but the channel not in
// use, the stroke goes nowhere: neither the layer nor the channel changes.
TEST_P(CommitStroke, GoesToTheCurrentLayerOrTheChannelInUse)
{
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 8, 8);
    DocumentEdit(doc).MaskChannel().SetChannelMode(GetParam().channelMode);
    DocumentEdit(doc).MaskChannel().SetInUse(GetParam().channelInUse);
    doc.InsertToolLayer(SOURCE_PAINT);
    // A full-strength 3 x 3 tip centred on (4, 4) covers 3 to 5 in both directions, so (0, 0) must
    // stay white on every route.
    const tooltest::Bitmap tip = tooltest::UniformTip(3, 3, 255);
    ASSERT_TRUE(DocumentEdit(doc).ToolLayer().BeginStroke(tip.get(), RGB(0, 0, 0), 100, BLEND_NORMAL, FALSE, nullptr));
    const POINT centre{4, 4};
    DocumentEdit(doc).ToolLayer().ApplyDab(&centre);
    DocumentEdit(doc).ToolLayer().EndStroke();
    doc.CommitToolLayer(nullptr);
    doc.RemoveToolLayer();
    const layertest::Bgr expected = GetParam().layerPainted ? layertest::Bgr{0, 0, 0} : layertest::Bgr{255, 255, 255};
    EXPECT_EQ(layertest::ColourAt(*doc.GetCurrentLayer(), 4, 4), expected);
    EXPECT_EQ(doc.GetMaskChannel().GetMask()->Row(4)[4], GetParam().channelPainted ? 255 : 0);
    EXPECT_EQ(layertest::ColourAt(*doc.GetCurrentLayer(), 0, 0), (layertest::Bgr{255, 255, 255}));
}

INSTANTIATE_TEST_SUITE_P(Routes, CommitStroke,
                         testing::Values(CommitCase{"layer", FALSE, FALSE, true, false},
                                         CommitCase{"channelInUse", TRUE, TRUE, false, true},
                                         CommitCase{"channelNotInUse", TRUE, FALSE, false, false}),
                         [](const auto& info) { return info.param.label; });

} // namespace
