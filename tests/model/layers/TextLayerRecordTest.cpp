/*
 * Checks the records and copies of the two text layer kinds, C3DTextLayer and CTextLayer. The 3D
 * tests follow a texture from its file through the stored record into a private file made on
 * loading, and check that settings survive a copy and an undo block. The plain text tests cover
 * the RTF, the supersampling buffer and records that must be refused. Both kinds also have a
 * CopyTo test, and the two differ in how they read the rectangle and in what they do to coverage
 * outside it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "model/document/DocumentTestSupport.h"
#include "model/layers/LayerTestSupport.h"
#include "kit/KitBitmapOps.h"
#include "kit/KitFile.h"
#include "model/layers/C3DTextLayer.h"
#include "model/layers/CTextLayer.h"
#include "model/undo/CUndoRecord.h"
#include "platform/Archive.h"

using layertest::Bgr;
using layertest::ColourAt;
using layertest::CoverageAt;
using layertest::Load;
using layertest::MakeLayer;
using layertest::Store;

namespace {

// Size of the texture file and the size expected after a store and load in a 4 x 4 layer.
struct TextureCase {
    const char* label;
    int width, height;
    int storedWidth, storedHeight;
};
// GoogleTest finds this by overload and prints the label in place of the struct's raw bytes.
void PrintTo(const TextureCase& c, std::ostream* os) { *os << c.label; }

class TextureSize : public testing::TestWithParam<TextureCase> {};

TEST_P(TextureSize, IsReducedInProportionOnlyWhenLargerThanTheLayer)
{
    QTemporaryDir dir;
    KitBitmapHandle image;
    KitAllocateBitmap(&image, GetParam().width, GetParam().height, 24);
    KitFillBitmap(&image, RGB(0, 128, 255));
    const QString path = dir.filePath(QStringLiteral("t.png"));
    ASSERT_EQ(KitSaveFile(path, &image, KIT_FORMAT_PNG, 24, 0), KIT_SUCCESS);
    KitFreeBitmap(&image);

    C3DTextLayer layer;
    MakeLayer(layer, 0, 0, 4, 4, {0, 0, 0}, 255);
    layer.Settings().textureOn = TRUE;
    layer.Settings().texturePath = path;
    C3DTextLayer read;
    // Store reads the texture file, so dir has to be alive here. The loaded layer names a file of
    // its own, which is opened below to measure what the record carried.
    Load(read, Store(layer));
    ASSERT_TRUE(read.Settings().textureOn);
    KitBitmapHandle stored;
    ASSERT_EQ(KitLoadFile(read.Settings().texturePath, &stored, 0), KIT_SUCCESS);
    EXPECT_EQ(stored.Width, GetParam().storedWidth);
    EXPECT_EQ(stored.Height, GetParam().storedHeight);
    EXPECT_EQ(stored.BitsPerPixel, 24);
    KitFreeBitmap(&stored);
}

// A texture shrinks only when both sides exceed the layer's, and then until its shorter side fits,
// with fractions dropped. For 8 x 6 the factor is 4/6, giving 5.33 by 4, stored as 5 x 4; 6 x 12
// becomes 4 x 8. 8 x 2 stays as it is because its height is below 4.
INSTANTIATE_TEST_SUITE_P(Textures, TextureSize,
                         testing::Values(TextureCase{"wider", 8, 6, 5, 4}, TextureCase{"taller", 6, 12, 4, 8},
                                         TextureCase{"square", 9, 9, 4, 4}, TextureCase{"smaller", 3, 2, 3, 2},
                                         TextureCase{"largerOneWayOnly", 8, 2, 8, 2}),
                         [](const auto& info) { return info.param.label; });

TEST(ThreeDTextRecord, UnreadableTextureIsDroppedFromTheLayer)
{
    C3DTextLayer layer;
    MakeLayer(layer, 0, 0, 2, 2, {0, 0, 0}, 255);
    layer.Settings().textureOn = TRUE;
    layer.Settings().texturePath = QStringLiteral("/nonexistent/texture.png");
    C3DTextLayer read;
    Load(read, Store(layer));
    // Storing changes the source layer too: its texture is switched off when the file can't be
    // read.
    EXPECT_FALSE(layer.Settings().textureOn);
    EXPECT_FALSE(read.Settings().textureOn);
    EXPECT_TRUE(read.Settings().texturePath.isEmpty());
}

TEST(ThreeDTextRecord, EachLoadedTextureHasAPrivateFileThatGoesWithItsLayers)
{
    QTemporaryDir dir;
    KitBitmapHandle image;
    KitAllocateBitmap(&image, 2, 2, 24);
    const QString path = dir.filePath(QStringLiteral("t.png"));
    KitSaveFile(path, &image, KIT_FORMAT_PNG, 24, 0);
    KitFreeBitmap(&image);
    C3DTextLayer layer;
    MakeLayer(layer, 0, 0, 2, 2, {0, 0, 0}, 255);
    layer.Settings().textureOn = TRUE;
    layer.Settings().texturePath = path;
    // One record is loaded twice, so differing paths show that the file is made per load and not
    // per record.
    const QByteArray record = Store(layer);

    // Held by pointer so that the test decides when each layer is destroyed.
    auto first = std::make_unique<C3DTextLayer>();
    auto second = std::make_unique<C3DTextLayer>();
    Load(*first, record);
    Load(*second, record);
    const QString firstPath = first->Settings().texturePath;
    EXPECT_NE(firstPath, second->Settings().texturePath);
    EXPECT_TRUE(QFile::exists(firstPath));
    // Neither the group nor other users may read the private file.
    EXPECT_EQ(QFile::permissions(firstPath) & (QFile::ReadOther | QFile::ReadGroup), 0);
    auto copy = std::make_unique<C3DTextLayer>();
    // Copying shares the file rather than making another, so it may be deleted only when the last
    // layer using it goes.
    ASSERT_TRUE(copy->CopyTextFrom(first.get(), QString()));
    EXPECT_EQ(copy->Settings().texturePath, firstPath);
    first.reset();
    EXPECT_TRUE(QFile::exists(firstPath));  // the copy still uses it
    copy.reset();
    EXPECT_FALSE(QFile::exists(firstPath));
}

TEST(ThreeDTextRecord, CopyTextFromTakesTheTextAsName)
{
    C3DTextLayer source;
    MakeLayer(source, 1, 1, 2, 2, {5, 6, 7}, 255);
    source.SetName(QStringLiteral("old"));
    source.Settings().text = QStringLiteral("ABC");
    source.Settings().extrusion = 3.5f;
    source.Settings().italic = TRUE;
    C3DTextLayer copy;
    // The name argument and the source's own name both lose to the text.
    ASSERT_TRUE(copy.CopyTextFrom(&source, QStringLiteral("given")));
    EXPECT_EQ(copy.GetName(), QStringLiteral("ABC"));
    EXPECT_EQ(copy.Settings().extrusion, 3.5f);
    EXPECT_TRUE(copy.Settings().italic);
    EXPECT_TRUE(layertest::SamePixels(copy, source));
    EXPECT_FALSE(copy.IsRasterLayer(0, 0));
}

// The undo block takes every setting of a layer and gives each back: a
// setting it leaves out keeps the target's default.
TEST(ThreeDTextRecord, UndoBlockCarriesEverySetting)
{
    C3DTextLayer source, target;
    MakeLayer(source, 0, 0, 2, 2, {1, 2, 3}, 255);
    // Both layers get the same pixels and position, so a difference between their stored bytes
    // must come from the settings.
    MakeLayer(target, 0, 0, 2, 2, {1, 2, 3}, 255);
    // The 14 floats get 1.5, 2.5 and so on up to 14.5. As no two are equal, swapped settings are
    // caught as well as missing ones. A new float setting belongs in this list.
    float value = 1.5f;
    for (float* setting : {&source.Settings().moveY, &source.Settings().moveX, &source.Settings().lightZ, &source.Settings().lightY,
                           &source.Settings().lightX, &source.Settings().scaleZ, &source.Settings().scaleY, &source.Settings().scaleX,
                           &source.Settings().extrusion, &source.Settings().deviation, &source.Settings().distance, &source.Settings().rotateY,
                           &source.Settings().rotateX, &source.Settings().rotateZ})
        *setting = value++;
    source.Settings().halfWidth = 21.25;
    source.Settings().halfHeight = 22.75;
    source.Settings().textColor = RGB(10, 20, 30);
    source.Settings().text = QStringLiteral("立体");
    source.Settings().faceName = QStringLiteral("ＭＳ ゴシック");
    source.Settings().texturePath = QStringLiteral("/nowhere/texture.png");
    source.Settings().antiAlias = TRUE;
    source.Settings().bold = TRUE;
    target.Settings() = std::get<Text3DSettings>(UndoExtra(source.GetSettings()));
    EXPECT_EQ(Store(target), Store(source));
    // The path is also compared directly, not only through the stored bytes.
    EXPECT_EQ(target.Settings().texturePath, source.Settings().texturePath);
    // Italic was never set in the source, so it must not pick up the value of bold or antiAlias.
    EXPECT_FALSE(target.Settings().italic);
}

TEST(ThreeDTextRecord, CopyToClearsTheWholeMaskAndAddressesTheCanvas)
{
    C3DTextLayer text;
    MakeLayer(text, 1, 1, 2, 2, {9, 9, 9}, 200);
    CLayer target;
    MakeLayer(target, 0, 0, 4, 4, {1, 1, 1}, 255);
    // The clip is in canvas coordinates and covers columns 2 and 3. The text layer covers columns
    // and rows 1 and 2, so only column 2 of rows 1 and 2 is copied.
    const RECT clip{2, 0, 4, 4};
    text.CopyTo(&target, &clip);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool copied = x == 2 && (y == 1 || y == 2);
            // Coverage drops to 0 wherever nothing was copied, even outside the clip, while the
            // colours there stay.
            EXPECT_EQ(CoverageAt(target, x, y), copied ? 200 : 0) << x << "," << y;
            EXPECT_EQ(ColourAt(target, x, y), copied ? (Bgr{9, 9, 9}) : (Bgr{1, 1, 1})) << x << "," << y;
        }
}

TEST(TextRecord, CopyToClampsToTheTargetAndReplacesItsCoverage)
{
    CTextLayer text;
    MakeLayer(text, 2, 2, 2, 2, {9, 9, 9}, 150);
    CLayer target;
    MakeLayer(target, 1, 1, 3, 3, {1, 1, 1}, 255);
    // Target pixels (1,1) to (2,2) are canvas (2,2) to (3,3): the text layer.
    const RECT rect{1, 1, 10, 10};
    text.CopyTo(&target, &rect);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            const bool inside = x >= 1 && y >= 1;
            // Copied coverage replaces the old 255 with 150 without blending, and pixels outside
            // the rectangle keep theirs.
            EXPECT_EQ(CoverageAt(target, x, y), inside ? 150 : 255) << x << "," << y;
            EXPECT_EQ(ColourAt(target, x, y), inside ? (Bgr{9, 9, 9}) : (Bgr{1, 1, 1})) << x << "," << y;
        }
}

TEST(TextRecord, LoadingKeepsTheStoredPixelsAndMakesTheBuffer)
{
    CTextLayer text;
    // A flat colour that is not a drawing of the RTF, so redrawing the text on load would change
    // the pixels and fail the comparison.
    MakeLayer(text, 3, 4, 3, 2, {40, 50, 60}, 128);
    text.SetFlag(0);
    text.SetRTF(QStringLiteral("{\\rtf1 abc}"));
    text.SetAntiAliased(true);
    CTextLayer read;
    Load(read, Store(text));
    EXPECT_TRUE(layertest::SamePixels(read, text));
    EXPECT_EQ(read.GetRTF(), text.GetRTF());
    EXPECT_TRUE(read.IsAntiAliased());
    EXPECT_EQ(read.GetFlag(), 0);
    ASSERT_NE(read.GetSupersamplingBuffer(), nullptr);
    // The buffer is four times the layer each way: 3 x 2 gives 12 x 8.
    EXPECT_EQ(read.GetSupersamplingBuffer()->Width, 12);
    EXPECT_EQ(read.GetSupersamplingBuffer()->Height, 8);
    CTextLayer copy;
    ASSERT_TRUE(copy.CopyTextFrom(&read, QStringLiteral("copy")));
    EXPECT_EQ(copy.GetRTF(), text.GetRTF());
    ASSERT_NE(copy.GetSupersamplingBuffer(), nullptr);
    // Each layer needs its own buffer, as FreeBitmaps on the copy releases the buffer along with
    // the image.
    EXPECT_NE(copy.GetSupersamplingBuffer(), read.GetSupersamplingBuffer());
    copy.FreeBitmaps();
    EXPECT_EQ(copy.GetSupersamplingBuffer(), nullptr);
    EXPECT_EQ(copy.GetImage(), nullptr);
}

TEST(TextRecord, CutRecordRaisesAnArchiveError)
{
    CTextLayer text;
    MakeLayer(text, 0, 0, 2, 2, {1, 2, 3}, 255);
    text.SetRTF(QStringLiteral("{\\rtf1 abc}"));
    const QByteArray record = Store(text);
    CTextLayer read;
    // The loss of the last three bytes must surface as an archive exception, not as a layer with
    // part of its text.
    EXPECT_THROW(Load(read, record.left(record.size() - 3)), CArchiveException);
}

// A fuzzed document whose text layer has a mask 1677721602 pixels wide:
// four times that overflowed the supersampling buffer's int width. The
// document is refused.
TEST(TextRecord, MaskTooWideToSupersampleIsRefused)
{
    // MERPHOTO_TEST_DATA must be a string literal, as it is joined to the file name at compile
    // time. Four times 1677721602 is 6710886408, well past the int limit of 2147483647.
    QFile file(QStringLiteral(MERPHOTO_TEST_DATA "/native-huge-text-mask.kpt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    CPhotoDoc doc;
    EXPECT_FALSE(doctest::LoadFromBytes(doc, file.readAll()));
}

} // namespace
