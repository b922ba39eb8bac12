/*
 * Takes the fill dialog's answer through RequestOf to the shared fill worker, then records the
 * undo step, marks the document modified and refreshes the view. Installing it adds the menu
 * command to the hook list and registers the worker that the view's delete calls.
 */
#include "imageops/FillCommands.h"

#include "imageops/CFillDlg.h"
#include "imageops/FillWorker.h"
#include "model/document/CPhotoDoc.h"
#include "model/edits/DocumentOps.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/IUndoViewHost.h"
#include "model/undo/UndoActions.h"
#include "platform/widgets/ModalDialog.h"
#include "view/CPhotoView.h"

namespace imageops {

namespace {

// The dialog's choice as the fill worker takes it: the tool bar's colours
// in the document's mode, black and white as they are.
FillRequest RequestOf(const CFillDlg& dialog, const CPhotoDoc& doc)
{
    FillRequest request;
    request.opacity = dialog.GetOpacity();
    request.blendMode = dialog.GetBlendMode();
    switch (dialog.GetSource()) {
    case CFillDlg::kForeground: request.colour = doc.MapColorToMode(docops::ForegroundColour(doc)); break;
    case CFillDlg::kBackground: request.colour = doc.MapColorToMode(docops::BackgroundColour(doc)); break;
    case CFillDlg::kWhite: request.colour = RGB(255, 255, 255); break;
    case CFillDlg::kPattern: request.pattern = dialog.GetPattern(); break;
    default: request.colour = RGB(0, 0, 0); break;
    }
    return request;
}

void EditFill(CPhotoView& view, UINT)
{
    CPhotoDoc& doc = *view.GetDocument();
    // In a temporary mode the command ends before the dialog is even shown.
    if (docops::InTemporaryMode(doc))
        return;
    CFillDlg dialog(&view);
    if (DoModal(&dialog) != IDOK)
        return;
    // The request carries the pattern as a bare pointer, so it is used while the dialog is still
    // alive. A fill that returns false leaves no undo step and no modified flag.
    if (!FillSelection(doc, RequestOf(dialog, doc)))
        return;
    view.GetUndoManager()->RecordAction(UNDO_FILL);
    doc.SetModifiedFlag(TRUE);
    view.RefreshComposite();
    view.RefreshAfterUndo(IUndoViewHost::REFRESH_VIEW);
}

} // namespace

void InstallFillCommands(std::vector<ViewCommandHook>& hooks)
{
    hooks.push_back({32936, 32936, EditFill});
    SetViewDeleteWorker(DeleteSelection);
}

} // namespace imageops
