#pragma once

// Layer kind 2: a rendering of three-dimensional text together with every
// setting of that text, so that it can be edited and rendered again. A
// texture image the text uses travels inside the layer's record.

#include <memory>

#include <QString>

#include "model/layers/CLayer.h"

class QTemporaryFile;

// Every setting of a 3-D text, as the record keeps them.
struct Text3DSettings {
    BOOL textureOn = FALSE;
    // After a document is read: a private temporary file holding the
    // embedded image, removed when the last layer using it goes.
    QString texturePath;
    float moveY = 0, moveX = 0, lightZ = 0, lightY = 0, lightX = 0;
    double halfWidth = 0, halfHeight = 0;
    float scaleZ = 0, scaleY = 0, scaleX = 0, extrusion = 0, deviation = 0, distance = 0;
    float rotateY = 0, rotateX = 0, rotateZ = 0;  // degrees
    COLORREF textColor = 0;
    QString text;
    BOOL antiAlias = FALSE, italic = FALSE, bold = FALSE;
    QString faceName;
};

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

    const Text3DSettings& GetSettings() const { return m_Settings; }
    Text3DSettings& Settings() { return m_Settings; }

private:
    void CopySettingsFrom(const C3DTextLayer& source);
    // The texture as a PNG block no larger than the layer, or an empty block
    // when the image cannot be read (the texture is then dropped).
    QByteArray EncodeTexture();
    void StoreTexture(CArchive& ar);
    void LoadTexture(CArchive& ar);

    Text3DSettings m_Settings;
    std::shared_ptr<QTemporaryFile> m_pTextureFile;
};
