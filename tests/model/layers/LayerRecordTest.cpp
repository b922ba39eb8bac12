/*
 * Checks how a CLayer is written to and read from an archive, and how its pixels, attributes and
 * bitmaps behave when a layer is created, copied or given new bitmaps. The record tests store a
 * layer to bytes, load them into a fresh layer and compare, or load damaged bytes and expect a
 * CArchiveException. One test writes its records field by field, so it has to follow the same
 * layout as the stored ones.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include "model/layers/LayerTestSupport.h"
#include "kit/KitFile.h"
#include "kit/KitFormats.h"
#include "platform/Archive.h"

using namespace layertest;

namespace {

TEST(LayerRecord, RoundTrip)
{
    // The fixed seed gives the same pixels on each run. The attributes set below differ from what
    // a copied layer ends up with (visible, FILL_TRANSPARENT, flag 1), so a field lost from the
    // record shows up.
    std::mt19937 rng(3);
    CLayer layer;
    MakeLayer(layer, -4, 9, 7, 5, {0, 0, 0}, 0);
    FillRandom(layer, rng);
    layer.SetName(QString::fromUtf8("ﾚｲﾔー 2"));
    layer.SetID(41);
    layer.SetBlendMode(BLEND_SCREEN);
    layer.SetOpacity(63);
    layer.SetVisible(false);
    layer.SetFillKind(FILL_WHITE);
    layer.SetFlag(0);
    CLayer back;
    Load(back, Store(layer));
    EXPECT_TRUE(SamePixels(layer, back));
    EXPECT_EQ(back.GetName(), layer.GetName());
    EXPECT_EQ(back.GetRect(), layer.GetRect());
    EXPECT_EQ(back.GetID(), 41);
    EXPECT_EQ(back.GetBlendMode(), BLEND_SCREEN);
    EXPECT_EQ(back.GetOpacity(), 63);
    EXPECT_FALSE(back.IsVisible());
    EXPECT_EQ(back.GetFillKind(), FILL_WHITE);
    EXPECT_EQ(back.GetFlag(), 0);
}

TEST(LayerRecord, EmptyLayerAndExcludedLayer)
{
    CLayer empty;
    ASSERT_TRUE(empty.Create(0, 0, FILL_TRANSPARENT, 0));
    EXPECT_EQ(empty.GetRect(), CRect(0, 0, 0, 0));
    const QByteArray bytes = Store(empty);
    // Name (1), 4 words, 2 blocks of 8, 2 words, 10 reserved, 2 zero lengths.
    EXPECT_EQ(bytes.size(), 1 + 16 + 16 + 8 + 40 + 8);
    CLayer back;
    Load(back, bytes);
    EXPECT_TRUE(back.HasPixels());
    EXPECT_EQ(back.GetWidth(), 0);

    // This layer has real pixels, so the empty result can only come from the excluded flag.
    CLayer excluded;
    MakeLayer(excluded, 0, 0, 2, 2, {1, 1, 1}, 255);
    excluded.SetExcluded(TRUE);
    EXPECT_TRUE(Store(excluded).isEmpty());
}

// A record whose blocks disagree with its recorded size must be refused,
// never left for the compositors to address out of bounds.
TEST(LayerRecord, RefusesBlocksThatDisagreeWithTheSize)
{
    struct Case {
        const char* what;
        int width, height;      // recorded
        int imageW, imageH, imageBits;
        int maskW, maskH, maskBits;
    };
    // An acceptable record has a 24-bit image and an 8-bit mask, both of the recorded size. The
    // first four cases break one of these at a time, such as a mask 7 wide for a layer 8 wide.
    const Case cases[] = {
        {"image too small", 8, 8, 4, 8, 24, 8, 8, 8},
        {"mask too small", 8, 8, 8, 8, 24, 8, 7, 8},
        {"image at 8 bits", 8, 8, 8, 8, 8, 8, 8, 8},
        {"mask at 24 bits", 8, 8, 8, 8, 24, 8, 8, 24},
        {"no blocks for a non-empty layer", 8, 8, 0, 0, 0, 0, 0, 0},
        {"negative size", -3, 8, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // The archive exists only inside the inner block, so it is closed before the bytes are
        // loaded.
        buffer.open(QIODevice::WriteOnly);
        {
            CArchive ar(&buffer, CArchive::store);
            // Field order and widths must match what a stored layer uses, or the load would fail
            // for another reason than the one under test. The recorded size is the second pair of
            // the four ints.
            ar << QString("x") << UINT(1) << UINT(1) << UINT(100) << UINT(100) << 0 << 0 << c.width << c.height
               << UINT(1) << UINT(2);
            for (int i = 0; i < 10; ++i)
                ar << UINT(0);
            // Each block is a byte count followed by that many bytes of PNG; bits of 0 writes a
            // count of zero and no data. A failing ASSERT in here leaves only the lambda, not the
            // test.
            auto block = [&](int w, int h, int bits) {
                QByteArray png;
                KitBitmapHandle b;
                if (bits) {
                    KitAllocateBitmap(&b, w, h, bits);
                    ASSERT_EQ(KitSaveBitmapToMemory(&b, &png, KIT_FORMAT_PNG, bits), 1);
                    KitFreeBitmap(&b);
                }
                ar << UINT(png.size());
                ar.Write(png.constData(), std::size_t(png.size()));
            };
            block(c.imageW, c.imageH, c.imageBits);
            block(c.maskW, c.maskH, c.maskBits);
        }
        CLayer layer;
        EXPECT_THROW(Load(layer, bytes), CArchiveException) << c.what;
        // A refused record must leave no image and no width behind, so later calls see an empty
        // layer.
        EXPECT_FALSE(layer.GetImage()) << c.what;
        EXPECT_EQ(layer.GetWidth(), 0) << c.what;
        CLayer target;
        MakeLayer(target, 0, 0, 8, 8, {0, 0, 0}, 0);
        layer.Composite(&target, nullptr);  // harmless after the refusal
    }
}

TEST(LayerRecord, ShortRecordThrows)
{
    CLayer layer;
    MakeLayer(layer, 0, 0, 3, 3, {5, 6, 7}, 255);
    QByteArray bytes = Store(layer);
    // The mask block ends the record, so its byte count now promises five bytes more than there
    // are.
    bytes.chop(5);
    CLayer back;
    EXPECT_THROW(Load(back, bytes), CArchiveException);
}

TEST(LayerLifecycle, CreateCopyAndBitmaps)
{
    CLayer layer;
    layer.SetBlendMode(BLEND_OVERLAY);
    layer.SetName("keep");
    ASSERT_TRUE(layer.Create(3, 2, FILL_COLOR, RGB(10, 20, 30)));
    // RGB(10, 20, 30) is red 10, green 20, blue 30, while pixels are stored blue first, hence 30,
    // 20, 10. Blend mode and name were set before Create and must survive it.
    EXPECT_EQ(ColourAt(layer, 2, 1), (Bgr{30, 20, 10}));
    EXPECT_EQ(CoverageAt(layer, 2, 1), 255);
    EXPECT_EQ(layer.GetBlendMode(), BLEND_OVERLAY);
    EXPECT_EQ(layer.GetName(), QString("keep"));
    // A transparent fill ignores the colour argument: black with coverage 0.
    ASSERT_TRUE(layer.Create(3, 2, FILL_TRANSPARENT, RGB(10, 20, 30)));
    EXPECT_EQ(ColourAt(layer, 0, 0), (Bgr{0, 0, 0}));
    EXPECT_EQ(CoverageAt(layer, 0, 0), 0);
    ASSERT_TRUE(layer.Create(3, 2, FILL_WHITE, 0));
    EXPECT_EQ(ColourAt(layer, 0, 0), (Bgr{255, 255, 255}));

    // Right and bottom are exclusive, so this is 3 wide (-10 to -7) and 4 high (5 to 9).
    const RECT at{-10, 5, -7, 9};
    ASSERT_TRUE(layer.CreateFromRect(&at, FILL_WHITE, 0));
    EXPECT_EQ(layer.GetRect(), CRect(at));

    // CopyFrom takes over the pixels, position and ID but resets visibility, exclusion, fill kind
    // and flag. An empty name keeps the source's name.
    layer.SetFillKind(FILL_WHITE);
    layer.SetFlag(0);
    layer.SetVisible(false);
    layer.SetExcluded(TRUE);
    layer.SetID(8);
    CLayer copy;
    ASSERT_TRUE(copy.CopyFrom(&layer, QString()));
    EXPECT_EQ(copy.GetName(), QString("keep"));
    EXPECT_TRUE(copy.IsVisible());
    EXPECT_FALSE(copy.IsExcluded());
    EXPECT_EQ(copy.GetFillKind(), FILL_TRANSPARENT);
    EXPECT_EQ(copy.GetFlag(), 1);
    EXPECT_EQ(copy.GetID(), 8);
    EXPECT_EQ(copy.GetRect(), layer.GetRect());
    EXPECT_TRUE(SamePixels(copy, layer));
    ASSERT_TRUE(copy.CopyFrom(&layer, "other"));
    EXPECT_EQ(copy.GetName(), QString("other"));

    // SetBitmaps replaces only slots that hold a bitmap.
    CLayer bare;
    auto* image = new KitBitmapHandle;
    KitAllocateBitmap(image, 1, 1, 24);
    bare.SetBitmaps(image, nullptr);
    EXPECT_EQ(bare.GetImage(), nullptr);
    // Here the slot is filled, so copy takes the pointer itself, not a duplicate, and the test
    // does not free it.
    copy.SetBitmaps(image, copy.Mask());
    EXPECT_EQ(copy.GetImage(), image);
}

TEST(LayerLifecycle, CreateFromBitmapsWithoutMaskIsOpaque)
{
    KitBitmapHandle image;
    KitAllocateBitmap(&image, 4, 2, 24);
    CLayer layer;
    ASSERT_TRUE(layer.CreateFromBitmaps(&image, nullptr, FILL_WHITE));
    EXPECT_EQ(layer.GetRect(), CRect(0, 0, 4, 2));
    EXPECT_EQ(CoverageAt(layer, 3, 1), 255);
    // The layer must own separate pixels, since the caller frees its bitmap straight afterwards.
    EXPECT_NE(layer.GetImage()->Bits(), image.Bits());
    KitFreeBitmap(&image);
}

} // namespace
