/*
 * Renders 3-D text into an image and a coverage mask and checks the pixels: the outline against
 * Qt's flat text, the mask's levels, tiled against whole drawing, and texture colours. Most tests
 * build a model with its glyphs ready, pass it to RenderText3D with a supersampling factor, then
 * count mask pixels. Comparisons allow a small share of differing pixels, and a minimum count
 * keeps an empty picture from passing.
 */
#include <cmath>
#include <set>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "kit/KitBitmapHandle.h"
#include "text/gl3d/CText3D.h"
#include "text/gl3d/Text3DRender.h"

namespace {

const QString kFace = QStringLiteral("DejaVu Sans");

struct Rendering {
    KitBitmapHandle image, mask;
    Rendering(int width, int height)
    {
        KitAllocateBitmap(&image, width, height, 24);
        KitAllocateBitmap(&mask, width, height, 8);
    }
    ~Rendering()
    {
        KitFreeBitmap(&image);
        KitFreeBitmap(&mask);
    }
    // The destructor frees both bitmaps, so a copy would free them a second time.
    Rendering(const Rendering&) = delete;
    Rendering& operator=(const Rendering&) = delete;
    bool Covered(int x, int y) const { return mask.Row(y)[x] >= 128; }
};

// A model with its glyphs built, so its centring is known.
struct BuiltModel {
    CText3D model;
    BuiltModel(const QString& text, float extrusion)
    {
        model.m_fExtrusion = extrusion;
        model.SetFontFace(kFace);
        model.SetText(text);
        // InitGL needs the context that Create makes; the 4 by 4 picture itself is not looked at.
        // EXPECT is used because ASSERT cannot return from a constructor.
        EXPECT_TRUE(model.Create(4, 4));
        model.InitGL();
    }
};

} // namespace

// Seen straight on, a thin extrusion is the 2-D text of the same font at
// the size the camera gives, centred as the model centres it.
TEST(Text3DRender, SilhouetteMatchesTheFlatTextOfTheFont)
{
    const int width = 400, height = 300;
    BuiltModel built(QStringLiteral("Hoax"), 0.01f);
    Rendering out(width, height);
    ASSERT_TRUE(RenderText3D(built.model, &out.image, &out.mask, 1));

    // 0.005 is half the 0.01 extrusion, so this is the distance to the front face: 7.995.
    const double depth = 20.0 - 12.0 - 0.005;
    // Half the picture's height over half the visible height at that depth: 150 / (7.995 * tan
    // 15°) is about 70 pixels per unit.
    const double pixelsPerUnit = height / 2.0 / (depth * std::tan(15.0 * M_PI / 180.0));
    QFont font(kFace);
    font.setPixelSize(1000);
    QPainterPath path;
    path.addText(0, 0, font, QStringLiteral("Hoax"));
    QImage flat(width, height, QImage::Format_Grayscale8);
    flat.fill(0);
    QPainter painter(&flat);
    // The camera's own nudge: fractions of a pixel of the scene's plane at
    // depth 20, the second measured in widths.
    const double nearer = 20.0 / depth;
    // Image y runs downward, so adding the half height puts the baseline below the centre. Here
    // the nudge comes to about 0.5 pixel left and 1.2 up.
    painter.translate(width / 2.0 - built.model.m_dHalfWidth * pixelsPerUnit - 0.208147 * nearer,
                      height / 2.0 + built.model.m_dHalfHeight * pixelsPerUnit - 0.35373 * nearer * width / height);
    // Set after the translation, so the offsets above stay in pixels. The path is 1000 to the em,
    // and one em becomes one unit.
    painter.scale(pixelsPerUnit / 1000.0, pixelsPerUnit / 1000.0);
    painter.fillPath(path, Qt::white);
    painter.end();

    int both = 0, either = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool a = out.Covered(x, y), b = flat.pixelColor(x, y).value() >= 128;
            both += a && b;
            either += a || b;
        }
    // Also keeps the division below from meeting zero.
    ASSERT_GT(either, 1000);
    EXPECT_GT(double(both) / either, 0.95);
}

TEST(Text3DRender, PlainMaskIsHardAndSupersampledMaskHasSeventeenLevels)
{
    BuiltModel built(QStringLiteral("W"), 1.0f);
    built.model.m_fRotateY = 30.0f;
    for (const int factor : {1, 4}) {
        Rendering out(60, 40);
        ASSERT_TRUE(RenderText3D(built.model, &out.image, &out.mask, factor));
        std::set<int> levels;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                levels.insert(out.mask.Row(y)[x]);
        if (factor == 1) {
            EXPECT_EQ(levels, (std::set<int>{0, 255}));
            continue;
        }
        // Factor 4 gives 16 samples a pixel, so k covered samples store k * 255 / 16 in whole
        // numbers: 1 gives 15, 8 gives 127, 16 gives 255.
        std::set<int> sixteenths;
        for (int k = 0; k <= 16; ++k)
            sixteenths.insert(k * 255 / 16);
        EXPECT_GT(levels.size(), 8u);
        for (const int level : levels) {
            EXPECT_TRUE(sixteenths.count(level)) << level;
        }
    }
}

// Tiles draw the same picture as one frame would (to within an edge pixel
// here and there where the two projections round differently).
TEST(Text3DRender, TilesDrawTheWholePicture)
{
    BuiltModel built(QStringLiteral("Tile"), 1.0f);
    built.model.m_fRotateX = 20.0f;
    Rendering whole(180, 100), tiled(180, 100);
    ASSERT_TRUE(RenderText3D(built.model, &whole.image, &whole.mask, 4));
    // 52 divides neither the picture's sides nor their fourfold, so the last tiles are cut short
    // in both directions.
    ASSERT_TRUE(RenderText3D(built.model, &tiled.image, &tiled.mask, 4, 52));
    int covered = 0, differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 180; ++x) {
            covered += whole.mask.Row(y)[x] > 0;
            // One sample more or less changes the mask by 15 or 16, so only pixels that differ by
            // two samples or more count.
            differing += std::abs(whole.mask.Row(y)[x] - tiled.mask.Row(y)[x]) > 16;
        }
    ASSERT_GT(covered, 200);
    EXPECT_LT(differing, covered / 50);
}

TEST(Text3DRender, TextureSidesArePowersOfTwo)
{
    // Sides go down to a power of two, 300 to 256 and 17 to 16, and stay within 16 and 1024.
    const std::pair<int, int> cases[] = {{1, 16}, {10, 16}, {16, 16}, {17, 16}, {300, 256}, {1024, 1024}, {5000, 1024}};
    for (const auto& [size, fit] : cases) {
        EXPECT_EQ(CText3D::FitTextureSize(size), fit) << size;
    }
}

// A texture takes the place of the text colour, modulated by white light.
TEST(Text3DRender, TexturedTextTakesTheTexturesColours)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("red.png"));
    // Neither side is a power of two, so the texture has to be resized before use.
    QImage red(10, 300, QImage::Format_RGB888);
    red.fill(QColor(255, 0, 0));
    ASSERT_TRUE(red.save(path));

    BuiltModel built(QStringLiteral("M"), 1.0f);
    ASSERT_TRUE(built.model.LoadTexture(path));
    Rendering out(120, 80);
    ASSERT_TRUE(RenderText3D(built.model, &out.image, &out.mask, 1));
    int red_ = 0, blue = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            if (out.Covered(x, y)) {
                // Pixels are stored blue, green, red, so p[2] is red. Shaded pixels with equal red
                // and blue count for neither side.
                const BYTE* p = out.image.Row(y) + 3 * x;
                red_ += p[2] > p[0];
                blue += p[0] > p[2];
            }
    EXPECT_GT(red_, 50);
    EXPECT_EQ(blue, 0);
}
