// The view's say in which of the main window's commands may run now.

#include "kit/KitClipboard.h"
#include "model/document/CPhotoDoc.h"
#include "model/undo/CUndoManager.h"
#include "view/CPhotoView.h"
#include "view/ViewCommandRules.h"

// Decides which commands of the main window are available while this view is active. Each table
// entry maps a range of command ids to one rule; when a command's state is asked for,
// ApplyCommandRule takes a fresh snapshot of the document, view and history and lets
// IsViewCommandEnabled judge it. Nothing is kept between two queries, so the answer follows the
// document without any notification.
void CPhotoView::MapCommandRules()
{
    for (int i = 0; i < kViewCommandRuleCount; ++i) {
        const ViewCommandRuleEntry& entry = kViewCommandRules[i];
        MapUpdateRange(entry.first, entry.last, [this, rule = entry.rule](CCmdUI* ui) { ApplyCommandRule(rule, ui); });
    }
}

ViewCommandState CPhotoView::GetCommandState() const
{
    ViewCommandState s;
    const CPhotoDoc& doc = *m_pDoc;
    s.cropMode = doc.IsCropMode();
    s.busy = s.cropMode || doc.IsLayerResize();
    s.modified = doc.IsModified();
    s.selection = doc.HasSelection();
    s.floating = doc.IsFloating();
    s.channelMode = doc.GetMaskChannel().IsChannelMode();
    // Without a current layer these three fields keep the defaults of ViewCommandState.
    if (const CLayer* layer = doc.GetCurrentLayer()) {
        s.layerKind = CPhotoDoc::GetLayerKind(layer);
        s.fillKind = layer->GetFillKind();
        s.layerHasArea = layer->GetWidth() > 0 && layer->GetHeight() > 0;
    }
    s.userLayers = doc.GetLayerCount();
    s.currentIndex = doc.GetCurrentLayerIndex();
    for (int i = 0; i < s.userLayers; ++i) {
        const CLayer* layer = doc.GetUserLayerAt(i);
        const bool visible = layer && layer->IsVisible();
        s.visibleLayers += visible ? 1 : 0;
        // Looks for the layer directly under the current one; at index 0 there is none and the
        // default stays.
        if (i == s.currentIndex - 1)
            s.belowVisible = visible;
    }
    s.colorMode = doc.GetColorMode();
    s.zoom = m_dZoom;
    s.undoCount = m_undo->GetUndoCount();
    s.redoCount = m_undo->GetRedoCount();
    return s;
}

void CPhotoView::ApplyCommandRule(ViewCommandRule rule, CCmdUI* ui)
{
    ViewCommandState state = GetCommandState();
    // Asked only where it matters: the clipboard may belong to another program.
    state.clipboardImage = rule == ViewCommandRule::EditPaste && KitClipboardHasImage();
    state.saveForWeb = rule == ViewCommandRule::SaveForWeb && !photoview::SaveForWebProgram().isEmpty();
    if (rule == ViewCommandRule::Mode && !state.busy)
        ui->SetCheck(ModeOfCommand(ui->m_nID) == state.colorMode ? 1 : 0);
    // An allowed command is not enabled here but passed on along the route; only a refusal is
    // final.
    if (IsViewCommandEnabled(rule, state))
        ui->ContinueRouting();
    else
        ui->Enable(FALSE);
}
