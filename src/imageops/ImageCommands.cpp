/*
 * Carries out image commands on the view's document: direct corrections, flips, turns and changes
 * of size. A handler with a dialog asks first; the work then goes to an adjustment frame or a
 * geometry function together with the view's undo manager, and the view is refreshed only if that
 * succeeded. InstallImageCommands joins these handlers with the correction, colour mode and fill
 * hooks and hands the view one list.
 */
#include "imageops/ImageCommands.h"

#include <optional>

#include "imageops/CAdjustmentFrame.h"
#include "imageops/CCanvasSizeDlg.h"
#include "imageops/CImageSizeDlg.h"
#include "imageops/CRotateDlg.h"
#include "imageops/ColorModeCommands.h"
#include "imageops/CorrectionCommands.h"
#include "imageops/FillCommands.h"
#include "kit/GrayscaleKitBitmap.h"
#include "kit/KitBitmapOps.h"
#include "model/document/CPhotoDoc.h"
#include "model/edits/DocumentGeometry.h"
#include "model/undo/IUndoViewHost.h"
#include "model/undo/UndoActions.h"
#include "platform/widgets/ModalDialog.h"
#include "view/CPhotoView.h"
#include "view/ViewCommandHooks.h"

namespace imageops {

namespace {

// A correction without a dialog: the rule over the current layer in the
// adjustment frame, one undo step.
void RunDirect(CPhotoView& view, const BitmapRule& rule, int undoCode)
{
    {
        // The inner block ends the frame's life before the view is refreshed. If Begin or Apply
        // fails, the frame goes away without a commit and nothing is redrawn.
        CAdjustmentFrame frame(*view.GetDocument(), view.GetUndoManager());
        if (!frame.Begin() || !frame.Apply(rule))
            return;
        frame.Commit(undoCode);
    }
    view.RefreshComposite();
    view.RefreshAfterUndo(IUndoViewHost::REFRESH_VIEW);
}

void Invert(CPhotoView& view, UINT)
{
    RunDirect(view, [](KitBitmapHandle* bitmap) { KitInvertBitmap(bitmap); }, UNDO_INVERT_COLOR);
}

void Greyscale(CPhotoView& view, UINT)
{
    RunDirect(view, [](KitBitmapHandle* bitmap) { GrayscaleKitBitmap(bitmap); }, UNDO_GRAYSCALE);
}

// After a change of the whole canvas: its size may have changed.
void FinishCanvas(CPhotoView& view, BOOL changed, bool recentre)
{
    if (!changed)
        return;
    // The undo step is the geometry function's business, as it was given the undo manager; only
    // the flag and the refresh are left to do here.
    view.GetDocument()->SetModifiedFlag(TRUE);
    view.RefreshAfterUndo(IUndoViewHost::REFRESH_GEOMETRY);
    if (recentre)
        view.ScrollToCenter();
}

void FinishLayer(CPhotoView& view, BOOL changed)
{
    if (!changed)
        return;
    view.GetDocument()->SetModifiedFlag(TRUE);
    view.RefreshAfterUndo(IUndoViewHost::REFRESH_VIEW);
}

// Canvas flips: top to bottom, left to right.
void FlipCanvas(CPhotoView& view, UINT id)
{
    // Two hooks lead here, 32929 for kind 0 and 32933 for kind 1; any further id hooked to this
    // handler would also act as kind 1.
    const int kind = id == 32929 ? 0 : 1;
    FinishCanvas(view, docgeometry::FlipCanvas(*view.GetDocument(), view.GetZoom(), kind, view.GetUndoManager()),
                 false);
}

// The canvas turned clockwise by 90, 180 or 270 degrees.
void RotateCanvas(CPhotoView& view, UINT id)
{
    // Relies on the three ids being consecutive: 32944 gives quarter 2, passed on as 18000
    // hundredths of a degree.
    const int quarter = int(id - 32943) + 1;
    const BOOL turned =
        docgeometry::RotateCanvas(*view.GetDocument(), view.GetZoom(), quarter * 9000, view.GetUndoManager());
    // A half turn keeps the canvas's width and height, so the scroll position is kept; a quarter
    // turn swaps them and the view is centred again.
    FinishCanvas(view, turned, quarter != 2);
}

// The free angle, nothing when the user cancels.
std::optional<int> AskAngle(CPhotoView& view)
{
    CRotateDlg dialog(&view);
    if (DoModal(&dialog) != IDOK)
        return std::nullopt;
    // Hundredths of a degree, the unit the geometry functions take: 45.5 degrees is 4550.
    return dialog.Hundredths();
}

void RotateCanvasByAngle(CPhotoView& view, UINT)
{
    // Tests whether there is an answer, not whether the angle is non-zero; an angle of 0 would
    // still be passed on.
    if (const std::optional<int> angle = AskAngle(view))
        FinishCanvas(view, docgeometry::RotateCanvas(*view.GetDocument(), view.GetZoom(), *angle, view.GetUndoManager()),
                     false);
}

void RotateLayerByAngle(CPhotoView& view, UINT)
{
    if (const std::optional<int> angle = AskAngle(view))
        FinishLayer(view, docgeometry::RotateLayer(*view.GetDocument(), view.GetZoom(), *angle, view.GetUndoManager()));
}

// The canvas grown or cut around the anchor cell; shown at actual pixels.
void CanvasSize(CPhotoView& view, UINT)
{
    CPhotoDoc& doc = *view.GetDocument();
    const CLayer* composite = doc.GetDisplayCache().GetComposite();
    // The composite may be missing; the dialog then gets a null image and only the document's
    // size.
    CCanvasSizeDlg dialog(composite ? composite->GetImage() : nullptr, doc.GetWidth(), doc.GetHeight(), &view);
    if (DoModal(&dialog) != IDOK)
        return;
    // On failure the zoom, the modified flag and the view all stay as they are.
    if (!docgeometry::ResizeCanvas(doc, dialog.m_nNewWidth, dialog.m_nNewHeight, dialog.GetAnchor(),
                                   view.GetUndoManager()))
        return;
    doc.SetModifiedFlag(TRUE);
    // The zoom changes before the refresh, so the new geometry is worked out once at the final
    // zoom.
    view.OnViewActualPixels();
    view.RefreshAfterUndo(IUndoViewHost::REFRESH_GEOMETRY | IUndoViewHost::REFRESH_DOCUMENT);
}

// The whole document scaled. A floating selection stays floating unless
// the size changes: only the resize itself merges it.
void ImageSize(CPhotoView& view, UINT)
{
    CPhotoDoc& doc = *view.GetDocument();
    CImageSizeDlg dialog(doc.GetWidth(), doc.GetHeight(), doc.GetResolution(), &view);
    // The stored settings are loaded before the dialog opens and saved only after OK, so
    // cancelling leaves them untouched. They are saved even if the resize then fails.
    dialog.LoadProfile();
    if (DoModal(&dialog) != IDOK)
        return;
    dialog.SaveProfile();
    const SIZE size{dialog.m_nNewWidth, dialog.m_nNewHeight};
    // The new resolution goes along with the size, and the resample choice is passed as 1 or 0.
    if (!docgeometry::ResizeImage(doc, size, dialog.m_nNewResolution, dialog.m_bResample ? 1 : 0,
                                  view.GetUndoManager()))
        return;
    doc.SetModifiedFlag(TRUE);
    view.RefreshAfterUndo(IUndoViewHost::REFRESH_GEOMETRY | IUndoViewHost::REFRESH_DOCUMENT);
}

// Layer flips: top to bottom, left to right.
void FlipLayer(CPhotoView& view, UINT id)
{
    // The hook covers 32947 and 32948, so whatever is not the first is kind 1.
    const int kind = id == 32947 ? 0 : 1;
    FinishLayer(view, docgeometry::FlipLayer(*view.GetDocument(), view.GetZoom(), kind, view.GetUndoManager()));
}

// The current layer turned by 90 (32939), 180 (32952) or 270 (32953) degrees.
void RotateLayer(CPhotoView& view, UINT id)
{
    // The ids are not consecutive, so the angle is chosen by comparison and not computed as in
    // RotateCanvas; 32953 falls through to 27000.
    const int angle = id == 32939 ? 9000 : (id == 32952 ? 18000 : 27000);
    FinishLayer(view, docgeometry::RotateLayer(*view.GetDocument(), view.GetZoom(), angle, view.GetUndoManager()));
}

} // namespace

void InstallImageCommands()
{
    // An entry holds the first and last id of a range and its handler. A handler that serves
    // several ids tells them apart by the id it receives, so widening a range also means checking
    // the handler's id tests.
    std::vector<ViewCommandHook> hooks = {
        {32820, 32820, Invert},
        {32821, 32821, Greyscale},
        {32929, 32929, FlipCanvas},
        {32933, 32933, FlipCanvas},
        {32943, 32945, RotateCanvas},
        {32946, 32946, RotateCanvasByAngle},
        {32814, 32814, CanvasSize},
        {32950, 32950, ImageSize},
        {32947, 32948, FlipLayer},
        {32939, 32939, RotateLayer},
        {32952, 32953, RotateLayer},
        {32954, 32954, RotateLayerByAngle},
    };
    // The returned vector lives until the loop ends, so its hooks can be moved out instead of
    // copied.
    for (ViewCommandHook& hook : CorrectionCommandHooks())
        hooks.push_back(std::move(hook));
    AddColorModeCommands(hooks);
    // Besides adding its hook, this call installs the view's delete worker.
    InstallFillCommands(hooks);
    // Must stay last: the list is moved away here, and a hook added to it afterwards would not
    // reach the view.
    SetViewCommandHooks(std::move(hooks));
}

} // namespace imageops
