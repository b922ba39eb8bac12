#pragma once

#include <QImage>
#include <QRegion>
#include <QString>
#include <vector>

#include "platform/CBrush.h"
#include "platform/CFont.h"
#include "platform/CPen.h"
#include "platform/GdiCanvas.h"
#include "platform/GdiRaster.h"
#include "platform/Gdi.h"
#include "platform/WinTypes.h"

// A device context drawing into a QImage that it does not own, with the
// pixel rules of GDI: lines leave out their end point, rectangles and
// ellipses stay inside their right and bottom edges, mix modes and raster
// operations work on the stored pixel values.
//
// Surfaces: Format_BGR888 (24-bit bitmaps, possibly wrapping rows owned by
// someone else), Format_Grayscale8 (8-bit masks: a COLORREF's low byte is
// the value, GetPixel answers RGB(v, v, v)), Format_RGB32 and
// Format_ARGB32_Premultiplied (window back buffers, kept opaque), and
// Format_Mono (monochrome masks: white is 1, black 0).
//
// Coordinates are logical: device = logical - window origin + viewport
// origin. The clip rectangle is kept in device pixels, as GDI keeps it.
class CDC {
public:
    CDC();
    explicit CDC(QImage* target);
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    void Attach(QImage* target);
    QImage* Detach();
    QImage* GetImage() const { return m_image; }
    // Size of the surface in pixels.
    CSize GetSurfaceSize() const;

    // Objects. Each returns the object selected before.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CGdiObject* SelectObject(CGdiObject* object);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const { return m_state.penObject; }
    CBrush* GetCurrentBrush() const { return m_state.brushObject; }
    CFont* GetCurrentFont() const { return m_state.fontObject; }

    // Attributes. Each setter returns the previous value.
    int SetROP2(int mode);
    int GetROP2() const { return m_state.rop2; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_state.bkMode; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_state.bkColor; }
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_state.textColor; }
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const { return m_state.textAlign; }
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return m_state.polyFillMode; }
    // Recorded only: StretchBlt always takes the nearest source pixel.
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const { return m_state.stretchMode; }

    // Coordinates.
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const { return m_state.viewportOrg; }
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const { return m_state.windowOrg; }
    void LPtoDP(POINT* points, int count = 1) const;
    void DPtoLP(POINT* points, int count = 1) const;
    void LPtoDP(RECT* rect) const;
    void DPtoLP(RECT* rect) const;

    // Clipping (logical coordinates in and out).
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const RECT* rect);
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(const RECT* rect);
    // nullptr removes the clip; otherwise the clip becomes that rectangle.
    int SelectClipRect(const RECT* rect);
    // A clip region in device pixels (nullptr removes the clip), as the
    // window's painting hands it over.
    int SelectClipRgn(const QRegion* deviceRegion);
    int GetClipBox(RECT* rect) const;
    BOOL PtVisible(int x, int y) const;

    // State stack. SaveDC answers a positive level; RestoreDC takes that
    // level, or -n for the n-th most recent one.
    int SaveDC();
    BOOL RestoreDC(int savedDC);

    // Lines and shapes (pen and brush mixed by the ROP2 mode).
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_state.currentPos; }
    BOOL Polyline(const POINT* points, int count);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const RECT* rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(const RECT* rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Polygon(const POINT* points, int count);

    // Fills of [left, right) x [top, bottom), not mixed by the ROP2 mode.
    void FillRect(const RECT* rect, CBrush* brush);
    void FillSolidRect(const RECT* rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FrameRect(const RECT* rect, CBrush* brush);
    void InvertRect(const RECT* rect);
    void Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);

    // Pixels.
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF SetPixel(POINT p, COLORREF color) { return SetPixel(p.x, p.y, color); }
    BOOL SetPixelV(int x, int y, COLORREF color);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }

    // Block transfers with ternary raster operations (the pattern is the
    // selected brush). A monochrome source turns 0 into this context's text
    // colour and 1 into its background colour; a colour source blitted into
    // a monochrome context gives 1 where it equals the source's background
    // colour.
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    BOOL BitBlt(int x, int y, int width, int height, const CDC* src, int xSrc, int ySrc, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, const CDC* src,
                    int xSrc, int ySrc, int srcWidth, int srcHeight, DWORD rop);

    // Text with the selected font.
    BOOL TextOut(int x, int y, const QString& text);
    BOOL TextOut(int x, int y, const QString& text, int count) { return TextOut(x, y, text.left(count)); }
    // Answers the height of the text; with DT_CALCRECT only measures and
    // widens or narrows rect to the text.
    int DrawText(const QString& text, RECT* rect, UINT format);
    int DrawText(const QString& text, int count, RECT* rect, UINT format);
    CSize GetTextExtent(const QString& text) const;
    CSize GetOutputTextExtent(const QString& text) const { return GetTextExtent(text); }
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;

private:
    struct State {
        LOGPEN pen;
        CPen* penObject = nullptr;
        LOGBRUSH brush;
        CBrush* brushObject = nullptr;
        LOGFONT font;
        CFont* fontObject = nullptr;
        int rop2 = R2_COPYPEN;
        int bkMode = OPAQUE;
        COLORREF bkColor = RGB(255, 255, 255);
        COLORREF textColor = RGB(0, 0, 0);
        UINT textAlign = TA_TOP | TA_LEFT;
        int polyFillMode = ALTERNATE;
        int stretchMode = BLACKONWHITE;
        CPoint viewportOrg;
        CPoint windowOrg;
        CPoint currentPos;
        bool clipped = false;
        QRegion clip;     // device pixels, when clipped
    };

    CPoint ToDevice(int x, int y) const;
    CRect ToDevice(const RECT& r) const;
    merphoto::gdi::GdiCanvas Canvas() const;
    int ClipResult() const;
    void SetClip(const QRegion& region);

    // Pen and brush output in device pixels.
    bool HasPen() const;
    bool HasBrush() const;
    bool IsStyledPen() const;
    int PenOutset() const;
    void PenPixel(merphoto::gdi::GdiCanvas& canvas, int index, int x, int y) const;
    int StrokeSegment(merphoto::gdi::GdiCanvas& canvas, CPoint a, CPoint b, int index) const;
    void StrokePolyline(const std::vector<CPoint>& points, bool closed);
    void FillSpans(merphoto::gdi::GdiCanvas& canvas, const std::vector<merphoto::gdi::Span>& spans,
                   DWORD value, int rop2) const;

    BOOL Transfer(int x, int y, int width, int height, const CDC* src,
                  int xSrc, int ySrc, int srcWidth, int srcHeight, DWORD rop);
    QFont CurrentQFont() const;
    void PaintText(const QString& text, CPoint deviceRef, UINT align);

    QImage* m_image = nullptr;
    State m_state;
    std::vector<State> m_saved;
};
