/*
 * Writes a colour or a tiled pattern into one of three targets, the mask channel, the floating
 * layer or the current layer, with FillSelection choosing between them. Delete builds plain colour
 * requests and sends them through that same function, except where pixels are simply dropped.
 * FillSelection leaves undo, the modified flag and the composite refresh to its caller;
 * DeleteSelection does these itself at its end.
 */
#include "imageops/FillWorker.h"

#include <algorithm>

#include "kit/GrayscaleKitBitmap.h"
#include "kit/KitBitmapOps.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/document/PaletteHelpers.h"
#include "model/edits/DocumentOps.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/UndoActions.h"
#include "tools/OwnedBitmap.h"
#include "view/CPhotoView.h"

namespace imageops {

namespace {

// What the channel takes at a pixel: the pattern's grey or the colour's.
class ChannelSource {
public:
    ChannelSource(const FillRequest& request, CPoint origin) : m_grey(GreyLevel(request.colour)), m_origin(origin)
    {
        // Works on a copy, because the conversion to grey changes the bitmap and the request's
        // pattern is const. If the copy or the conversion fails, or the pattern is empty, the flag
        // stays false and At returns the colour's grey.
        if (request.pattern && KitCopyBitmap(m_pattern.get(), request.pattern) == 1 &&
            GrayscaleKitBitmap(m_pattern.get()) && m_pattern->Width > 0 && m_pattern->Height > 0)
            m_bPattern = true;
    }
    int At(int x, int y) const
    {
        if (!m_bPattern)
            return m_grey;
        // Needs x and y at or beyond the origin, since a negative remainder would index before the
        // row. With origin x 10 and a pattern 8 wide, x 21 gives 11 % 8 = 3, so byte 9.
        return m_pattern->Row((y - m_origin.y) % m_pattern->Height)[(x - m_origin.x) % m_pattern->Width * 3];
    }

private:
    int m_grey;
    CPoint m_origin;
    OwnedBitmap m_pattern;
    bool m_bPattern = false;
};

bool FillChannel(CPhotoDoc& doc, DocumentEdit& edit, const FillRequest& request)
{
    CMaskLayer& channel = edit.MaskChannel();
    KitBitmapHandle* mask = channel.Mask();
    if (!channel.IsInUse() || !mask || !mask->Bits())
        return false;
    const bool selection = doc.HasSelection();
    // Canvas coordinates, clipped to the channel's rectangle so that the row and column offsets
    // below stay inside its mask.
    const CRect area = (selection ? doc.GetSelectionRect() : CRect(0, 0, doc.GetWidth(), doc.GetHeight())) &
                       channel.GetRect();
    if (area.IsRectEmpty())
        return false;
    const ChannelSource source(request, area.TopLeft());
    const KitBitmapHandle* gate = selection ? doc.GetRegion().GetGateMask() : nullptr;
    for (int y = area.top; y < area.bottom; ++y) {
        // Shifted back by the channel's left edge so that c takes a canvas x directly: for a
        // channel starting at x 5, c[5] is its first byte.
        BYTE* c = mask->Row(y - channel.GetY()) - channel.GetX();
        for (int x = area.left; x < area.right; ++x) {
            const int value = source.At(x, y);
            if (!gate) {
                c[x] = BYTE(value);
                continue;
            }
            // The gate is indexed by canvas position, with no offset. For c 200, value 100 and
            // gate 128, a is about 0.502 and the sum about 149.8, stored as 149.
            const float a = gate->Row(y)[x] / 255.0f;
            c[x] = BYTE(int((1 - a) * c[x] + value * a));
        }
    }
    // The display cache holds its own copy of the channel, so the copy is renewed before the
    // redraw.
    channel.CopyTo(&doc.GetDisplayCache().m_OverlayCopy, nullptr);
    doc.GetDisplayCache().Redraw(-1.0, nullptr);
    return true;
}

// The colour, or the pattern's copies, over width x height.
bool Paint(const FillRequest& request, int width, int height, KitBitmapHandle* out)
{
    if (request.pattern)
        return TileBitmap(*request.pattern, width, height, out);
    return KitAllocateBitmap(out, width, height, 24) == 1 && KitFillBitmap(out, request.colour) == 1;
}

bool FillFloating(CPhotoDoc& doc, DocumentEdit& edit, const FillRequest& request)
{
    CRgnLayer& floating = edit.FloatingLayer();
    KitBitmapHandle* image = floating.Image();
    OwnedBitmap colours;
    // The pixels are replaced before the mode and opacity are touched, so a failure here leaves
    // both as they were.
    if (!image || !Paint(request, image->Width, image->Height, colours.get()) ||
        KitCopyBitmapData(image, colours.get()) != 1)
        return false;
    floating.SetBlendMode(request.blendMode);
    floating.SetOpacity(std::clamp(request.opacity, 0, 100));
    const RECT rect = floating.GetRect();
    doc.UpdateDisplay(nullptr, &rect);
    return true;
}

bool FillLayer(CPhotoDoc& doc, const FillRequest& request)
{
    const CRect canvas(0, 0, doc.GetWidth(), doc.GetHeight());
    const CRect area = doc.HasSelection() ? doc.GetSelectionRect() & canvas : canvas;
    OwnedBitmap colours;
    // The tests run left to right, so no bitmap is allocated without a layer or for an empty area.
    if (!doc.GetCurrentLayer() || area.IsRectEmpty() || !Paint(request, area.Width(), area.Height(), colours.get()))
        return false;
    // The bitmap is only as large as the area, so its top-left corner is passed as the position.
    // The returned rectangle limits the display update, and an empty one means that nothing was
    // painted.
    const CRect painted = doc.PaintImage(*colours, nullptr, POINT{area.left, area.top},
                                         std::clamp(request.opacity, 0, 100), request.blendMode);
    if (painted.IsRectEmpty())
        return false;
    doc.UpdateDisplay(nullptr, &painted);
    return true;
}

} // namespace

bool TileBitmap(const KitBitmapHandle& tile, int width, int height, KitBitmapHandle* out)
{
    // A tile without width or height must be refused here: the row remainder would divide by zero
    // and the column loop would never advance.
    if (tile.BitsPerPixel != 24 || tile.Width <= 0 || tile.Height <= 0 ||
        KitAllocateBitmap(out, width, height, 24) != 1)
        return false;
    for (int y = 0; y < height; ++y) {
        const BYTE* from = tile.Row(y % tile.Height);
        BYTE* to = out->Row(y);
        // The last copy is cut at the right edge: a tile 4 wide over a width of 10 is copied at 0,
        // 4 and 8, with 4, 4 and 2 pixels.
        for (int x = 0; x < width; x += tile.Width)
            std::copy_n(from, std::size_t(std::min(tile.Width, width - x)) * 3, to + std::size_t(x) * 3);
    }
    return true;
}

bool FillSelection(CPhotoDoc& doc, const FillRequest& request)
{
    // DeleteSelection already holds an edit on the same document when it calls this, so edits must
    // be able to nest.
    DocumentEdit edit(doc);
    // Channel mode is tested first, so a floating selection is left alone while the channel is
    // being edited.
    if (doc.GetMaskChannel().IsChannelMode())
        return FillChannel(doc, edit, request);
    if (doc.HasSelection() && doc.IsFloating())
        return FillFloating(doc, edit, request);
    return FillLayer(doc, request);
}

namespace {

bool IsTextKind(const CLayer* layer)
{
    const int kind = CPhotoDoc::GetLayerKind(layer);
    return kind == LAYER_KIND_TEXT || kind == LAYER_KIND_3DTEXT;
}

// With the background colour, or lifted and thrown away on a transparent layer.
void ClearSelectedPixels(CPhotoDoc& doc, const CLayer& layer, BOOL ctrl)
{
    if (layer.GetFillKind() == FILL_TRANSPARENT && !ctrl) {
        // The selected pixels are first lifted into the region layer, so dropping that layer
        // removes them from the current one.
        doc.FloatSelectionForMove(1);
        doc.DropRegionLayer(FALSE);
        return;
    }
    const COLORREF colour = layer.GetFillKind() == FILL_WHITE ? RGB(255, 255, 255) : docops::BackgroundColour(doc);
    FillSelection(doc, FillRequest{colour});
}

} // namespace

void DeleteSelection(CPhotoView& view, BOOL ctrl, BOOL alt)
{
    CPhotoDoc& doc = *view.GetDocument();
    const CLayer* layer = doc.GetCurrentLayer();
    if (!doc.HasSelection() || !layer || IsTextKind(layer))
        return;
    DocumentEdit edit(doc);
    // Taken before anything changes, for the comparison that picks the undo code at the end.
    const CRect before = layer->GetRect();
    // Alt outranks the other cases; FillSelection still decides whether the channel, the floating
    // pixels or the layer takes the colour.
    if (alt) {
        FillSelection(doc, FillRequest{doc.MapColorToMode(docops::ForegroundColour(doc))});
    } else if (doc.GetMaskChannel().IsChannelMode()) {
        if (!FillSelection(doc, FillRequest{doc.MapColorToMode(docops::BackgroundColour(doc))}))
            return;
    } else if (doc.IsFloating()) {
        doc.DropRegionLayer(FALSE);
        doc.ClearSelection();
        // The selection has ended, so its moving outline needs no timer any more.
        view.SetAntsTimer(false);
    } else {
        ClearSelectedPixels(doc, *layer, ctrl);
    }
    // The current layer is fetched again, as the steps above may have changed it. If a fill grew
    // it from 100 to 120 pixels wide, the rectangles differ and the step is recorded as
    // UNDO_DELETE_RESIZED.
    const CLayer* after = doc.GetCurrentLayer();
    view.GetUndoManager()->RecordAction(after && after->GetRect() != before ? UNDO_DELETE_RESIZED : UNDO_DELETE);
    doc.SetModifiedFlag(TRUE);
    view.RefreshComposite();
    view.RefreshAfterUndo(IUndoViewHost::REFRESH_VIEW);
}

} // namespace imageops
