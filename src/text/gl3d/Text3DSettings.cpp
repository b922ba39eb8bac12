/*
 * Copies a 3-D text model's settings into a layer and back, and derives the layer's name from the
 * text. Both directions share ForEachNumber for the plain numbers, while text, font, colour and
 * texture go through the model's own methods. Loading sets the numbers and the colour first, then
 * the font and text, and the texture last.
 */
#include "text/gl3d/Text3DSettings.h"

#include "model/layers/C3DTextLayer.h"
#include "platform/Cp932.h"
#include "text/gl3d/CText3D.h"

namespace {

constexpr int kMaxNameBytes = 42;

// The numeric settings both keep, as pairs of fields.
template <class Model, class Settings, class Copy>
void ForEachNumber(Model& model, Settings& settings, Copy copy)
{
    // The model's field comes first in each pair, so the caller's lambda decides the direction. A
    // number listed here is both stored and loaded.
    copy(model.m_dHalfWidth, settings.halfWidth);
    copy(model.m_dHalfHeight, settings.halfHeight);
    copy(model.m_fDeviation, settings.deviation);
    copy(model.m_fExtrusion, settings.extrusion);
    copy(model.m_fDistance, settings.distance);
    copy(model.m_fLightX, settings.lightX);
    copy(model.m_fLightY, settings.lightY);
    copy(model.m_fLightZ, settings.lightZ);
    copy(model.m_fMoveX, settings.moveX);
    copy(model.m_fMoveY, settings.moveY);
    copy(model.m_fRotateX, settings.rotateX);
    copy(model.m_fRotateY, settings.rotateY);
    copy(model.m_fRotateZ, settings.rotateZ);
    copy(model.m_fScaleX, settings.scaleX);
    copy(model.m_fScaleY, settings.scaleY);
    copy(model.m_fScaleZ, settings.scaleZ);
}

} // namespace

QString LayerNameForText(const QString& text)
{
    QString name;
    // Going by code points keeps a surrogate pair whole. Of 22 double-byte characters, 21 fill the
    // 42 bytes and the 22nd ends the loop.
    for (const char32_t c : text.toUcs4()) {
        const QString next = name + QString::fromUcs4(&c, 1);
        if (ToCp932(next).size() > kMaxNameBytes)
            break;
        name = next;
    }
    return name;
}

void StoreSettingsInLayer(const CText3D& model, bool antiAlias, C3DTextLayer& layer)
{
    layer.SetName(LayerNameForText(model.GetText()));
    Text3DSettings& settings = layer.Settings();
    settings.text = model.GetText();
    settings.bold = model.IsBold();
    settings.italic = model.IsItalic();
    settings.antiAlias = antiAlias;
    settings.textColor = model.GetTextColor();
    settings.textureOn = model.IsTextureOn();
    settings.texturePath = model.GetTexturePath();
    settings.faceName = model.GetFontFace();
    ForEachNumber(model, settings, [](const auto& from, auto& to) { to = from; });
}

void LoadSettingsFromLayer(const C3DTextLayer& layer, CText3D& model)
{
    const Text3DSettings& settings = layer.GetSettings();
    // The numbers precede SetFontAndText, so that glyphs rebuilt there find the layer's deviation
    // and extrusion already set.
    ForEachNumber(model, settings, [](auto& to, const auto& from) { to = from; });
    model.SetTextColor(settings.textColor);
    model.SetFontAndText(settings.faceName, settings.bold, settings.italic, settings.text);
    if (settings.textureOn)
        model.LoadTexture(settings.texturePath);
    // Called for an untextured layer too, to switch off a texture the model had on.
    model.EnableTexture(settings.textureOn);
}
