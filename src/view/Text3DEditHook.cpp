/*
 * Keeps the single installed 3-D text editor in a function-local static, created on first use.
 */
#include "view/Text3DEditHook.h"

namespace {

Text3DLayerEditor& Editor()
{
    static Text3DLayerEditor editor;
    return editor;
}

} // namespace

void SetText3DLayerEditor(Text3DLayerEditor editor)
{
    Editor() = std::move(editor);
}

const Text3DLayerEditor& GetText3DLayerEditor()
{
    return Editor();
}
