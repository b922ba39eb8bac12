#pragma once

// What a 3-D text layer keeps of its model, so that it can be edited and
// drawn again: every setting but the background colour and the outline
// format, which are always the model's defaults.

#include <QString>

class C3DTextLayer;
class CText3D;

// A layer's name: the text cut to at most 42 bytes of code page 932 (never
// inside a double-byte character).
QString LayerNameForText(const QString& text);

// The model's settings, the anti-alias choice and the name into the layer.
void StoreSettingsInLayer(const CText3D& model, bool antiAlias, C3DTextLayer& layer);
// The layer's settings into the model (its glyphs rebuilt when it has a
// context); the texture is loaded when the layer has one.
void LoadSettingsFromLayer(const C3DTextLayer& layer, CText3D& model);
