/*
 * Holds a 3-D text with its settings and draws it with OpenGL. Font, style and text changes
 * rebuild one display list per character, and DrawScene places these lists with the camera, light
 * and transformations. The settings exist without a context; the GL lists are built only when one
 * is active, so Create and InitGL come before drawing, and Resize or ResizeTile sets the
 * projection. CreateCopy makes a second model with its own context from the same settings, and
 * Serialize stores the settings alone.
 */
#include "text/gl3d/CText3D.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include <QFile>
#include <QFileInfo>

#include "kit/KitBitmapHandle.h"
#include "kit/KitFile.h"
#include "kit/KitResize.h"
#include "platform/Archive.h"
#include "platform/Cp932.h"
#include "text/gl3d/OutlineFont.h"

namespace {

// The camera: 30 degrees of vertical field, the scene 20 units away.
constexpr double kHalfField = 15.0 * M_PI / 180.0;
constexpr double kNear = 0.1;
constexpr double kFar = 150.0;
// At this depth the view is about 10.7 units high, 2 * 20 * tan(15 degrees), whatever the
// picture's size in pixels.
constexpr double kSceneDepth = 20.0;
// A face name holds at most 31 bytes.
constexpr int kMaxFaceBytes = 31;
// Image files above this size are no texture.
constexpr qint64 kMaxTextureFileBytes = 256 * 1024 * 1024;

void SetGLColour(COLORREF c)
{
    glColor3ub(GetRValue(c), GetGValue(c), GetBValue(c));
}

QString CutToFaceBytes(QString face)
{
    // Whole characters are removed until the encoded name fits, so no double-byte character is cut
    // in half. Sixteen two-byte characters take 32 bytes; one is dropped and 30 bytes remain.
    while (ToCp932(face).size() > kMaxFaceBytes)
        face.chop(1);
    return face;
}

// Whole file read here, decoded from memory: the codec sees bytes only.
bool LoadImageFile(const QString& path, KitBitmapHandle* image)
{
    // Only a regular file: a path from a file may name a pipe or a device,
    // which would block or never end.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0 || file.size() > kMaxTextureFileBytes)
        return false;
    const QByteArray bytes = file.readAll();
    return KitLoadBitmapFromMemory(bytes.constData(), std::size_t(bytes.size()), image, 24) == KIT_SUCCESS;
}

void FlagField(CArchive& ar, BOOL& value)
{
    // Flags are stored as a UINT of 0 or 1, and any nonzero value read becomes TRUE.
    if (ar.IsStoring()) {
        ar << UINT(value != FALSE);
    } else {
        UINT v = 0;
        ar >> v;
        value = v != 0;
    }
}

void ColourField(CArchive& ar, COLORREF& value)
{
    if (ar.IsStoring()) {
        ar << UINT(value);
    } else {
        UINT v = 0;
        ar >> v;
        value = v;
    }
}

template <class T>
void Field(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

} // namespace

CText3D::~CText3D()
{
    // The lists must be deleted here, while the context still exists: the base destructor destroys
    // it afterwards. Without a context there are no lists to delete.
    ContextScope scope(*this);
    if (scope.IsActive()) {
        DeleteGlyphLists();
        if (m_nTextureList)
            glDeleteLists(m_nTextureList, 1);
    }
}

int CText3D::FitTextureSize(int size)
{
    // Gives the largest power of two not above size, held between 16 and 1024: 300 gives 256, 5
    // gives 16 and 5000 gives 1024.
    int fit = 16;
    while (fit < 1024 && fit * 2 <= size)
        fit *= 2;
    return fit;
}

BOOL CText3D::SetFontFace(const QString& face)
{
    // Comparing the shortened name means that setting the same long name again does not rebuild
    // the glyphs.
    const QString cut = CutToFaceBytes(face);
    if (cut == m_strFace)
        return FALSE;
    m_strFace = cut;
    BuildGlyphLists();
    return TRUE;
}

BOOL CText3D::SetFontStyle(BOOL& field, BOOL on)
{
    // Compared as truth values, because two nonzero BOOLs can differ and still both mean on.
    if ((on != FALSE) == (field != FALSE))
        return FALSE;
    field = on != FALSE;
    BuildGlyphLists();
    return TRUE;
}

void CText3D::SetText(const QString& text)
{
    if (text == m_strText)
        return;
    m_strText = text;
    BuildGlyphLists();
}

void CText3D::SetFontAndText(const QString& face, BOOL bold, BOOL italic, const QString& text)
{
    // Sets all four values with a single rebuild, where the separate setters could each cause one.
    m_strFace = CutToFaceBytes(face);
    m_bBold = bold != FALSE;
    m_bItalic = italic != FALSE;
    m_strText = text;
    BuildGlyphLists();
}

void CText3D::DeleteGlyphLists()
{
    // The names come from one glGenLists call and are consecutive, so the first name and the count
    // cover them all.
    if (!m_glyphLists.empty())
        glDeleteLists(m_glyphLists.front(), GLsizei(m_glyphLists.size()));
    m_glyphLists.clear();
}

void CText3D::BuildGlyphLists()
{
    // Without a context only the settings change; InitScene builds the lists later from whatever
    // is set by then.
    ContextScope scope(*this);
    if (!scope.IsActive())
        return;
    DeleteGlyphLists();
    const OutlineFont font(m_strFace, m_bBold, m_bItalic);
    // Reset before the early returns, so an invalid font or an empty text leaves no extents from
    // the previous text.
    m_dHalfWidth = m_dHalfHeight = 0.0;
    if (!font.IsValid())
        return;
    // The list table holds kMaxGlyphs names: a longer text draws its start.
    std::vector<char32_t> characters;
    // toUcs4 gives one value per code point, so a surrogate pair takes one list instead of two.
    for (const char32_t c : m_strText.toUcs4())
        if (characters.size() < std::size_t(kMaxGlyphs))
            characters.push_back(c);
    if (characters.empty())
        return;
    const GLuint base = glGenLists(GLsizei(characters.size()));
    if (base == 0)
        return;
    double advance = 0.0;
    GlyphMetrics last;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        m_glyphLists.push_back(base + GLuint(i));
        last = font.CompileGlyph(characters[i], base + GLuint(i), m_fDeviation, m_fExtrusion);
        // The advances add up to the text's width; half of it centres the text in DrawScene.
        // Advances of 0.6 and 0.4 give a half width of 0.5.
        advance += last.cellIncX;
    }
    m_dHalfWidth = advance * 0.5;
    m_dHalfHeight = last.blackBoxY * 0.5;
}

BOOL CText3D::Resize(int cx, int cy)
{
    return ResizeTile(cx, cy, CRect(0, 0, cx, cy));
}

BOOL CText3D::SetupViewport(int cx, int cy)
{
    return Resize(cx, cy);
}

BOOL CText3D::ResizeTile(int cx, int cy, const CRect& tile)
{
    // An empty picture or tile is refused because it would give a division by zero or a frustum
    // without area.
    if (cx < 1 || cy < 1 || tile.IsRectEmpty())
        return FALSE;
    ContextScope scope(*this);
    if (!scope.IsActive())
        return FALSE;
    // The perspective of the whole picture, cut down to the tile's part of it.
    const double top = kNear * std::tan(kHalfField);
    // Each edge is a fraction of the full frustum. For a picture 8192 wide, the tile from 0 to
    // 4096 spans -right to 0 and the next one 0 to right, so neighbours meet exactly. The tile's
    // top value maps to the lower edge of the view, so tile rows count from the bottom, as in the
    // GL buffer.
    const double right = top * cx / cy;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-right + 2.0 * right * tile.left / cx, -right + 2.0 * right * tile.right / cx,
              -top + 2.0 * top * tile.top / cy, -top + 2.0 * top * tile.bottom / cy, kNear, kFar);
    glViewport(0, 0, tile.Width(), tile.Height());
    glMatrixMode(GL_MODELVIEW);
    // The size of the whole picture is kept, not the tile's, so DrawScene places the text the same
    // way in every tile.
    m_nViewWidth = cx;
    m_nViewHeight = cy;
    // Half the view's width at the scene's depth: a 300 x 200 picture gives about 5.36 * 1.5 =
    // 8.04 units.
    m_fViewRight = float(kSceneDepth * std::tan(kHalfField) * cx / cy);
    m_fViewLeft = -m_fViewRight;
    return TRUE;
}

BOOL CText3D::InitScene()
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // With colour material on, the glColor calls in DrawScene set the lit surface's colour;
    // lighting would otherwise ignore them.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    BuildGlyphLists();
    return TRUE;
}

void CText3D::ApplyFrameState()
{
    // Alpha 0 behind the text and 1 on it: the silhouette comes with the
    // colour pass, so no second pass of white on black is drawn for it.
    glClearColor(GetRValue(m_crBackColor) / 255.0f, GetGValue(m_crBackColor) / 255.0f,
                 GetBValue(m_crBackColor) / 255.0f, 0.0f);
    // The flag alone is not enough: a loaded model can have it set while no pixels have been read.
    // The capabilities are set for each frame because the texture can be switched between frames.
    const bool textured = m_bTextureOn && !m_texturePixels.empty();
    for (const GLenum cap : {GLenum(GL_TEXTURE_2D), GLenum(GL_TEXTURE_GEN_S), GLenum(GL_TEXTURE_GEN_T)})
        textured ? glEnable(cap) : glDisable(cap);
}

BOOL CText3D::DrawScene()
{
    ApplyFrameState();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    // In eye coordinates: the light does not turn with the text.
    const GLfloat light[4] = {m_fLightX, m_fLightY, m_fLightZ, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    const double span = double(m_fViewRight) - double(m_fViewLeft);
    // A small shift scaled by the picture's size: at 300 x 200 the span is about 16.08, giving
    // -0.011 units across and 0.028 up. The last argument moves the scene away from the camera.
    glTranslated(-0.208147 * span / m_nViewWidth, 0.35373 * span / m_nViewHeight, -kSceneDepth);
    // GL applies the last call first: the text is centred, scaled, turned about Z, Y and X, and
    // only then moved. Centring nearest the glyphs makes it turn and scale about its middle, and
    // the move follows the screen's axes, not the turned ones.
    glTranslated(m_fMoveX, m_fMoveY, m_fDistance);
    glRotated(m_fRotateX, 1.0, 0.0, 0.0);
    glRotated(m_fRotateY, 0.0, 1.0, 0.0);
    glRotated(m_fRotateZ, 0.0, 0.0, 1.0);
    glScaled(m_fScaleX, m_fScaleY, m_fScaleZ);
    // Front at +extrusion / 2, back at -extrusion / 2: centred on the origin.
    glTranslated(-m_dHalfWidth, -m_dHalfHeight, double(m_fExtrusion) * 0.5);
    if (m_bTextureOn && !m_texturePixels.empty()) {
        // White lets GL_MODULATE keep the texture's own colours, changed only by the lighting.
        glColor3ub(255, 255, 255);
        CallTexture();
    } else {
        SetGLColour(m_crTextColor);
    }
    if (!m_glyphLists.empty())
        glCallLists(GLsizei(m_glyphLists.size()), GL_UNSIGNED_INT, m_glyphLists.data());
    glFlush();
    return TRUE;
}

void CText3D::CallTexture()
{
    // The list is compiled on first use and reused until LoadTexture deletes it, so the image is
    // not sent again for each frame.
    if (!m_nTextureList) {
        m_nTextureList = glGenLists(1);
        if (!m_nTextureList)
            return;
        // Pixel storage settings are not recorded in display lists, so they are set before
        // glNewList. They describe the rows LoadTexture builds, padded to 4 bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glNewList(m_nTextureList, GL_COMPILE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        // The pixels are copied into the list when it is compiled; later frames do not read
        // m_texturePixels through it.
        glTexImage2D(GL_TEXTURE_2D, 0, 3, m_nTextureWidth, m_nTextureHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     m_texturePixels.data());
        // These planes give s = x + z and t = y + z in the text's own coordinates, so the pattern
        // sticks to the text as it turns and also varies along the depth of the sides. The point
        // (0.5, 0.25, -0.2) gets s 0.3 and t 0.05; values outside 0 to 1 repeat the image.
        const GLint planeS[4] = {1, 0, 1, 0};
        const GLint planeT[4] = {0, 1, 0, 1};
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
        glTexGeniv(GL_S, GL_OBJECT_PLANE, planeS);
        glTexGeniv(GL_T, GL_OBJECT_PLANE, planeT);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEndList();
    }
    glCallList(m_nTextureList);
}

BOOL CText3D::LoadTexture(const QString& path)
{
    if (path == m_strTexturePath) {
        EnableTexture(TRUE);
        return TRUE;
    }
    // The old texture is dropped before the new file is read, so a file that cannot be loaded
    // leaves the text untextured.
    m_strTexturePath = path;
    m_bTextureOn = FALSE;
    m_texturePixels.clear();
    {
        ContextScope scope(*this);
        if (scope.IsActive() && m_nTextureList)
            glDeleteLists(m_nTextureList, 1);
        // A zero name makes CallTexture compile a new list from the new pixels.
        m_nTextureList = 0;
    }
    KitBitmapHandle image;
    const bool loaded = LoadImageFile(path, &image) &&
                        KitResizeBitmap(&image, FitTextureSize(image.Width), FitTextureSize(image.Height),
                                        KIT_RESIZE_SMOOTH) == KIT_SUCCESS;
    if (loaded) {
        m_nTextureWidth = image.Width;
        m_nTextureHeight = image.Height;
        // Rows are rounded up to a multiple of 4 bytes, as the unpack alignment in CallTexture
        // expects: 256 pixels take 768 bytes.
        const int stride = (image.Width * 3 + 3) / 4 * 4;
        m_texturePixels.assign(std::size_t(stride) * std::size_t(image.Height), 0);
        // The toolkit keeps blue, green, red; the texture is red, green, blue.
        for (int y = 0; y < image.Height; ++y) {
            const BYTE* src = image.Row(y);
            unsigned char* dst = m_texturePixels.data() + std::size_t(y) * std::size_t(stride);
            for (int x = 0; x < image.Width; ++x, src += 3, dst += 3) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
            }
        }
        EnableTexture(TRUE);
    }
    // Reached after success and failure alike, so the decoded image is released on both paths.
    KitFreeBitmap(&image);
    return m_bTextureOn;
}

void CText3D::EnableTexture(BOOL on)
{
    // Texturing cannot be switched on here without pixels to draw.
    m_bTextureOn = on && !m_texturePixels.empty();
}

void CText3D::CopySettingsTo(CText3D& copy) const
{
    // Only plain settings are copied. List names belong to one context and would mean nothing in
    // the other, and the texture is left to CreateCopy. A new setting has to be added here and in
    // Serialize, or it is lost in copies or files.
    copy.m_strFace = m_strFace;
    copy.m_bBold = m_bBold;
    copy.m_bItalic = m_bItalic;
    copy.m_strText = m_strText;
    copy.m_crTextColor = m_crTextColor;
    copy.m_crBackColor = m_crBackColor;
    copy.m_dHalfWidth = m_dHalfWidth;
    copy.m_dHalfHeight = m_dHalfHeight;
    copy.m_fDeviation = m_fDeviation;
    copy.m_fDistance = m_fDistance;
    copy.m_fExtrusion = m_fExtrusion;
    copy.m_fLightX = m_fLightX;
    copy.m_fLightY = m_fLightY;
    copy.m_fLightZ = m_fLightZ;
    copy.m_fMoveX = m_fMoveX;
    copy.m_fMoveY = m_fMoveY;
    copy.m_fRotateX = m_fRotateX;
    copy.m_fRotateY = m_fRotateY;
    copy.m_fRotateZ = m_fRotateZ;
    copy.m_fScaleX = m_fScaleX;
    copy.m_fScaleY = m_fScaleY;
    copy.m_fScaleZ = m_fScaleZ;
}

std::unique_ptr<CText3D> CText3D::CreateCopy(int width, int height) const
{
    auto copy = std::make_unique<CText3D>();
    // The copy is single-buffered, so its frames are read with GetPixels. A side outside 1 to
    // kMaxSide gives nullptr; larger pictures need a copy of tile size and ResizeTile for each
    // part.
    if (!copy->Create(width, height, FALSE))
        return nullptr;
    CopySettingsTo(*copy);
    // The settings first, so the glyphs are built once, with the copy's font.
    copy->InitGL();
    // The copy starts without a texture and reads the image file again for its own context. If
    // that fails, it draws with the text colour.
    if (m_bTextureOn)
        copy->LoadTexture(m_strTexturePath);
    return copy;
}

void CText3D::Serialize(CArchive& ar)
{
    // Reading and writing share this one sequence and nothing in it marks the fields, so changing
    // their order, type or number makes stored data unreadable.
    FlagField(ar, m_bBold);
    FlagField(ar, m_bItalic);
    ColourField(ar, m_crTextColor);
    Field(ar, m_dHalfWidth);
    Field(ar, m_dHalfHeight);
    // One loop over pointers handles the fourteen floats in both directions; the list's order is
    // part of the stored format.
    for (float* f : {&m_fDeviation, &m_fDistance, &m_fExtrusion, &m_fLightX, &m_fLightY, &m_fLightZ, &m_fMoveX,
                     &m_fMoveY, &m_fRotateX, &m_fRotateY, &m_fRotateZ, &m_fScaleX, &m_fScaleY, &m_fScaleZ})
        Field(ar, *f);
    ColourField(ar, m_crBackColor);
    FlagField(ar, m_bTextureOn);
    Field(ar, m_strTexturePath);
    Field(ar, m_strFace);
    // Loading fills the fields directly and builds no glyphs; a copy made with CreateCopy builds
    // them in InitGL.
    Field(ar, m_strText);
    // A texture flag read keeps the path without reading the image: the
    // copy that renders the model reads it.
    if (ar.IsLoading())
        m_strFace = CutToFaceBytes(m_strFace);
}
