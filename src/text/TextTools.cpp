/*
 * Installs the type tool in the main frame and a view message handler that reopens the current
 * text layer in the text dialog. Both ways end in CTypeTool::EditText.
 */
#include "text/TextTools.h"

#include <memory>

#include "app/CMainFrame.h"
#include "model/document/CPhotoDoc.h"
#include "model/layers/CTextLayer.h"
#include "platform/UserMessages.h"
#include "text/CTypeTool.h"
#include "tools/CViewToolBridge.h"
#include "tools/PhotoViewToolView.h"
#include "tools/ToolTable.h"
#include "view/CPhotoView.h"
#include "view/ViewCommandHooks.h"

namespace {

// The current layer's text through the dialog, at the layer's own place.
LRESULT EditCurrentTextLayer(CPhotoView& view)
{
    CPhotoDoc* doc = view.GetDocument();
    // The cast gives null for a layer of another kind as well as for no layer, and the message
    // then ends without a dialog.
    const auto* layer = doc ? dynamic_cast<const CTextLayer*>(doc->GetCurrentLayer()) : nullptr;
    if (!layer)
        return 1;
    PhotoViewToolView toolView(&view);
    // For an existing layer EditText uses neither the point nor the type.
    if (CTypeTool::EditText(&toolView, nullptr, layer, 0, 0, CTypeTool::kTypeLayer))
        doc->SetModifiedFlag(TRUE);
    return 1;
}

} // namespace

void InstallTextTools(CMainFrame& frame)
{
    frame.InstallTool(TOOL_TYPE, std::make_unique<CViewToolBridge>(std::make_unique<CTypeTool>()));
    InstallTextLayerProperties();
}

void InstallTextLayerProperties()
{
    SetViewMessageHook(UM_TEXT_LAYER_PROPERTIES,
                       [](CPhotoView& view, WPARAM, LPARAM) { return EditCurrentTextLayer(view); });
}
