/*
 * Stores and restores the pixel rows, selection and layer attributes of one undo step. Rows are
 * cut from a layer's bitmaps over the snapshot rectangle and later pasted back at that same canvas
 * rectangle, so the rows and m_rcSnapshot must change together. A partial record can be completed
 * by laying it over an older one, after which it describes its layer alone.
 */
#include "model/undo/CUndoRecord.h"

#include <algorithm>
#include <cstring>

#include "model/layers/C3DTextLayer.h"
#include "model/layers/CLayer.h"
#include "model/layers/LayerBitmaps.h"

namespace undorows {

UndoRows Copy(const KitBitmapHandle& bitmap, CPoint origin, const CRect& rect)
{
    const int bytes = bitmap.BitsPerPixel / 8;
    // An inverted rectangle has a negative height, which would turn into a huge size without the
    // max.
    UndoRows rows(std::size_t(std::max(0, rect.Height())));
    for (int i = 0; i < rect.Height(); ++i) {
        // Canvas coordinates become bitmap ones by subtracting origin: at 3 bytes a pixel,
        // rect.left 14 and origin.x 10 start 12 bytes into the row.
        const BYTE* src = bitmap.Row(rect.top - origin.y + i) + std::ptrdiff_t(rect.left - origin.x) * bytes;
        rows[std::size_t(i)].assign(src, src + std::ptrdiff_t(rect.Width()) * bytes);
    }
    return rows;
}

void Paste(KitBitmapHandle* bitmap, CPoint origin, const CRect& rect, const UndoRows& rows)
{
    if (!bitmap || !bitmap->Bits() || rows.empty())
        return;
    const int bytes = bitmap->BitsPerPixel / 8;
    const CRect target(origin.x, origin.y, origin.x + bitmap->Width, origin.y + bitmap->Height);
    CRect clip;
    if (!clip.IntersectRect(&rect, &target))
        return;
    for (int y = clip.top; y < clip.bottom; ++y) {
        // Rows are indexed from rect, not from the clipped part: with rect.left 10, clip.left 12
        // and 3 bytes a pixel, copying starts at byte 6 of the stored row. A non-empty rows must
        // therefore hold one entry per line of rect.
        const std::vector<BYTE>& row = rows[std::size_t(y - rect.top)];
        const std::size_t from = std::size_t(clip.left - rect.left) * std::size_t(bytes);
        const std::size_t length = std::size_t(clip.Width()) * std::size_t(bytes);
        // A row too short for the span, such as one stored at a smaller pixel size, is skipped and
        // its destination pixels stay as they were.
        if (from + length > row.size())
            continue;
        std::memcpy(bitmap->Row(y - origin.y) + std::ptrdiff_t(clip.left - origin.x) * bytes, row.data() + from,
                    length);
    }
}

} // namespace undorows

void InitColorModeUndoData(ColorModeUndoData* data)
{
    if (!data)
        return;
    data->hasLayerLists = false;
    data->oldLayers.clear();
    data->newLayers.clear();
    data->oldColorMode = 0;
    data->newColorMode = 0;
}

UndoSubRecords* CUndoRecord::SubRecords()
{
    if (auto* list = std::get_if<UndoLayerListBlock>(&m_Extra))
        return &list->subRecords;
    if (auto* set = std::get_if<UndoLayerSetBlock>(&m_Extra))
        return &set->subRecords;
    return nullptr;
}

const UndoSubRecords* CUndoRecord::SubRecords() const
{
    // The cast is harmless because the other overload only looks up the block and changes nothing.
    return const_cast<CUndoRecord*>(this)->SubRecords();
}

const CUndoRecord* CUndoRecord::SubRecordFor(const CLayer* layer) const
{
    // Partial sub-records are passed over, since only a whole one can rebuild the layer without
    // older rows.
    if (const UndoSubRecords* subs = SubRecords())
        for (const auto& sub : *subs)
            if (sub->m_pLayer == layer && sub->IsBase())
                return sub.get();
    return nullptr;
}

std::size_t CUndoRecord::HeldBytes() const
{
    // Row buffers count by capacity, the memory really reserved, plus the vector object of each
    // row. Sub-records add their own object size through the recursion; names and layer lists are
    // left out.
    std::size_t total = sizeof(*this);
    for (const UndoRows* rows : {&m_ColourRows, &m_CoverageRows, &m_SelectionRows})
        for (const auto& row : *rows)
            total += row.capacity() + sizeof(row);
    if (m_pFloating)
        for (const UndoRows* rows : {&m_pFloating->colourRows, &m_pFloating->coverageRows})
            for (const auto& row : *rows)
                total += row.capacity() + sizeof(row);
    if (const UndoSubRecords* subs = SubRecords())
        for (const auto& sub : *subs)
            total += sub->HeldBytes();
    return total;
}

BOOL CUndoRecord::TakeRows(const CLayer& layer, bool colour)
{
    const CRect layerRect = layer.GetRect();
    // The old rows go before the checks, so a failed call leaves the record without rows rather
    // than with stale ones.
    m_ColourRows.clear();
    m_CoverageRows.clear();
    if (layerRect.IsRectEmpty()) {
        // An empty layer is wholly described by no rows at all.
        m_rcSnapshot = layerRect;
        m_bWhole = TRUE;
        return TRUE;
    }
    if (!layer.GetMask() || !layer.GetMask()->Bits() || (colour && !layer.HasPixels()))
        return FALSE;
    CRect rect;
    if (!rect.IntersectRect(&m_rcSnapshot, &layerRect))
        rect.SetRectEmpty();
    m_rcSnapshot = rect;
    if (rect.IsRectEmpty())
        return TRUE;
    const CPoint origin(layer.GetX(), layer.GetY());
    if (colour)
        m_ColourRows = undorows::Copy(*layer.GetImage(), origin, rect);
    m_CoverageRows = undorows::Copy(*layer.GetMask(), origin, rect);
    // The rectangle is already clipped to the layer, so comparing sizes is enough: for a 100 x 80
    // layer, 100 x 79 is partial.
    m_bWhole = rect.Width() >= layer.GetWidth() && rect.Height() >= layer.GetHeight();
    return TRUE;
}

BOOL CUndoRecord::TakeWholeLayer(const CLayer& layer, bool colour)
{
    // With the rectangle set to the layer's own, the clipping in TakeRows cuts nothing off.
    m_rcSnapshot = layer.GetRect();
    return TakeRows(layer, colour) && m_bWhole;
}

void CUndoRecord::TakeSelection(const KitBitmapHandle& mask, CPoint offset)
{
    // The mask is copied in its own coordinates, from 0, 0, and its canvas offset is kept apart. A
    // mask without bits gives no rows and a size of 0 x 0.
    m_SelectionRows = mask.Bits() ? undorows::Copy(mask, CPoint(0, 0), CRect(0, 0, mask.Width, mask.Height)) : UndoRows();
    m_nSelectionWidth = mask.Bits() ? mask.Width : 0;
    m_nSelectionHeight = mask.Bits() ? mask.Height : 0;
    m_nSelectionX = offset.x;
    m_nSelectionY = offset.y;
}

void CUndoRecord::PasteRows(KitBitmapHandle* image, KitBitmapHandle* mask, CPoint origin) const
{
    // Either bitmap may be null and either set of rows empty; Paste then does nothing, so a record
    // holding only coverage leaves the colours alone.
    undorows::Paste(image, origin, m_rcSnapshot, m_ColourRows);
    undorows::Paste(mask, origin, m_rcSnapshot, m_CoverageRows);
}

void CUndoRecord::CopyAttributesFrom(const CUndoRecord& other)
{
    // Position and size are left out, so this record keeps its own geometry.
    m_nOpacity = other.m_nOpacity;
    m_nBlendMode = other.m_nBlendMode;
    m_nLayerFlag = other.m_nLayerFlag;
    m_strLayerName = other.m_strLayerName;
    m_nFillKind = other.m_nFillKind;
}

void CUndoRecord::TakeLayerAttributes(const CLayer& layer)
{
    m_nLayerX = layer.GetX();
    m_nLayerY = layer.GetY();
    m_nLayerWidth = layer.GetWidth();
    m_nLayerHeight = layer.GetHeight();
    m_strLayerName = layer.GetName();
    m_nBlendMode = layer.GetBlendMode();
    m_nLayerFlag = layer.GetFlag();
    m_nOpacity = layer.GetOpacity();
    m_nFillKind = layer.GetFillKind();
}

// The size comes with the bitmaps the replay installs.
void CUndoRecord::ApplyLayerAttributes(CLayer& layer) const
{
    layer.SetPosition(m_nLayerX, m_nLayerY);
    layer.SetName(m_strLayerName);
    layer.SetBlendMode(m_nBlendMode);
    layer.SetFlag(m_nLayerFlag);
    layer.SetOpacity(m_nOpacity);
    layer.SetFillKind(m_nFillKind);
}

BOOL CUndoRecord::AbsorbOlder(const CUndoRecord& older)
{
    const CRect own = LayerRect();
    // Colour is needed if either record has it: a newer record with coverage alone still takes
    // over the older one's colours.
    const bool colour = !m_ColourRows.empty() || !older.m_ColourRows.empty();
    KitBitmapHandle* image = colour ? layerbits::NewBitmap(own.Width(), own.Height(), 24) : nullptr;
    KitBitmapHandle* mask = layerbits::NewBitmap(own.Width(), own.Height(), 8);
    const bool ok = mask && (!colour || image);
    if (ok) {
        // Order matters: where both records cover a pixel, the one pasted last wins, and that must
        // be the newer state.
        older.PasteRows(image, mask, own.TopLeft());
        PasteRows(image, mask, own.TopLeft());
        // Set only after the paste above, which still places the old rows by the old rectangle.
        // The rows are then cut again over the full layer to match.
        m_rcSnapshot = own;
        if (colour)
            m_ColourRows = undorows::Copy(*image, own.TopLeft(), own);
        m_CoverageRows = undorows::Copy(*mask, own.TopLeft(), own);
        m_bWhole = TRUE;
    }
    // The scratch bitmaps are released on success and failure alike; on failure the record itself
    // is unchanged.
    layerbits::DeleteBitmap(image);
    layerbits::DeleteBitmap(mask);
    return ok;
}
