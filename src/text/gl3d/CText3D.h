#pragma once

// The three-dimensional text: a string drawn as extruded outline glyphs,
// lit by one light, optionally textured with an image, seen through a
// fixed perspective camera and placed, turned and scaled by the user. Its
// record is the settings record of the ".k3d" files of the companion 3-D
// text program, and the body of those files.
//
// A model works without a context too (as the holder of settings read from
// a file): its setters then only change fields, and the glyphs are built
// when it gets a context (InitGL). The GL state of a frame (clear colour,
// texture) is set from the fields when it is drawn, so no setter touches
// whatever context happens to be current.

#include <memory>
#include <vector>

#include <QString>

#include "platform/WinTypes.h"
#include "text/gl3d/COpenGL.h"

class CArchive;

class CText3D : public COpenGL {
public:
    CText3D() = default;
    ~CText3D() override;

    // A text is drawn with at most this many characters.
    static constexpr int kMaxGlyphs = 128;

    // The font setters rebuild the glyphs at once; they answer FALSE (and
    // do nothing) when the value is unchanged.
    BOOL SetFontFace(const QString& face);
    BOOL SetBold(BOOL bold) { return SetFontStyle(m_bBold, bold); }
    BOOL SetItalic(BOOL italic) { return SetFontStyle(m_bItalic, italic); }
    void SetText(const QString& text);
    // All four at once, and the glyphs built again for them and for the
    // current deviation and extrusion.
    void SetFontAndText(const QString& face, BOOL bold, BOOL italic, const QString& text);
    void SetTextColor(COLORREF colour) { m_crTextColor = colour; }
    void SetBackColor(COLORREF colour) { m_crBackColor = colour; }

    const QString& GetFontFace() const { return m_strFace; }
    BOOL IsBold() const { return m_bBold; }
    BOOL IsItalic() const { return m_bItalic; }
    const QString& GetText() const { return m_strText; }
    COLORREF GetTextColor() const { return m_crTextColor; }
    COLORREF GetBackColor() const { return m_crBackColor; }
    int GetGlyphCount() const { return int(m_glyphLists.size()); }

    // FALSE when a side is below 1; otherwise the projection for cx x cy.
    BOOL Resize(int cx, int cy);
    // The projection for the part `tile` (pixels, y up from the bottom) of
    // a cx x cy picture, drawn at the bottom left of the target.
    BOOL ResizeTile(int cx, int cy, const CRect& tile);

    // The image file as texture, read by our own code (never handed to a
    // codec as a path); the path is taken even when the image does not load.
    BOOL LoadTexture(const QString& path);
    void EnableTexture(BOOL on);
    BOOL IsTextureOn() const { return m_bTextureOn; }
    const QString& GetTexturePath() const { return m_strTexturePath; }

    // A new model with the same settings drawing into a buffer of its own
    // of width x height, read after each frame; nullptr when no context
    // could be made. Its frames' alpha is the text's silhouette: 255 where
    // the text covers a pixel, 0 elsewhere, whatever the light and texture.
    std::unique_ptr<CText3D> CreateCopy(int width, int height) const;

    void Serialize(CArchive& ar);

    BOOL SetupViewport(int cx, int cy) override;
    BOOL InitScene() override;
    BOOL DrawScene() override;

    // A texture side: the largest power of two from 16 to 1024 not above size.
    static int FitTextureSize(int size);

    // Set directly by the dialog and the preview.
    float m_fMoveY = 0.0f;
    float m_fMoveX = 0.0f;
    float m_fLightZ = 1.0f;
    float m_fLightY = 0.0f;
    float m_fLightX = 0.0f;
    float m_fScaleZ = 1.0f;
    float m_fScaleY = 1.0f;
    float m_fScaleX = 1.0f;
    float m_fDistance = 12.0f;
    float m_fRotateZ = 0.0f;  // degrees
    float m_fRotateY = 0.0f;
    float m_fRotateX = 0.0f;
    float m_fExtrusion = 1.0f;
    float m_fDeviation = 0.0f;
    // Centring: half the sum of the advances, half the inked height of the
    // last glyph.
    double m_dHalfWidth = 0.0;
    double m_dHalfHeight = 0.0;

private:
    BOOL SetFontStyle(BOOL& field, BOOL on);
    void CopySettingsTo(CText3D& copy) const;
    void BuildGlyphLists();
    void DeleteGlyphLists();
    void ApplyFrameState();
    void CallTexture();

    QString m_strText = QStringLiteral("3D Text Sample");
    QString m_strFace = QStringLiteral("Arial");
    BOOL m_bBold = FALSE;
    BOOL m_bItalic = FALSE;
    COLORREF m_crTextColor = RGB(0, 0, 255);
    COLORREF m_crBackColor = RGB(0, 0, 0);

    BOOL m_bTextureOn = FALSE;
    QString m_strTexturePath;
    std::vector<unsigned char> m_texturePixels;  // rows of RGB, 4-byte aligned
    int m_nTextureWidth = 0;
    int m_nTextureHeight = 0;
    unsigned m_nTextureList = 0;

    std::vector<unsigned> m_glyphLists;
    float m_fViewRight = 0.0f;
    float m_fViewLeft = 0.0f;
    int m_nViewWidth = 1;
    int m_nViewHeight = 1;
};
