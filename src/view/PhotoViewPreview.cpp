/*
 * Copies a preview image, and a mask if one is given, into the current layer and then repaints the
 * view; without a layer or image it does nothing.
 */
#include "view/CPhotoView.h"

#include "kit/KitBitmapOps.h"
#include "model/document/DocumentEdit.h"

void CPhotoView::OnPreviewBitmaps(const KitBitmapHandle* image, const KitBitmapHandle* mask)
{
    if (!m_pDoc->GetCurrentLayer() || !image)
        return;
    {
        DocumentEdit edit(*m_pDoc);
        CLayer* layer = edit.CurrentLayer();
        KitCopyBitmapData(layer->Image(), image);
        if (mask)
            KitCopyBitmapData(layer->Mask(), mask);
        edit.RenderAfter(this);
    }
    Invalidate(TRUE);
}
