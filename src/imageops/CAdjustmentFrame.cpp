/*
 * Swaps a copy of the current layer into the document for a correction to work on, then either
 * records the exchange as an undo step or reverses it. Begin has to succeed before the other
 * calls, because they use the copy it inserts. Apply or ReplaceImage then change the copy's
 * pixels, and Commit marks the frame as kept. Otherwise the destructor runs Restore, so an early
 * return or a cancelled dialog needs no cleanup by the caller.
 */
#include "imageops/CAdjustmentFrame.h"

#include "kit/KitBitmapOps.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/edits/DocumentOps.h"
#include "model/layers/CRgnLayer.h"
#include "model/undo/CUndoManager.h"
#include "platform/MessageBox.h"

namespace {

const char* const kNoImageInArea = "現在の領域に有効なｲﾒｰｼﾞが存在しません。";
const char* const kUnknownFailure = "不明な原因によって作業を完了することができませんでした。";

} // namespace

namespace imageops {

CAdjustmentFrame::CAdjustmentFrame(CPhotoDoc& doc, CUndoManager* history) : m_doc(doc), m_pHistory(history) {}

CAdjustmentFrame::~CAdjustmentFrame()
{
    // A null m_pCopy means that Begin stopped early or Restore has already run, so nothing is left
    // to put back.
    if (m_pCopy && !m_bCommitted)
        Restore();
}

bool CAdjustmentFrame::Begin()
{
    if (!m_doc.GetCurrentLayer())
        return false;
    m_pEdit = std::make_unique<DocumentEdit>(m_doc);
    CLayer* source = m_pEdit->CurrentLayer();
    auto copy = std::make_unique<CLayer>();
    // Nothing has been inserted yet, so a failure here leaves m_pCopy null and the unique_ptr
    // frees the copy.
    if (!copy->CopyFrom(source, source->GetName())) {
        AfxMessageBox(QString::fromUtf8(kUnknownFailure), MB_OK);
        return false;
    }
    copy->SetFillKind(source->GetFillKind());
    // The snapshot has to come before the merge below, because Restore floats the selection again
    // from it.
    if (m_doc.IsFloating()) {
        m_pFloating = std::make_unique<CRgnLayer>();
        m_pFloating->CopyFrom(&m_doc.GetFloatingLayer(), QString());
    }
    m_pSource = source;
    // Ownership leaves the unique_ptr here: Restore deletes the copy, while a committed frame
    // leaves it in the document.
    m_pCopy = copy.release();
    m_pEdit->Layers().insert(m_doc.FindUserLayer(source), m_pCopy);
    if (m_doc.IsFloating()) {
        // The floating selection merges into the copy rather than the layer it was lifted from.
        m_pEdit->FloatingLayer().SetSourceLayer(m_pCopy);
        m_doc.DropRegionLayer(TRUE);
    }
    source->SetExcluded(TRUE);
    m_doc.SetCurrentLayer(m_pCopy);
    // This test runs after the layers were exchanged, so a miss needs the full Restore, which also
    // clears m_pCopy and so keeps the destructor from restoring twice.
    if (m_doc.HasSelection() && WorkArea(*m_pCopy->GetImage(), Selection()).IsRectEmpty()) {
        AfxMessageBox(QString::fromUtf8(kNoImageInArea), MB_OK);
        Restore();
        return false;
    }
    return true;
}

SelectionPlacement CAdjustmentFrame::Selection() const
{
    SelectionPlacement selection;
    if (m_doc.HasSelection()) {
        selection.mask = m_doc.GetRegion().GetMask();
        selection.bounds = m_doc.GetSelectionRect();
    }
    selection.imageOrigin = CPoint(m_pCopy->GetX(), m_pCopy->GetY());
    return selection;
}

bool CAdjustmentFrame::Apply(const BitmapRule& rule)
{
    const DocumentEdit edit(m_doc);
    const SelectionPlacement selection = Selection();
    // A null mask means there is no selection: the rule covers the whole image and has no failure
    // to report.
    if (!selection.mask) {
        rule(m_pCopy->Image());
        return true;
    }
    if (ApplyWithinSelection(m_pCopy->Image(), selection, rule))
        return true;
    AfxMessageBox(QString::fromUtf8(kUnknownFailure), MB_OK);
    return false;
}

void CAdjustmentFrame::AllowRender(IPhotoViewSink* view)
{
    // The view is registered while the edit still exists; m_pEdit is null afterwards, so this is
    // called once, after Begin.
    m_pEdit->RenderAfter(view);
    m_pEdit.reset();
}

void CAdjustmentFrame::ReplaceImage(const KitBitmapHandle& result)
{
    const DocumentEdit edit(m_doc);
    KitCopyBitmapData(m_pCopy->Image(), &result);
}

void CAdjustmentFrame::Commit(int undoCode)
{
    Commit(undoCode, UndoLayers{m_pSource});
}

void CAdjustmentFrame::Commit(int undoCode, UndoExtra extra)
{
    const DocumentEdit edit(m_doc);
    // From here on the destructor leaves the copy in place.
    m_bCommitted = true;
    docops::RecordStep(m_pHistory, undoCode, m_pCopy, std::move(extra));
    m_doc.SetModifiedFlag(TRUE);
}

void CAdjustmentFrame::Restore()
{
    const DocumentEdit edit(m_doc);
    edit.Layers().remove(m_pCopy);
    // The current and target layers are moved off the copy before it is deleted, so neither is
    // left pointing at freed memory.
    if (m_doc.GetCurrentLayer() == m_pCopy)
        edit.SetCurrentLayer(nullptr);
    if (m_doc.GetTargetLayer() == m_pCopy)
        edit.SetTargetLayer(edit.CurrentLayer());
    delete m_pCopy;
    m_pCopy = nullptr;
    m_pSource->SetExcluded(FALSE);
    m_doc.SetCurrentLayer(m_pSource);
    if (m_pFloating)
        m_doc.FloatSelection(m_pFloating->GetImage(), m_pFloating->GetMask(), m_pFloating->GetX(), m_pFloating->GetY());
}

} // namespace imageops
