/*
 * Produces 24-bit rows of the flattened canvas. Fill takes them from the display composite if that
 * is current and has the canvas's size, and otherwise flattens the layers into a small temporary
 * layer, one band at a time. Both routes end in OverWhite, which blends each pixel by table
 * look-up. FillBitmap is Fill over all rows of a bitmap.
 */
#include "model/document/FlatRows.h"

#include <algorithm>

#include "model/blend/GreyBlendTables.h"
#include "model/document/CPhotoDoc.h"

namespace {

// Bands of this many rows keep a stale cache's flatten to a few megabytes.
constexpr int kBandRows = 64;

// One row: the colour over white by its coverage.
void OverWhite(const BYTE* colour, const BYTE* coverage, int width, BYTE* out, bool redFirst)
{
    const BYTE* white = g_GreyBlendTables[GREY_TABLE_255];
    const int red = redFirst ? 0 : 2, blue = 2 - red;
    for (int x = 0; x < width; ++x, colour += 3, out += 3) {
        const int a = coverage[x];
        // The table is indexed by colour * 256 + coverage: colour 10 at coverage 128 reads entry
        // 2688. The source is blue first, so colour[2] is red.
        out[red] = white[colour[2] * 256 + a];
        out[1] = white[colour[1] * 256 + a];
        out[blue] = white[colour[0] * 256 + a];
    }
}

} // namespace

bool FlatRows::Fill(int first, int count, BYTE* out, std::ptrdiff_t stride, bool redFirst) const
{
    const int width = m_doc.GetWidth();
    const CDisplayCache& cache = m_doc.GetDisplayCache();
    const CLayer* composite = cache.GetComposite();
    if (m_doc.IsDisplayCurrent() && composite && composite->HasPixels() && composite->GetWidth() == width &&
        composite->GetHeight() == m_doc.GetHeight()) {
        for (int y = first; y < first + count; ++y, out += stride)
            OverWhite(composite->GetImage()->Row(y), composite->GetMask()->Row(y), width, out, redFirst);
        return true;
    }
    CLayer band;
    for (int top = first; top < first + count; top += kBandRows) {
        // The last band is cut short: first 10 and count 150 give bands of 64, 64 and 22 rows at
        // 10, 74 and 138.
        const int rows = std::min(kBandRows, first + count - top);
        // On failure the rows of earlier bands have already been written to out.
        if (!band.Create(width, rows, FILL_TRANSPARENT, RGB(255, 255, 255)))
            return false;
        band.SetPosition(0, top);
        const CRect area(0, top, width, top + rows);
        band.Flatten(m_doc.GetLayers(), &area);
        for (int y = 0; y < rows; ++y, out += stride)
            OverWhite(band.GetImage()->Row(y), band.GetMask()->Row(y), width, out, redFirst);
    }
    return true;
}

bool FlatRows::FillBitmap(KitBitmapHandle* bitmap) const
{
    // Fill writes the canvas's width in every row, so the bitmap must not be narrower.
    return Fill(0, bitmap->Height, bitmap->Bits(), bitmap->BytesPerLine, false);
}
