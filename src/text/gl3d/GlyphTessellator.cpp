/*
 * Feeds the contours to GLU as loops in the z = 0 plane and gathers the triangles through
 * callbacks, which get the Collector as their data pointer. Where contours cross, OnCombine makes
 * a new point that comes back through OnVertex like the given ones, so the result can hold points
 * no contour had. All state lives for one call.
 */
#include "text/gl3d/GlyphTessellator.h"

#include <GL/glu.h>

#include <array>
#include <deque>
#include <memory>

namespace {

struct Collector {
    std::vector<QPointF> triangles;
    // The tessellator keeps pointers to vertices until it is done.
    std::deque<std::array<GLdouble, 3>> vertices;
};

void OnVertex(void* vertex, void* data)
{
    const auto* v = static_cast<const GLdouble*>(vertex);
    static_cast<Collector*>(data)->triangles.emplace_back(v[0], v[1]);
}

void OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data)
{
    auto& vertices = static_cast<Collector*>(data)->vertices;
    // A deque keeps its elements in place when it grows at the end; a vector could move them and
    // break GLU's pointers.
    vertices.push_back({coords[0], coords[1], coords[2]});
    *out = vertices.back().data();
}

// Asking for edge flags makes the tessellator hand out separate triangles
// only, never fans or strips.
void OnEdgeFlag(GLboolean, void*) {}

using TessDeleter = decltype(&gluDeleteTess);

} // namespace

std::vector<QPointF> TessellateContours(const std::vector<QPolygonF>& contours)
{
    std::unique_ptr<GLUtesselator, TessDeleter> tess(gluNewTess(), &gluDeleteTess);
    if (!tess)
        return {};
    Collector collector;
    gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    // With the normal given, GLU works out none itself, and the triangles run counter-clockwise
    // seen from +z.
    gluTessNormal(tess.get(), 0.0, 0.0, 1.0);
    gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnVertex));
    gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnCombine));
    gluTessCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&OnEdgeFlag));
    gluTessBeginPolygon(tess.get(), &collector);
    for (const QPolygonF& contour : contours) {
        gluTessBeginContour(tess.get());
        for (const QPointF& p : contour) {
            collector.vertices.push_back({p.x(), p.y(), 0.0});
            // The first pointer is the position, the second what OnVertex gets back.
            gluTessVertex(tess.get(), collector.vertices.back().data(), collector.vertices.back().data());
        }
        gluTessEndContour(tess.get());
    }
    gluTessEndPolygon(tess.get());
    // A damaged outline can leave an unfinished triangle behind.
    collector.triangles.resize(collector.triangles.size() / 3 * 3);
    return collector.triangles;
}
