/*
 * Sizes a text layer's bitmaps to a laid-out text and draws the text into them. Sizing comes first
 * and takes its measures from the layout's bounds; painting then relies on those bitmaps. A
 * hard-edged text is drawn straight into the mask. An anti-aliased one is drawn four times as
 * large in grey, packed to one bit per pixel in the layer's buffer, and counted back down to one
 * mask byte per block.
 */
#include "text/TextLayerDrawing.h"

#include <QImage>

#include <array>

#include "model/layers/CTextLayer.h"
#include "text/TextLayout.h"

namespace textdraw {

namespace {

// ReduceSupersampled reads one nibble per mask pixel and row, so its table and shifts are tied to
// this being 4.
constexpr int kSupersampling = 4;

void FillWithTextColor(CTextLayer& layer, const TextLayout& text)
{
    FillKitBitmapRect(layer.Image(), text.TextColor(), nullptr);
}

// The grey rows of the supersampled text into the buffer's bits, the
// leftmost pixel in the high bit; a pixel is set from 128 on, which is
// its high bit.
void PackBits(const QImage& grey, KitBitmapHandle& buffer)
{
    // With a width of 20, two whole bytes are packed at once and the last 4 pixels go into the
    // high bits of a third.
    const int whole = buffer.Width / 8;
    for (int y = 0; y < buffer.Height; ++y) {
        const uchar* in = grey.constScanLine(y);
        BYTE* out = buffer.Bits() + qsizetype(y) * buffer.BytesPerLine;
        // The tail below only sets bits, so the row has to be zero before it; this also clears the
        // padding.
        std::fill(out, out + buffer.BytesPerLine, BYTE(0));
        for (int b = 0; b < whole; ++b, in += 8) {
            out[b] = BYTE((in[0] & 0x80) | (in[1] & 0x80) >> 1 | (in[2] & 0x80) >> 2 | (in[3] & 0x80) >> 3 |
                          (in[4] & 0x80) >> 4 | (in[5] & 0x80) >> 5 | (in[6] & 0x80) >> 6 | (in[7] & 0x80) >> 7);
        }
        for (int x = whole * 8; x < buffer.Width; ++x, ++in)
            out[whole] |= BYTE((*in & 0x80) >> (x & 7));
    }
}

BOOL SizeTo(CTextLayer& layer, const TextLayout& text)
{
    const CRect bounds = text.Bounds();
    // Empty bounds end the test before ReplaceBitmaps is called, so the layer's bitmaps are not
    // touched.
    return bounds.Width() > 0 && bounds.Height() > 0 && layer.ReplaceBitmaps(bounds.Width(), bounds.Height());
}

} // namespace

BOOL RenderText(CTextLayer& layer, const TextLayout& text)
{
    layer.FreeBitmaps();
    layer.SetPosition(0, 0);
    layer.SetVisible(true);
    layer.SetOpacity(100);
    layer.SetAntiAliased(false);
    layer.SetFillKind(FILL_TRANSPARENT);
    return SizeTo(layer, text);
}

BOOL ResizeToText(CTextLayer& layer, const TextLayout& text)
{
    return SizeTo(layer, text);
}

void PaintText(CTextLayer& layer, const TextLayout& text)
{
    layer.SetAntiAliased(false);
    FillWithTextColor(layer, text);
    KitBitmapHandle* mask = layer.Mask();
    text.DrawMask(mask->Bits(), mask->Width, mask->Height, mask->BytesPerLine, 1);
}

void PaintTextAntiAliased(CTextLayer& layer, const TextLayout& text)
{
    layer.SetAntiAliased(true);
    FillWithTextColor(layer, text);
    KitBitmapHandle* buffer = layer.SupersamplingBuffer();
    // The image starts uninitialised; DrawMask clears the rows itself before it draws.
    QImage grey(buffer->Width, buffer->Height, QImage::Format_Grayscale8);
    text.DrawMask(grey.bits(), grey.width(), grey.height(), int(grey.bytesPerLine()), kSupersampling);
    PackBits(grey, *buffer);
    ReduceSupersampled(*buffer, *layer.Mask());
}

void ReduceSupersampled(const KitBitmapHandle& buffer, KitBitmapHandle& mask)
{
    // The number of set bits in each nibble value; 11 is binary 1011 and gives 3.
    static constexpr std::array<int, 16> kBits = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    for (int y = 0; y < mask.Height; ++y) {
        BYTE* out = mask.Bits() + qsizetype(y) * mask.BytesPerLine;
        for (int x = 0; x < mask.Width; ++x) {
            // Mask pixel x is the high nibble of byte x / 2 when x is even.
            const int shift = (x & 1) ? 0 : 4;
            int count = 0;
            for (int row = 0; row < kSupersampling; ++row) {
                const BYTE* in = buffer.Bits() + qsizetype(y * kSupersampling + row) * buffer.BytesPerLine;
                // Mask pixel 5, for example, is the low nibble of byte 2 in each of its four
                // buffer rows.
                count += kBits[(in[x >> 1] >> shift) & 0x0F];
            }
            // One bit gives 15 and all sixteen give 255. Zero needs its own case, since 0 - 1
            // would wrap to 255 in a byte.
            out[x] = BYTE(count == 0 ? 0 : count * 16 - 1);
        }
    }
}

} // namespace textdraw
