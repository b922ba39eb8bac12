/*
 * Checks the table that decides whether a menu command is enabled, without building a view. A
 * ViewCommandState describes the document, FindViewCommandRule looks up the rule for a command id,
 * and IsViewCommandEnabled applies that rule to the state. Each case starts from the same ordinary
 * state and changes just the fields that matter to it, so a failure points at one condition. A
 * last test checks the table itself, whose id ranges must stay apart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/CommandIds.h"
#include "view/ViewCommandRules.h"

namespace {

// Three plain layers, the middle one current and a normal layer with
// pixels, all visible, nothing pending, in RGB at zoom 1.
ViewCommandState Plain()
{
    // Fields not set here keep the defaults of ViewCommandState. The current index is 1 of 0 to 2,
    // so there is a layer both above and below and commands that reorder or merge can work.
    ViewCommandState s;
    s.layerKind = 0;
    s.fillKind = 2;
    s.layerHasArea = true;
    s.userLayers = 3;
    s.visibleLayers = 3;
    s.currentIndex = 1;
    s.belowVisible = true;
    return s;
}

struct RuleCase {
    const char* name;
    UINT id;
    // Edits a fresh copy of the Plain() state; null keeps that state as it is.
    std::function<void(ViewCommandState&)> change;
    bool enabled;
};

class ViewRules : public testing::TestWithParam<RuleCase> {};

TEST_P(ViewRules, EnablingFollowsTheDocumentState)
{
    const RuleCase& c = GetParam();
    ViewCommandState state = Plain();
    if (c.change)
        c.change(state);
    const std::optional<ViewCommandRule> rule = FindViewCommandRule(c.id);
    // An assertion that ends the test, because the rule is dereferenced next and an id without a
    // rule gives an empty optional.
    ASSERT_TRUE(rule) << c.id;
    EXPECT_EQ(IsViewCommandEnabled(*rule, state), c.enabled);
}

// Shared by the rows in which a busy document is the one difference from Plain().
void Busy(ViewCommandState& s) { s.busy = true; }

// Limits are tried at the value where they bite: undo is off with 1 step and on with 2, zooming in
// stops at 16 and zooming out at 0.125. With 3 layers, index 2 is the top and index 0 the bottom;
// a single layer at index 0 is both. Busy rows come in two sorts: closing, fitting or copying a
// selection stays possible, while saving, changing the mode or expanding does not.
const RuleCase kCases[] = {
    {"SaveNeedsChanges", ID_FILE_SAVE, nullptr, false},
    {"SaveModified", ID_FILE_SAVE, [](auto& s) { s.modified = true; }, true},
    {"SaveModifiedButBusy", ID_FILE_SAVE, [](auto& s) { s.modified = s.busy = true; }, false},
    {"CloseWhileBusy", ID_FILE_CLOSE, Busy, true},
    {"FitWhileBusy", 32788, Busy, true},
    {"SaveForWebWithoutCompanion", 32982, nullptr, false},
    {"SaveForWebWhileBusy", 32982, [](auto& s) { s.busy = s.saveForWeb = true; }, true},
    {"SaveAsWhileBusy", ID_FILE_SAVE_AS, Busy, false},
    {"CascadeWhileBusy", ID_WINDOW_CASCADE, Busy, false},
    {"CopyWithSelectionWhileBusy", ID_EDIT_COPY, [](auto& s) { s.busy = s.selection = true; }, true},
    {"CopyWithoutSelection", ID_EDIT_COPY, nullptr, false},
    {"CutFromTextLayer", ID_EDIT_CUT, [](auto& s) { s.selection = true, s.layerKind = 1; }, false},
    {"CutFromPlainLayer", ID_EDIT_CUT, [](auto& s) { s.selection = true; }, true},
    {"CopyMergedNeedsSelection", 32780, nullptr, false},
    {"UndoNeedsTwoSteps", ID_EDIT_UNDO, [](auto& s) { s.undoCount = 1; }, false},
    {"UndoWithTwoSteps", ID_EDIT_UNDO, [](auto& s) { s.undoCount = 2; }, true},
    {"PasteWithClipboardImage", ID_EDIT_PASTE, [](auto& s) { s.clipboardImage = true; }, true},
    {"ZoomInAt16", 32785, [](auto& s) { s.zoom = 16; }, false},
    {"ZoomOutAtAnEighth", 32786, [](auto& s) { s.zoom = 0.125; }, false},
    {"PaletteInRgb", 32976, nullptr, false},
    {"PaletteIn16Colours", 32976, [](auto& s) { s.colorMode = 3; }, true},
    {"EffectInChannelMode", 53248, [](auto& s) { s.channelMode = true; }, false},
    {"BringForwardOnTop", 32804, [](auto& s) { s.currentIndex = 2; }, false},
    {"BringForwardOnlyLayer", 32805, [](auto& s) { s.userLayers = 1, s.currentIndex = 0; }, false},
    {"BringForwardWhileFloating", 32804, [](auto& s) { s.floating = true; }, false},
    {"SendBackwardOnBottom", 32807, [](auto& s) { s.currentIndex = 0; }, false},
    {"SendBackward", 32806, nullptr, true},
    {"MergeVisibleWithOneVisible", 32934, [](auto& s) { s.visibleLayers = 1; }, false},
    {"MergeDownOntoHidden", 32808, [](auto& s) { s.belowVisible = false; }, false},
    {"MergeDown", 32808, nullptr, true},
    {"FlipBackgroundLayer", 32947, [](auto& s) { s.fillKind = 0; }, false},
    {"RotateEmptyLayer", 32952, [](auto& s) { s.layerHasArea = false; }, false},
    {"RotateTextLayer", 32939, [](auto& s) { s.layerKind = 2; }, false},
    {"ResizeLayerWithSelection", 32949, [](auto& s) { s.selection = true; }, false},
    {"NewLayerIndexed", 32800, [](auto& s) { s.colorMode = 1; }, false},
    {"NewLayerGrey", 32800, [](auto& s) { s.colorMode = 2; }, true},
    {"DeleteOnlyLayer", 32802, [](auto& s) { s.userLayers = 1; }, false},
    {"FlattenPlainLayer", 32963, nullptr, false},
    {"FlattenTextLayer", 32963, [](auto& s) { s.layerKind = 1; }, true},
    {"AlwaysDisabled", 32799, nullptr, false},
    {"ModeWhileBusy", 32961, Busy, false},
    {"FeatherNeedsSelection", 32795, nullptr, false},
    {"BorderWithSelection", 32977, [](auto& s) { s.selection = true; }, true},
    {"ExpandWithSelectionWhileBusy", 32796, [](auto& s) { s.selection = s.busy = true; }, false},
    {"CropApplyWithoutFrame", 32965, nullptr, false},
    {"CropCancelInCropMode", 32967, [](auto& s) { s.cropMode = s.busy = true; }, true},
    {"LayerPropertiesIndexed", 32803, [](auto& s) { s.colorMode = 3; }, false},
};

// The name becomes part of the test's name, so it must be unique in the table and hold no spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(Table, ViewRules, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST(ViewRuleTable, RangesDoNotOverlapAndModesMapToTheirColourMode)
{
    // Both ends belong to a range, so two ranges are apart when one's last id is below the other's
    // first. Ranges 10 to 12 and 12 to 14 would fail, since 12 < 12 is false. Because no id then
    // matches two rules, the order of the table cannot change which rule is found.
    for (int i = 0; i < kViewCommandRuleCount; ++i)
        for (int j = i + 1; j < kViewCommandRuleCount; ++j)
            EXPECT_TRUE(kViewCommandRules[i].last < kViewCommandRules[j].first ||
                        kViewCommandRules[j].last < kViewCommandRules[i].first)
                << kViewCommandRules[i].first << " and " << kViewCommandRules[j].first;
    // In these three checks the mode is 32961 minus the id: 32961 - 32956 = 5, 32961 - 32959 = 2
    // and 32961 - 32961 = 0.
    EXPECT_EQ(ModeOfCommand(32956), 5);  // 2 colours
    EXPECT_EQ(ModeOfCommand(32959), 2);  // greyscale
    EXPECT_EQ(ModeOfCommand(32961), 0);  // RGB
    // The Window menu's bar items are the main frame's to label.
    EXPECT_FALSE(FindViewCommandRule(32859));
}

} // namespace
