/*
 * Runs the colour mode commands and the palette edit, each as one undo step. ChangeMode looks up
 * the command and hands it to ToRgb, ToGrey or ToIndexed. These save the old mode and palette with
 * ModeData, change the document through DocumentEdit and end in Finish, which reads the new state,
 * records the step and refreshes the view. EditPalette works inside a CAdjustmentFrame instead,
 * whose Commit records the step.
 */
#include "imageops/ColorModeCommands.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "imageops/CAdjustmentFrame.h"
#include "imageops/CDitherDlg.h"
#include "imageops/CPaletteEditDlg.h"
#include "kit/GrayscaleKitBitmap.h"
#include "kit/KitBitmapOps.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/edits/DocumentOps.h"
#include "model/formats/ColorModes.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/IUndoViewHost.h"
#include "model/undo/UndoActions.h"
#include "platform/MessageBox.h"
#include "platform/widgets/ModalDialog.h"
#include "view/CPhotoView.h"

namespace imageops {

namespace {

const char* const kMergeFirst = "ﾓｰﾄﾞの変更はﾚｲﾔｰ構成に影響します。\nﾚｲﾔｰを1つに結合して下さい。";

struct ModeCommand {
    UINT id;
    int mode;
    int undoCode;
};

// The mode numbers run against the ids: 32956 is mode 5 and 32961 is mode 0. The ids must stay
// within the range hooked in AddColorModeCommands.
constexpr ModeCommand kModeCommands[] = {
    {32956, 5, UNDO_MODE_1BIT},      {32957, 4, UNDO_MODE_2BIT}, {32958, 3, UNDO_MODE_4BIT},
    {32959, 2, UNDO_MODE_GRAYSCALE}, {32960, 1, UNDO_MODE_8BIT}, {32961, 0, UNDO_MODE_RGB},
};

// Has to run before the mode or palette changes, since it reads the old state from the document.
// The new palette starts as a copy of the old one; the new mode is left for Finish or EditPalette
// to fill in.
ColorModeUndoData ModeData(const CPhotoDoc& doc)
{
    ColorModeUndoData data;
    InitColorModeUndoData(&data);
    data.oldColorMode = doc.GetColorMode();
    std::memcpy(data.oldPalette, doc.GetPalette(), sizeof data.oldPalette);
    std::memcpy(data.newPalette, doc.GetPalette(), sizeof data.newPalette);
    return data;
}

// The user layers bottom first, the current one moved to the end: undo
// makes the last layer taken out current again.
UndoLayers TakenOut(const DocumentEdit& edit, const CLayer* current)
{
    UndoLayers layers = docops::UserLayers(edit);
    // With layers A, B, C and B current the result is A, C, B. The partition is stable, so the
    // others keep their bottom-first order.
    std::stable_partition(layers.begin(), layers.end(), [current](const CLayer* layer) { return layer != current; });
    return layers;
}

// Reads the new mode and palette from the document, so SetColorMode must come before this call.
// The data is moved into the undo record and is of no use to the caller afterwards.
void Finish(CPhotoView& view, int code, const CLayer* layer, ColorModeUndoData data)
{
    CPhotoDoc& doc = *view.GetDocument();
    data.newColorMode = doc.GetColorMode();
    std::memcpy(data.newPalette, doc.GetPalette(), sizeof data.newPalette);
    docops::RecordStep(view.GetUndoManager(), code, layer, std::move(data));
    doc.SetModifiedFlag(TRUE);
    view.RefreshComposite();
    view.RefreshAfterUndo(IUndoViewHost::REFRESH_VIEW | IUndoViewHost::REFRESH_LAYERS |
                          IUndoViewHost::REFRESH_DOCUMENT);
}

// The visible image as the view shows it (a floating selection in its
// place) over white, in a new opaque canvas-sized layer.
std::unique_ptr<CLayer> FlattenOverWhite(const DocumentEdit& edit)
{
    const CPhotoDoc& doc = edit.Doc();
    CLayer white;
    auto flat = std::make_unique<CLayer>();
    if (!white.Create(doc.GetWidth(), doc.GetHeight(), FILL_COLOR, RGB(255, 255, 255)) ||
        !flat->Create(doc.GetWidth(), doc.GetHeight(), FILL_COLOR, RGB(255, 255, 255)))
        return nullptr;
    flat->SetName(QStringLiteral("背景"));
    // White goes in first and so lies at the bottom. The stack only borrows its layers: white is a
    // local, and the others stay with the document.
    CLayerList stack{&white};
    for (CLayer* layer : edit.Layers())
        stack.push_back(layer);
    flat->Flatten(stack, nullptr);
    return flat;
}

// A cancelled conversion's new layer leaves; the layers before it come back.
void TakeOut(const DocumentEdit& edit, CLayer* layer, const CLayer* current, const CLayer* target)
{
    // Out of the list before the delete, so that the document never lists a freed layer; the
    // current and target pointers, which also named it, are then set back.
    edit.Layers().remove(layer);
    delete layer;
    edit.SetCurrentLayer(current);
    edit.SetTargetLayer(target);
}

// Flattens into one new layer, reduced through the dither dialog.
void ToIndexed(CPhotoView& view, const ModeCommand& command)
{
    CPhotoDoc& doc = *view.GetDocument();
    const CLayer* const current = doc.GetCurrentLayer();
    if (!current)
        return;
    // Asked before anything is touched, so a refusal can simply return.
    if (doc.GetLayerCount() > 1 && AfxMessageBox(QString::fromUtf8(kMergeFirst), MB_OKCANCEL) != IDOK)
        return;
    DocumentEdit edit(doc);
    std::unique_ptr<CLayer> flat = FlattenOverWhite(edit);
    if (!flat)
        return;
    const CLayer* const target = doc.GetTargetLayer();
    // Mode, palette and old layers are noted before the new layer joins the list; later, TakenOut
    // could count that layer among those taken out.
    ColorModeUndoData data = ModeData(doc);
    data.hasLayerLists = true;
    data.oldLayers = TakenOut(edit, current);
    CLayer* const layer = flat.get();
    // Ownership passes to the document's list here. From now on the raw pointer is used, and a
    // cancel has to delete the layer through TakeOut.
    edit.Layers().push_back(flat.release());
    edit.SetCurrentLayer(layer);
    edit.SetTargetLayer(layer);
    // The preview is drawn into the new layer itself, so the old layers keep their pixels however
    // often the dialog calls this.
    const auto show = [&](const KitBitmapHandle& image, const KitBitmapHandle&) {
        KitCopyBitmapData(layer->Image(), &image);
        view.RefreshComposite();
    };
    CDitherDlg dialog(command.mode, *layer->GetImage(), *layer->GetMask(), layer->GetRect(), doc.GetWidth(),
                      doc.GetHeight(), edit.Palette(), show, layer->GetOpacity(), &view);
    if (DoModal(&dialog) != IDOK) {
        // The dialog was handed the document's own palette to work on, so a cancel must put the
        // saved colours back.
        std::memcpy(edit.Palette(), data.oldPalette, sizeof data.oldPalette);
        TakeOut(edit, layer, current, target);
        view.RefreshComposite();
        return;
    }
    KitCopyBitmapData(layer->Image(), &dialog.GetResult());
    // The floating pixels are in the flattened image; their layer keeps its hole.
    if (doc.IsFloating())
        doc.DropRegionLayer(FALSE);
    // Excluded but not deleted: the undo data still points to these layers.
    for (CLayer* old : data.oldLayers)
        old->SetExcluded(TRUE);
    edit.SetColorMode(command.mode);
    Finish(view, command.undoCode, layer, std::move(data));
}

// A plain copy of a layer, text layers too, shown or hidden as the layer was.
std::unique_ptr<CLayer> PlainCopy(const CLayer& layer)
{
    auto copy = std::make_unique<CLayer>();
    if (!copy->CopyFrom(&layer, layer.GetName()))
        return nullptr;
    copy->SetFillKind(layer.GetFillKind());
    copy->SetVisible(layer.IsVisible());
    return copy;
}

using LayerCopies = std::vector<std::unique_ptr<CLayer>>;

// Plain copies of layers, in their order; empty when memory runs out.
LayerCopies CopiesOf(const UndoLayers& layers)
{
    LayerCopies copies;
    for (const CLayer* layer : layers) {
        copies.push_back(PlainCopy(*layer));
        // One failed copy gives up the whole set, and the copies made so far are freed with the
        // vector. ToGrey takes an empty result as nothing to do.
        if (!copies.back())
            return {};
    }
    return copies;
}

// A floating selection goes into the copy of the layer it floats over.
void MergeFloatingIntoCopy(CPhotoDoc& doc, const DocumentEdit& edit, const UndoLayers& layers,
                           const LayerCopies& copies)
{
    if (!doc.IsFloating())
        return;
    // copies runs parallel to layers, so the position of the floating selection's source also
    // finds its copy. Pointing the selection there before the drop makes the merge land in the
    // copy and leaves the original intact for undo.
    const auto source = std::find(layers.begin(), layers.end(), doc.GetFloatingLayer().GetSourceLayer());
    if (source != layers.end())
        edit.FloatingLayer().SetSourceLayer(copies[std::size_t(source - layers.begin())].get());
    doc.DropRegionLayer(TRUE);
}

// Every user layer, text layers too, replaced by a grey plain copy.
void ToGrey(CPhotoView& view, const ModeCommand& command)
{
    CPhotoDoc& doc = *view.GetDocument();
    DocumentEdit edit(doc);
    const UndoLayers bottomFirst = docops::UserLayers(edit);
    LayerCopies copies = CopiesOf(bottomFirst);
    if (copies.empty())
        return;
    ColorModeUndoData data = ModeData(doc);
    data.hasLayerLists = true;
    data.oldLayers = TakenOut(edit, doc.GetCurrentLayer());
    // Comes before the loop so that the merged pixels turn grey with the rest of their layer.
    MergeFloatingIntoCopy(doc, edit, bottomFirst, copies);
    CLayer* currentCopy = nullptr;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        CLayer* copy = copies[i].release();
        GrayscaleKitBitmap(copy->Image());
        edit.Layers().push_back(copy);
        data.newLayers.push_back(copy);
        bottomFirst[i]->SetExcluded(TRUE);
        // TakenOut put the current layer last, so back() identifies it. With no current layer the
        // order is unchanged, and the copy of the topmost layer becomes current.
        if (bottomFirst[i] == data.oldLayers.back())
            currentCopy = copy;
    }
    edit.SetCurrentLayer(currentCopy);
    edit.SetTargetLayer(currentCopy);
    edit.SetColorMode(command.mode);
    Finish(view, command.undoCode, currentCopy, std::move(data));
}

// Only the mode changes; a floating selection is merged first.
void ToRgb(CPhotoView& view, const ModeCommand& command)
{
    CPhotoDoc& doc = *view.GetDocument();
    if (!doc.GetCurrentLayer())
        return;
    DocumentEdit edit(doc);
    if (doc.IsFloating())
        doc.DropRegionLayer(TRUE);
    // The layer lists are not filled in: layers hold 24-bit pixels in indexed modes too, so
    // leaving such a mode needs no new pixels.
    ColorModeUndoData data = ModeData(doc);
    edit.SetColorMode(command.mode);
    Finish(view, command.undoCode, doc.GetCurrentLayer(), std::move(data));
}

void ChangeMode(CPhotoView& view, UINT id)
{
    const auto command = std::find_if(std::begin(kModeCommands), std::end(kModeCommands),
                                      [id](const ModeCommand& c) { return c.id == id; });
    CPhotoDoc& doc = *view.GetDocument();
    // The test for an unknown id must stay first, because the next one dereferences command.
    if (command == std::end(kModeCommands) || doc.GetColorMode() == command->mode || docops::InTemporaryMode(doc))
        return;
    // What remains for ToIndexed is modes 1, 3, 4 and 5, those with a palette of 256, 16, 4 or 2
    // colours.
    if (command->mode == 0)
        ToRgb(view, *command);
    else if (command->mode == 2)
        ToGrey(view, *command);
    else
        ToIndexed(view, *command);
}

// New colours for entries of an indexed document's palette, on a working
// copy of the current layer that takes its place.
void EditPalette(CPhotoView& view, UINT)
{
    CPhotoDoc& doc = *view.GetDocument();
    if (!IsIndexedColorMode(doc.GetColorMode()) || docops::InTemporaryMode(doc))
        return;
    {
        // The inner block ends the frame's life before the refresh below, so the view is redrawn
        // from the document as the frame leaves it, after a cancel too.
        CAdjustmentFrame frame(doc, view.GetUndoManager());
        if (!frame.Begin())
            return;
        CLayer* const copy = frame.WorkingCopy();
        ColorModeUndoData data = ModeData(doc);
        data.hasLayerLists = true;
        data.oldLayers = {frame.Source()};
        // The same mode on both sides: this step swaps the layer and the palette only.
        data.newColorMode = doc.GetColorMode();
        const auto show = [&](const KitBitmapHandle& image, const KitBitmapHandle&) {
            KitCopyBitmapData(copy->Image(), &image);
            view.RefreshComposite();
        };
        CPaletteEditDlg dialog(DocumentEdit(doc).Palette(), doc.GetColorMode(), *copy->GetImage(), *copy->GetMask(),
                               show, &view);
        if (DoModal(&dialog) == IDOK) {
            KitCopyBitmapData(copy->Image(), &dialog.GetResult());
            // Read again after OK, because the dialog was given the document's palette and
            // ModeData had stored the colours from before it opened.
            std::memcpy(data.newPalette, doc.GetPalette(), sizeof data.newPalette);
            frame.Commit(UNDO_PALETTE_CHANGE, std::move(data));
        }
    }
    view.RefreshComposite();
    view.RefreshAfterUndo(IUndoViewHost::REFRESH_VIEW | IUndoViewHost::REFRESH_LAYERS);
}

} // namespace

void AddColorModeCommands(std::vector<ViewCommandHook>& hooks)
{
    // One handler serves all six mode ids and tells them apart by the id it receives; the palette
    // edit has a range of one and ignores it.
    hooks.push_back({32956, 32961, ChangeMode});
    hooks.push_back({32976, 32976, EditPalette});
}

} // namespace imageops
