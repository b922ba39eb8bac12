/*
 * Narrows the frame's active document window to its view; a null frame or a window of another type
 * yields nullptr.
 */
#include "panels/PanelChange.h"

#include "app/CMainFrame.h"
#include "view/CChildFrame.h"
#include "view/CPhotoView.h"

CPhotoView* ActivePhotoView(const CMainFrame* frame)
{
    auto* child = frame ? dynamic_cast<CChildFrame*>(frame->GetActiveDocumentWindow()) : nullptr;
    return child ? child->GetView() : nullptr;
}
