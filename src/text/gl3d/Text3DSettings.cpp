#include "text/gl3d/Text3DSettings.h"

#include "model/layers/C3DTextLayer.h"
#include "platform/Cp932.h"
#include "text/gl3d/CText3D.h"

namespace {

constexpr int kMaxNameBytes = 42;

// The numeric settings both keep, as pairs of fields.
template <class Model, class Layer, class Copy>
void ForEachNumber(Model& model, Layer& layer, Copy copy)
{
    copy(model.m_dHalfWidth, layer.m_dHalfWidth);
    copy(model.m_dHalfHeight, layer.m_dHalfHeight);
    copy(model.m_fDeviation, layer.m_fDeviation);
    copy(model.m_fExtrusion, layer.m_fExtrusion);
    copy(model.m_fDistance, layer.m_fDistance);
    copy(model.m_fLightX, layer.m_fLightX);
    copy(model.m_fLightY, layer.m_fLightY);
    copy(model.m_fLightZ, layer.m_fLightZ);
    copy(model.m_fMoveX, layer.m_fMoveX);
    copy(model.m_fMoveY, layer.m_fMoveY);
    copy(model.m_fRotateX, layer.m_fRotateX);
    copy(model.m_fRotateY, layer.m_fRotateY);
    copy(model.m_fRotateZ, layer.m_fRotateZ);
    copy(model.m_fScaleX, layer.m_fScaleX);
    copy(model.m_fScaleY, layer.m_fScaleY);
    copy(model.m_fScaleZ, layer.m_fScaleZ);
}

} // namespace

QString LayerNameForText(const QString& text)
{
    QString name;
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
    layer.m_strText = model.GetText();
    layer.m_bBold = model.IsBold();
    layer.m_bItalic = model.IsItalic();
    layer.m_bAntiAlias = antiAlias;
    layer.m_crTextColor = model.GetTextColor();
    layer.m_bTextureOn = model.IsTextureOn();
    layer.m_strTexturePath = model.GetTexturePath();
    layer.m_strFaceName = model.GetFontFace();
    ForEachNumber(model, layer, [](const auto& from, auto& to) { to = from; });
}

void LoadSettingsFromLayer(const C3DTextLayer& layer, CText3D& model)
{
    ForEachNumber(model, layer, [](auto& to, const auto& from) { to = from; });
    model.SetTextColor(layer.m_crTextColor);
    model.SetFontAndText(layer.m_strFaceName, layer.m_bBold, layer.m_bItalic, layer.m_strText);
    if (layer.m_bTextureOn)
        model.LoadTexture(layer.m_strTexturePath);
    model.EnableTexture(layer.m_bTextureOn);
}
