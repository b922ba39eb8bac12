#include "text/gl3d/Text3DRender.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "kit/KitBitmapOps.h"
#include "model/layers/C3DTextLayer.h"
#include "panels/CDibSection.h"
#include "text/gl3d/CText3D.h"

namespace {

enum class Pass { Colour, Mask };

// The sum over a block of a byte of each sample, or of 255 for each sample
// whose first byte is at least 127.
struct Downsampler {
    const CDibSection& section;
    CRect tile;      // in samples, y up from the bottom
    int factor;
    int sampledHeight;

    // The section row (bottom first) and column of sample (sx, sy from the top).
    const unsigned char* Sample(const unsigned char* bits, int sx, int sy) const
    {
        const int row = sampledHeight - 1 - sy - tile.top;
        return bits + std::ptrdiff_t(row) * section.GetBytesPerLine() + std::ptrdiff_t(sx - tile.left) * 3;
    }

    void Run(Pass pass, KitBitmapHandle* target) const
    {
        const auto* bits = static_cast<const unsigned char*>(const_cast<CDibSection&>(section).GetBits());
        const int area = factor * factor;
        const int height = sampledHeight / factor;
        for (int y = height - tile.bottom / factor; y < height - tile.top / factor; ++y) {
            BYTE* out = target->Row(y);
            for (int x = tile.left / factor; x < tile.right / factor; ++x) {
                int sums[3] = {0, 0, 0};
                for (int ky = 0; ky < factor; ++ky)
                    for (int kx = 0; kx < factor; ++kx) {
                        const unsigned char* s = Sample(bits, factor * x + kx, factor * y + ky);
                        if (pass == Pass::Mask) {
                            sums[0] += s[0] >= 127 ? 255 : 0;
                        } else {
                            sums[0] += s[0];
                            sums[1] += s[1];
                            sums[2] += s[2];
                        }
                    }
                if (pass == Pass::Mask) {
                    out[x] = BYTE(sums[0] / area);
                } else {
                    for (int c = 0; c < 3; ++c)
                        out[3 * x + c] = BYTE(sums[c] / area);
                }
            }
        }
    }
};

} // namespace

bool RenderText3D(const CText3D& model, KitBitmapHandle* image, KitBitmapHandle* mask, int factor, int maxTile)
{
    const int width = image->Width, height = image->Height;
    if (width < 1 || height < 1 || mask->Width != width || mask->Height != height || factor < 1 ||
        maxTile < factor || maxTile > COpenGL::kMaxSide)
        return false;
    const std::int64_t sampledWidth = std::int64_t(width) * factor, sampledHeight = std::int64_t(height) * factor;
    // Tiles are whole blocks of samples.
    const int tileSide = maxTile / factor * factor;
    CDibSection section;
    if (!section.Create(int(std::min<std::int64_t>(tileSide, sampledWidth)),
                        int(std::min<std::int64_t>(tileSide, sampledHeight)), 24))
        return false;
    std::unique_ptr<CText3D> copy = model.CreateCopy(&section);
    if (!copy)
        return false;
    for (const Pass pass : {Pass::Colour, Pass::Mask}) {
        if (pass == Pass::Mask)
            copy->SetupMaskPass();
        for (std::int64_t top = 0; top < sampledHeight; top += tileSide)
            for (std::int64_t left = 0; left < sampledWidth; left += tileSide) {
                const CRect tile(int(left), int(top), int(std::min(left + tileSide, sampledWidth)),
                                 int(std::min(top + tileSide, sampledHeight)));
                copy->ResizeTile(int(sampledWidth), int(sampledHeight), tile);
                copy->Render();
                Downsampler{section, tile, factor, int(sampledHeight)}.Run(pass, pass == Pass::Mask ? mask : image);
            }
    }
    return true;
}

bool RenderText3DLayer(const CText3D& model, C3DTextLayer& layer, int width, int height, bool antiAlias)
{
    if (width < 1 || height < 1)
        return false;
    KitBitmapHandle image, mask;
    const bool rendered = KitAllocateBitmap(&image, width, height, 24) == 1 &&
                          KitAllocateBitmap(&mask, width, height, 8) == 1 &&
                          RenderText3D(model, &image, &mask, antiAlias ? kSupersampling : 1);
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
