#include "model/undo/IUndoViewHost.h"

#include "model/document/CPhotoDoc.h"

void IUndoViewHost::CancelLayerResize()
{
    if (CPhotoDoc* doc = GetUndoDocument())
        doc->m_bLayerResize = FALSE;
}

void IUndoViewHost::MoveLayerWithoutRecord(int from, int to)
{
    if (CPhotoDoc* doc = GetUndoDocument())
        doc->MoveLayer(from, to);
}

void IUndoViewHost::DeleteLayerWithoutRecord(int index)
{
    if (CPhotoDoc* doc = GetUndoDocument())
        doc->DeleteLayer(index, FALSE);
}
