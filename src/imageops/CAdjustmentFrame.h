#pragma once

// The frame of every colour correction: the current layer (the source) is
// never changed in place. A plain copy of it (the working copy) takes its
// place in the list, the source stays there excluded, a floating selection
// is merged into the copy, and the correction works on the copy. Commit
// records one undo step that only exchanges the two layers; a frame that
// ends without Commit puts the document back as it was, the floating
// selection floating again.

#include <memory>

#include "imageops/SelectionBlend.h"
#include "model/undo/CUndoRecord.h"
#include "platform/WinTypes.h"

class CLayer;
class CPhotoDoc;
class DocumentEdit;
class CRgnLayer;
class CUndoManager;
class IPhotoViewSink;

namespace imageops {

class CAdjustmentFrame {
public:
    CAdjustmentFrame(CPhotoDoc& doc, CUndoManager* history);
    ~CAdjustmentFrame();
    CAdjustmentFrame(const CAdjustmentFrame&) = delete;
    CAdjustmentFrame& operator=(const CAdjustmentFrame&) = delete;

    // False without a current layer, or (the message shown, the document
    // put back) when a selection misses the layer or memory runs out.
    bool Begin();
    CLayer* WorkingCopy() const { return m_pCopy; }
    CLayer* Source() const { return m_pSource; }
    // The selection the correction is limited to; its mask is null without one.
    SelectionPlacement Selection() const;
    // The rule over the working copy's image, within the selection.
    bool Apply(const BitmapRule& rule);
    // While a dialog runs, the document is open to view's render again, so
    // the canvas can show the dialog's previews; the frame's later changes
    // go through edits of their own.
    void AllowRender(IPhotoViewSink* view);
    // The working copy's pixels replaced by a dialog's finished result,
    // which is already limited by the selection (same size).
    void ReplaceImage(const KitBitmapHandle& result);
    void Commit(int undoCode);
    // The same with the step's own extra data in place of the source.
    void Commit(int undoCode, UndoExtra extra);

private:
    void Restore();

    CPhotoDoc& m_doc;
    CUndoManager* m_pHistory;
    // Open from Begin to the frame's end, or to AllowRender: the copy, the
    // source and the selection are changed throughout.
    std::unique_ptr<DocumentEdit> m_pEdit;
    CLayer* m_pSource = nullptr;
    CLayer* m_pCopy = nullptr;
    std::unique_ptr<CRgnLayer> m_pFloating;
    bool m_bCommitted = false;
};

} // namespace imageops
