/*
 * Runs a plug-in on host-owned copies of the current layer's image and coverage, so the layer
 * itself stays untouched until the answer has been checked. RunPlugIn first merges a floating
 * selection, fills the data block, and calls the entry point with MEROVEL_DATA and then
 * MEROVEL_RUN. Interface 1.0 leaves its result in the host's copies, while interface 1.1 hands it
 * over in a further MEROVEL_RESULT call. A cancelled or refused run goes through putBack, which
 * restores the floating selection from its backup. The copies live until RunPlugIn returns,
 * because the data block points into them throughout.
 */
#include "app/PlugInRun.h"

#include "app/IActiveDocumentWindow.h"
#include "kit/KitBitmapOps.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/document/IPaintColors.h"
#include "model/undo/CUndoManager.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

// The plug-in's bitmap is the host's bitmap record, field for field.
static_assert(std::is_standard_layout_v<KitBitmapHandle>);
// AsPlugInBitmap casts a host record to the plug-in's type without converting anything, so both
// sides read and write the same bytes. If a field is moved or resized in one of the two structs,
// these checks stop the build before a plug-in could take a wrong pointer or size.
static_assert(sizeof(MerovelBitmap) == sizeof(KitBitmapHandle));
static_assert(sizeof(KitBitmapHandle::PixelPointer) == sizeof(MerovelBitmap::Data));
static_assert(offsetof(MerovelBitmap, Data) == offsetof(KitBitmapHandle, Pixels));
static_assert(offsetof(MerovelBitmap, Width) == offsetof(KitBitmapHandle, Width));
static_assert(offsetof(MerovelBitmap, Height) == offsetof(KitBitmapHandle, Height));
static_assert(offsetof(MerovelBitmap, BitsPerPixel) == offsetof(KitBitmapHandle, BitsPerPixel));
static_assert(offsetof(MerovelBitmap, BytesPerLine) == offsetof(KitBitmapHandle, BytesPerLine));
static_assert(offsetof(MerovelBitmap, PaintPalette) == offsetof(KitBitmapHandle, PaintPalette));
static_assert(offsetof(MerovelBitmap, PaletteCount) == offsetof(KitBitmapHandle, PaletteCount));
static_assert(offsetof(MerovelBitmap, Palette) == offsetof(KitBitmapHandle, Palette));

namespace {

constexpr int kUndoPlugIn = 85;
constexpr UINT IDS_LAYER_EMPTY = 59437;
const QString kNoPixelsInSelection = QStringLiteral("現在の領域に有効なｲﾒｰｼﾞが存在しません。");
const QString kResultRefused = QStringLiteral("ﾌﾟﾗｸﾞｲﾝの結果が正しくないため、ｲﾒｰｼﾞは変更されませんでした。");

MerovelBitmap* AsPlugInBitmap(KitBitmapHandle* bitmap)
{
    return reinterpret_cast<MerovelBitmap*>(bitmap);
}

// The five bitmaps of the data block, the host's, freed after the run.
struct RunBitmaps {
    // FillPlugInData can return early with some of these still unallocated, and without a
    // selection the last three stay that way. The destructor passes them to KitFreeBitmap all the
    // same, so it has to accept an empty handle.
    KitBitmapHandle image, mask, selection, work24, work8;
    ~RunBitmaps()
    {
        for (KitBitmapHandle* bitmap : {&image, &mask, &selection, &work24, &work8})
            KitFreeBitmap(bitmap);
    }
};

// A floating selection merged for the run, and the layer it lay over as it
// was before, so the document can be put back as it was.
struct FloatingBackup {
    CLayer layer;
    KitBitmapHandle image, mask;
    int x = 0, y = 0;
    ~FloatingBackup()
    {
        KitFreeBitmap(&image);
        KitFreeBitmap(&mask);
    }
};

const CLayer* CurrentLayer(const CPhotoDoc& doc)
{
    return doc.GetUserLayerAt(doc.GetCurrentLayerIndex());
}

// The layer's pixels inside the selection's bounds into work24 and work8,
// each at its place relative to the bounds; true when one is covered.
bool CopySelectionArea(const CLayer& layer, const CRect& bounds, KitBitmapHandle* work24, KitBitmapHandle* work8)
{
    // The three rectangles are in document coordinates, and each bitmap starts at its own
    // rectangle's corner. With the layer's left edge at 10 and the bounds' at 30, the overlap
    // starts at 30: lx is 20 and wx is 0, so the colour copy reads from byte 60 of the layer's row
    // and writes from byte 0.
    CRect part;
    const CRect layerRect = layer.GetRect();
    if (!layer.GetImage() || !layer.GetMask() || !part.IntersectRect(&layerRect, &bounds))
        return false;
    bool covered = false;
    for (int y = part.top; y < part.bottom; ++y) {
        const int ly = y - layerRect.top, wy = y - bounds.top;
        const int lx = part.left - layerRect.left, wx = part.left - bounds.left;
        std::memcpy(work24->Row(wy) + wx * 3, layer.GetImage()->Row(ly) + lx * 3, size_t(part.Width()) * 3);
        const BYTE* coverage = layer.GetMask()->Row(ly) + lx;
        std::memcpy(work8->Row(wy) + wx, coverage, size_t(part.Width()));
        // The search stops at the first covered pixel, but the row copies above go on to the end
        // of the overlap.
        for (int x = 0; x < part.Width() && !covered; ++x)
            covered = coverage[x] > 0;
    }
    return covered;
}

// Returns false before the plug-in has been called; the caller then puts the document back. An
// empty layer and a selection without covered pixels are reported to the user here, a failed copy
// or allocation is not.
bool FillPlugInData(CPhotoDoc& doc, const CLayer& layer, RunBitmaps& b, MerovelPluginData* data)
{
    const CRect rect = layer.GetRect();
    if (rect.Width() <= 0 || rect.Height() <= 0 || !layer.GetImage() || !layer.GetMask()) {
        AfxMessageBox(IDS_LAYER_EMPTY, MB_OK | MB_ICONSTOP);
        return false;
    }
    if (KitCopyBitmap(&b.image, layer.GetImage()) != 1 || KitCopyBitmap(&b.mask, layer.GetMask()) != 1)
        return false;
    // Clearing the block leaves the selection's three bitmap pointers null when the document has
    // no selection.
    std::memset(data, 0, sizeof *data);
    if (doc.HasSelection()) {
        const CRect bounds = doc.GetRegion().GetBounds();
        if (KitCopyBitmap(&b.selection, doc.GetRegion().GetMask()) != 1 ||
            KitAllocateBitmap(&b.work24, bounds.Width(), bounds.Height(), 24) != 1 ||
            KitAllocateBitmap(&b.work8, bounds.Width(), bounds.Height(), 8) != 1)
            return false;
        // The area outside the layer is not written here, as the copy covers just the overlap of
        // the layer and the bounds.
        if (!CopySelectionArea(layer, bounds, &b.work24, &b.work8)) {
            AfxMessageBox(kNoPixelsInSelection, MB_OK | MB_ICONSTOP);
            return false;
        }
        data->pSelection = AsPlugInBitmap(&b.selection);
        data->pWork24 = AsPlugInBitmap(&b.work24);
        data->pWork8 = AsPlugInBitmap(&b.work8);
        data->rcSelection = {bounds.left, bounds.top, bounds.right, bounds.bottom};
    }
    data->pImage = AsPlugInBitmap(&b.image);
    data->pMask = AsPlugInBitmap(&b.mask);
    data->nDocWidth = doc.GetWidth();
    data->nDocHeight = doc.GetHeight();
    data->rcLayer = {rect.left, rect.top, rect.right, rect.bottom};
    const IPaintColors* colours = doc.GetPanels().colors;
    data->crForeground = colours ? colours->GetForegroundColor() : RGB(0, 0, 0);
    data->crBackground = colours ? colours->GetBackgroundColor() : RGB(255, 255, 255);
    data->nFillKind = layer.GetFillKind();
    return true;
}

// Null when nothing floats, which the caller reads as nothing to restore. The layer, the floating
// bitmaps and their position have to be saved before DropRegionLayer, since the merge changes the
// layer and ends the floating state.
std::unique_ptr<FloatingBackup> MergeFloatingSelection(CPhotoDoc& doc)
{
    const CLayer* layer = CurrentLayer(doc);
    if (!doc.IsFloating() || !layer)
        return nullptr;
    auto backup = std::make_unique<FloatingBackup>();
    backup->layer.CopyFrom(layer, layer->GetName());
    KitCopyBitmap(&backup->image, doc.GetFloatingLayer().GetImage());
    KitCopyBitmap(&backup->mask, doc.GetFloatingLayer().GetMask());
    backup->x = doc.GetFloatingLayer().GetX();
    backup->y = doc.GetFloatingLayer().GetY();
    doc.DropRegionLayer(TRUE);
    return backup;
}

// Undoes the merge in two steps: the layer gets back its content from before the merge, then the
// selection is floated again at its old position. Floating it first would leave the merged pixels
// in the layer beneath it.
void RestoreFloatingSelection(const DocumentEdit& edit, const FloatingBackup& backup)
{
    CPhotoDoc& doc = edit.Doc();
    CLayer* layer = edit.Layer(CurrentLayer(doc));
    if (!layer)
        return;
    layer->FreeBitmaps();
    layer->CopyFrom(&backup.layer, backup.layer.GetName());
    doc.FloatSelection(&backup.image, &backup.mask, backup.x, backup.y);
}

bool SameGeometry(const KitBitmapHandle& a, const KitBitmapHandle& b)
{
    return a.Width == b.Width && a.Height == b.Height && a.BitsPerPixel == b.BitsPerPixel &&
           a.BytesPerLine == b.BytesPerLine;
}

// Interface 1.0 changes the host's copies in place: they must still be the
// host's own memory in the layer's shape.
bool ApplyInPlace(CLayer& layer, const RunBitmaps& b, BYTE* imageData, BYTE* maskData)
{
    // The record is shared with the plug-in, which can change its pointer and sizes as well as the
    // pixels. The pointers noted before the run and the layer's own geometry show whether the
    // record still describes the same memory; if not, the copy back is not attempted.
    if (b.image.Bits() != imageData || b.mask.Bits() != maskData || !SameGeometry(b.image, *layer.GetImage()) ||
        !SameGeometry(b.mask, *layer.GetMask()))
        return false;
    return KitCopyBitmapData(layer.Image(), &b.image) == 1 && KitCopyBitmapData(layer.Mask(), &b.mask) == 1;
}

bool UsableBitmap(const MerovelBitmap* bitmap, int bits)
{
    // A line must hold at least the pixels' bits rounded up to whole bytes: 5 pixels of 24 bits
    // are 120 bits and need 15 bytes. Longer, padded lines are accepted.
    return bitmap && bitmap->Data && bitmap->Width > 0 && bitmap->Height > 0 && bitmap->BitsPerPixel == bits &&
           bitmap->BytesPerLine >= (bitmap->Width * bits + 7) / 8 && bitmap->ViewPerspective == 0;
}

// A host bitmap with the plug-in bitmap's rows, which the plug-in keeps.
bool CopyPlugInBitmap(const MerovelBitmap& from, KitBitmapHandle* to)
{
    if (KitAllocateBitmap(to, from.Width, from.Height, from.BitsPerPixel) != 1)
        return false;
    // The two bitmaps may pad their lines differently, so each row starts at its own stride and
    // the shorter length is copied. With lines of 10 and 12 bytes, 10 are copied, which keeps both
    // the read and the write inside their row.
    const size_t row = size_t(std::min(from.BytesPerLine, to->BytesPerLine));
    for (int y = 0; y < from.Height; ++y)
        std::memcpy(to->Row(y), from.Data + size_t(y) * size_t(from.BytesPerLine), row);
    return true;
}

// Interface 1.1 may answer new bitmaps and a moved rectangle: an image of
// 24 bits and a coverage of 8 of one size, which the rectangle has.
bool ApplyNewBitmaps(CLayer& layer, const MerovelPluginData& data)
{
    // The rectangle has to agree with both bitmaps before the layer is touched: one from (-10, 5)
    // to (90, 55) needs an image and a coverage of 100 by 50. A negative corner is allowed, since
    // the layer may lie partly off the document.
    const MerovelBitmap* image = data.pImage;
    const MerovelBitmap* mask = data.pMask;
    const MerovelRect& r = data.rcLayer;
    if (!UsableBitmap(image, 24) || !UsableBitmap(mask, 8) || image->Width != mask->Width ||
        image->Height != mask->Height || r.right - r.left != image->Width || r.bottom - r.top != image->Height)
        return false;
    RunBitmaps copies;
    if (!CopyPlugInBitmap(*image, &copies.image) || !CopyPlugInBitmap(*mask, &copies.mask))
        return false;
    // The layer keeps what it was besides its pixels and place.
    const int opacity = layer.GetOpacity();
    const BOOL visible = layer.IsVisible();
    if (!layer.CreateFromBitmaps(&copies.image, &copies.mask, layer.GetFillKind()))
        return false;
    layer.SetOpacity(opacity);
    layer.SetVisible(visible);
    layer.SetPosition(r.left, r.top);
    return true;
}

} // namespace

void RunPlugIn(IActiveDocumentWindow& window, MerovelPluginMain entry, bool interface11)
{
    CPhotoDoc* doc = window.GetDocument();
    CUndoManager* undo = window.GetUndoManager();
    if (!doc || !CurrentLayer(*doc))
        return;
    // The document changes below: no render and no snapshot may be running.
    DocumentEdit edit(*doc);

    const std::unique_ptr<FloatingBackup> backup = MergeFloatingSelection(*doc);
    // Looked up after the merge, so that the plug-in's copies are taken from the layer with the
    // floating pixels in it.
    CLayer* layer = edit.Layer(CurrentLayer(*doc));
    RunBitmaps bitmaps;
    MerovelPluginData data;
    // Used on each way out that rejects the run. Without a backup it just refreshes the view, as
    // the layer has not been given a result.
    const auto putBack = [&] {
        if (backup)
            RestoreFloatingSelection(edit, *backup);
        window.RefreshComposite();
        window.Repaint(TRUE);
    };
    if (!layer || !FillPlugInData(*doc, *layer, bitmaps, &data)) {
        putBack();
        return;
    }
    // Noted before the plug-in sees the block, for ApplyInPlace to compare with afterwards.
    BYTE* imageData = bitmaps.image.Bits();
    BYTE* maskData = bitmaps.mask.Bits();
    entry(MEROVEL_DATA, nullptr, &data);
    const int32_t answer = entry(MEROVEL_RUN, nullptr, nullptr);
    if (answer != 1 && answer != 2) {
        putBack();  // cancelled: the document as it was
        return;
    }
    // Interface 1.0 has no result call, so its changed copies count as the result. In 1.1 a zero
    // answer to MEROVEL_RESULT means there is nothing to apply.
    const bool taken = !interface11 || entry(MEROVEL_RESULT, nullptr, &data) != 0;
    if (taken) {
        // With a floating selection merged for the run, answer 2 does not reach the layer: the
        // selection floats again and the result is dropped.
        if (backup && answer == 2) {
            putBack();
            return;
        }
        const bool applied = interface11 ? ApplyNewBitmaps(*layer, data) : ApplyInPlace(*layer, bitmaps, imageData, maskData);
        if (!applied) {
            AfxMessageBox(kResultRefused, MB_OK | MB_ICONSTOP);
            putBack();
            return;
        }
    }
    window.RefreshComposite();
    window.Repaint(TRUE);
    // Answer 1 is the one that adds an undo step and marks the document modified; this comes after
    // the layer has its new content.
    if (answer == 1) {
        if (undo)
            undo->RecordAction(kUndoPlugIn);
        doc->SetModifiedFlag(TRUE);
    }
}
