#pragma once

// The outline glyphs of a face as the 3-D text draws them: each glyph a
// display list of its flattened outline, filled front (z = 0, facing +z)
// and back (z = -extrusion), joined by side walls, with normals, in units
// of the em square (1.0), ending with a move to the next glyph's origin.
// Faces without a bold or italic variant get one made up: the outlines
// grown outward, or slanted.

#include <vector>

#include <QPointF>
#include <QPolygonF>
#include <QRawFont>
#include <QString>

struct GlyphMetrics {
    double cellIncX = 0.0;   // advance to the next glyph
    double blackBoxY = 0.0;  // height of the inked box
};

// One glyph flattened: its contours (closed, em units, y up), the
// triangles that fill them (every three points one), and its metrics.
struct GlyphShape {
    std::vector<QPolygonF> contours;
    std::vector<QPointF> triangles;
    GlyphMetrics metrics;
};

class OutlineFont {
public:
    OutlineFont(const QString& face, bool bold, bool italic);

    bool IsValid() const { return m_font.isValid(); }

    // deviation is the largest distance of the flattened outline from the
    // curve (em units; 0 takes the finest step).
    GlyphShape Shape(char32_t character, float deviation) const;
    // Compiles display list `list` of the character in the current context.
    GlyphMetrics CompileGlyph(char32_t character, unsigned list, float deviation, float extrusion) const;

private:
    // The font that has a glyph for the character: the face, or the
    // Japanese fallback for characters the face lacks.
    const QRawFont& FontFor(char32_t character, quint32* glyph) const;

    QRawFont m_font;
    QRawFont m_fallback;
    bool m_bEmbolden = false;
    bool m_bSlant = false;
};
