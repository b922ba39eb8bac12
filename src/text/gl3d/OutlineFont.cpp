#include "text/gl3d/OutlineFont.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QPainterPath>
#include <QTransform>

#include "platform/FontMap.h"
#include "text/gl3d/GlyphTessellator.h"

namespace {

constexpr BYTE kShiftJisCharSet = 128;
// The finest flattening step, for a deviation of 0, and the coarsest.
constexpr double kFinestDeviation = 0.002;
constexpr double kCoarsestDeviation = 0.25;
// Qt flattens curves to within half a unit of the transformed path.
constexpr double kQtFlatness = 0.5;
// Made-up variants: the outline grows by this much on each side, and
// leans by this much per unit of height.
constexpr double kEmboldenEdge = 0.016;
constexpr double kSlant = 0.2;

QRawFont RawFontOf(const QString& family, bool bold, bool italic)
{
    QFont font(family);
    font.setBold(bold);
    font.setItalic(italic);
    font.setPixelSize(256);
    QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid())
        raw.setPixelSize(raw.unitsPerEm());
    return raw;
}

double SignedArea(const QPolygonF& contour)
{
    double area = 0.0;
    for (qsizetype i = 0, n = contour.size(); i < n; ++i) {
        const QPointF& a = contour[i];
        const QPointF& b = contour[(i + 1) % n];
        area += a.x() * b.y() - b.x() * a.y();
    }
    return area / 2.0;
}

// +1 when the outer contours run counter-clockwise (y up), -1 otherwise;
// the largest contour is an outer one.
double Orientation(const std::vector<QPolygonF>& contours)
{
    double largest = 0.0;
    for (const QPolygonF& c : contours) {
        const double a = SignedArea(c);
        if (std::abs(a) > std::abs(largest))
            largest = a;
    }
    return largest < 0.0 ? -1.0 : 1.0;
}

QPointF UnitNormal(QPointF from, QPointF to)
{
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    return length > 0.0 ? QPointF(d.y() / length, -d.x() / length) : QPointF();
}

// Moves every edge outward from the filled side by `edge`: each corner
// along the mean of its two edges' normals, mitred (at most twice the
// distance, so a sharp spike does not shoot out).
void Embolden(std::vector<QPolygonF>* contours, double edge)
{
    const double outward = Orientation(*contours) * edge;
    for (QPolygonF& c : *contours) {
        const QPolygonF original = c;
        const qsizetype n = original.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF& here = original[i];
            const QPointF after = UnitNormal(here, original[(i + 1) % n]);
            QPointF normal = UnitNormal(original[(i + n - 1) % n], here) + after;
            const double length = std::hypot(normal.x(), normal.y());
            double miter = 1.0;
            if (length > 1e-9) {
                normal /= length;
                miter = 1.0 / std::max(QPointF::dotProduct(normal, after), 0.5);
            } else {
                normal = after;
            }
            c[i] = here + normal * (outward * miter);
        }
    }
}

std::vector<QPolygonF> Flatten(const QPainterPath& path, double unitsPerEm, double deviation, bool slant)
{
    const double step = std::clamp(deviation > 0.0 ? deviation : kFinestDeviation, kFinestDeviation,
                                   kCoarsestDeviation);
    // Scaled so that Qt's flatness stands for the deviation asked for.
    const double fine = kQtFlatness / step;
    const QTransform toFine = QTransform::fromScale(fine / unitsPerEm, -fine / unitsPerEm);
    std::vector<QPolygonF> contours;
    for (QPolygonF polygon : path.toSubpathPolygons(toFine)) {
        // Closed polygons repeat their first point at the end.
        if (polygon.size() > 1 && polygon.first() == polygon.last())
            polygon.removeLast();
        if (polygon.size() < 3)
            continue;
        for (QPointF& p : polygon)
            p = QPointF(p.x() / fine + (slant ? kSlant * p.y() / fine : 0.0), p.y() / fine);
        contours.push_back(std::move(polygon));
    }
    return contours;
}

double BlackBoxHeight(const std::vector<QPolygonF>& contours)
{
    double top = 0.0, bottom = 0.0;
    bool any = false;
    for (const QPolygonF& c : contours)
        for (const QPointF& p : c) {
            top = any ? std::max(top, p.y()) : p.y();
            bottom = any ? std::min(bottom, p.y()) : p.y();
            any = true;
        }
    return top - bottom;
}

void EmitFaces(const std::vector<QPointF>& triangles, double back)
{
    glBegin(GL_TRIANGLES);
    glNormal3d(0.0, 0.0, 1.0);
    for (const QPointF& p : triangles)
        glVertex3d(p.x(), p.y(), 0.0);
    glNormal3d(0.0, 0.0, -1.0);
    for (auto p = triangles.rbegin(); p != triangles.rend(); ++p)
        glVertex3d(p->x(), p->y(), back);
    glEnd();
}

void EmitSides(const std::vector<QPolygonF>& contours, double back)
{
    const double outward = Orientation(contours);
    glBegin(GL_QUADS);
    for (const QPolygonF& c : contours)
        for (qsizetype i = 0, n = c.size(); i < n; ++i) {
            const QPointF& a = c[i];
            const QPointF& b = c[(i + 1) % n];
            const QPointF normal = UnitNormal(a, b) * outward;
            glNormal3d(normal.x(), normal.y(), 0.0);
            glVertex3d(a.x(), a.y(), 0.0);
            glVertex3d(a.x(), a.y(), back);
            glVertex3d(b.x(), b.y(), back);
            glVertex3d(b.x(), b.y(), 0.0);
        }
    glEnd();
}

} // namespace

OutlineFont::OutlineFont(const QString& face, bool bold, bool italic)
{
    const QString family = MapFontFamily(face, kShiftJisCharSet);
    m_font = RawFontOf(family, bold, italic);
    m_fallback = RawFontOf(MapFontFamily(QString(), kShiftJisCharSet), bold, italic);
    if (!m_font.isValid() || (!bold && !italic))
        return;
    // A style the family does not have gives its regular font file again
    // (the same header table): the outlines are then styled here.
    const QByteArray header = m_font.fontTable("head");
    m_bEmbolden = bold && RawFontOf(family, false, italic).fontTable("head") == header;
    m_bSlant = italic && RawFontOf(family, bold, false).fontTable("head") == header;
}

const QRawFont& OutlineFont::FontFor(char32_t character, quint32* glyph) const
{
    const QString text = QString::fromUcs4(&character, 1);
    for (const QRawFont* font : {&m_font, &m_fallback}) {
        const QList<quint32> indexes = font->isValid() ? font->glyphIndexesForString(text) : QList<quint32>();
        *glyph = indexes.isEmpty() ? 0 : indexes.first();
        if (*glyph != 0)
            return *font;
    }
    // The face's missing-glyph box, as a font without the character shows.
    return m_font;
}

GlyphShape OutlineFont::Shape(char32_t character, float deviation) const
{
    GlyphShape shape;
    if (!IsValid())
        return shape;
    quint32 glyph = 0;
    const QRawFont& font = FontFor(character, &glyph);
    const double unitsPerEm = font.unitsPerEm();
    shape.contours = Flatten(font.pathForGlyph(glyph), unitsPerEm, deviation, m_bSlant);
    if (m_bEmbolden)
        Embolden(&shape.contours, kEmboldenEdge);
    shape.triangles = TessellateContours(shape.contours);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(QList<quint32>{glyph});
    shape.metrics.cellIncX = (advances.isEmpty() ? 0.0 : advances.first().x()) / unitsPerEm +
                             (m_bEmbolden ? 2.0 * kEmboldenEdge : 0.0);
    shape.metrics.blackBoxY = BlackBoxHeight(shape.contours);
    return shape;
}

GlyphMetrics OutlineFont::CompileGlyph(char32_t character, unsigned list, float deviation, float extrusion) const
{
    const GlyphShape shape = Shape(character, deviation);
    glNewList(list, GL_COMPILE);
    EmitFaces(shape.triangles, -extrusion);
    EmitSides(shape.contours, -extrusion);
    glTranslated(shape.metrics.cellIncX, 0.0, 0.0);
    glEndList();
    return shape.metrics;
}
