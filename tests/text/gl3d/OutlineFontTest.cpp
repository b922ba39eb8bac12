#include <QRectF>
#include <gtest/gtest.h>

#include "text/gl3d/OutlineFont.h"

namespace {

double TriangleArea(const std::vector<QPointF>& t)
{
    double area = 0.0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        area += std::abs((t[i + 1].x() - t[i].x()) * (t[i + 2].y() - t[i].y()) -
                         (t[i + 2].x() - t[i].x()) * (t[i + 1].y() - t[i].y())) / 2.0;
    return area;
}

QRectF Bounds(const GlyphShape& shape)
{
    QRectF box;
    for (const QPolygonF& c : shape.contours)
        box |= c.boundingRect();
    return box;
}

} // namespace

// In em units, y up, baseline at 0: an "O" fills its ring and not its hole.
TEST(OutlineFont, GlyphsAreFilledInEmUnitsByTheirWinding)
{
    const OutlineFont font(QStringLiteral("DejaVu Sans"), false, false);
    ASSERT_TRUE(font.IsValid());
    const GlyphShape o = font.Shape(U'O', 0.0f);
    const QRectF box = Bounds(o);
    EXPECT_NEAR(box.bottom(), 0.73, 0.05);  // QRectF's bottom is its larger y: the top of the glyph
    EXPECT_NEAR(box.top(), -0.01, 0.03);
    EXPECT_NEAR(o.metrics.blackBoxY, box.height(), 1e-9);
    EXPECT_GT(o.metrics.cellIncX, box.width());
    EXPECT_LT(TriangleArea(o.triangles), box.width() * box.height() * 0.6);
    EXPECT_GT(TriangleArea(o.triangles), box.width() * box.height() * 0.2);

    const GlyphShape space = font.Shape(U' ', 0.0f);
    EXPECT_TRUE(space.triangles.empty());
    EXPECT_GT(space.metrics.cellIncX, 0.2);
}

// Half-width katakana and kanji a Latin face lacks come from the Japanese face.
TEST(OutlineFont, CharactersTheFaceLacksComeFromTheJapaneseFace)
{
    const OutlineFont font(QStringLiteral("DejaVu Sans"), false, false);
    for (const char32_t c : {U'\uFF71', U'\uFF9F', U'\u6F22'}) {
        EXPECT_GT(TriangleArea(font.Shape(c, 0.0f).triangles), 0.01) << int(c);
    }
}

// The Japanese face has no bold or italic of its own: they are made up.
TEST(OutlineFont, MissingBoldAndItalicAreMadeUp)
{
    const QString face = QStringLiteral("IPAGothic");
    const GlyphShape plain = OutlineFont(face, false, false).Shape(U'I', 0.0f);
    const GlyphShape bold = OutlineFont(face, true, false).Shape(U'I', 0.0f);
    const GlyphShape italic = OutlineFont(face, false, true).Shape(U'I', 0.0f);
    EXPECT_GT(TriangleArea(bold.triangles), TriangleArea(plain.triangles) * 1.2);
    EXPECT_GT(bold.metrics.cellIncX, plain.metrics.cellIncX);
    EXPECT_NEAR(TriangleArea(italic.triangles), TriangleArea(plain.triangles), 1e-3);
    EXPECT_GT(Bounds(italic).right(), Bounds(plain).right() + 0.1);
}

// A coarse deviation flattens curves into fewer corners.
TEST(OutlineFont, DeviationSetsTheFlatteningStep)
{
    const OutlineFont font(QStringLiteral("DejaVu Sans"), false, false);
    auto corners = [&](float deviation) {
        std::size_t n = 0;
        for (const QPolygonF& c : font.Shape(U'O', deviation).contours)
            n += std::size_t(c.size());
        return n;
    };
    EXPECT_GT(corners(0.0f), 2 * corners(0.05f));
}
