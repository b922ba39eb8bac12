#pragma once

// One layer of a document: a 24-bit colour image and an 8-bit coverage mask
// of the same size, placed on the canvas, with its blend mode, opacity,
// visibility, fill kind, id and name. Base of every layer kind.

#include <QString>

#include "kit/KitBitmapHandle.h"
#include "model/layers/CLayerList.h"
#include "model/layers/LayerBitmaps.h"
#include "platform/CObject.h"
#include "platform/WinTypes.h"

class CArchive;
class CRgn;

enum : int { FILL_WHITE = 0, FILL_COLOR = 1, FILL_TRANSPARENT = 2 };

// What the compositors read of the stroke buffer besides its own pixels.
struct StrokeFields {
    const KitBitmapHandle* gateMask = nullptr;  // canvas size, 255 where painting is allowed
    int sourceMode = 0;                          // 1..4: colours from the buffer's image
    COLORREF paint = 0;                          // the stroke colour otherwise
};

// The crop tool's turned frame: its four corners in canvas pixels and its
// upright side lengths at the frame's angle in whole degrees.
struct CropFrame {
    POINT corners[4] = {};
    int first = 0;
    int second = 0;

    // The frame's angle in whole degrees, truncated toward zero.
    static int WholeDegrees(double radians) { return int(radians * 57.29577951308232); }
    // The upright crop rectangle once the corners, offset by -origin, are
    // turned back by angle about centre and moved by growth (half of what
    // the turned bitmap grew): from the smallest corner, of the side lengths.
    CRect TurnedBack(CPoint origin, CPoint centre, double angle, CSize growth) const;
};

class CLayer : public CObject {
    DECLARE_SERIAL(CLayer)
public:
    CLayer();
    ~CLayer() override;
    CLayer(const CLayer&) = delete;
    CLayer& operator=(const CLayer&) = delete;

    // Virtual operations in slot order.
    void Serialize(CArchive& ar) override;
    virtual void SetBitmaps(KitBitmapHandle* image, KitBitmapHandle* mask);
    virtual void CompositeWithFloating(CLayer* target, const CLayer* floating, const RECT* clip) const;
    virtual void CompositeWithFilterStroke(CLayer* target, const CLayer* stroke, const RECT* clip) const;
    virtual BOOL TrimToContent(RECT limit, RECT clip);
    virtual BOOL ResizeCanvas(int width, int height, int x, int y, int unused = 0);
    virtual BOOL Rotate(int angle, int cx, int cy, int newCx, int newCy, BOOL grow, COLORREF colour, int unused = 0);
    virtual BOOL Flip(int canvasWidth, int canvasHeight, int kind);
    virtual BOOL ResizeCanvasAnchored(int oldWidth, int oldHeight, int newWidth, int newHeight, COLORREF colour,
                                      int anchor);
    virtual BOOL Scale(double fx, double fy, BOOL smooth);
    virtual BOOL Stretch(int left, int top, int right, int bottom);
    virtual void FreeBitmaps();
    virtual void SetExcluded(BOOL excluded);
    virtual BOOL IsExcluded() const;
    virtual BOOL CopyFrom(const CLayer* src, const QString& name);
    virtual BOOL CreateFromBitmaps(const KitBitmapHandle* image, const KitBitmapHandle* mask, int fillKind);
    virtual BOOL Create(int width, int height, int fillKind, COLORREF colour);
    virtual BOOL CreateFromRect(const RECT* rect, int fillKind, COLORREF colour);
    virtual void DrawOverCheckerboard(KitBitmapHandle* dst, int cellSize, const RECT* rect) const;
    // The crop tool's frame comes as an argument: the model does not reach
    // up to the tool.
    virtual BOOL CropRotated(CRgn* region, double angle, const CropFrame& frame, int unused = 0);
    virtual BOOL CropToRect(const RECT* rect, int unused = 0);
    virtual void CompositeWithStroke(CLayer* target, const CLayer* stroke, const RECT* clip) const;
    virtual void DrawScaled(KitBitmapHandle* dst, int canvasWidth, int unused = 0) const;
    virtual void CompositeSoftLight(CLayer* target, const RECT* clip) const;
    virtual void CompositeHardLight(CLayer* target, const RECT* clip) const;
    virtual void CompositeColorBurn(CLayer* target, const RECT* clip) const;
    virtual void CompositeColorDodge(CLayer* target, const RECT* clip) const;
    virtual void CompositeLuminosity(CLayer* target, const RECT* clip) const;
    virtual void CompositeColor(CLayer* target, const RECT* clip) const;
    virtual void CompositeSaturation(CLayer* target, const RECT* clip) const;
    virtual void CompositeHue(CLayer* target, const RECT* clip) const;
    virtual void CompositeOverlay(CLayer* target, const RECT* clip) const;
    virtual void CompositeDissolve(CLayer* target, const RECT* clip) const;
    virtual void CompositeExclusion(CLayer* target, const RECT* clip) const;
    virtual void CompositeDifference(CLayer* target, const RECT* clip) const;
    virtual void CompositeLighten(CLayer* target, const RECT* clip) const;
    virtual void CompositeDarken(CLayer* target, const RECT* clip) const;
    virtual void CompositeScreen(CLayer* target, const RECT* clip) const;
    virtual void CompositeMultiply(CLayer* target, const RECT* clip) const;
    virtual void CompositeWithEraseStroke(CLayer* target, const CLayer* stroke, const RECT* clip) const;
    virtual void Composite(CLayer* target, const RECT* clip) const;
    virtual void CompositeErase(CLayer* target, const RECT* clip) const;
    virtual void CompositeNormal(CLayer* target, const RECT* clip) const;
    virtual void CopyTo(CLayer* target, const RECT* rect);
    virtual BOOL Offset(int dx, int dy);
    virtual BOOL IsRasterLayer(int, int) const;

    // How the flattening walk recognises the stroke buffer and the floating
    // selection without knowing their classes: each overrides its own.
    virtual bool GetStrokeFields(StrokeFields*) const { return false; }
    virtual bool IsFloatingSelection() const { return false; }

    // CreateFromBitmaps of a 24-bit image with opaque coverage, without a
    // copy: the pixels move into the layer and image is left empty. FALSE,
    // with image as it was, when the coverage cannot be made.
    BOOL TakeImage(KitBitmapHandle* image, int fillKind);

    // Composites the whole list, bottom first, into this layer at the origin.
    void Flatten(const CLayerList& layers, const RECT* clip);

    // Both bitmaps present, of the layer's size and of the right depths.
    bool HasPixels() const;
    CRect GetRect() const { return CRect(m_nX, m_nY, m_nX + m_nWidth, m_nY + m_nHeight); }
    // Seed of this layer's Dissolve noise.
    std::uint32_t NoiseSeed() const;

    // Toolkit device contexts on the mask and the image, made again
    // whenever the bitmap's pixels have moved. They draw on the pixels, so
    // only a mutable layer hands them out.
    CDC* GetMaskDC() { return m_maskDC.For(m_pMask); }
    CDC* GetImageDC() { return m_imageDC.For(m_pImage); }

    // The layer's own state. Change it only on a layer reached through an
    // open DocumentEdit, so no render or undo snapshot reads it meanwhile.
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBlendMode() const { return m_nBlendMode; }
    int GetOpacity() const { return m_nOpacity; }
    bool IsVisible() const { return m_bVisible != FALSE; }
    int GetFillKind() const { return m_nFillKind; }
    int GetID() const { return m_nID; }
    int GetFlag() const { return m_nFlag; }
    const QString& GetName() const { return m_strName; }
    const KitBitmapHandle* GetImage() const { return m_pImage; }
    const KitBitmapHandle* GetMask() const { return m_pMask; }
    KitBitmapHandle* Image() { return m_pImage; }
    KitBitmapHandle* Mask() { return m_pMask; }
    void SetPosition(int x, int y) { m_nX = x; m_nY = y; }
    void SetBlendMode(int mode) { m_nBlendMode = mode; }
    void SetOpacity(int opacity) { m_nOpacity = opacity; }
    void SetVisible(bool visible) { m_bVisible = visible ? TRUE : FALSE; }
    void SetFillKind(int kind) { m_nFillKind = kind; }
    void SetID(int id) { m_nID = id; }
    void SetName(const QString& name) { m_strName = name; }
    void SetFlag(int flag) { m_nFlag = flag; }
    // Takes ownership of both, also into a slot that held nothing; frees
    // what the layer held. The layer takes the mask's size.
    void InstallBitmaps(KitBitmapHandle* image, KitBitmapHandle* mask);


protected:
    void FreeOwnBitmaps();
    // Width and height from the image after a toolkit resize.
    void SyncSizeToBitmaps();
    // For the mask channel, which has no image to take its size from.
    void SetSize(int width, int height) { m_nWidth = width; m_nHeight = height; }
    // Visible, fully opaque and included, at the origin, of the image's size.
    void PlaceBitmaps(int fillKind);
    // 0 x 0 bitmaps at the origin; FALSE, unchanged, when allocation fails.
    BOOL BecomeEmpty();
    // The per-mode compositors' shared pass.
    void CompositeByMode(CLayer* target, const RECT* clip, int mode) const;
    // Reads a length-prefixed PNG block into a new bitmap (nullptr for length 0).
    static KitBitmapHandle* ReadBitmapBlock(CArchive& ar, int bits);
    static void WriteBitmapBlock(CArchive& ar, const KitBitmapHandle* bitmap, int bits);

private:
    layerbits::BitmapDC m_maskDC;
    layerbits::BitmapDC m_imageDC;
    KitBitmapHandle* m_pImage = nullptr;  // blue, green, red
    KitBitmapHandle* m_pMask = nullptr;   // coverage, 0 transparent to 255 opaque
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nFlag = 1;
    int m_nBlendMode = 100;
    int m_nOpacity = 100;
    BOOL m_bVisible = TRUE;
    int m_nX = 0;
    int m_nY = 0;
    int m_nFillKind = FILL_TRANSPARENT;
    int m_nID = -1;
    QString m_strName;
    BOOL m_bExcluded = FALSE;
};

// Fills the rectangle (or the whole bitmap) with a colour; a mask takes the
// colour's low byte.
BOOL FillKitBitmapRect(KitBitmapHandle* bitmap, COLORREF colour, const RECT* rect);
