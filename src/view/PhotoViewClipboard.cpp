// Copy, copy merged, cut and paste between the document and the system
// clipboard. The program's coverage goes out inverted as the bitmap's
// alpha and comes back inverted, so a copy pasted again keeps its coverage;
// the kit turns that form into ordinary alpha for other programs.

#include <algorithm>
#include <memory>

#include "kit/GrayscaleKitBitmap.h"
#include "kit/KitBitmapOps.h"
#include "kit/KitClipboard.h"
#include "kit/KitColorResolution.h"
#include "kit/KitFile.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/document/IPaintColors.h"
#include "model/edits/DocumentOps.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/UndoActions.h"
#include "platform/MessageBox.h"
#include "view/CPhotoView.h"

namespace {

// Carries pixels between the document and the clipboard as one kit bitmap with an alpha. Copying
// reads the floating layer if it has pixels, otherwise the part of the current layer under the
// selection, while the merged copy flattens the layer list first; each of these ends in
// PutWithCoverage. Pasting and taking over another layer run the other way: the pixels are fitted
// to the colour mode, then become a floating selection in an indexed document or a layer in the
// others. Both open a DocumentEdit before they change the document and finish with an undo step
// and a repaint.
const char* const kNoImageHere = "現在の領域に有効なｲﾒｰｼﾞが存在しません。";
const char* const kUnknownFailure = "不明な原因によって作業を完了することができませんでした。";

// A kit bitmap freed with its scope.
struct OwnedBitmap {
    // The handle is set up at once because the destructor frees it even when a chain of kit calls
    // stopped before filling it.
    OwnedBitmap() { InitBitmapHandle(&h); }
    ~OwnedBitmap() { KitFreeBitmap(&h); }
    // Two owners of one handle would free the same bitmap twice.
    OwnedBitmap(const OwnedBitmap&) = delete;
    OwnedBitmap& operator=(const OwnedBitmap&) = delete;
    KitBitmapHandle h;
};

bool Ok(int result)
{
    return result == KIT_SUCCESS;
}

// image gets the coverage inverted as its alpha and goes to the clipboard.
bool PutWithCoverage(KitBitmapHandle* image, KitBitmapHandle* coverage, int resolution)
{
    // The inversion works in place, so the caller's coverage is changed afterwards and must be a
    // private copy that is no longer needed.
    if (!Ok(KitInvertBitmap(coverage)) || !Ok(KitSetBitmapAlpha(image, coverage)))
        return false;
    if (resolution > 0)
        image->XResolution = image->YResolution = resolution;
    return Ok(KitCopyToClipboard(image));
}

void Fail(const char* text)
{
    AfxMessageBox(QString::fromUtf8(text), MB_OK | MB_ICONEXCLAMATION);
}

struct IndexedDepth {
    int mode;
    int bits;
    int colours;
};
// Mode 2, the grey one, is left out on purpose of the lookup: IndexedDepthOf returns null for it
// as for full colour, and FitToColourMode treats it apart.
constexpr IndexedDepth kIndexedDepths[] = {{1, 8, 256}, {3, 4, 16}, {4, 2, 4}, {5, 1, 2}};

const IndexedDepth* IndexedDepthOf(int colourMode)
{
    for (const IndexedDepth& depth : kIndexedDepths)
        if (depth.mode == colourMode)
            return &depth;
    return nullptr;
}

// The pasted image snapped to the document's palette (indexed modes) or made
// grey, and back at 24 bits.
bool FitToColourMode(KitBitmapHandle* image, const CPhotoDoc& doc)
{
    // Mode 4, for example, reduces the image to 2 bits with the 4 colours of the document's own
    // palette; the last step then brings it back to 24 bits with only those colours in it.
    if (const IndexedDepth* depth = IndexedDepthOf(doc.GetColorMode())) {
        if (!Ok(KitChangeColorResolution(image, image, depth->bits, KIT_CRF_USER_PALETTE, doc.GetPalette(),
                                         depth->colours)))
            return false;
    } else if (doc.GetColorMode() == 2 && !GrayscaleKitBitmap(image)) {
        return false;
    }
    return image->BitsPerPixel == 24 || Ok(KitChangeColorResolution(image, image, 24, KIT_CRF_BYTEORDER_BGR, nullptr, 0));
}

void Threshold(KitBitmapHandle* mask)
{
    for (int y = 0; y < mask->Height; ++y) {
        BYTE* row = mask->Row(y);
        // 128 still becomes 0 and 129 becomes 255, so a pixel is either wholly in or wholly out,
        // as a palette cannot hold blended edges.
        for (int x = 0; x < mask->Width; ++x)
            row[x] = row[x] > 128 ? 255 : 0;
    }
}

} // namespace

BOOL CPhotoView::CopyToClipboard()
{
    if (!HasSelection())
        return FALSE;
    CPhotoDoc& doc = *m_pDoc;
    // Floating pixels win over the current layer. Both bitmaps are copied first, since
    // PutWithCoverage inverts the mask and writes an alpha into the image, which would spoil the
    // floating layer.
    if (doc.IsFloating() && doc.GetFloatingLayer().HasPixels()) {
        OwnedBitmap image, coverage;
        if (Ok(KitCopyBitmap(&image.h, doc.GetFloatingLayer().GetImage())) &&
            Ok(KitCopyBitmap(&coverage.h, doc.GetFloatingLayer().GetMask())) &&
            PutWithCoverage(&image.h, &coverage.h, doc.GetResolution()))
            return TRUE;
        Fail(kUnknownFailure);
        return FALSE;
    }
    const CLayer* layer = doc.GetCurrentLayer();
    if (!layer || !layer->HasPixels())
        return FALSE;
    // Both rectangles are in document coordinates, so the intersection is too; CopyLayerRect moves
    // it into the layer's own.
    CRect r = layer->GetRect() & doc.GetRegion().GetBounds();
    if (r.IsRectEmpty()) {
        Fail(kNoImageHere);
        return FALSE;
    }
    if (CopyLayerRect(*layer, r))
        return TRUE;
    Fail(kUnknownFailure);
    return FALSE;
}

bool CPhotoView::CopyLayerRect(const CLayer& layer, const CRect& r)
{
    const CPhotoDoc& doc = *m_pDoc;
    // A layer at x 30 and a rectangle starting at 50 give column 20 of the layer's bitmaps. The
    // gate mask below is cut with r unshifted, because it lies in document coordinates.
    const CRect inLayer = r - CPoint(layer.GetX(), layer.GetY());
    OwnedBitmap colours, coverage, selection, out;
    if (!Ok(KitCopyBitmapRect(&colours.h, layer.GetImage(), inLayer.left, inLayer.top, r.Width(), r.Height())) ||
        !Ok(KitCopyBitmapRect(&coverage.h, layer.GetMask(), inLayer.left, inLayer.top, r.Width(), r.Height())) ||
        !Ok(KitCopyBitmapRect(&selection.h, doc.GetRegion().GetGateMask(), r.left, r.top, r.Width(), r.Height())) ||
        !Ok(KitAllocateBitmap(&out.h, r.Width(), r.Height(), 24)))
        return false;
    for (int y = 0; y < r.Height(); ++y) {
        // The lower value wins: a layer pixel of 200 under a selection value of 90 goes out with
        // 90, and one outside the selection with 0.
        BYTE* m = coverage.h.Row(y);
        const BYTE* s = selection.h.Row(y);
        for (int x = 0; x < r.Width(); ++x)
            m[x] = std::min(m[x], s[x]);
    }
    // Soft edges are drawn over white; the coverage travels as the alpha.
    CLayer over;
    if (!over.CreateFromBitmaps(&colours.h, &coverage.h, FILL_TRANSPARENT))
        return false;
    // The opacity is set on the temporary layer only, so it enters the colours drawn over white
    // and is not multiplied into the coverage here.
    over.SetOpacity(layer.GetOpacity());
    KitFillBitmap(&out.h, RGB(255, 255, 255));
    over.DrawOverCheckerboard(&out.h, 0, nullptr);
    return PutWithCoverage(&out.h, &coverage.h, doc.GetResolution());
}

void CPhotoView::CopyMergedToClipboard()
{
    CPhotoDoc& doc = *m_pDoc;
    if (!HasSelection() || !doc.GetCurrentLayer() || !doc.GetCurrentLayer()->HasPixels())
        return;
    // The composite is only as large as the canvas, so a selection reaching past it has to be
    // clipped before the copy.
    const CRect bounds = doc.GetRegion().GetBounds() & CRect(0, 0, doc.GetWidth(), doc.GetHeight());
    if (bounds.IsRectEmpty())
        return;
    CLayer flat;
    OwnedBitmap composite, part, coverage;
    const CRect canvas(0, 0, doc.GetWidth(), doc.GetHeight());
    bool ok = flat.Create(doc.GetWidth(), doc.GetHeight(), FILL_TRANSPARENT, RGB(255, 255, 255)) &&
              Ok(KitAllocateBitmap(&composite.h, doc.GetWidth(), doc.GetHeight(), 24));
    if (ok) {
        flat.Flatten(doc.GetLayers(), &canvas);
        KitFillBitmap(&composite.h, RGB(255, 255, 255));
        flat.DrawOverCheckerboard(&composite.h, 0, nullptr);
        // The alpha comes from the selection alone, not from the layers: a selected spot that no
        // layer covers goes out as white with full selection coverage.
        ok = Ok(KitCopyBitmapRect(&part.h, &composite.h, bounds.left, bounds.top, bounds.Width(), bounds.Height())) &&
             Ok(KitCopyBitmapRect(&coverage.h, doc.GetRegion().GetGateMask(), bounds.left, bounds.top, bounds.Width(),
                                  bounds.Height())) &&
             PutWithCoverage(&part.h, &coverage.h, doc.GetResolution());
    }
    if (!ok)
        Fail(kUnknownFailure);
}

void CPhotoView::Cut()
{
    // Pixels that did not reach the clipboard stay where they were.
    if (!CopyToClipboard())
        return;
    // The two flags are the ones the Delete key fills from Ctrl and Alt; here both are off.
    DeleteSelection(FALSE, FALSE);
    Invalidate(FALSE);
}

void CPhotoView::PasteFromClipboard()
{
    OwnedBitmap image, coverage;
    // The alpha has to be taken out before the change to 24 bits, a depth that has no room for it.
    if (!Ok(KitPasteFromClipboard(&image.h)) || !Ok(KitGetBitmapAlpha(&image.h, &coverage.h)) ||
        !Ok(KitInvertBitmap(&coverage.h)) || !Ok(KitChangeColorResolution(&image.h, &image.h, 24, KIT_CRF_BYTEORDER_BGR, nullptr, 0))) {
        Fail(kUnknownFailure);
        return;
    }
    CPhotoDoc& doc = *m_pDoc;
    // Fitting the colours comes before the edit is opened, so a failure up to here leaves the
    // document as it was.
    if (!FitToColourMode(&image.h, doc)) {
        Fail(kUnknownFailure);
        return;
    }
    DocumentEdit edit(doc);
    // Remembered before NewLayer can make another layer current, because the undo step needs both
    // the old and the new one.
    CLayer* const before = edit.CurrentLayer();
    const CSize size(image.h.Width, image.h.Height);
    // A 300 pixel wide image in an 800 pixel wide document starts at 250; an image wider than the
    // document gets a negative start and hangs over on both sides.
    CPoint at((doc.GetWidth() - size.cx) / 2, (doc.GetHeight() - size.cy) / 2);
    if (IndexedDepthOf(doc.GetColorMode())) {
        Threshold(&coverage.h);
        edit.Region().SetFromMask(&coverage.h, at.x, at.y, 0);
        DropFloatingSelection();
        doc.FloatSelection(&image.h, &coverage.h, at.x, at.y);
    } else {
        if (HasSelection()) {
            const CRect sel = doc.GetRegion().GetBounds();
            // The image starts at the selection's corner but is pushed back at the far edge: with
            // a width of 100, an image of 40 and a selection at 80, 120 exceeds 100 and the start
            // becomes 60.
            at.x = sel.left + size.cx > doc.GetWidth() ? doc.GetWidth() - size.cx : sel.left;
            at.y = sel.top + size.cy > doc.GetHeight() ? doc.GetHeight() - size.cy : sel.top;
        }
        // An empty current layer is filled in place; a new layer is made only when the current one
        // already holds pixels.
        if (before && before->HasPixels() && !doc.NewLayer(-1, nullptr))
            return;
        // Asked for again instead of using before, which is the old layer once NewLayer has run.
        CLayer* target = edit.CurrentLayer();
        if (!target || !target->CreateFromBitmaps(&image.h, &coverage.h, FILL_TRANSPARENT))
            return;
        target->SetPosition(at.x, at.y);
    }
    doc.SetModifiedFlag(TRUE);
    docops::RecordStep(m_undo.get(), UNDO_PASTE, doc.GetCurrentLayer(), before);
    doc.RepaintLayerList();
    RefreshComposite();
}

BOOL CPhotoView::MoveSelectionToLayer(const CLayer* source, int x, int y)
{
    if (!source || !source->GetImage() || !source->GetMask())
        return FALSE;
    CPhotoDoc& doc = *m_pDoc;
    DocumentEdit edit(doc);
    doc.SetModifiedFlag(TRUE);
    CLayer* const before = edit.CurrentLayer();
    if (HasSelection()) {
        DropFloatingSelection();
        edit.Region().Deselect();
    }
    const bool floating = CPhotoDoc::GetLayerKind(source) == LAYER_KIND_FLOATING;
    if (IndexedDepthOf(doc.GetColorMode())) {
        // A palette document takes only selected pixels, snapped to its palette with a hard edge.
        if (!floating)
            return TRUE;
        OwnedBitmap image, coverage;
        // Fitting and thresholding change bitmaps in place, so they work on copies and the source
        // layer keeps its pixels.
        if (!Ok(KitCopyBitmap(&image.h, source->GetImage())) || !Ok(KitCopyBitmap(&coverage.h, source->GetMask())) ||
            !FitToColourMode(&image.h, doc))
            return FALSE;
        Threshold(&coverage.h);
        edit.Region().SetFromMask(&coverage.h, x, y, 0);
        doc.FloatSelection(&image.h, &coverage.h, x, y);
    } else {
        const int kind = CPhotoDoc::GetLayerKind(source);
        const bool text = kind == LAYER_KIND_TEXT || kind == LAYER_KIND_3DTEXT;
        // Text layers keep their name; others are named like a new layer of this document. Until
        // release the pointer owns the duplicate, so a failed grey conversion frees it.
        std::unique_ptr<CLayer> layer = CPhotoDoc::DuplicateLayer(source, text ? source->GetName() : doc.MakeNewLayerName());
        if (!layer)
            return FALSE;
        // A floating selection turns into an ordinary transparent layer here, since only indexed
        // documents keep it floating.
        if (floating)
            layer->SetFillKind(FILL_TRANSPARENT);
        if (!text && doc.GetColorMode() == 2 && !GrayscaleKitBitmap(layer->Image()))
            return FALSE;
        layer->SetPosition(x, y);
        doc.AddLayer(layer.release(), -1);
    }
    docops::RecordStep(m_undo.get(), UNDO_DRAG_LAYER, doc.GetCurrentLayer(), before);
    doc.RepaintLayerList();
    RefreshComposite();
    return TRUE;
}
