/*
 * Draws the model tile by tile at the enlarged size and shrinks each tile into the colour and mask
 * bitmaps. RenderText3D makes one copy of the model sized for the largest tile, then for each tile
 * moves the copy's view, renders, and has the Downsampler write the picture rows the tile covers.
 * RenderText3DLayer runs this on scratch bitmaps and copies them into the layer at the end, so a
 * failed rendering does not reach the layer's pixels.
 */
#include "text/gl3d/Text3DRender.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "kit/KitBitmapOps.h"
#include "model/layers/C3DTextLayer.h"
#include "text/gl3d/CText3D.h"

namespace {

// Each layer pixel the average of its factor x factor block of samples:
// of each colour byte, and of 255 for each sample whose alpha is at least
// 127 (inside the silhouette).
struct Downsampler {
    const unsigned char* pixels;  // red, green, blue, alpha, bottom row first
    int rowPixels;
    CRect tile;                   // in samples, y up from the bottom
    int factor;
    int sampledHeight;

    // The buffer row of sample row sy, counted from the top of the picture.
    const unsigned char* Row(int sy) const
    {
        // The buffer holds just the tile, bottom row first, so the row is mirrored and then
        // shifted by the tile's lower edge. With 40 sampled rows and tile.top 0, sy 39 gives
        // buffer row 0 and sy 0 gives row 39.
        return pixels + std::ptrdiff_t(sampledHeight - 1 - sy - tile.top) * rowPixels * 4;
    }

    void Run(KitBitmapHandle* image, KitBitmapHandle* mask) const
    {
        const int area = factor * factor;
        const int height = sampledHeight / factor;
        const int first = tile.left / factor, last = tile.right / factor;
        std::vector<int> sums(std::size_t(last - first) * 4);
        // Picture rows count downwards, so tile.bottom, the upper edge in y up, gives the first
        // row. The divisions are exact because tile edges are multiples of factor.
        for (int y = height - tile.bottom / factor; y < height - tile.top / factor; ++y) {
            std::fill(sums.begin(), sums.end(), 0);
            for (int ky = 0; ky < factor; ++ky) {
                const unsigned char* s = Row(factor * y + ky);
                int* sum = sums.data();
                for (int x = first; x < last; ++x, sum += 4)
                    for (int kx = 0; kx < factor; ++kx, s += 4) {
                        // Samples hold red first and the bitmap blue first, hence the swap.
                        sum[0] += s[2];
                        sum[1] += s[1];
                        sum[2] += s[0];
                        sum[3] += s[3] >= 127 ? 255 : 0;
                    }
            }
            BYTE* colour = image->Row(y);
            BYTE* coverage = mask->Row(y);
            const int* sum = sums.data();
            for (int x = first; x < last; ++x, sum += 4) {
                for (int c = 0; c < 3; ++c)
                    colour[3 * x + c] = BYTE(sum[c] / area);
                // The division truncates: with factor 4 and 5 of 16 samples inside, 1275 / 16
                // gives 79, and all 16 give 255.
                coverage[x] = BYTE(sum[3] / area);
            }
        }
    }
};

} // namespace

bool RenderText3D(const CText3D& model, KitBitmapHandle* image, KitBitmapHandle* mask, int factor, int maxTile)
{
    const int width = image->Width, height = image->Height;
    // A maxTile below factor would make tileSide 0 and the tile loops endless.
    if (width < 1 || height < 1 || mask->Width != width || mask->Height != height || factor < 1 ||
        maxTile < factor || maxTile > COpenGL::kMaxSide)
        return false;
    const std::int64_t sampledWidth = std::int64_t(width) * factor, sampledHeight = std::int64_t(height) * factor;
    // Tiles are whole blocks of samples.
    const int tileSide = maxTile / factor * factor;
    std::unique_ptr<CText3D> copy = model.CreateCopy(int(std::min<std::int64_t>(tileSide, sampledWidth)),
                                                     int(std::min<std::int64_t>(tileSide, sampledHeight)));
    if (!copy)
        return false;
    for (std::int64_t top = 0; top < sampledHeight; top += tileSide)
        for (std::int64_t left = 0; left < sampledWidth; left += tileSide) {
            const CRect tile(int(left), int(top), int(std::min(left + tileSide, sampledWidth)),
                             int(std::min(top + tileSide, sampledHeight)));
            copy->ResizeTile(int(sampledWidth), int(sampledHeight), tile);
            copy->Render();
            Downsampler{copy->GetPixels(), copy->GetBufferWidth(), tile, factor, int(sampledHeight)}.Run(image, mask);
        }
    return true;
}

bool RenderText3DLayer(const CText3D& model, C3DTextLayer& layer, int width, int height, bool antiAlias)
{
    if (width < 1 || height < 1)
        return false;
    KitBitmapHandle image, mask;
    // The chain stops at its first failure; both handles are released below however far it got.
    const bool rendered = KitAllocateBitmap(&image, width, height, 24) == 1 &&
                          KitAllocateBitmap(&mask, width, height, 8) == 1 &&
                          RenderText3D(model, &image, &mask, antiAlias ? kSupersampling : 1);
    // A layer that already has this size keeps its bitmaps and is overwritten in place.
    const bool fits = layer.HasPixels() && layer.GetWidth() == width && layer.GetHeight() == height;
    const bool sized = rendered && (fits || layer.Render3D(width, height));
    if (sized) {
        KitCopyBitmapData(layer.Image(), &image);
        KitCopyBitmapData(layer.Mask(), &mask);
    }
    KitFreeBitmap(&image);
    KitFreeBitmap(&mask);
    return sized;
}
