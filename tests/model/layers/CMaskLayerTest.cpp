/*
 * Checks an 8-bit mask channel through its visible results: how it is drawn over a picture, how
 * canvas changes move its values, and how it survives storing and loading. The tests typically put
 * a few marked values into a channel, run an operation and look up where those values ended up.
 * CreateMask has to come before the values are written, since the helpers go straight to the rows
 * of the channel's bitmap. No channel is shared between tests.
 */
#include <gtest/gtest.h>


#include "model/layers/LayerTestSupport.h"
#include "kit/KitFile.h"
#include "kit/KitFormats.h"
#include "model/layers/CMaskLayer.h"
#include "platform/Archive.h"

using namespace layertest;

namespace {

// Column comes before row here and in Put, and neither checks bounds, so the channel must already
// have a bitmap that holds the cell.
int At(const CMaskLayer& m, int c, int r) { return m.GetMask()->Row(r)[c]; }
void Put(CMaskLayer& m, int c, int r, int v) { m.Mask()->Row(r)[c] = BYTE(v); }

// Owns a 24-bit bitmap with every colour byte set to one value, which makes untouched pixels easy
// to recognise after drawing. The destructor frees the bitmap.
struct Picture {
    KitBitmapHandle bitmap;
    Picture(int w, int h, BYTE value)
    {
        KitAllocateBitmap(&bitmap, w, h, 24);
        for (int r = 0; r < h; ++r)
            std::fill(bitmap.Row(r), bitmap.Row(r) + w * 3, value);
    }
    ~Picture() { KitFreeBitmap(&bitmap); }
    Bgr At(int c, int r) const { const BYTE* p = bitmap.Row(r) + c * 3; return {p[0], p[1], p[2]}; }
};

TEST(MaskChannelOverlay, EmptyFullAndOpacity)
{
    struct Case {
        const char* what;
        int coverage, opacity;
        bool channelMode;
        Bgr cell, between;
    };
    // The picture starts at 80, so 80 means nothing was drawn there. Full coverage at opacity 100
    // hides the 80 completely, and channel mode changes only the colour of the squares in between.
    const Case cases[] = {
        {"empty channel", 0, 100, false, {80, 80, 80}, {80, 80, 80}},
        {"full channel", 255, 100, false, {255, 255, 255}, {191, 191, 191}},
        {"full channel, channel mode", 255, 100, true, {255, 255, 255}, {119, 227, 255}},
        {"full channel at opacity 0", 255, 0, false, {80, 80, 80}, {80, 80, 80}},
    };
    for (const Case& c : cases) {
        CMaskLayer channel;
        ASSERT_TRUE(channel.CreateMask(8, 4));
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 8; ++col)
                Put(channel, col, r, c.coverage);
        channel.SetOpacity(c.opacity);
        channel.SetChannelMode(c.channelMode);
        Picture picture(8, 4, 80);
        channel.DrawOverCheckerboard(&picture.bitmap, 2, nullptr);
        // With squares of 2 pixels, a pixel belongs to a cell when x / 2 + y / 2 is even: (0, 0)
        // gives 0 and (3, 3) gives 2. Both (2, 0) and (0, 2) give 1 and lie in between.
        EXPECT_EQ(picture.At(0, 0), c.cell) << c.what;
        EXPECT_EQ(picture.At(3, 3), c.cell) << c.what;
        EXPECT_EQ(picture.At(2, 0), c.between) << c.what;
        EXPECT_EQ(picture.At(0, 2), c.between) << c.what;
    }
}

TEST(MaskChannelOverlay, RectangleAndBitmapLimits)
{
    CMaskLayer channel;
    channel.CreateMask(4, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            Put(channel, c, r, 255);
    Picture larger(9, 9, 80);  // wider than the channel: the rest stays untouched
    // Clipped to the 4 x 4 channel, this leaves columns 1 to 3 of rows 0 and 1. So (2, 2) is below
    // the rectangle, and (6, 0) is inside it but beyond the channel.
    const RECT rect{1, -5, 20, 2};
    channel.DrawOverCheckerboard(&larger.bitmap, 1, &rect);
    EXPECT_EQ(larger.At(0, 0), (Bgr{80, 80, 80}));
    EXPECT_EQ(larger.At(1, 0), (Bgr{191, 191, 191}));
    EXPECT_EQ(larger.At(2, 0), (Bgr{255, 255, 255}));
    EXPECT_EQ(larger.At(2, 2), (Bgr{80, 80, 80}));
    EXPECT_EQ(larger.At(6, 0), (Bgr{80, 80, 80}));
}

TEST(MaskChannel, CanvasChangesCropsAndCopies)
{
    CMaskLayer channel;
    channel.CreateMask(5, 3);
    Put(channel, 4, 2, 200);
    // Growing keeps the old content at the top left and fills the new cells with 0.
    ASSERT_TRUE(channel.ResizeMaskCanvas(7, 6));
    EXPECT_EQ(channel.GetRect(), CRect(0, 0, 7, 6));
    EXPECT_EQ(At(channel, 4, 2), 200);
    EXPECT_EQ(At(channel, 6, 5), 0);

    const RECT crop{3, 1, 9, 4};  // reaches past the right edge
    ASSERT_TRUE(channel.CropToRect(&crop));
    EXPECT_EQ(channel.GetRect(), CRect(0, 0, 6, 3));
    // The value at (4, 2) moves by the crop's corner (3, 1) to (1, 1). Cell (5, 2) would come from
    // column 8, outside the 7 wide channel, and is 0.
    EXPECT_EQ(At(channel, 1, 1), 200);
    EXPECT_EQ(At(channel, 5, 2), 0);

    // Into a layer's coverage at (1, 0): the region is cleared, then filled.
    CLayer overlay;
    // The starting coverage of 99 tells a cleared cell from one that was never written. Layer cell
    // (0, 1) lies over channel cell (1, 1), which holds the 200.
    MakeLayer(overlay, 1, 0, 4, 2, {0, 0, 0}, 99);
    channel.CopyTo(&overlay, nullptr);
    EXPECT_EQ(CoverageAt(overlay, 0, 1), 200);
    EXPECT_EQ(CoverageAt(overlay, 3, 0), 0);
}

TEST(MaskChannel, FlipsRotationAndImport)
{
    CMaskLayer channel;
    channel.CreateMask(4, 2);
    Put(channel, 1, 0, 9);
    // Mode 0 swaps rows, mode 1 swaps columns and mode 2 does both, so the 9 goes from (1, 0) to
    // (1, 1), (2, 1) and back to (1, 0).
    ASSERT_TRUE(channel.FlipMask(0));
    EXPECT_EQ(At(channel, 1, 1), 9);
    ASSERT_TRUE(channel.FlipMask(1));
    EXPECT_EQ(At(channel, 2, 1), 9);
    ASSERT_TRUE(channel.FlipMask(2));
    EXPECT_EQ(At(channel, 1, 0), 9);
    EXPECT_FALSE(channel.FlipMask(3));
    ASSERT_TRUE(channel.RotateMask(9000, 0, 0, FALSE, 0, 0));
    EXPECT_EQ(channel.GetRect(), CRect(0, 0, 2, 4));  // grown to hold the turn
    EXPECT_TRUE(channel.HasChannel());

    KitBitmapHandle alpha;
    KitAllocateBitmap(&alpha, 3, 1, 8);
    alpha.Row(0)[1] = 255;
    // The import inverts: alpha 255 becomes 0 in the channel, and 0 becomes 255. The test still
    // frees its own bitmap afterwards.
    ASSERT_TRUE(channel.CreateFromImageMask(&alpha));
    EXPECT_EQ(At(channel, 0, 0), 255);
    EXPECT_EQ(At(channel, 1, 0), 0);
    KitFreeBitmap(&alpha);
}

TEST(MaskChannelRecord, RoundTripEmptyAndRefusal)
{
    CMaskLayer channel;
    channel.CreateMask(6, 3);
    Put(channel, 5, 2, 77);
    channel.SetOpacity(40);
    channel.SetInUse(TRUE);
    channel.SetChannelMode(TRUE);
    CMaskLayer back;
    Load(back, Store(channel));
    EXPECT_EQ(back.GetRect(), CRect(0, 0, 6, 3));
    EXPECT_EQ(At(back, 5, 2), 77);
    EXPECT_EQ(back.GetOpacity(), 40);
    EXPECT_TRUE(back.IsInUse());
    EXPECT_TRUE(back.IsChannelMode());

    CMaskLayer none;  // no bitmap, size 0: reads back without one
    CMaskLayer noneBack;
    Load(noneBack, Store(none));
    EXPECT_EQ(noneBack.GetMask(), nullptr);

    // A recorded size that the stored bitmap does not have is refused.
    QByteArray bytes = Store(channel);
    // The size is located by counting back from the end of the record, so this offset depends on
    // what is stored after it. The 7 written there fits neither the width 6 nor the height 3 of
    // the bitmap.
    const qsizetype sizeAt = bytes.size() - 40 - 8;
    bytes[sizeAt] = char(7);
    CMaskLayer bad;
    EXPECT_THROW(Load(bad, bytes), CArchiveException);
    EXPECT_EQ(bad.GetMask(), nullptr);
}

TEST(MaskChannel, ThumbnailScalesTheChannel)
{
    CMaskLayer channel;
    channel.CreateMask(16, 16);
    for (int r = 0; r < 16; ++r)
        for (int c = 8; c < 16; ++c)
            Put(channel, c, r, 255);
    Picture thumb(8, 8, 80);
    channel.DrawMask(&thumb.bitmap);
    EXPECT_EQ(thumb.At(0, 0), (Bgr{80, 80, 80}));
    // Thumbnail column 4 comes from channel column 8, the first full one. Here it falls between
    // the checkerboard cells, and at (4, 4) on a cell.
    EXPECT_EQ(thumb.At(4, 0), (Bgr{191, 191, 191}));
    EXPECT_EQ(thumb.At(4, 4), (Bgr{255, 255, 255}));
}

TEST(MaskChannel, CropRotatedTurnsTheChannelToTheFrame)
{
    // A 60 x 40 channel; the frame 20 x 10 at (20, 15) turned a quarter is
    // 10 x 20 upright. Channel (u, v) turns back to (v, 59 - u), so (39, 17)
    // lands at (2, 0) of the crop.
    CMaskLayer channel;
    ASSERT_TRUE(channel.CreateMask(60, 40));
    channel.Mask()->Row(17)[39] = 200;
    channel.Mask()->Row(24)[20] = 77;
    // In the turned channel the frame starts at (15, 20). The 200 turns to (17, 20) and lands at
    // (2, 0); the 77 at (20, 24) turns to (24, 39) and lands at (9, 19), the last cell of the
    // crop.
    const CropFrame frame{{{20, 15}, {40, 15}, {40, 25}, {20, 25}}, 10, 20};
    ASSERT_TRUE(channel.CropRotated(nullptr, 1.5707963267948966, frame));
    ASSERT_TRUE(channel.HasChannel());
    EXPECT_EQ(CRect(channel.GetRect()), CRect(0, 0, 10, 20));
    EXPECT_EQ(channel.GetMask()->Row(0)[2], 200);
    EXPECT_EQ(channel.GetMask()->Row(19)[9], 77);
    EXPECT_EQ(channel.GetMask()->Row(5)[5], 0);
}

} // namespace
