#pragma once

// Layer kind 2: a rendering of three-dimensional text together with every
// setting of that text, so that it can be edited and rendered again. A
// texture image the text uses travels inside the layer's record.

#include <memory>

#include <QString>

#include "model/layers/CLayer.h"

class QTemporaryFile;

class C3DTextLayer : public CLayer {
    DECLARE_SERIAL(C3DTextLayer)
public:
    C3DTextLayer();
    ~C3DTextLayer() override;

    void Serialize(CArchive& ar) override;
    // Addresses the target in canvas coordinates, as a canvas-sized layer at
    // the origin; rect is in canvas coordinates (nullptr: this whole layer).
    void CopyTo(CLayer* target, const RECT* rect) override;
    BOOL IsRasterLayer(int, int) const override { return FALSE; }
    // A transparent 24-bit image and 8-bit mask of width x height at the
    // origin; FALSE for a zero side or a failed allocation. The last two
    // arguments (the canvas size callers pass) are not used.
    BOOL Create(int width, int height, int, COLORREF) override;

    // New bitmaps of width x height for the next rendering; the position
    // and every setting stay. FALSE, unchanged, for a side below 1 or a
    // failed allocation.
    virtual BOOL Render3D(int width, int height);

    // The base layer, named after the source's text, and every 3-D setting
    // when the source is a 3-D text layer.
    virtual BOOL CopyTextFrom(const CLayer* source, const QString& name);

    BOOL m_bTextureOn = FALSE;
    // After a document is read: a private temporary file holding the
    // embedded image, removed when the last layer using it goes.
    QString m_strTexturePath;
    float m_fMoveY = 0.0f;
    float m_fMoveX = 0.0f;
    float m_fLightZ = 0.0f;
    float m_fLightY = 0.0f;
    float m_fLightX = 0.0f;
    double m_dHalfWidth = 0.0;
    double m_dHalfHeight = 0.0;
    float m_fScaleZ = 0.0f;
    float m_fScaleY = 0.0f;
    float m_fScaleX = 0.0f;
    float m_fExtrusion = 0.0f;
    float m_fDeviation = 0.0f;
    float m_fDistance = 0.0f;
    float m_fRotateY = 0.0f;  // degrees
    float m_fRotateX = 0.0f;
    float m_fRotateZ = 0.0f;
    COLORREF m_crTextColor = 0;
    QString m_strText;
    BOOL m_bAntiAlias = FALSE;
    BOOL m_bItalic = FALSE;
    BOOL m_bBold = FALSE;
    QString m_strFaceName;

private:
    void CopySettingsFrom(const C3DTextLayer& source);
    // The texture as a PNG block no larger than the layer, or an empty block
    // when the image cannot be read (the texture is then dropped).
    QByteArray EncodeTexture();
    void StoreTexture(CArchive& ar);
    void LoadTexture(CArchive& ar);

    std::shared_ptr<QTemporaryFile> m_pTextureFile;
};
