/*
 * Measures and paints text documents and checks the resulting layer pixel by pixel. A
 * QTextDocument in a pinned font is wrapped in a TextLayout, whose Bounds give the layer its size;
 * RenderText sets up the layer and its buffer at four times the width, and one of the two paint
 * calls then fills the image and the mask. The image carries the colour and the mask the shape, so
 * the tests read shape, position and coverage from the mask. ReduceSupersampled is also run alone
 * on a hand-made bitmap, and ResizeToText on a layer that already holds text.
 */
#include "text/TextLayerDrawing.h"
#include "text/TextLayout.h"

#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <set>

#include "model/layers/CTextLayer.h"

namespace {

// IPAGothic is installed with the program's packages; pinning it keeps the
// pixels the same wherever the tests run.
QTextDocument* Text(QTextDocument& doc, const QString& text, double points, COLORREF colour = RGB(0, 0, 0))
{
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("IPAGothic")});
    format.setFontPointSize(points);
    format.setForeground(QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    QTextCursor(&doc).insertText(text, format);
    return &doc;
}

QFont Pinned(double points)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPointSizeF(points);
    return font;
}

// Font metrics depend on the resolution of the device they are given, so expected sizes are
// measured against this one: 3780 dots per metre x 0.0254 is about 96 dots per inch.
QImage At96Dpi()
{
    QImage device(1, 1, QImage::Format_Grayscale8);
    device.setDotsPerMeterX(3780);
    device.setDotsPerMeterY(3780);
    return device;
}

// Reads one byte per pixel and steps rows by BytesPerLine, which may exceed the width. There is no
// range check, so x and y must lie inside the layer.
BYTE MaskAt(const CTextLayer& layer, int x, int y)
{
    return layer.GetMask()->Bits()[y * layer.GetMask()->BytesPerLine + x];
}

TEST(TextLayout, BoundsSpanTheCharacterCornersAndTheAppendedLine)
{
    QTextDocument empty;
    // With no characters the bounds are just the fixed margins, 25 to the right and 5 below. The
    // later expectations add or subtract these same two numbers.
    EXPECT_EQ(TextLayout(empty, 300).Bounds(), CRect(0, 0, 25, 5));

    QImage device = At96Dpi();
    const QFontMetricsF metrics(Pinned(20), &device);
    QTextDocument one;
    const CRect single = TextLayout(*Text(one, "W", 20), 300).Bounds();
    EXPECT_EQ(single.TopLeft(), CPoint(0, 0));
    EXPECT_EQ(single.right, int(metrics.horizontalAdvance('W')) + 25);
    const int lineHeight = single.bottom - 5;
    EXPECT_GE(lineHeight, int(metrics.height()));
    EXPECT_LE(lineHeight, int(metrics.lineSpacing()) + 1);

    // A text that ends its line gets no second line break.
    QTextDocument ended;
    EXPECT_EQ(TextLayout(*Text(ended, "W\n", 20), 300).Bounds(), single);

    // Wrapped at the edit's width, centred lines start at their left.
    QTextDocument wrapped;
    Text(wrapped, "WWWW WWWW WWWW", 20);
    QTextCursor all(&wrapped);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.setBlockFormat(centred);
    // "WWWW W" is wide enough for one word but not for two, so the three words fall on three
    // lines, and the slack beside each word is what centring turns into a left offset.
    const CRect three = TextLayout(wrapped, metrics.horizontalAdvance("WWWW W")).Bounds();
    EXPECT_EQ(three.bottom, lineHeight * 3 + 5);
    EXPECT_GT(three.left, 0);
}

// Runs the two steps in the order they need: RenderText gives the layer its size and buffers, then
// the chosen paint call draws into them. The text is used during construction and not kept, so a
// temporary TextLayout will do. The check is an EXPECT because a fatal gtest assertion cannot
// return from a constructor.
struct Painted {
    CTextLayer layer;
    explicit Painted(const TextLayout& text, bool antiAliased)
    {
        EXPECT_TRUE(textdraw::RenderText(layer, text));
        antiAliased ? textdraw::PaintTextAntiAliased(layer, text) : textdraw::PaintText(layer, text);
    }
};

// A filled square shows exactly where the text lies in the mask.
TEST(TextLayerDrawing, HardEdgedMaskHoldsTheTextShapeAndTheImageItsColour)
{
    QTextDocument doc;
    const TextLayout text(*Text(doc, QStringLiteral("■"), 30, RGB(200, 10, 60)), 0);
    Painted painted(text, false);
    const CTextLayer& layer = painted.layer;
    ASSERT_EQ(layer.GetWidth(), text.Bounds().Width());
    ASSERT_EQ(layer.GetHeight(), text.Bounds().Height());
    EXPECT_FALSE(layer.IsAntiAliased());

    QImage device = At96Dpi();
    const QFontMetricsF metrics(Pinned(30), &device);
    // tightBoundingRect is relative to the baseline, while mask rows count from the top of the
    // line; adding the ascent brings both to the same origin.
    const QRectF glyph = metrics.tightBoundingRect(QStringLiteral("■")).translated(0, metrics.ascent());
    std::set<int> levels;
    QRect covered;
    for (int y = 0; y < layer.GetHeight(); ++y) {
        for (int x = 0; x < layer.GetWidth(); ++x) {
            const BYTE m = MaskAt(layer, x, y);
            levels.insert(m);
            if (m)
                covered |= QRect(x, y, 1, 1);
            // The image holds three bytes per pixel in the order blue, green, red. The colour is
            // expected at every pixel, also where the mask is 0.
            const BYTE* bgr = layer.GetImage()->Bits() + y * layer.GetImage()->BytesPerLine + x * 3;
            ASSERT_EQ(RGB(bgr[2], bgr[1], bgr[0]), RGB(200, 10, 60));
        }
    }
    EXPECT_EQ(levels, (std::set<int>{0, 255}));
    EXPECT_NEAR(covered.left(), glyph.left(), 1.0);
    EXPECT_NEAR(covered.top(), glyph.top(), 1.0);
    // QRect::right() is the last covered column, QRectF::right() the edge behind it, hence the +
    // 1.
    EXPECT_NEAR(covered.right() + 1, glyph.right(), 1.0);
    EXPECT_NEAR(covered.bottom() + 1, glyph.bottom(), 1.0);
    // Solid inside.
    for (int y = covered.top() + 1; y < covered.bottom(); ++y)
        for (int x = covered.left() + 1; x < covered.right(); ++x) {
            ASSERT_EQ(MaskAt(layer, x, y), 255) << x << "," << y;
        }
}

TEST(TextLayerDrawing, AntiAliasedMaskCoversTheSameTextInSixteenLevels)
{
    QTextDocument doc;
    const TextLayout text(*Text(doc, QStringLiteral("あ■W"), 24), 0);
    Painted hard(text, false);
    Painted soft(text, true);
    EXPECT_TRUE(soft.layer.IsAntiAliased());
    ASSERT_EQ(soft.layer.GetWidth(), hard.layer.GetWidth());
    // The sums weight positions by coverage, so softX / softSum and hardX / hardSum are the
    // horizontal centres of the two drawings. Comparing total and centre shows a change of size or
    // a shift without asking for equal pixels.
    double hardSum = 0, softSum = 0, hardX = 0, softX = 0, hardY = 0, softY = 0;
    bool partial = false;
    for (int y = 0; y < soft.layer.GetHeight(); ++y) {
        for (int x = 0; x < soft.layer.GetWidth(); ++x) {
            const int m = MaskAt(soft.layer, x, y), h = MaskAt(hard.layer, x, y);
            // A count of n set samples out of 16 becomes n x 16 - 1, and 0 stays 0. Both 0 and 255
            // pass here, so a mask with hard edges would too; the partial flag rules that out.
            ASSERT_TRUE(m == 0 || (m + 1) % 16 == 0) << m;
            partial |= m > 0 && m < 255;
            softSum += m;
            softX += m * x;
            softY += m * y;
            hardSum += h;
            hardX += h * x;
            hardY += h * y;
        }
    }
    EXPECT_TRUE(partial);
    // The supersampled text is the same text at four times the size, in the same place.
    EXPECT_NEAR(softSum / hardSum, 1.0, 0.08);
    EXPECT_NEAR(softX / softSum, hardX / hardSum, 0.5);
    EXPECT_NEAR(softY / softSum, hardY / hardSum, 0.5);
}

TEST(TextLayerDrawing, UnderlineAndStrikeOutAreDrawnInBothWays)
{
    // Returns the summed mask of the same two letters with the given decorations. A line adds
    // covered pixels, so the sum must rise above that of the plain text.
    auto covered = [](bool underline, bool strike, bool antiAliased) {
        QTextDocument doc;
        QTextCharFormat format;
        format.setFontFamilies({QStringLiteral("IPAGothic")});
        format.setFontPointSize(24);
        format.setFontUnderline(underline);
        format.setFontStrikeOut(strike);
        QTextCursor(&doc).insertText(QStringLiteral("ii"), format);
        Painted painted(TextLayout(doc, 0), antiAliased);
        long sum = 0;
        for (int y = 0; y < painted.layer.GetHeight(); ++y)
            for (int x = 0; x < painted.layer.GetWidth(); ++x)
                sum += MaskAt(painted.layer, x, y);
        return sum;
    };
    for (const bool antiAliased : {false, true}) {
        const long plain = covered(false, false, antiAliased);
        EXPECT_GT(covered(true, false, antiAliased), plain) << antiAliased;
        EXPECT_GT(covered(false, true, antiAliased), plain) << antiAliased;
    }
}

TEST(TextLayerDrawing, ReductionCountsTheBitsOfEachFourByFourBlock)
{
    // Three mask pixels: the odd last one is the high half of byte 1.
    KitBitmapHandle buffer;
    ASSERT_EQ(KitAllocateBitmap(&buffer, 12, 4, 1), 1);
    // Mask pixel 0 takes the high halves of the first bytes, F F F F: 16 bits, 16 x 16 - 1 = 255.
    // Pixel 1 takes the low halves, 8 0 0 0: one bit, 15. Pixel 2 takes the high halves of the
    // second bytes, A 0 A 0: four bits, 63. The low halves of the second bytes lie beyond the 12
    // pixels and are set on purpose, so counting them would show.
    const BYTE rows[4][2] = {{0xF8, 0xA5}, {0xF0, 0x05}, {0xF0, 0xAF}, {0xF0, 0x0F}};
    for (int y = 0; y < 4; ++y)
        std::copy(rows[y], rows[y] + 2, buffer.Bits() + y * buffer.BytesPerLine);
    KitBitmapHandle mask;
    ASSERT_EQ(KitAllocateBitmap(&mask, 3, 1, 8), 1);
    textdraw::ReduceSupersampled(buffer, mask);
    EXPECT_EQ(mask.Bits()[0], 255);
    EXPECT_EQ(mask.Bits()[1], 15);
    EXPECT_EQ(mask.Bits()[2], 63);
    KitFreeBitmap(&buffer);
    KitFreeBitmap(&mask);
}

TEST(TextLayerDrawing, NewLayerStartsPlainAndAResizeIsAllOrNothing)
{
    QTextDocument doc;
    const TextLayout small(*Text(doc, "ab", 12), 0);
    CTextLayer layer;
    // These values all differ from what the test expects after RenderText, so each check below
    // proves a reset and not an untouched default.
    layer.SetPosition(7, 9);
    layer.SetOpacity(30);
    layer.SetVisible(false);
    layer.SetAntiAliased(true);
    layer.SetFillKind(FILL_WHITE);
    ASSERT_TRUE(textdraw::RenderText(layer, small));
    EXPECT_EQ(layer.GetRect(), CRect(0, 0, small.Bounds().Width(), small.Bounds().Height()));
    EXPECT_EQ(layer.GetOpacity(), 100);
    EXPECT_TRUE(layer.IsVisible());
    EXPECT_FALSE(layer.IsAntiAliased());
    EXPECT_EQ(layer.GetFillKind(), FILL_TRANSPARENT);
    ASSERT_NE(layer.GetSupersamplingBuffer(), nullptr);
    EXPECT_EQ(layer.GetSupersamplingBuffer()->Width, layer.GetWidth() * 4);

    // Too wide for the buffer at four times the size, though the image
    // itself would fit: the layer keeps all it had.
    layer.SetPosition(7, 9);
    QTextDocument wide;
    // At 96 dpi 72 points are 96 pixels, so 80 full-width characters take about 7680, and four
    // times that is more than 30000.
    const TextLayout tooWide(*Text(wide, QString(80, u'Ｗ'), 72), 0);
    ASSERT_GT(tooWide.Bounds().Width(), 7500);
    // The addresses are kept to show that a refused resize leaves the very same bitmaps in place,
    // not equal copies.
    const KitBitmapHandle* image = layer.GetImage();
    const KitBitmapHandle* buffer = layer.GetSupersamplingBuffer();
    EXPECT_FALSE(textdraw::ResizeToText(layer, tooWide));
    EXPECT_EQ(layer.GetRect(), CRect(7, 9, 7 + small.Bounds().Width(), 9 + small.Bounds().Height()));
    EXPECT_EQ(layer.GetImage(), image);
    EXPECT_EQ(layer.GetSupersamplingBuffer(), buffer);
    EXPECT_TRUE(layer.HasPixels());

    QTextDocument larger;
    const TextLayout grown(*Text(larger, "abc\ndef", 20), 0);
    // A resize that succeeds after the refused one keeps the position (7, 9) and takes width and
    // height from the new bounds.
    ASSERT_TRUE(textdraw::ResizeToText(layer, grown));
    EXPECT_EQ(layer.GetRect(), CRect(7, 9, 7 + grown.Bounds().Width(), 9 + grown.Bounds().Height()));
    EXPECT_TRUE(layer.HasPixels());
}

} // namespace
