/*
 * Takes one ToolColors through load, set, swap, save and reset inside a sandboxed profile, while a
 * listener notes which colours each call reports. A second object then loads the same section, so
 * the colours checked at the end can only have come through the profile.
 */
#include "panels/ToolColors.h"
#include "platform/Profile.h"
#include "platform/ProfileSandbox.h"

#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("ToolBarState\\MainToolBar\\");

TEST(ToolColors, KeptSwappedResetAndEachChangeReported)
{
    ProfileSandbox sandbox;
    ToolColors colors;
    std::vector<int> changes;
    const int id = colors.AddListener([&](ToolColors::Which which) { changes.push_back(which); });
    colors.Load(kSection);
    EXPECT_EQ(colors.GetForegroundColor(), RGB(0, 0, 0));
    EXPECT_EQ(colors.GetBackgroundColor(), RGB(255, 255, 255));

    colors.SetForegroundColor(RGB(10, 20, 30));
    colors.SetBackgroundColor(RGB(1, 2, 3));
    colors.Swap();
    EXPECT_EQ(colors.GetForegroundColor(), RGB(1, 2, 3));
    EXPECT_EQ(colors.GetBackgroundColor(), RGB(10, 20, 30));
    colors.Save(kSection);
    colors.Reset();
    EXPECT_EQ(colors.Get(ToolColors::Foreground), RGB(0, 0, 0));
    EXPECT_EQ(colors.Get(ToolColors::Background), RGB(255, 255, 255));
    // Save stands between Swap and Reset and adds no entry: the five reports come from Load, the
    // two setters, Swap and Reset.
    EXPECT_EQ(changes, (std::vector<int>{ToolColors::Both, ToolColors::Foreground, ToolColors::Background,
                                         ToolColors::Both, ToolColors::Both}));

    colors.RemoveListener(id);
    colors.Swap();
    EXPECT_EQ(changes.size(), 5u);

    ToolColors read;
    read.Load(kSection);
    EXPECT_EQ(read.GetForegroundColor(), RGB(1, 2, 3));
    EXPECT_EQ(read.GetBackgroundColor(), RGB(10, 20, 30));
}

} // namespace
