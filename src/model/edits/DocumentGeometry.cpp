#include "model/edits/DocumentGeometry.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kit/KitLimits.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/undo/CUndoManager.h"
#include "model/edits/DocumentOps.h"
#include "model/layers/Geometry.h"
#include "model/layers/LayerBitmaps.h"
#include "model/undo/UndoActions.h"
#include "platform/CRgn.h"
#include "platform/MessageBox.h"

namespace docgeometry {
namespace {

const QString kNothingToCrop = QStringLiteral("切り取る領域が選択されていません。");

using Copies = std::vector<std::unique_ptr<CLayer>>;
using LayerTransform = std::function<void(CLayer&)>;

// A copy of every user layer, made before anything changes so that a lack
// of memory leaves the document as it was.
std::optional<Copies> CopyUserLayers(const CPhotoDoc& doc)
{
    Copies copies;
    for (const CLayer* layer : docops::UserLayers(doc)) {
        auto copy = std::make_unique<CLayer>();
        if (!copy->CopyFrom(layer, layer->GetName()))
            return std::nullopt;
        copy->SetFillKind(layer->GetFillKind());
        // A hidden layer stays hidden when the canvas changes.
        copy->SetVisible(layer->IsVisible());
        copies.push_back(std::move(copy));
    }
    return copies;
}

// Each copy is transformed and appended at the top while the layer it
// replaces is excluded, so the order of the user layers stays as it was.
UndoLayerSetBlock InstallCopies(CPhotoDoc& doc, Copies copies, const LayerTransform& transform)
{
    DocumentEdit edit(doc);
    UndoLayerSetBlock set;
    set.resolutionBefore = set.resolutionAfter = doc.GetResolution();
    const std::vector<CLayer*> old = docops::UserLayers(edit);
    for (std::size_t i = 0; i < old.size() && i < copies.size(); ++i) {
        CLayer* copy = copies[i].release();
        transform(*copy);
        edit.Layers().push_back(copy);
        old[i]->SetExcluded(TRUE);
        if (edit.CurrentLayer() == old[i]) {
            edit.SetCurrentLayer(copy);
            edit.SetTargetLayer(copy);
        }
        set.oldLayers.push_back(old[i]);
        set.newLayers.push_back(copy);
    }
    doc.RepaintLayerList();
    return set;
}

// The canvas becomes width x height. The mask channel, the stroke buffer,
// the display cache and the selection's gate mask follow: painting reads
// the gate canvas-wide.
void SetCanvasSize(CPhotoDoc& doc, int width, int height)
{
    DocumentEdit edit(doc);
    edit.SetCanvasSize(width, height);
    CMaskLayer& channel = edit.MaskChannel();
    if (channel.GetWidth() != width || channel.GetHeight() != height || !channel.HasChannel())
        channel.ResizeMaskCanvas(width, height);
    doc.GetDisplayCache().Resize(width, height);
    edit.ToolLayer().ResizeBuffer(width, height);
    edit.Region().SetDocumentSize(width, height);
}

void Redraw(CPhotoDoc& doc, double zoom)
{
    doc.GetDisplayCache().Update(doc.GetLayers(), zoom, nullptr);
}

// The channel masks the picture, so it moves with the layers. A
// transparent layer only moves under ResizeCanvasAnchored, so an empty one
// tells the anchor's offset.
void ResizeChannelAnchored(CMaskLayer& channel, CSize oldSize, CSize size, int anchor)
{
    CLayer probe;
    probe.ResizeCanvasAnchored(oldSize.cx, oldSize.cy, size.cx, size.cy, 0, anchor);
    KitBitmapHandle* old = channel.HasChannel() ? layerbits::CloneBitmap(channel.GetMask()) : nullptr;
    if (channel.ResizeMaskCanvas(size.cx, size.cy)) {
        layerbits::Fill(channel.Mask(), 0, CRect(0, 0, size.cx, size.cy));
        if (old)
            layerbits::CopyBlock(channel.Mask(), probe.GetX(), probe.GetY(), old, 0, 0, old->Width, old->Height);
    }
    layerbits::DeleteBitmap(old);
}

// The layer operations record the current layer: in channel mode the
// history would take the channel instead.
CLayer* LayerToTransform(const DocumentEdit& edit)
{
    const CPhotoDoc& doc = edit.Doc();
    if (docops::InTemporaryMode(doc) || doc.GetMaskChannel().IsChannelMode())
        return nullptr;
    return edit.CurrentLayer();
}

// Every user layer and the mask channel cut by crop, the canvas becoming
// size; the selection goes.
BOOL ReplaceCropped(CPhotoDoc& doc, CSize size, const LayerTransform& crop, CUndoManager* history)
{
    DocumentEdit edit(doc);
    docops::BeginChange(edit);
    doc.ClearSelection();
    std::optional<Copies> copies = CopyUserLayers(doc);
    if (!copies)
        return FALSE;
    UndoLayerSetBlock set = InstallCopies(doc, std::move(*copies), crop);
    crop(edit.MaskChannel());
    SetCanvasSize(doc, size.cx, size.cy);
    Redraw(doc, 1.0);
    docops::RecordStep(history, UNDO_CROP, doc.GetCurrentLayer(), std::move(set));
    return TRUE;
}

} // namespace

BOOL ResizeCanvas(CPhotoDoc& doc, int width, int height, int anchor, CUndoManager* history)
{
    DocumentEdit edit(doc);
    if (width <= 0 || height <= 0 || !KitSizeWithinLimit(width, height) || anchor < 0 || anchor > 8 ||
        docops::InTemporaryMode(doc))
        return FALSE;
    docops::BeginChange(edit);
    const CSize oldSize(doc.GetWidth(), doc.GetHeight());
    const COLORREF colour = docops::BackgroundColour(doc);
    UndoCanvasBlock block;
    for (CLayer* layer : docops::UserLayers(edit)) {
        // The background rule rebuilds a layer as if it covered the old
        // canvas from the origin. One that does not (cropped, merged, or a
        // picture placed elsewhere) first gets those bounds, every pixel
        // keeping its place, so the anchor moves its pixels and nothing else.
        if (layer->GetFillKind() != FILL_TRANSPARENT && layer->GetRect() != CRect(CPoint(0, 0), oldSize))
            layer->ResizeCanvas(oldSize.cx, oldSize.cy, 0, 0);
        layer->ResizeCanvasAnchored(oldSize.cx, oldSize.cy, width, height, colour, anchor);
        block.layers.push_back(layer);
    }
    ResizeChannelAnchored(edit.MaskChannel(), oldSize, CSize(width, height), anchor);
    SetCanvasSize(doc, width, height);
    Redraw(doc, 1.0);
    docops::RecordStep(history, UNDO_CANVAS_RESIZE, doc.GetCurrentLayer(), std::move(block));
    return TRUE;
}

BOOL ResizeImage(CPhotoDoc& doc, SIZE size, int resolution, int resample, CUndoManager* history)
{
    DocumentEdit edit(doc);
    if (size.cx <= 0 || size.cy <= 0 || !KitSizeWithinLimit(size.cx, size.cy) || doc.GetWidth() <= 0 ||
        doc.GetHeight() <= 0 || docops::InTemporaryMode(doc))
        return FALSE;
    docops::BeginChange(edit);
    std::optional<Copies> copies = CopyUserLayers(doc);
    if (!copies)
        return FALSE;
    const double fx = double(size.cx) / doc.GetWidth();
    const double fy = double(size.cy) / doc.GetHeight();
    UndoLayerSetBlock set =
        InstallCopies(doc, std::move(*copies), [&](CLayer& layer) { layer.Scale(fx, fy, resample); });
    edit.MaskChannel().Scale(fx, fy, resample);
    SetCanvasSize(doc, size.cx, size.cy);
    edit.SetResolution(set.resolutionAfter = resolution);
    Redraw(doc, 1.0);
    docops::RecordStep(history, UNDO_IMAGE_RESIZE, doc.GetCurrentLayer(), std::move(set));
    return TRUE;
}

BOOL FlipCanvas(CPhotoDoc& doc, double zoom, int kind, CUndoManager* history)
{
    DocumentEdit edit(doc);
    if ((kind != 0 && kind != 1) || docops::InTemporaryMode(doc))
        return FALSE;
    docops::BeginChange(edit);
    std::optional<Copies> copies = CopyUserLayers(doc);
    if (!copies)
        return FALSE;
    const int width = doc.GetWidth(), height = doc.GetHeight();
    UndoLayerSetBlock set =
        InstallCopies(doc, std::move(*copies), [&](CLayer& layer) { layer.Flip(width, height, kind); });
    edit.MaskChannel().FlipMask(kind);
    // The selection would no longer lie over what it selected.
    doc.ClearSelection();
    Redraw(doc, zoom);
    docops::RecordStep(history, kind == 0 ? UNDO_CANVAS_FLIP : UNDO_CANVAS_MIRROR, doc.GetCurrentLayer(), std::move(set));
    return TRUE;
}

BOOL FlipLayer(CPhotoDoc& doc, double zoom, int kind, CUndoManager* history)
{
    DocumentEdit edit(doc);
    CLayer* layer = LayerToTransform(edit);
    if (!layer || kind < 0 || kind > 2)
        return FALSE;
    docops::BeginChange(edit);
    layer->Flip(doc.GetWidth(), doc.GetHeight(), kind);
    Redraw(doc, zoom);
    static constexpr int kCodes[] = {UNDO_LAYER_FLIP, UNDO_LAYER_MIRROR, UNDO_ROTATE_LAYER};
    if (history)
        history->RecordAction(kCodes[kind]);
    return TRUE;
}

BOOL RotateCanvas(CPhotoDoc& doc, double zoom, int angle, CUndoManager* history)
{
    DocumentEdit edit(doc);
    if (docops::InTemporaryMode(doc))
        return FALSE;
    docops::BeginChange(edit);
    std::optional<Copies> copies = CopyUserLayers(doc);
    if (!copies)
        return FALSE;
    const CPoint oldCentre(int(doc.GetWidth() * 0.5), int(doc.GetHeight() * 0.5));
    const COLORREF colour = docops::BackgroundColour(doc);
    // The display bitmap grows to hold the turned canvas; so does the
    // channel, which is turned with the picture it masks.
    doc.GetDisplayCache().Rotate(angle, colour);
    CMaskLayer& channel = edit.MaskChannel();
    channel.RotateMask(angle, oldCentre.x, oldCentre.y, TRUE, 0, 0);
    const KitBitmapHandle* display = doc.GetDisplayCache().GetDisplayBitmap();
    const CSize turned = display ? CSize(display->Width, display->Height) : CSize(channel.GetWidth(), channel.GetHeight());
    const CPoint newCentre(int(turned.cx * 0.5), int(turned.cy * 0.5));
    UndoLayerSetBlock set = InstallCopies(doc, std::move(*copies), [&](CLayer& layer) {
        layer.Rotate(angle, oldCentre.x, oldCentre.y, newCentre.x, newCentre.y, TRUE, colour, 4);
    });
    doc.ClearSelection();
    SetCanvasSize(doc, turned.cx, turned.cy);
    Redraw(doc, zoom);
    docops::RecordStep(history, UNDO_ROTATE_CANVAS, doc.GetCurrentLayer(), std::move(set));
    return TRUE;
}

BOOL RotateLayer(CPhotoDoc& doc, double zoom, int angle, CUndoManager* history)
{
    DocumentEdit edit(doc);
    CLayer* layer = LayerToTransform(edit);
    if (!layer)
        return FALSE;
    docops::BeginChange(edit);
    const CPoint centre(int(doc.GetWidth() * 0.5), int(doc.GetHeight() * 0.5));
    layer->Rotate(angle, centre.x, centre.y, centre.x, centre.y, TRUE, docops::BackgroundColour(doc), 4);
    Redraw(doc, zoom);
    if (history)
        history->RecordAction(UNDO_ROTATE_LAYER);
    return TRUE;
}

BOOL CropToRect(CPhotoDoc& doc, const RECT& rect, int n, CUndoManager* history)
{
    DocumentEdit edit(doc);
    if (docops::InTemporaryMode(doc))
        return FALSE;
    // Refused before anything changes, the selection included.
    CRect inside;
    if (!inside.IntersectRect(CRect(rect), CRect(0, 0, doc.GetWidth(), doc.GetHeight()))) {
        AfxMessageBox(kNothingToCrop, MB_OK);
        return FALSE;
    }
    // The rectangle itself, not its part inside the canvas: one reaching
    // outside enlarges the canvas there.
    return ReplaceCropped(doc, CSize(rect.right - rect.left, rect.bottom - rect.top),
                          [&](CLayer& layer) { layer.CropToRect(&rect, n); }, history);
}

BOOL Crop(CPhotoDoc& doc, double angle, const CropHandles& handles, int n, CUndoManager* history)
{
    DocumentEdit edit(doc);
    const POINT* p = handles.points;
    CropFrame frame;
    for (int i = 0; i < 4; ++i)
        frame.corners[i] = p[2 * i];
    frame.first = handles.first;
    frame.second = handles.second;
    if (CropFrame::WholeDegrees(angle) % 90 != 0) {
        CRgn region;
        region.CreatePolygonRgn(p, 8, ALTERNATE);
        return PolygonCrop(doc, &region, angle, frame, n, history);
    }
    const POINT* c = frame.corners;
    const int side01 = RoundedDistance(c[0].x, c[0].y, c[1].x, c[1].y);
    const int side03 = RoundedDistance(c[0].x, c[0].y, c[3].x, c[3].y);
    // Which side is the width depends on how far the frame was turned.
    const bool upright = c[1].x == c[2].x;
    const int width = upright ? side01 : side03;
    const int height = upright ? side03 : side01;
    int left = c[0].x, top = c[0].y;
    for (int i = 1; i < 4; ++i) {
        left = std::min<int>(left, c[i].x);
        top = std::min<int>(top, c[i].y);
    }
    return CropToRect(doc, CRect(left, top, left + width, top + height), n, history);
}

BOOL PolygonCrop(CPhotoDoc& doc, CRgn* region, double angle, const CropFrame& frame, int n, CUndoManager* history)
{
    DocumentEdit edit(doc);
    if (docops::InTemporaryMode(doc))
        return FALSE;
    CRgn canvas, inside;
    canvas.CreateRectRgn(0, 0, doc.GetWidth(), doc.GetHeight());
    const int kind = region ? inside.CombineRgn(region, &canvas, RGN_AND) : RGN_ERROR;
    if (kind == RGN_ERROR || kind == NULLREGION || frame.first <= 0 || frame.second <= 0) {
        AfxMessageBox(kNothingToCrop, MB_OK);
        return FALSE;
    }
    return ReplaceCropped(doc, CSize(frame.first, frame.second),
                          [&](CLayer& layer) { layer.CropRotated(&inside, angle, frame, n); }, history);
}

} // namespace docgeometry
