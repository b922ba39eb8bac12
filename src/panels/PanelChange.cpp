#include "panels/PanelChange.h"

#include "model/document/CPhotoDoc.h"
#include "model/undo/CUndoManager.h"
#include "app/CMainFrame.h"
#include "view/CChildFrame.h"
#include "view/CPhotoView.h"

void BeginPanelChange(CPhotoView* view)
{
    if (!view)
        return;
    if (CUndoManager* history = view->GetUndoManager())
        history->WaitForSave();
    if (CPhotoDoc* doc = view->GetDocument())
        doc->GetDisplayCache().StopRender();
}

CPhotoView* ActivePhotoView(const CMainFrame* frame)
{
    auto* child = frame ? dynamic_cast<CChildFrame*>(frame->GetActiveDocumentWindow()) : nullptr;
    return child ? child->GetView() : nullptr;
}
