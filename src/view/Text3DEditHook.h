#pragma once

// The 3-D text dialog on an existing layer lives above the view and the
// panels; the layers panel runs it for a 3-D text layer's properties
// through the editor the 3-D text library installs at start-up.

#include <functional>

class C3DTextLayer;
class CPhotoView;

// true when the user changed the layer (the dialog's OK); recording the
// step and repainting are the caller's.
using Text3DLayerEditor = std::function<bool(CPhotoView& view, const C3DTextLayer& layer)>;

void SetText3DLayerEditor(Text3DLayerEditor editor);
// Empty until installed.
const Text3DLayerEditor& GetText3DLayerEditor();
