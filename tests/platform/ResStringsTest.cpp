#include "platform/ResStrings.h"

#include <gtest/gtest.h>

TEST(ResStrings, TextsAreExactWithEscapesDecoded)
{
    const struct {
        UINT id;
        const char16_t* text;
    } cases[] = {
        {57344, u"MerPhoto"},
        {57345, u"準備完了"},
        {59449, u"MeroVelがｻﾎﾟｰﾄしないﾌｧｲﾙ形式です。"},
        {59439, u"赤:%d 緑:%d 青:%d"},
        {32812, u"[%s]スタイルは存在します。\nあなたは現在のスタイルとして保存したいと思いますか？"},
        // A full-width yen and a letter n in the middle, a real newline at the end.
        {32813, u"[標準ｽﾀｲﾙ]として保存することができません。￥n別の名前で保存してください。\n"},
        {129, u"\nMerPho\nMerPho\nPhoto file (*.kpt)\n.kpt\nMerovelPhoto.Document\nPhoto Document"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(LoadResString(c.id), QString::fromUtf16(c.text));
    }
}

TEST(ResStrings, UnknownIdsAreEmpty)
{
    EXPECT_TRUE(LoadResString(0).isEmpty());
    EXPECT_TRUE(LoadResString(59400).isEmpty()); // a gap between the window-menu texts
    EXPECT_TRUE(LoadResString(0xFFFFFFFFu).isEmpty());
}
