/*
 * Draws GDI-style figures, fills and block transfers into a QImage the context does not own. Pen,
 * brush, colours, origins and clip live in m_state, which SaveDC and RestoreDC copy as a whole. A
 * drawing call turns logical coordinates into device pixels with ToDevice, builds a canvas from
 * the image and the current clip, and mixes spans or single pixels into it. Block transfers come
 * together in Transfer, which chooses between fast row copies and a general loop for each pixel.
 */
#include "platform/CDC.h"

#include <algorithm>
#include <cstring>
#include <utility>

using namespace merphoto::gdi;

namespace {

// The cast is unchecked: the index must name a stock object of kind T.
template <class T>
T* Stock(int index)
{
    return static_cast<T*>(CGdiObject::GetStockObject(index));
}

// Cosmetic pen patterns in pixels, on and off alternately.
struct DashPattern {
    // Only the first count lengths are used, starting with a drawn one, and period must be their
    // sum, for example 9 + 6 + 3 + 6 = 24.
    int count;
    int lengths[6];
    int period;
};

const DashPattern* PatternFor(UINT style)
{
    static const DashPattern kDash{2, {18, 6}, 24};
    static const DashPattern kDot{2, {3, 3}, 6};
    static const DashPattern kDashDot{4, {9, 6, 3, 6}, 24};
    static const DashPattern kDashDotDot{6, {9, 3, 3, 3, 3, 3}, 24};
    switch (style & PS_STYLE_MASK) {
    case PS_DASH: return &kDash;
    case PS_DOT: return &kDot;
    case PS_DASHDOT: return &kDashDot;
    case PS_DASHDOTDOT: return &kDashDotDot;
    // Solid, null and inside-frame pens have no pattern, which callers read as unbroken.
    default: return nullptr;
    }
}

bool DashOn(const DashPattern& pattern, int index)
{
    // Walks through the lengths until the position falls inside one; even entries are drawn. With
    // the dash pattern, index 44 gives position 20, which is past the 18 drawn pixels and 2 into
    // the gap, so the answer is false.
    int pos = index % pattern.period;
    for (int i = 0; i < pattern.count; ++i) {
        if (pos < pattern.lengths[i])
            return i % 2 == 0;
        pos -= pattern.lengths[i];
    }
    return true;
}

// Built from width and height because CRect's right and bottom lie one past the last pixel, while
// QRect's own corner form includes them.
QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// Figures far off the surface are brought in so that pixel arithmetic stays
// in range; nothing visible changes.
constexpr int kCoordLimit = 1 << 24;
// Takes a long long so that a sum of several int coordinates can be formed without overflow before
// it is limited.
int ClampCoord(long long v) { return int(std::clamp<long long>(v, -kCoordLimit, kCoordLimit)); }

// Copies colour pixels through a column map between 24-bit (3 bytes, blue
// first) and 32-bit (0xAARRGGBB) rows; 32-bit targets stay opaque.
template <int SrcBytes, int DstBytes>
void CopyColourRun(uchar* dst, const uchar* src, const int* columns, int x0, int x1)
{
    // The column map starts at x0, not at pixel 0, so it advances together with x. A negative
    // entry means there is no source pixel, and the destination keeps its old one.
    for (int x = x0; x < x1; ++x, ++columns) {
        if (*columns < 0)
            continue;
        const uchar* s = src + *columns * SrcBytes;
        uchar* d = dst + x * DstBytes;
        if constexpr (SrcBytes == 4 && DstBytes == 4) {
            quint32 v;
            std::memcpy(&v, s, 4);
            v |= 0xFF000000u;
            std::memcpy(d, &v, 4);
            continue;
        }
        // Blue, green and red come in the same order in both layouts, since a 32-bit value stored
        // low byte first begins with blue.
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        if constexpr (DstBytes == 4)
            d[3] = 0xFF;
    }
}

using ColourRunCopier = void (*)(uchar*, const uchar*, const int*, int, int);

// Pixels x0..x1 of a 32-bit row from source pixels first.. onwards, made
// opaque on the way: back buffers stay opaque whatever the source's alpha.
void CopyOpaque(uchar* dst, const uchar* src, int x0, int x1, int first)
{
    using Quad = quint32 __attribute__((vector_size(16)));
    uchar* d = dst + 4 * x0;
    const uchar* s = src + 4 * first;
    const int n = x1 - x0;
    int i = 0;
    // Four pixels a step, as fast as a plain copy.
    for (; i + 4 <= n; i += 4) {
        // Loaded and stored with memcpy because a run may start at any pixel and need not be
        // aligned to 16 bytes.
        Quad v;
        std::memcpy(&v, s + 4 * i, sizeof v);
        v |= 0xFF000000u;
        std::memcpy(d + 4 * i, &v, sizeof v);
    }
    // The up to three pixels left over: a run of 10 takes two steps of four and then two single
    // ones.
    for (; i < n; ++i) {
        quint32 v;
        std::memcpy(&v, s + 4 * i, 4);
        v |= 0xFF000000u;
        std::memcpy(d + 4 * i, &v, 4);
    }
}

ColourRunCopier ColourCopierFor(int srcBytes, int dstBytes)
{
    // Any size other than 3 is taken as 4, so the caller must first make sure that both surfaces
    // hold 24- or 32-bit colour.
    if (srcBytes == 3)
        return dstBytes == 3 ? &CopyColourRun<3, 3> : &CopyColourRun<3, 4>;
    return dstBytes == 3 ? &CopyColourRun<4, 3> : &CopyColourRun<4, 4>;
}

} // namespace

// ---- construction and objects

CDC::CDC()
{
    // The state keeps both the selected object and a copy of its description. Drawing uses the
    // copy; the pointer serves to hand the old object back on the next selection.
    m_state.penObject = Stock<CPen>(BLACK_PEN);
    m_state.pen = m_state.penObject->LogPen();
    m_state.brushObject = Stock<CBrush>(WHITE_BRUSH);
    m_state.brush = m_state.brushObject->LogBrush();
    m_state.fontObject = Stock<CFont>(SYSTEM_FONT);
    m_state.font = m_state.fontObject->LogFont();
}

CDC::CDC(QImage* target) : CDC() { m_image = target; }

CDC::~CDC() = default;

void CDC::Attach(QImage* target) { m_image = target; }

QImage* CDC::Detach()
{
    // Gives the image back without deleting it; the selected objects, origins and clip stay as
    // they are for the next Attach.
    QImage* image = m_image;
    m_image = nullptr;
    return image;
}

CSize CDC::GetSurfaceSize() const
{
    return m_image ? CSize(m_image->width(), m_image->height()) : CSize();
}

CPen* CDC::SelectObject(CPen* pen)
{
    // A missing or uncreated pen is refused with null and the old one stays selected. On success
    // the previous pen is returned so that the caller can select it again later.
    if (!pen || !pen->GetSafeHandle())
        return nullptr;
    CPen* old = m_state.penObject;
    m_state.penObject = pen;
    m_state.pen = pen->LogPen();
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    if (!brush || !brush->GetSafeHandle())
        return nullptr;
    CBrush* old = m_state.brushObject;
    m_state.brushObject = brush;
    m_state.brush = brush->LogBrush();
    return old;
}

CFont* CDC::SelectObject(CFont* font)
{
    if (!font || !font->GetSafeHandle())
        return nullptr;
    CFont* old = m_state.fontObject;
    m_state.fontObject = font;
    m_state.font = font->LogFont();
    return old;
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    if (!object)
        return nullptr;
    // The kind decides which overload the cast leads to; a kind that cannot be selected, such as a
    // region, gives null.
    switch (object->GetKind()) {
    case CGdiObject::Kind::Pen: return SelectObject(static_cast<CPen*>(object));
    case CGdiObject::Kind::Brush: return SelectObject(static_cast<CBrush*>(object));
    case CGdiObject::Kind::Font: return SelectObject(static_cast<CFont*>(object));
    }
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) { return SelectObject(CGdiObject::GetStockObject(index)); }

// ---- attributes

int CDC::SetROP2(int mode)
{
    // Valid modes start at 1, so a result of 0 can mean nothing but a refused mode, which leaves
    // the old one in force.
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return std::exchange(m_state.rop2, mode);
}

int CDC::SetBkMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_state.bkMode, mode);
}

// The top byte is dropped, leaving the plain red, green and blue value.
COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(m_state.bkColor, color & 0xFFFFFF); }
COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(m_state.textColor, color & 0xFFFFFF); }
UINT CDC::SetTextAlign(UINT flags) { return std::exchange(m_state.textAlign, flags); }

int CDC::SetPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(m_state.polyFillMode, mode);
}

int CDC::SetStretchBltMode(int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return std::exchange(m_state.stretchMode, mode);
}

// ---- coordinates

CPoint CDC::SetViewportOrg(int x, int y) { return std::exchange(m_state.viewportOrg, CPoint(x, y)); }

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    const CPoint old = m_state.viewportOrg;
    m_state.viewportOrg.Offset(dx, dy);
    return old;
}

CPoint CDC::SetWindowOrg(int x, int y) { return std::exchange(m_state.windowOrg, CPoint(x, y)); }

CPoint CDC::ToDevice(int x, int y) const
{
    // The mapping is a pure shift without scaling: with a window origin of 4 and a viewport origin
    // of 100, logical x 10 becomes 10 - 4 + 100 = 106. The sum is formed in 64 bits and then
    // limited.
    return {ClampCoord((long long)x - m_state.windowOrg.x + m_state.viewportOrg.x),
            ClampCoord((long long)y - m_state.windowOrg.y + m_state.viewportOrg.y)};
}

CRect CDC::ToDevice(const RECT& r) const
{
    // Both corners are shifted separately and keep their order, so a reversed rectangle stays
    // reversed until the caller normalizes it.
    return CRect(ToDevice(r.left, r.top), ToDevice(r.right, r.bottom));
}

void CDC::LPtoDP(POINT* points, int count) const
{
    for (int i = 0; i < count; ++i)
        points[i] = ToDevice(points[i].x, points[i].y);
}

void CDC::DPtoLP(POINT* points, int count) const
{
    for (int i = 0; i < count; ++i) {
        // The inverse shift of ToDevice, but without its limit, so a point that was clamped on the
        // way in does not come back to its old place.
        points[i].x += m_state.windowOrg.x - m_state.viewportOrg.x;
        points[i].y += m_state.windowOrg.y - m_state.viewportOrg.y;
    }
}

// Relies on RECT being laid out as two consecutive points, left and top followed by right and
// bottom.
void CDC::LPtoDP(RECT* rect) const { LPtoDP(reinterpret_cast<POINT*>(rect), 2); }
void CDC::DPtoLP(RECT* rect) const { DPtoLP(reinterpret_cast<POINT*>(rect), 2); }

// ---- clipping

GdiCanvas CDC::Canvas() const { return GdiCanvas(m_image, m_state.clipped ? &m_state.clip : nullptr); }

int CDC::ClipResult() const
{
    const GdiCanvas canvas = Canvas();
    if (!canvas.IsValid())
        return NULLREGION;
    // The clip is cut to the surface before its rectangles are counted, so parts outside the image
    // do not make the result complex.
    const QRegion visible = m_state.clipped ? m_state.clip & QRect(0, 0, m_image->width(), m_image->height())
                                            : QRegion(0, 0, m_image->width(), m_image->height());
    return visible.rectCount() > 1 ? COMPLEXREGION : SIMPLEREGION;
}

void CDC::SetClip(const QRegion& region)
{
    // The region is kept in device pixels, so moving an origin later does not move the clip.
    m_state.clipped = true;
    m_state.clip = region;
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    const QRegion r(ToQRect(ToDevice(CRect(left, top, right, bottom))));
    // Without a clip so far, the rectangle becomes the clip; otherwise the clip can shrink but not
    // grow.
    SetClip(m_state.clipped ? m_state.clip & r : r);
    return ClipResult();
}

int CDC::IntersectClipRect(const RECT* rect)
{
    return rect ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom) : RGN_ERROR;
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    // Something must exist to cut from, so an unclipped context starts from its whole surface. The
    // clip then stays bound to the size the surface has at this moment.
    const QRegion whole = m_state.clipped ? m_state.clip : QRegion(0, 0, GetSurfaceSize().cx, GetSurfaceSize().cy);
    SetClip(whole - QRegion(ToQRect(ToDevice(CRect(left, top, right, bottom)))));
    return ClipResult();
}

int CDC::ExcludeClipRect(const RECT* rect)
{
    return rect ? ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom) : RGN_ERROR;
}

int CDC::SelectClipRect(const RECT* rect)
{
    // Null removes the clip altogether; a rectangle replaces it, unlike IntersectClipRect, which
    // narrows it.
    if (!rect) {
        m_state.clipped = false;
        m_state.clip = QRegion();
    } else {
        SetClip(QRegion(ToQRect(ToDevice(*rect))));
    }
    return ClipResult();
}

int CDC::SelectClipRgn(const QRegion* deviceRegion)
{
    if (!deviceRegion) {
        m_state.clipped = false;
        m_state.clip = QRegion();
    } else {
        SetClip(*deviceRegion);
    }
    return ClipResult();
}

int CDC::GetClipBox(RECT* rect) const
{
    if (!rect)
        return RGN_ERROR;
    // The bounds are device pixels and are shifted back, so the caller gets logical coordinates
    // that fit its own drawing calls.
    CRect box = Canvas().Bounds();
    DPtoLP(&box);
    *rect = box;
    return ClipResult();
}

BOOL CDC::PtVisible(int x, int y) const
{
    const CPoint d = ToDevice(x, y);
    return Canvas().Visible(d.x, d.y);
}

// ---- state stack

int CDC::SaveDC()
{
    // The result is the new depth of the stack, counted from 1, and can be passed to RestoreDC.
    m_saved.push_back(m_state);
    return int(m_saved.size());
}

BOOL CDC::RestoreDC(int savedDC)
{
    // Positive numbers name a saved level and negative ones count back from the newest. With three
    // states saved, -1 gives index 2 and 1 gives index 0.
    const long long index = savedDC < 0 ? (long long)m_saved.size() + savedDC : (long long)savedDC - 1;
    if (savedDC == 0 || index < 0 || index >= (long long)m_saved.size())
        return FALSE;
    m_state = m_saved[size_t(index)];
    // Drops the restored state and all those saved after it, so their numbers are no longer valid.
    m_saved.resize(size_t(index));
    return TRUE;
}

// ---- pens and brushes

bool CDC::HasPen() const { return (m_state.pen.lopnStyle & PS_STYLE_MASK) != PS_NULL; }
bool CDC::HasBrush() const { return m_state.brush.lbStyle != BS_NULL; }

// Styles apply to one-pixel pens only; wider ones draw solid, as GDI's
// plain pens do.
bool CDC::IsStyledPen() const
{
    // A width of 0 counts as one pixel here.
    return m_state.pen.lopnWidth.x <= 1 && PatternFor(m_state.pen.lopnStyle) != nullptr;
}

// How far a wide pen reaches outside a figure's box: it is centred on the
// outline, except that an inside-frame pen stays within the box.
int CDC::PenOutset() const
{
    if ((m_state.pen.lopnStyle & PS_STYLE_MASK) == PS_INSIDEFRAME)
        return 0;
    // Width 5 reaches 2 pixels out. Width 4 reaches 1 pixel out, which leaves 3 inside the box.
    return (std::max<int>(1, m_state.pen.lopnWidth.x) - 1) / 2;
}

// One pixel of a one-pixel pen at position index along its figure: gaps of
// a styled pen take the background colour when the background is opaque.
void CDC::PenPixel(GdiCanvas& canvas, int index, int x, int y) const
{
    // With a transparent background the gaps are not touched at all.
    const DashPattern* pattern = IsStyledPen() ? PatternFor(m_state.pen.lopnStyle) : nullptr;
    const GdiSurface& s = canvas.Surface();
    if (!pattern || DashOn(*pattern, index))
        canvas.Mix(x, y, s.ToValue(m_state.pen.lopnColor), m_state.rop2);
    else if (m_state.bkMode == OPAQUE)
        canvas.Mix(x, y, s.ToValue(m_state.bkColor), m_state.rop2);
}

int CDC::StrokeSegment(GdiCanvas& canvas, CPoint a, CPoint b, int index) const
{
    // The returned index is where the next segment goes on, so a dash pattern runs around corners
    // instead of starting again at each one.
    ForEachLinePixel(a, b, canvas.Bounds(), [&](int step, int x, int y) { PenPixel(canvas, index + step, x, y); });
    return index + LineSteps(a, b);
}

void CDC::FillSpans(GdiCanvas& canvas, const std::vector<Span>& spans, DWORD value, int rop2) const
{
    for (const Span& s : spans)
        canvas.MixSpan(s.y, s.x0, s.x1, value, rop2);
}

// Device points, joined in order; one-pixel pens leave out the last point
// of an open line.
void CDC::StrokePolyline(const std::vector<CPoint>& points, bool closed)
{
    GdiCanvas canvas = Canvas();
    if (!HasPen() || !canvas.IsValid() || points.empty())
        return;
    // Wide pens turn the whole outline into spans and fill those in the pen's colour.
    if (m_state.pen.lopnWidth.x > 1) {
        FillSpans(canvas, StrokeSpans(points, closed, m_state.pen.lopnWidth.x, canvas.Bounds()),
                  canvas.Surface().ToValue(m_state.pen.lopnColor), m_state.rop2);
        return;
    }
    int index = 0;
    for (size_t i = 1; i < points.size(); ++i)
        index = StrokeSegment(canvas, points[i - 1], points[i], index);
    // Two points form a single line; closing it would draw back over the same pixels and undo an
    // XOR stroke.
    if (closed && points.size() > 2)
        StrokeSegment(canvas, points.back(), points.front(), index);
}

// ---- lines and figures

CPoint CDC::MoveTo(int x, int y) { return std::exchange(m_state.currentPos, CPoint(x, y)); }

BOOL CDC::LineTo(int x, int y)
{
    // The current position is stored in logical units and converted now, so origins changed since
    // MoveTo shift the start as well. The position moves on even if nothing is visible.
    StrokePolyline({ToDevice(m_state.currentPos.x, m_state.currentPos.y), ToDevice(x, y)}, false);
    m_state.currentPos = CPoint(x, y);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    std::vector<CPoint> device;
    for (int i = 0; i < count; ++i)
        device.push_back(ToDevice(points[i].x, points[i].y));
    StrokePolyline(device, false);
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    // Normalized after the conversion, so the corners may be given in any order.
    CRect box = ToDevice(CRect(left, top, right, bottom));
    box.NormalizeRect();
    GdiCanvas canvas = Canvas();
    if (!canvas.IsValid())
        return TRUE;
    const GdiSurface& s = canvas.Surface();
    if (!HasPen()) {
        // Without a pen GDI fills one pixel less to the right and below.
        if (HasBrush()) {
            for (int y = box.top; y < box.bottom - 1; ++y)
                canvas.MixSpan(y, box.left, box.right - 1, s.ToValue(m_state.brush.lbColor), m_state.rop2);
        }
        return TRUE;
    }
    // The pen's frame lies between outer and inner, and the brush fills inner. For a box from 0 to
    // 10 and a pen of width 3, the outset is 1, outer runs from -1 to 11 and inner from 2 to 8.
    // The two areas do not overlap, so under an XOR mode a pixel is mixed once.
    const int width = std::max<int>(1, m_state.pen.lopnWidth.x);
    CRect outer = box;
    outer.InflateRect(PenOutset(), PenOutset());
    CRect inner = outer;
    inner.DeflateRect(width, width);
    if (HasBrush() && !inner.IsRectEmpty()) {
        // Rows are limited to the canvas first, so a huge rectangle costs no more than its visible
        // rows.
        for (int y = std::max(inner.top, canvas.Bounds().top); y < std::min(inner.bottom, canvas.Bounds().bottom); ++y)
            canvas.MixSpan(y, inner.left, inner.right, s.ToValue(m_state.brush.lbColor), m_state.rop2);
    }
    if (outer.IsRectEmpty())
        return TRUE;
    if (width == 1) {
        // The border walked clockwise from the top-left corner, each pixel
        // once, so a styled pen keeps its pattern and XOR stays reversible.
        const CPoint corners[] = {{outer.left, outer.top}, {outer.right - 1, outer.top},
                                  {outer.right - 1, outer.bottom - 1}, {outer.left, outer.bottom - 1}};
        // The walk around four corners would go over these pixels twice. The end lies one past the
        // last pixel because a segment leaves out its final point.
        if (outer.Width() == 1 || outer.Height() == 1) {
            // A one-pixel-thin rectangle is one line, drawn once.
            const CPoint end = outer.Width() == 1 ? CPoint(outer.left, outer.bottom) : CPoint(outer.right, outer.top);
            StrokeSegment(canvas, corners[0], end, 0);
            return TRUE;
        }
        // Each side leaves its last corner to the next one: a 4 by 3 rectangle takes 3 + 2 + 3 + 2
        // = 10 pixels. The index carries on, so the pattern does too.
        int index = 0;
        for (int i = 0; i < 4; ++i)
            index = StrokeSegment(canvas, corners[i], corners[(i + 1) % 4], index);
        return TRUE;
    }
    const DWORD pen = s.ToValue(m_state.pen.lopnColor);
    for (int y = std::max(outer.top, canvas.Bounds().top); y < std::min(outer.bottom, canvas.Bounds().bottom); ++y) {
        // Rows above and below the inside belong wholly to the pen; rows through it get a left and
        // a right piece. If the pen is so wide that no inside is left, every row is solid.
        if (y < inner.top || y >= inner.bottom || inner.IsRectEmpty()) {
            canvas.MixSpan(y, outer.left, outer.right, pen, m_state.rop2);
        } else {
            canvas.MixSpan(y, outer.left, inner.left, pen, m_state.rop2);
            canvas.MixSpan(y, inner.right, outer.right, pen, m_state.rop2);
        }
    }
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    CRect box = ToDevice(CRect(left, top, right, bottom));
    box.NormalizeRect();
    GdiCanvas canvas = Canvas();
    if (!canvas.IsValid() || box.IsRectEmpty())
        return TRUE;
    const GdiSurface& s = canvas.Surface();
    // Width 0 stands for no pen: inner then equals outer, and the brush covers the whole figure,
    // which is one pixel smaller on the right and at the bottom.
    const int width = HasPen() ? std::max<int>(1, m_state.pen.lopnWidth.x) : 0;
    CRect outer = box;
    if (width == 0) {
        outer.right -= 1;
        outer.bottom -= 1;
    } else {
        outer.InflateRect(PenOutset(), PenOutset());
    }
    CRect inner = outer;
    inner.DeflateRect(width, width);
    const CRect& limit = canvas.Bounds();
    const DWORD pen = s.ToValue(m_state.pen.lopnColor), brush = s.ToValue(m_state.brush.lbColor);
    const bool styled = width == 1 && IsStyledPen();
    for (int y = std::max(outer.top, limit.top); y < std::min(outer.bottom, limit.bottom); ++y) {
        const Span o = EllipseRow(outer, y);
        // An empty span stands in where there is no inside, so the tests below treat the row as
        // pen alone.
        const Span in = inner.IsRectEmpty() ? Span{y, 0, 0} : EllipseRow(inner, y);
        if (HasBrush() && in.x0 < in.x1)
            canvas.MixSpan(y, in.x0, in.x1, brush, m_state.rop2);
        // A styled outline cannot be drawn row by row, since its pattern follows the curve; it is
        // drawn after the loop.
        if (width == 0 || styled)
            continue;
        if (in.x0 < in.x1) {
            canvas.MixSpan(y, o.x0, in.x0, pen, m_state.rop2);
            canvas.MixSpan(y, in.x1, o.x1, pen, m_state.rop2);
        } else {
            canvas.MixSpan(y, o.x0, o.x1, pen, m_state.rop2);
        }
    }
    if (styled) {
        // The position in the ring serves as the pattern index.
        const std::vector<CPoint> ring = EllipseOutline(outer, 1, limit);
        for (size_t i = 0; i < ring.size(); ++i)
            PenPixel(canvas, int(i), ring[i].x, ring[i].y);
    }
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    std::vector<CPoint> device;
    for (int i = 0; i < count; ++i)
        device.push_back(ToDevice(points[i].x, points[i].y));
    GdiCanvas canvas = Canvas();
    if (!canvas.IsValid())
        return TRUE;
    // The fill comes first so that the outline lies on top of it. The outline is closed even if
    // the last point does not repeat the first.
    if (HasBrush()) {
        FillSpans(canvas, PolygonSpans(device, m_state.polyFillMode, canvas.Bounds()),
                  canvas.Surface().ToValue(m_state.brush.lbColor), m_state.rop2);
    }
    StrokePolyline(device, true);
    return TRUE;
}

// ---- fills

void CDC::FillRect(const RECT* rect, CBrush* brush)
{
    if (!rect || !brush || !brush->GetSafeHandle() || brush->LogBrush().lbStyle == BS_NULL)
        return;
    GdiCanvas canvas = Canvas();
    if (!canvas.IsValid())
        return;
    // The rectangle is not normalized here, so callers with reversed corners must do that first,
    // as FillSolidRect does. The fill replaces pixels whatever mode SetROP2 has chosen.
    const CRect r = ToDevice(*rect) & canvas.Bounds();
    const DWORD value = canvas.Surface().ToValue(brush->LogBrush().lbColor);
    for (int y = r.top; y < r.bottom; ++y)
        canvas.MixSpan(y, r.left, r.right, value, R2_COPYPEN);
}

// As the framework's version, this leaves the colour as background colour.
void CDC::FillSolidRect(const RECT* rect, COLORREF color)
{
    SetBkColor(color);
    if (!rect)
        return;
    CRect r(*rect);
    // Negative widths and heights are allowed through this step, and Draw3dRect depends on it.
    r.NormalizeRect();
    // Passed straight to FillRect and not selected, so the context's own brush stays in place.
    CBrush brush(color);
    FillRect(&r, &brush);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    const CRect r(x, y, x + cx, y + cy);
    FillSolidRect(&r, color);
}

void CDC::FrameRect(const RECT* rect, CBrush* brush)
{
    if (!rect)
        return;
    const CRect r(*rect);
    if (r.IsRectEmpty())
        return;
    // Four strips one pixel thick, drawn inside the rectangle. They share the corner pixels, which
    // does no harm because FillRect replaces rather than mixes.
    const CRect sides[] = {{r.left, r.top, r.right, r.top + 1}, {r.left, r.bottom - 1, r.right, r.bottom},
                           {r.left, r.top, r.left + 1, r.bottom}, {r.right - 1, r.top, r.right, r.bottom}};
    for (const CRect& side : sides)
        FillRect(&side, brush);
}

void CDC::InvertRect(const RECT* rect)
{
    // This operation uses no pattern, so it works even while a hollow brush is selected.
    if (rect)
        PatBlt(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight)
{
    if (rect)
        Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    // The top and left edges stop one pixel short, so the top-right and bottom-left corners belong
    // to bottomRight. The size of -1 reaches back inside: with x 0 and cx 10, the right edge
    // covers column 9. Afterwards bottomRight is the background colour.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

// ---- pixels

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    GdiCanvas canvas = Canvas();
    const CPoint d = ToDevice(x, y);
    if (!canvas.IsValid() || !canvas.Visible(d.x, d.y))
        return CLR_INVALID;
    const DWORD value = canvas.Surface().ToValue(color);
    canvas.Surface().Put(d.x, d.y, value);
    // Answers the colour as the surface could store it, which may differ from the one asked for.
    // The drawing mode plays no part here.
    return canvas.Surface().ToColor(value);
}

BOOL CDC::SetPixelV(int x, int y, COLORREF color) { return SetPixel(x, y, color) != CLR_INVALID; }

COLORREF CDC::GetPixel(int x, int y) const
{
    const GdiCanvas canvas = Canvas();
    const CPoint d = ToDevice(x, y);
    // A pixel hidden by the clip counts as unreadable, even though it exists in the image.
    if (!canvas.IsValid() || !canvas.Visible(d.x, d.y))
        return CLR_INVALID;
    return canvas.Surface().ToColor(canvas.Surface().Get(d.x, d.y));
}

// ---- block transfers

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    // A negative size is turned around here: x 10 with width -4 becomes x 6 with width 4.
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    // There is no source context to read from, so operations that need one are refused.
    if (Rop3UsesSource(Rop3Table(rop)))
        return FALSE;
    return Transfer(x, y, width, height, nullptr, 0, 0, width, height, rop);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, const CDC* src, int xSrc, int ySrc, DWORD rop)
{
    // Source and destination get the same size, so nothing is scaled, and a negative size flips
    // both sides, which cancels out.
    return Transfer(x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, const CDC* src,
                     int xSrc, int ySrc, int srcWidth, int srcHeight, DWORD rop)
{
    return Transfer(x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, rop);
}

// One loop for every transfer: each destination pixel takes the nearest
// source pixel (mirrored when the widths or heights differ in sign) and the
// raster operation's truth table mixes pattern, source and destination.
BOOL CDC::Transfer(int x, int y, int width, int height, const CDC* src,
                   int xSrc, int ySrc, int srcWidth, int srcHeight, DWORD rop)
{
    GdiCanvas canvas = Canvas();
    // A missing or unusable surface is a failure, on either side. Empty sizes, a hollow brush
    // under a pattern operation, or a canvas with nothing to draw on count as success with no
    // pixel changed.
    if (!GdiSurface(m_image).IsValid())
        return FALSE;
    const BYTE table = Rop3Table(rop);
    const bool useSource = Rop3UsesSource(table), usePattern = Rop3UsesPattern(table);
    if (useSource && (!src || !GdiSurface(static_cast<const QImage*>(src->m_image)).IsValid()))
        return FALSE;
    if (width == 0 || height == 0 || (useSource && (srcWidth == 0 || srcHeight == 0)))
        return TRUE;
    if (usePattern && !HasBrush())
        return TRUE;
    if (!canvas.IsValid())
        return TRUE;

    CPoint d = ToDevice(x, y);
    bool flipX = false, flipY = false;
    // Makes the size positive and moves the start to the other end: x 20 with width -8 becomes x
    // 12 with width 8. The source does the same below, and two flips on one axis cancel.
    if (width < 0) { d.x += width; width = -width; flipX = !flipX; }
    if (height < 0) { d.y += height; height = -height; flipY = !flipY; }
    // The source point goes through the source context's own origins; its clip is not consulted.
    CPoint sOrigin = useSource ? src->ToDevice(xSrc, ySrc) : CPoint();
    if (srcWidth < 0) { sOrigin.x += srcWidth; srcWidth = -srcWidth; flipX = !flipX; }
    if (srcHeight < 0) { sOrigin.y += srcHeight; srcHeight = -srcHeight; flipY = !flipY; }

    GdiSurface& dst = canvas.Surface();
    // A source sharing the destination's pixels is read from a copy, so an
    // overlapping move reads the pixels as they were.
    QImage snapshot;
    // The source is only read, so a read-only image is not copied.
    const QImage* srcImage = useSource ? src->m_image : nullptr;
    if (srcImage && srcImage->constBits() == m_image->constBits()) {
        snapshot = srcImage->copy();
        srcImage = &snapshot;
    }
    const GdiSurface source(srcImage);
    const bool monoToColour = useSource && source.GetKind() == GdiSurface::Kind::Mono && dst.GetKind() != GdiSurface::Kind::Mono;
    const bool colourToMono = useSource && source.GetKind() != GdiSurface::Kind::Mono && dst.GetKind() == GdiSurface::Kind::Mono;
    const DWORD textValue = dst.ToValue(m_state.textColor), bkValue = dst.ToValue(m_state.bkColor);
    // The source context's background colour decides which pixels become 1 in a monochrome
    // destination; the others become 0. The opposite way, 1 takes this context's background colour
    // and 0 its text colour.
    const DWORD srcKey = useSource ? source.ToValue(src->m_state.bkColor) : 0;
    auto convert = [&](DWORD raw) -> DWORD {
        if (monoToColour)
            return raw ? bkValue : textValue;
        if (colourToMono)
            return raw == srcKey ? 1 : 0;
        // 24- and 32-bit surfaces share one value layout.
        if (source.ValueMask() == dst.ValueMask())
            return raw;
        return dst.ToValue(source.ToColor(raw));
    };
    const DWORD pattern = usePattern ? dst.ToValue(m_state.brush.lbColor) : 0;
    auto sourceIndex = [](int i, int dstLen, int srcLen, bool flip) {
        // Samples at the middle of each destination pixel. Stretching 2 to 4 gives columns 0, 0,
        // 1, 1; shrinking 4 to 2 gives 1, 3. The result stays below srcLen, and equal lengths give
        // i itself. The product is formed in 64 bits to avoid overflow.
        const int j = int(((2LL * i + 1) * srcLen) / (2LL * dstLen));
        return flip ? srcLen - 1 - j : j;
    };
    const CRect area = CRect(d.x, d.y, d.x + width, d.y + height) & canvas.Bounds();
    // Plain copies between surfaces of one kind move whole runs of bytes.
    const int bytesPerPixel = dst.BytesPerPixel();
    // Any flip or change of size rules this path out, since it copies a run of neighbouring pixels
    // as one block.
    const bool plainCopy = table == Rop3Table(SRCCOPY) && source.GetKind() == dst.GetKind() && bytesPerPixel > 0
                           && !flipX && !flipY && width == srcWidth && height == srcHeight;
    // Zoomed copies (the view's painting) take the same source column on
    // every row: work the columns out once.
    const bool colourCopy = table == Rop3Table(SRCCOPY) && source.ValueMask() == 0xFFFFFF && dst.ValueMask() == 0xFFFFFF;
    const ColourRunCopier copyColours = colourCopy ? ColourCopierFor(source.BytesPerPixel(), bytesPerPixel) : nullptr;
    const bool scaledCopy = table == Rop3Table(SRCCOPY) && source.GetKind() == GdiSurface::Kind::Gray8
                            && dst.GetKind() == GdiSurface::Kind::Gray8;
    std::vector<int> columns;
    if (useSource && !plainCopy) {
        // Entry 0 belongs to area.left, not to d.x, so lookups must subtract area.left. A plain
        // copy leaves the list empty and limits its runs by arithmetic instead.
        columns.resize(size_t(std::max(0, area.Width())));
        for (int xx = area.left; xx < area.right; ++xx) {
            const int sx = sOrigin.x + sourceIndex(xx - d.x, width, srcWidth, flipX);
            columns[size_t(xx - area.left)] = sx >= 0 && sx < source.Width() ? sx : -1;
        }
    }
    // A column off the source leaves its pixel alone, so rows are copied
    // from the row above only when every column lies on the source.
    const bool everyColumn = std::find(columns.begin(), columns.end(), -1) == columns.end();
    // The last row a colour copy wrote: its source row and pieces.
    struct CopiedRow {
        // The -1 matches no real row, so the first row is taken from the source.
        int source = -1, y = 0;
        std::vector<std::pair<int, int>> pieces;
        bool Covers(int x0, int x1) const
        {
            // The run must lie within one single piece, because the gap between two clipped pieces
            // was not written.
            return std::any_of(pieces.begin(), pieces.end(), [=](auto p) { return p.first <= x0 && x1 <= p.second; });
        }
    } last, current;
    for (int yy = area.top; yy < area.bottom; ++yy) {
        const int sy = useSource ? sOrigin.y + sourceIndex(yy - d.y, height, srcHeight, flipY) : 0;
        // Rows beyond the source keep what the destination held, like columns marked -1.
        if (useSource && (sy < 0 || sy >= source.Height()))
            continue;
        current.source = sy;
        current.y = yy;
        current.pieces.clear();
        canvas.ForEachPiece(yy, area.left, area.right, [&](int x0, int x1) {
            if (plainCopy) {
                const int shift = d.x - sOrigin.x;  // destination x of source column 0
                // Cuts the run to the source's width. With d.x 10 and sOrigin.x -3, shift is 13,
                // so destination pixel 13 takes source column 0 and pixels 10 to 12 stay as they
                // are.
                const int a = std::max(x0, shift), b = std::min(x1, shift + source.Width());
                if (a >= b)
                    return;
                if (dst.GetKind() == GdiSurface::Kind::Rgb32)
                    CopyOpaque(dst.Row(yy), source.Row(sy), a, b, a - shift);
                else
                    std::memcpy(dst.Row(yy) + a * bytesPerPixel, source.Row(sy) + (a - shift) * bytesPerPixel,
                                size_t(b - a) * bytesPerPixel);
                // Leaves the lambda, so just this piece is finished and the next one follows.
                return;
            }
            if (copyColours) {
                // Rows enlarged from one source row are the row above again.
                if (everyColumn && sy == last.source && last.Covers(x0, x1))
                    std::memcpy(dst.Row(yy) + x0 * bytesPerPixel, dst.Row(last.y) + x0 * bytesPerPixel,
                                size_t(x1 - x0) * bytesPerPixel);
                else
                    copyColours(dst.Row(yy), source.Row(sy), columns.data() + (x0 - area.left), x0, x1);
                // Recorded whichever way the run was written, so a third equal row can be copied
                // from the second.
                current.pieces.emplace_back(x0, x1);
                return;
            }
            for (int xx = x0; xx < x1; ++xx) {
                DWORD s = 0;
                if (useSource) {
                    const int sx = columns[size_t(xx - area.left)];
                    if (sx < 0)
                        continue;
                    if (scaledCopy) {
                        // Grey values are copied as raw bytes, without conversion through a
                        // colour.
                        dst.Row(yy)[xx] = source.Row(sy)[sx];
                        continue;
                    }
                    s = convert(source.Get(sx, sy));
                    if (table == Rop3Table(SRCCOPY)) {
                        dst.Put(xx, yy, s);
                        continue;
                    }
                }
                // Without a source or pattern the value passed is 0, and the table ignores it.
                dst.Put(xx, yy, MixRop3(table, pattern, s, dst.Get(xx, yy)));
            }
        });
        // The row just written becomes the one to copy from. Skipped rows do not get here and
        // leave last unchanged.
        std::swap(last, current);
    }
    return TRUE;
}

