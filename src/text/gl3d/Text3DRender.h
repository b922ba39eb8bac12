#pragma once

// The 3-D text drawn into a layer by a copy of the model, at `factor`
// times the layer's size and averaged back over factor x factor samples
// (4 anti-aliases; 1 is a plain rendering): the colour, and the coverage
// as the share of samples inside the text's silhouette (cut at 127: a
// plain mask is 0 or 255). Pictures larger than the renderer draws at once
// are drawn in tiles of the same projection.

#include "kit/KitBitmapHandle.h"
#include "text/gl3d/COpenGL.h"

class C3DTextLayer;
class CText3D;

constexpr int kSupersampling = 4;

// image (24 bits) and mask (8 bits) of the same size receive the text;
// false, with them unchanged, when no context can be made. tileSide bounds
// the part of the picture drawn at once.
bool RenderText3D(const CText3D& model, KitBitmapHandle* image, KitBitmapHandle* mask, int factor,
                  int tileSide = COpenGL::kMaxSide);

// The layer sized to width x height (its position kept) and the model drawn
// into it, anti-aliased or not; false, with the layer as it was, for a
// side below 1, a failed allocation or no context.
bool RenderText3DLayer(const CText3D& model, C3DTextLayer& layer, int width, int height, bool antiAlias);
