#include "text/gl3d/Text3DInstall.h"

#include "app/CMainFrame.h"
#include "model/document/DocumentEdit.h"
#include "model/edits/DocumentImport.h"
#include "platform/MessageBox.h"
#include "text/gl3d/C3DTextDlg.h"
#include "text/gl3d/C3DTextTool.h"
#include "text/gl3d/Text3DFile.h"
#include "tools/CViewToolBridge.h"
#include "tools/ToolTable.h"
#include "view/CPhotoView.h"
#include "view/Text3DEditHook.h"

namespace text3d {

namespace {

// The layer's properties: the dialog at the layer's own size.
bool EditLayerProperties(CPhotoView& view, const C3DTextLayer& layer)
{
    C3DTextDlg dialog;
    dialog.m_pDoc = view.GetDocument();
    // The dialog changes the layer under an edit of its own when it is OK'd.
    dialog.m_pLayer = DocumentEdit(*dialog.m_pDoc).Layer(&layer);
    dialog.m_nWidth = layer.GetWidth();
    dialog.m_nHeight = layer.GetHeight();
    return dialog.DoModal() == IDOK;
}

} // namespace

void Install()
{
    SetText3DFileReader(&Read3DTextFile);
    SetText3DLayerEditor(&EditLayerProperties);
}

void InstallTool(CMainFrame& frame)
{
    frame.InstallTool(TOOL_3DTEXT, std::make_unique<CViewToolBridge>(std::make_unique<C3DTextTool>()));
}

} // namespace text3d
