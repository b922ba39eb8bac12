#include "view/CPhotoView.h"

#include "kit/KitBitmapOps.h"
#include "model/document/DocumentEdit.h"

void CPhotoView::OnPreviewBitmaps(const KitBitmapHandle* image, const KitBitmapHandle* mask)
{
    CLayer* layer = m_pDoc->GetCurrentLayer();
    if (!layer || !image)
        return;
    {
        DocumentEdit edit(*m_pDoc);
        KitCopyBitmapData(layer->Image(), image);
        if (mask)
            KitCopyBitmapData(layer->Mask(), mask);
        edit.RenderAfter(this);
    }
    Invalidate(TRUE);
}
