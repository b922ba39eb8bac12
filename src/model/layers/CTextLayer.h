#pragma once

// Layer kind 1: pixels drawn from formatted text, which the layer keeps as
// an RTF stream so that the text can be edited again. The text is drawn in
// one colour: the image holds that colour, the mask the text's shape.

#include <QString>

#include "model/layers/CLayer.h"

class CTextLayer : public CLayer {
    DECLARE_SERIAL(CTextLayer)
public:
    CTextLayer();
    ~CTextLayer() override;

    void Serialize(CArchive& ar) override;
    void FreeBitmaps() override;
    // rect is in the destination's own pixels (nullptr: all of it).
    void CopyTo(CLayer* target, const RECT* rect) override;
    BOOL IsRasterLayer(int, int) const override { return FALSE; }

    // The base layer under the given name (the source's when empty), and the
    // text fields when the source is a text layer.
    virtual BOOL CopyTextFrom(const CLayer* source, const QString& name);

    // 1 bit per pixel, four times the layer's size, for anti-aliased drawing.
    const KitBitmapHandle* GetSupersamplingBuffer() const { return m_pSuperBuffer; }
    KitBitmapHandle* SupersamplingBuffer() { return m_pSuperBuffer; }

    // New image, mask and buffer for a width x height layer, all three or
    // none: FALSE leaves the layer as it was. Position and the other
    // fields stay.
    BOOL ReplaceBitmaps(int width, int height);

    bool IsAntiAliased() const { return m_bAntiAlias != 0; }
    void SetAntiAliased(bool on) { m_bAntiAlias = on ? 1 : 0; }
    const QString& GetRTF() const { return m_strRTF; }
    void SetRTF(const QString& rtf) { m_strRTF = rtf; }

protected:
    // Replaces the buffer by a new one of four times the mask's size.
    BOOL CreateSupersamplingBuffer();
    void FreeSupersamplingBuffer();

    KitBitmapHandle* m_pSuperBuffer = nullptr;

private:
    int m_bAntiAlias = 0;
    QString m_strRTF;
};
