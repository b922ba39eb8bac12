/*
 * Checks the tips and thumbnails a CBrushInfo preset builds, for standard brushes and for brushes
 * made from a picture. Pixels are 8-bit grey, with 0 as full paint and 255 as none. A test sets
 * the fields, calls CreateStandardImages or CreateImageBrush, and then measures the result, mostly
 * through BoundsWhere, which gives the rectangle around the pixels that meet a condition. The
 * fixture writes the pictures into a temporary folder, and the last test makes rebuilds fail and
 * expects the old images to remain.
 */
#include "tools/CBrushInfo.h"

#include "BrushTestSupport.h"
#include "kit/KitFile.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <string>

namespace {

using brushtest::At;
using brushtest::BoundsWhere;

// The frame takes one pixel on each side, which leaves 34 x 34 for the tip. The positions expected
// below follow from these numbers and have to be worked out again if this changes.
constexpr int kThumb = 36;

// Splits grey in the middle, so the faint edge of a soft tip does not count as dark while frame
// and label do.
bool IsDark(int v) { return v < 128; }

// The strip along the bottom where the size is written.
CRect LabelStrip(const KitBitmapHandle& thumb)
{
    // For a height of 36 this covers rows 25 to 34, inside the frame; right and bottom are
    // exclusive.
    return CRect(1, thumb.Height - 11, thumb.Width - 1, thumb.Height - 1);
}

// The size is asserted first, because the loop reads up to pixel 35 in both directions. A wrong
// size leaves this helper before any pixel is read.
void ExpectFramed(const KitBitmapHandle& thumb)
{
    ASSERT_EQ(thumb.Width, kThumb);
    ASSERT_EQ(thumb.Height, kThumb);
    for (int i = 0; i < kThumb; ++i) {
        EXPECT_EQ(At(thumb, i, 0), 0);
        EXPECT_EQ(At(thumb, i, kThumb - 1), 0);
        EXPECT_EQ(At(thumb, 0, i), 0);
        EXPECT_EQ(At(thumb, kThumb - 1, i), 0);
    }
}

// True only if the tip appears unscaled with its top left corner at (left, top), each pixel equal.
// The caller must choose a position where the whole tip lies inside the thumbnail.
bool HoldsBlock(const KitBitmapHandle& thumb, int left, int top, const KitBitmapHandle& tip)
{
    for (int y = 0; y < tip.Height; ++y)
        for (int x = 0; x < tip.Width; ++x)
            if (At(thumb, left + x, top + y) != At(tip, x, y))
                return false;
    return true;
}

TEST(BrushThumbnailTest, ATipThatFitsIsCentredAtItsOwnSizeWithoutLabel)
{
    CBrushInfo preset;
    brushtest::SetFields(preset, 10, 100, 100, 0);
    ASSERT_TRUE(preset.CreateStandardImages(kThumb, kThumb));
    ExpectFramed(preset.m_bmThumbA);
    ExpectFramed(preset.m_bmThumbB);
    // Tip A is 10 wide: 1 + (34 - 10 + 1) / 2; tip B is 12 wide: 1 + (34 - 12) / 2 - 1.
    EXPECT_TRUE(HoldsBlock(preset.m_bmThumbA, 13, 13, preset.m_bmTipA));
    // Tip B has a border of one light pixel on each side. At 11 and 12 wide it covers 11 to 22,
    // but its dark part is only 12 to 21, which the exclusive right edge below gives as 22.
    EXPECT_TRUE(HoldsBlock(preset.m_bmThumbB, 11, 11, preset.m_bmTipB));
    // Leaves out the frame, which is dark itself and would stretch the bounds to the whole
    // thumbnail.
    const CRect inner(1, 1, kThumb - 1, kThumb - 1);
    EXPECT_EQ(BoundsWhere(preset.m_bmThumbA, inner, IsDark), CRect(13, 13, 23, 23));
    EXPECT_EQ(BoundsWhere(preset.m_bmThumbB, inner, IsDark), CRect(12, 12, 22, 22));
}

// Labels only appear under reduced tips, centred, and longer numbers are wider.
TEST(BrushThumbnailTest, AReducedTipGetsTheSizeWrittenCentredBelowIt)
{
    // The limit is the inner width of 34. Tip B is two wider than the size, so size 30 gives 32
    // and fits, while at hardness 0 the soft edge makes tip A too wide.
    struct Case {
        int size, hardness;
        bool labelA, labelB;
    };
    // Size 33 at hardness 100: tip A (33) fits, tip B (35) does not.
    const Case cases[] = {{33, 100, false, true}, {35, 100, true, true}, {300, 100, true, true}, {30, 0, true, false}};
    // Set by the size 35 case and read by the size 300 case, so 35 has to come first in the list.
    int twoDigitWidth = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        CBrushInfo preset;
        brushtest::SetFields(preset, c.size, c.hardness, 100, 0);
        ASSERT_TRUE(preset.CreateStandardImages(kThumb, kThumb));
        const std::pair<KitBitmapHandle*, bool> thumbs[] = {{&preset.m_bmThumbA, c.labelA},
                                                            {&preset.m_bmThumbB, c.labelB}};
        for (const auto& [thumb, labelled] : thumbs) {
            ExpectFramed(*thumb);
            // A tip at its full size may reach below row 28, where its pixels could not be told
            // from a label, so only the frame is checked here.
            if (!labelled)
                continue;
            // Below the reduced tip, which ends at row 27, only the label is dark.
            const CRect text = BoundsWhere(*thumb, CRect(1, 28, kThumb - 1, kThumb - 1), IsDark);
            ASSERT_FALSE(text.IsRectEmpty());
            // right is exclusive, so half the sum is the centre: a label from 12 to 24 gives 18.
            // The tolerance allows for digits that cannot be centred exactly.
            EXPECT_NEAR((text.left + text.right) / 2.0, kThumb / 2.0, 1.5);
            EXPECT_GE(text.top, LabelStrip(*thumb).top);
            if (c.size == 35)
                twoDigitWidth = text.Width();
            if (c.size == 300) {
                EXPECT_GT(text.Width(), twoDigitWidth) << "three digits against two";
            }
        }
    }
}

TEST(BrushThumbnailTest, AWideSoftTipIsReducedIntoTheArea)
{
    CBrushInfo preset;
    brushtest::SetFields(preset, 50, 50, 100, 0);
    ASSERT_TRUE(preset.CreateStandardImages(kThumb, kThumb));
    // Reduced to 25 x 25 at (5, 2): nothing of the tip left or right of it.
    const CRect above(1, 1, kThumb - 1, LabelStrip(preset.m_bmThumbA).top);
    // Counts even the faintest paint, since the edge of this tip is soft. The area stops at row
    // 25, above the label, so only the tip is measured.
    const CRect painted = BoundsWhere(preset.m_bmThumbA, above, [](int v) { return v < 255; });
    // 5 + 25 = 30 is the exclusive right edge of the reduced tip. The bounds may be narrower,
    // because the outermost soft pixels can fade to 255.
    EXPECT_GE(painted.left, 5);
    EXPECT_LE(painted.right, 30);
    EXPECT_GE(painted.top, 2);
    // The centre of 25 x 25 lies 12 pixels in: 5 + 12 = 17 and 2 + 12 = 14.
    EXPECT_EQ(At(preset.m_bmThumbA, 17, 14), 0) << "the middle of the reduced tip is full paint";
}

// width and height belong to the source picture and size to the brush; expected is the tip that
// should result. The name is used as test name, so it holds letters only.
struct ScaleCase {
    const char* name;
    int width, height, size;
    CSize expected;
};

// Small pictures are enlarged; a long thin one keeps one pixel across.
const ScaleCase kScaleCases[] = {
    {"Landscape", 200, 100, 50, CSize(50, 25)},
    {"Portrait", 100, 400, 50, CSize(13, 50)},
    {"SmallerThanTheBrush", 10, 10, 50, CSize(50, 50)},
    {"OneByThreeHundred", 1, 300, 50, CSize(1, 50)},
    {"ThreeHundredByOne", 300, 1, 300, CSize(300, 1)},
    {"ThousandByOne", 1000, 1, 20, CSize(20, 1)},
};

class ImageBrushSizeTest : public testing::TestWithParam<ScaleCase> {};

// The shorter side follows in proportion: 100 x 400 at 50 gives 100 * 50 / 400 = 12.5, taken as
// 13. For 1 x 300 the result would be 0.17, which is raised to 1 so that the tip does not vanish.
TEST_P(ImageBrushSizeTest, LongerSideBecomesTheSize)
{
    const ScaleCase& c = GetParam();
    EXPECT_EQ(CBrushInfo::ImageBrushSize(c.width, c.height, c.size), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Scaling, ImageBrushSizeTest, testing::ValuesIn(kScaleCases),
                         [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

class ImageBrushTest : public testing::Test {
protected:
    // A picture whose left half is dark grey and right half light red.
    QString WritePicture(int width, int height, QImage::Format format = QImage::Format_RGB888)
    {
        // At a width of 1, width / 2 is 0 and no column is dark, so the whole picture is light
        // red.
        QImage image(width, height, format);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, x < width / 2 ? qRgb(60, 60, 60) : qRgb(255, 200, 200));
        // Size and format are part of the name, so two pictures written by the same test do not
        // overwrite each other.
        const QString path =
            m_dir.filePath(QStringLiteral("picture%1x%2-%3.png").arg(width).arg(height).arg(int(format)));
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Made anew for each test and removed with the fixture, so the paths from WritePicture are
    // valid only inside the test that asked for them.
    QTemporaryDir m_dir;
};

TEST_F(ImageBrushTest, TipsAreTheGreyPictureAtTheBrushSizeAndItsThreshold)
{
    CBrushInfo preset;
    brushtest::SetFields(preset, 50, 100, 100, 0);
    preset.m_nType = 1;
    ASSERT_TRUE(preset.CreateImageBrush(WritePicture(200, 100), kThumb, kThumb));
    const KitBitmapHandle& a = preset.m_bmTipA;
    const KitBitmapHandle& b = preset.m_bmTipB;
    ASSERT_EQ(CSize(a.Width, a.Height), CSize(50, 25));
    ASSERT_EQ(CSize(b.Width, b.Height), CSize(50, 25));
    EXPECT_EQ(a.BitsPerPixel, 8);
    // Column 5 lies in the dark left half of the 50 columns and column 45 in the light right half,
    // both away from the seam, where scaling may mix the two.
    EXPECT_NEAR(At(a, 5, 12), 60, 1);
    EXPECT_NEAR(At(a, 45, 12), 215, 1);  // (int)(0.11 * 200 + 0.3 * 255 + 0.59 * 200)
    for (int y = 0; y < b.Height; ++y)
        for (int x = 0; x < b.Width; ++x) {
            // Tip B is tip A cut at 128, pixel by pixel: the dark half at about 60 becomes 0 and
            // the light half 255.
            ASSERT_EQ(At(b, x, y), At(a, x, y) < 128 ? 0 : 255) << x << "," << y;
        }
    ExpectFramed(preset.m_bmThumbA);
    // 50 wide does not fit 34: fitted into (5, 2)-(30, 27) above the label.
    const CRect picture = BoundsWhere(preset.m_bmThumbA, CRect(1, 1, kThumb - 1, 25), IsDark);
    // The dark half is the left one, so the dark pixels begin exactly where the fitted picture
    // begins.
    EXPECT_EQ(picture.left, 5);
    EXPECT_FALSE(BoundsWhere(preset.m_bmThumbA, CRect(1, 28, kThumb - 1, kThumb - 1), IsDark).IsRectEmpty());
    // Both thumbnails show the same picture although the tips differ, with about 60 in tip A where
    // tip B has 0.
    EXPECT_TRUE(brushtest::SamePixels(preset.m_bmThumbA, preset.m_bmThumbB));
}

// Three-byte grey steps over four-byte pixels would mix neighbours: a
// picture with alpha is narrowed to 24 bits first.
TEST_F(ImageBrushTest, APictureWithAlphaGivesTheSameTipsAsAnOpaqueOne)
{
    // qRgb sets alpha to 255, so this picture has the same colours as the opaque one and differs
    // only in its bytes per pixel.
    const QString withAlpha = WritePicture(200, 100, QImage::Format_ARGB32);
    KitFileInfo info;
    ASSERT_EQ(KitGetFileInfo(withAlpha, &info), KIT_SUCCESS);
    // Makes sure the file really kept its alpha channel; otherwise two opaque pictures would be
    // compared and the test would prove nothing.
    ASSERT_EQ(info.BitsPerPixel, 32);
    CBrushInfo opaque, alpha;
    brushtest::SetFields(opaque, 50, 100, 100, 0);
    brushtest::SetFields(alpha, 50, 100, 100, 0);
    ASSERT_TRUE(opaque.CreateImageBrush(WritePicture(200, 100), kThumb, kThumb));
    ASSERT_TRUE(alpha.CreateImageBrush(withAlpha, kThumb, kThumb));
    EXPECT_TRUE(brushtest::SamePixels(alpha.m_bmTipA, opaque.m_bmTipA));
    EXPECT_TRUE(brushtest::SamePixels(alpha.m_bmTipB, opaque.m_bmTipB));
}

TEST_F(ImageBrushTest, AOneByThreeHundredPictureKeepsEverySideAtLeastOnePixel)
{
    struct Case {
        int width, height, size;
    };
    for (const Case& c : {Case{1, 300, 50}, Case{300, 1, 300}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        CBrushInfo preset;
        brushtest::SetFields(preset, c.size, 100, 100, 0);
        ASSERT_TRUE(preset.CreateImageBrush(WritePicture(c.width, c.height), kThumb, kThumb));
        // The expected sizes for these two pictures, 1 x 50 and 300 x 1, are pinned in
        // kScaleCases, so using the function here does not make the test circular.
        const CSize expected = CBrushInfo::ImageBrushSize(c.width, c.height, c.size);
        for (const KitBitmapHandle* tip : {&preset.m_bmTipA, &preset.m_bmTipB}) {
            EXPECT_EQ(CSize(tip->Width, tip->Height), expected);
        }
        ExpectFramed(preset.m_bmThumbA);
        // The thin picture is still drawn: one line of it shows in the thumbnail.
        const CRect shown = BoundsWhere(preset.m_bmThumbA, CRect(1, 1, kThumb - 1, kThumb - 1),
                                        [](int v) { return v < 255; });
        // Any value under 255 counts, because the one pixel wide picture is entirely light red,
        // whose grey is not dark.
        EXPECT_FALSE(shown.IsRectEmpty());
    }
}

TEST_F(ImageBrushTest, AnEmptyPathRemakesTheBrushFromItsOwnTip)
{
    CBrushInfo preset;
    brushtest::SetFields(preset, 50, 100, 100, 0);
    ASSERT_TRUE(preset.CreateImageBrush(WritePicture(200, 100), kThumb, kThumb));
    // Only the size changes. The tip left from the first call, 50 x 25, is now the source, so its
    // 2:1 shape must carry over to 20 x 10.
    preset.m_nSize = 20;
    ASSERT_TRUE(preset.CreateImageBrush(QString(), kThumb, kThumb));
    EXPECT_EQ(CSize(preset.m_bmTipA.Width, preset.m_bmTipA.Height), CSize(20, 10));
    // The tolerance is 2 instead of 1, since these pixels have been scaled twice.
    EXPECT_NEAR(At(preset.m_bmTipA, 2, 5), 60, 2);
    EXPECT_NEAR(At(preset.m_bmTipA, 17, 5), 215, 2);
    ExpectFramed(preset.m_bmThumbB);
}

// Every image is built before any is replaced: a failure leaves the preset
// with all four images it had, so the next library save stays whole.
TEST_F(ImageBrushTest, AFailedRebuildLeavesEveryImageAsItWas)
{
    // rebuild changes the preset it is given and returns the result of the call, which has to be
    // FALSE.
    struct Case {
        const char* name;
        std::function<BOOL(CBrushInfo&)> rebuild;
    };
    const QString missing = m_dir.filePath(QStringLiteral("missing.png"));
    // Named like a PNG but filled with plain text, so the file opens and the failure comes from
    // its content.
    const QString notAPicture = m_dir.filePath(QStringLiteral("text.png"));
    {
        // The scope closes the file, so the text is on disk before a case tries to read it.
        QFile file(notAPicture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    const Case cases[] = {
        {"thumbnails too small for their frame", [](CBrushInfo& p) { return p.CreateStandardImages(8, 8); }},
        {"size 0", [](CBrushInfo& p) { p.m_nSize = 0; return p.CreateStandardImages(kThumb, kThumb); }},
        {"size above the range", [](CBrushInfo& p) { p.m_nSize = 301; return p.CreateStandardImages(kThumb, kThumb); }},
        {"missing picture", [&](CBrushInfo& p) { return p.CreateImageBrush(missing, kThumb, kThumb); }},
        {"damaged picture", [&](CBrushInfo& p) { return p.CreateImageBrush(notAPicture, kThumb, kThumb); }},
        {"empty path, image too small for the thumbnails",
         [](CBrushInfo& p) { return p.CreateImageBrush(QString(), 8, 8); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built from the same fields, so original shows what preset's images must still look like
        // after the failed call. The fields are not compared, because two cases change m_nSize
        // themselves.
        CBrushInfo preset, original;
        brushtest::SetFields(preset, 30, 50, 60, 45);
        brushtest::SetFields(original, 30, 50, 60, 45);
        ASSERT_TRUE(preset.CreateStandardImages(kThumb, kThumb));
        ASSERT_TRUE(original.CreateStandardImages(kThumb, kThumb));
        // Keeping the address shows that tip A was not even replaced by an equal copy.
        const BYTE* tipData = preset.m_bmTipA.Bits();
        EXPECT_FALSE(c.rebuild(preset));
        EXPECT_EQ(preset.m_bmTipA.Bits(), tipData);
        EXPECT_TRUE(brushtest::SamePixels(preset.m_bmThumbA, original.m_bmThumbA));
        EXPECT_TRUE(brushtest::SamePixels(preset.m_bmTipA, original.m_bmTipA));
        EXPECT_TRUE(brushtest::SamePixels(preset.m_bmThumbB, original.m_bmThumbB));
        EXPECT_TRUE(brushtest::SamePixels(preset.m_bmTipB, original.m_bmTipB));
    }
}

} // namespace
