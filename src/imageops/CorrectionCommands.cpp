/*
 * Connects five colour correction commands to their dialogs. CorrectionCommandHooks pairs each id
 * with an undo code and a function that makes the dialog. When a command runs, RunCorrection opens
 * an adjustment frame, builds the dialog over the frame's working copy and commits the result on
 * OK.
 */
#include "imageops/CorrectionCommands.h"

#include <functional>
#include <memory>

#include "imageops/CAdjustmentFrame.h"
#include "imageops/CColorBalanceDlg.h"
#include "imageops/CFilterDlg.h"
#include "imageops/CHueSatDlg.h"
#include "imageops/CLevelsDlg.h"
#include "model/document/CPhotoDoc.h"
#include "model/undo/IUndoViewHost.h"
#include "model/undo/UndoActions.h"
#include "platform/widgets/ModalDialog.h"
#include "view/CPhotoView.h"

namespace imageops {

namespace {

using DialogMaker = std::function<std::unique_ptr<CCorrectionDlg>(const CorrectionSource& source, QWidget* parent)>;

// The dialog over the working copy of the adjustment frame; OK puts its
// result into the copy and records one undo step, anything else puts the
// document back as it was.
void RunCorrection(CPhotoView& view, int undoCode, const DialogMaker& make)
{
    CPhotoDoc& doc = *view.GetDocument();
    {
        CAdjustmentFrame frame(doc, view.GetUndoManager());
        if (!frame.Begin())
            return;
        const CLayer& copy = *frame.WorkingCopy();
        // Carries pointers into the working copy, so the frame must outlive the dialog; being
        // declared later, the dialog is destroyed first.
        const CorrectionSource source{copy.GetImage(), copy.GetMask(), frame.Selection(), copy.GetRect(),
                                      CSize(doc.GetWidth(), doc.GetHeight()), copy.GetOpacity(), &view};
        const std::unique_ptr<CCorrectionDlg> dialog = make(source, &view);
        frame.AllowRender(&view);
        if (DoModal(dialog.get()) == IDOK) {
            // The result has to be in the working copy before Commit records the step.
            frame.ReplaceImage(dialog->Result());
            frame.Commit(undoCode);
        }
    }
    // Runs after a cancel as well, once the frame is gone, so no preview stays on screen.
    view.RefreshComposite();
    view.RefreshAfterUndo(IUndoViewHost::REFRESH_VIEW);
}

// Returns a maker, not a dialog, because the source exists only while a command runs; each run
// gets a fresh dialog.
template <class Dialog>
DialogMaker Make()
{
    return [](const CorrectionSource& source, QWidget* parent) { return std::make_unique<Dialog>(source, parent); };
}

DialogMaker MakeFilter(int kind, int minimum, int maximum, const char* caption)
{
    // Captures by value, as the maker outlives this call. Of the caption only the pointer is kept,
    // so it must be a string literal or live as long.
    return [=](const CorrectionSource& source, QWidget* parent) {
        return std::make_unique<CFilterDlg>(source, kind, minimum, maximum, caption, parent);
    };
}

} // namespace

std::vector<ViewCommandHook> CorrectionCommandHooks()
{
    const auto hook = [](UINT id, int undoCode, DialogMaker make) {
        // The id is both ends of the range, so each hook answers one command and can ignore the id
        // passed in.
        return ViewCommandHook{id, id, [undoCode, make = std::move(make)](CPhotoView& view, UINT) {
                                   RunCorrection(view, undoCode, make);
                               }};
    };
    return {
        hook(32817, UNDO_HSB, Make<CHueSatDlg>()),
        hook(32818, UNDO_CONTRAST, MakeFilter(CFilterDlg::kContrast, -100, 100, "ｺﾝﾄﾗｽﾄ")),
        hook(32819, UNDO_SOLARIZE, MakeFilter(CFilterDlg::kSolarize, 0, 255, "輝度")),
        hook(32980, UNDO_LEVEL, Make<CLevelsDlg>()),
        hook(32981, UNDO_COLOR_BALANCE, Make<CColorBalanceDlg>()),
    };
}

} // namespace imageops
