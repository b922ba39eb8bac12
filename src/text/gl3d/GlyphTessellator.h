#pragma once

// Triangles that cover the inside of a glyph's flattened contours by the
// nonzero winding rule, as the outline fonts of the 3-D text fill them.
// GLU's tessellator does the work; no GL context is needed.

#include <vector>

#include <QPointF>
#include <QPolygonF>

// Every three points are one triangle; an empty result for no area.
std::vector<QPointF> TessellateContours(const std::vector<QPolygonF>& contours);
