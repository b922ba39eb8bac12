/*
 * Replaces several layers by one merged layer, or a text layer by a plain copy of it. Each
 * operation opens a DocumentEdit, settles a floating selection through docops::BeginChange, and
 * builds the new layer in a unique_ptr, so that a FALSE return on the way frees a half-built layer
 * and leaves the sources not excluded. Once nothing can fail any more, the sources are excluded,
 * the new layer is released into the layer list as current and target layer, and the display is
 * refreshed. The undo step is recorded last, when the list already has its final shape.
 */
#include "model/edits/DocumentMerge.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/edits/DocumentOps.h"
#include "model/undo/UndoActions.h"
#include "platform/MessageBox.h"

namespace docmerge {
namespace {

// A merge of layers reaching past the canvas loses what lies outside:
// the user decides. true to go on.
bool AcceptCanvasClip(const CRect& united, const CPhotoDoc& doc)
{
    // Touching the edge still counts as inside: on a 100 x 80 canvas a right of 100 passes, while
    // a left of -10 or a bottom of 81 brings the question.
    if (united.left >= 0 && united.top >= 0 && united.right <= doc.GetWidth() && united.bottom <= doc.GetHeight())
        return true;
    return AfxMessageBox(QStringLiteral("ｷｬﾝﾊﾞｽの範囲からはみ出しています。\n作業を続けますか？"),
                         MB_YESNO | MB_ICONQUESTION) == IDYES;
}

CRect CanvasPart(const CRect& rect, const CPhotoDoc& doc)
{
    // The intersection with the canvas: on 100 x 80, (-10, 5, 50, 90) becomes (0, 5, 50, 80).
    return rect & CRect(0, 0, doc.GetWidth(), doc.GetHeight());
}

// The merged layer goes into the list after position, becomes current and
// the display follows.
void Install(CPhotoDoc& doc, CPhotoDoc::POSITION after, CLayer* merged, double zoom)
{
    // Opened while the caller's own edit is still open, so edits of one document have to nest.
    DocumentEdit edit(doc);
    // insert puts the layer before the position it is given, hence the step to the next one. The
    // end position has no next and is used as it is, which appends.
    edit.Layers().insert(after == edit.Layers().end() ? after : std::next(after), merged);
    edit.SetCurrentLayer(merged);
    edit.SetTargetLayer(merged);
    doc.GetDisplayCache().Update(doc.GetLayers(), zoom, nullptr);
    doc.RepaintLayerList();
}

// The first steps of every merge: nothing without a current layer or in a
// temporary mode; a floating selection is dropped and the selection freed.
bool BeginMerge(const DocumentEdit& edit)
{
    CPhotoDoc& doc = edit.Doc();
    // Tested before BeginChange, so that a merge refused here leaves a floating selection
    // floating.
    if (!doc.GetCurrentLayer() || docops::InTemporaryMode(doc))
        return false;
    docops::BeginChange(edit);
    doc.ClearSelection();
    return true;
}

} // namespace

BOOL MergeDown(CPhotoDoc& doc, CUndoManager* history)
{
    DocumentEdit edit(doc);
    if (!BeginMerge(edit))
        return FALSE;
    CLayer* current = edit.CurrentLayer();
    const CPhotoDoc::POSITION pos = doc.FindUserLayer(current);
    // The head of the list has nothing below it, and std::prev must not be taken from it.
    if (pos == doc.NoPosition() || pos == doc.GetHeadPosition())
        return FALSE;
    // The search for the lower layer starts one element down and asks for a user layer, because
    // the element directly below may be an excluded one kept for undo.
    CPhotoDoc::POSITION before = std::prev(pos);
    CLayer* lower = edit.Layer(doc.GetPrevUserLayer(before));
    if (!lower)
        return FALSE;
    const CRect united = current->GetRect() | lower->GetRect();
    if (!AcceptCanvasClip(united, doc))
        return FALSE;
    // Made transparent, so that what neither layer covers stays uncovered;
    // the lower layer's fill kind is its own afterwards.
    auto merged = std::make_unique<CLayer>();
    // Layers at (10, 10, 60, 60) and (40, 40, 120, 90) unite to (10, 10, 120, 90); on a 100 x 80
    // canvas the merged layer covers (10, 10, 100, 80).
    const CRect area = CanvasPart(united, doc);
    if (!merged->CreateFromRect(&area, FILL_TRANSPARENT, 0))
        return FALSE;
    merged->SetFillKind(lower->GetFillKind());
    // The lower layer goes in first and the current one is composited over it; the other order
    // would reverse which of them covers the other.
    lower->CopyTo(merged.get(), nullptr);
    merged->SetBlendMode(lower->GetBlendMode());
    merged->SetName(lower->GetName());
    current->Composite(merged.get(), nullptr);
    lower->SetExcluded(TRUE);
    current->SetExcluded(TRUE);
    CLayer* result = merged.release();
    Install(doc, pos, result, -1.0);
    docops::RecordStep(history, UNDO_MERGE_DOWN, result, UndoLayers{current, lower});
    return TRUE;
}

BOOL MergeVisibleLayers(CPhotoDoc& doc, CUndoManager* history)
{
    DocumentEdit edit(doc);
    if (!BeginMerge(edit))
        return FALSE;
    std::vector<CLayer*> visible = docops::UserLayers(edit);
    std::erase_if(visible, [](const CLayer* layer) { return !layer->IsVisible(); });
    if (visible.empty())
        return FALSE;
    CRect united;
    for (const CLayer* layer : visible)
        united |= layer->GetRect();
    // The reference lends the result its fill kind, blend mode and name. It is the lowest visible
    // layer, unless that one is transparent; then it is the current layer, visible or not.
    const CLayer* reference = visible.front()->GetFillKind() != FILL_TRANSPARENT ? visible.front() : doc.GetCurrentLayer();
    if (!AcceptCanvasClip(united, doc))
        return FALSE;
    auto merged = std::make_unique<CLayer>();
    const CRect area = CanvasPart(united, doc);
    if (!merged->CreateFromRect(&area, reference->GetFillKind(), 0))
        return FALSE;
    // Flattens the document's own list, so it has to run before the sources are excluded below and
    // before the merged layer joins that list.
    merged->Flatten(doc.GetLayers(), nullptr);
    merged->SetBlendMode(reference->GetBlendMode());
    merged->SetName(reference->GetName());
    // A hidden current layer as the reference is not merged: the result
    // then stands above the topmost merged layer.
    const bool referenceMerged = std::find(visible.begin(), visible.end(), reference) != visible.end();
    const CPhotoDoc::POSITION after = doc.FindLayer(referenceMerged ? reference : visible.back());
    for (CLayer* layer : visible)
        layer->SetExcluded(TRUE);
    CLayer* result = merged.release();
    Install(doc, after, result, -1.0);
    docops::RecordStep(history, UNDO_MERGE_VISIBLE, result, UndoLayers(visible));
    return TRUE;
}

// Takes no canvas question, since the result has the canvas size whatever the layers cover. With
// every user layer hidden the result is plain white.
BOOL MergeAll(CPhotoDoc& doc, CUndoManager* history)
{
    DocumentEdit edit(doc);
    if (!BeginMerge(edit))
        return FALSE;
    const std::vector<CLayer*> layers = docops::UserLayers(edit);
    if (layers.empty())
        return FALSE;
    // The bottom user layer names the result: the bottom element of the
    // list may be a deleted layer kept for undo.
    const CLayer* bottom = layers.front();
    const QString name = bottom->GetFillKind() == FILL_TRANSPARENT ? QStringLiteral("背景") : bottom->GetName();
    CLayer white;
    auto merged = std::make_unique<CLayer>();
    if (!white.Create(doc.GetWidth(), doc.GetHeight(), FILL_COLOR, RGB(255, 255, 255)) ||
        !merged->Create(doc.GetWidth(), doc.GetHeight(), FILL_COLOR, RGB(255, 255, 255)))
        return FALSE;
    merged->SetName(name);
    // The layers follow the white base bottom first, the order UserLayers gives. The list borrows
    // the address of the local white layer, so it must not outlive this function.
    CLayerList stack{&white};
    std::copy_if(layers.begin(), layers.end(), std::back_inserter(stack),
                 [](const CLayer* layer) { return layer->IsVisible(); });
    merged->Flatten(stack, nullptr);
    for (CLayer* layer : layers)
        layer->SetExcluded(TRUE);
    CLayer* result = merged.release();
    Install(doc, doc.GetTailPosition(), result, 1.0);
    docops::RecordStep(history, UNDO_MERGE_ALL, result, UndoLayers(layers));
    return TRUE;
}

BOOL FlattenTextLayer(CPhotoDoc& doc, int index, CUndoManager* history, CLayer** replaced)
{
    DocumentEdit edit(doc);
    // With no such layer text is null, its kind counts as plain, and the test below returns FALSE.
    CLayer* text = edit.Layer(index < 0 ? doc.GetCurrentLayer() : doc.GetUserLayerAt(index));
    const int kind = text ? CPhotoDoc::GetLayerKind(text) : LAYER_KIND_PLAIN;
    if ((kind != LAYER_KIND_TEXT && kind != LAYER_KIND_3DTEXT) || docops::InTemporaryMode(doc))
        return FALSE;
    docops::BeginChange(edit);
    auto flat = std::make_unique<CLayer>();
    if (!flat->CopyFrom(text, text->GetName()))
        return FALSE;
    flat->SetVisible(text->IsVisible());
    CLayer* result = flat.release();
    // Inserted before the text layer's position, so directly below it; the text layer is then
    // excluded, and the stacking among the other layers stays the same.
    edit.Layers().insert(doc.FindLayer(text), result);
    text->SetExcluded(TRUE);
    if (replaced)
        *replaced = text;
    edit.SetCurrentLayer(result);
    edit.SetTargetLayer(result);
    doc.GetDisplayCache().Update(doc.GetLayers(), -1.0, nullptr);
    doc.RepaintLayerList();
    docops::RecordStep(history, kind == LAYER_KIND_TEXT ? UNDO_FLATTEN_TEXT : UNDO_FLATTEN_3D_TEXT, result, text);
    return TRUE;
}

} // namespace docmerge
