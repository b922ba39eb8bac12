// The Layer menu's commands. The layers panel reaches the same operations
// through these functions, so a layer changed from either place is changed
// and recorded the same way.

#include <functional>

#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/edits/DocumentMerge.h"
#include "model/edits/DocumentOps.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/UndoActions.h"
#include "platform/MessageBox.h"
#include "view/CPhotoView.h"

namespace {

const char* const kAskDelete = "ﾚｲﾔｰを削除しますか？";
const char* const kAskMergeHidden = "ﾚｲﾔｰは非表示になっています。\n削除しますか？";

} // namespace

// Command ids are bound to lambdas where an operation needs arguments and to plain members where
// it doesn't. The arrange commands differ only in the target they pass.
void CPhotoView::MapLayerCommands()
{
    MapCommand(32800, [this] { AddLayer(-1, nullptr); });
    MapCommand(32801, &CPhotoView::DuplicateLayer);
    MapCommand(32802, [this] { DeleteLayer(true); });
    MapCommand(32804, [this] { ArrangeLayer(m_pDoc->GetLayerCount()); });
    // With layer 1 current this passes 3 and the next command passes 0. On the bottom layer the
    // next command passes -1, which ArrangeLayer turns away.
    MapCommand(32805, [this] { ArrangeLayer(m_pDoc->GetCurrentLayerIndex() + 2); });
    MapCommand(32806, [this] { ArrangeLayer(m_pDoc->GetCurrentLayerIndex() - 1); });
    MapCommand(32807, [this] { ArrangeLayer(0); });
    MapCommand(32808, [this] { CombineLayers(docmerge::MergeDown); });
    MapCommand(32934, [this] { CombineLayers(docmerge::MergeVisibleLayers); });
    MapCommand(32809, &CPhotoView::MergeAllLayers);
    MapCommand(32963, [this] {
        CombineLayers([](CPhotoDoc& doc, CUndoManager* history) {
            return docmerge::FlattenTextLayer(doc, -1, history);
        });
    });
}

// Both the layer list and the composite are refreshed whatever the flag says. The flag only
// decides whether the document counts as modified.
void CPhotoView::EndLayerEdit(bool modified)
{
    if (modified)
        m_pDoc->SetModifiedFlag(TRUE);
    m_pDoc->RepaintLayerList();
    RefreshComposite();
}

BOOL CPhotoView::AddLayer(int index, const QString* name)
{
    DocumentEdit edit(*m_pDoc);
    if (!m_pDoc->NewLayer(index, name))
        return FALSE;
    // Recorded only after the layer exists, so a failed creation leaves no undo step and no
    // modified flag.
    m_undo->RecordAction(UNDO_LAYER_CREATE);
    EndLayerEdit(true);
    return TRUE;
}

void CPhotoView::DuplicateLayer()
{
    DocumentEdit edit(*m_pDoc);
    if (!m_pDoc->CopyLayer())
        return;
    m_undo->RecordAction(UNDO_LAYER_DUPLICATE);
    EndLayerEdit(true);
}

void CPhotoView::DeleteLayer(bool ask)
{
    // The last remaining layer can't be deleted, and this is checked before the question is asked.
    if (m_pDoc->GetLayerCount() < 2 || !m_pDoc->GetCurrentLayer())
        return;
    if (ask && AfxMessageBox(QString::fromUtf8(kAskDelete), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    DocumentEdit edit(*m_pDoc);
    // The step keeps the layer, so it is recorded before the layer leaves.
    m_undo->RecordAction(UNDO_LAYER_DELETE);
    m_pDoc->DeleteLayer(m_pDoc->GetCurrentLayerIndex(), FALSE);
    EndLayerEdit(true);
}

void CPhotoView::MoveLayer(int from, int to, bool record)
{
    if (from == to || from < 0)
        return;
    DocumentEdit edit(*m_pDoc);
    m_pDoc->MoveLayer(from, to);
    // The step packs both indices into one value, from in the low word and to in the high word:
    // moving 1 to 3 gives 0x00030001. Each index therefore has 16 bits. An unrecorded move is
    // still shown but doesn't mark the document as modified.
    if (record)
        docops::RecordStep(m_undo.get(), UNDO_LAYER_ORDER, m_pDoc->GetCurrentLayer(),
                           std::uint32_t(MAKELONG(unsigned(from), unsigned(to))));
    EndLayerEdit(record);
}

void CPhotoView::ArrangeLayer(int target)
{
    const int index = m_pDoc->GetCurrentLayerIndex();
    if (index < 0 || target < 0 || target == index)
        return;
    DocumentEdit edit(*m_pDoc);
    // Visibility is set before the move, so the single refresh at the end of MoveLayer covers both
    // changes.
    m_pDoc->SetLayerVisible(index, TRUE);
    MoveLayer(index, target, true);
}

void CPhotoView::CombineLayers(const std::function<BOOL(CPhotoDoc&, CUndoManager*)>& combine)
{
    DocumentEdit edit(*m_pDoc);
    // Each operation records its own step, and none when it changed nothing.
    if (combine(*m_pDoc, m_undo.get()))
        EndLayerEdit(true);
}

void CPhotoView::MergeAllLayers()
{
    bool hidden = false;
    // One invisible layer is enough to bring up the question. With all layers visible the merge
    // starts at once.
    for (int i = 0; i < m_pDoc->GetLayerCount(); ++i)
        hidden = hidden || !m_pDoc->GetUserLayerAt(i)->IsVisible();
    if (hidden && AfxMessageBox(QString::fromUtf8(kAskMergeHidden), MB_OKCANCEL) == IDCANCEL)
        return;
    CombineLayers(docmerge::MergeAll);
}
