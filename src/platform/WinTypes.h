/*
 * Supplies the Win32 names for integers, colours and geometry, with the arithmetic that goes with
 * them. The C-prefixed classes derive from the plain structs and add no fields, so a struct
 * converts to its class implicitly and a class can be passed where the struct is expected. CRect
 * holds the rectangle rules; the pointer-taking free functions run its methods on a local copy and
 * write the result back. Coordinates are added and subtracted without overflow checks.
 */
#pragma once

// Plain value types with the layout and meaning the editor's code expects:
// 32-bit integers, colours with red in the low byte, rectangles whose right
// and bottom edges are exclusive.

#include <algorithm>
#include <cstdint>

using BOOL = int;
using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;
using LONG = std::int32_t;
using COLORREF = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Each channel is cut to its low 8 bits, not clamped, so 256 becomes 0. RGB(255, 128, 0) gives
// 0x000080FF.
constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(BYTE(r)) | (COLORREF(BYTE(g)) << 8) | (COLORREF(BYTE(b)) << 16);
}
// The cast to BYTE drops the higher channels, so no mask is needed here or in the two functions
// below.
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE(c >> 16); }

// Blue comes first in memory, while a COLORREF has red in its low byte. Converting between the two
// must go channel by channel; copying the bits would swap red and blue.
struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
    friend constexpr bool operator==(const RGBQUAD&, const RGBQUAD&) = default;
};
// Arrays of this type are laid out as 4 bytes per entry, without padding.
static_assert(sizeof(RGBQUAD) == 4);

struct POINT {
    LONG x = 0;
    LONG y = 0;
};

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

// Serves as a width and height and also as the displacement between two points. Components may be
// negative.
class CSize : public SIZE {
public:
    constexpr CSize() = default;
    constexpr CSize(int w, int h) : SIZE{w, h} {}
    constexpr CSize(const SIZE& s) : SIZE(s) {}
    friend constexpr bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
    constexpr CSize operator+(CSize o) const { return {cx + o.cx, cy + o.cy}; }
    constexpr CSize operator-(CSize o) const { return {cx - o.cx, cy - o.cy}; }
};

// The operand type picks the meaning of the minus sign: a point minus a size is a moved point, a
// point minus a point is the CSize between them.
class CPoint : public POINT {
public:
    constexpr CPoint() = default;
    constexpr CPoint(int px, int py) : POINT{px, py} {}
    constexpr CPoint(const POINT& p) : POINT(p) {}
    friend constexpr bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
    constexpr CPoint operator+(CSize s) const { return {x + s.cx, y + s.cy}; }
    constexpr CPoint operator-(CSize s) const { return {x - s.cx, y - s.cy}; }
    constexpr CPoint operator+(CPoint p) const { return {x + p.x, y + p.y}; }
    constexpr CSize operator-(CPoint p) const { return {x - p.x, y - p.y}; }
    constexpr CPoint& operator+=(CSize s) { x += s.cx; y += s.cy; return *this; }
    constexpr CPoint& operator-=(CSize s) { x -= s.cx; y -= s.cy; return *this; }
    constexpr void Offset(int dx, int dy) { x += dx; y += dy; }
};

class CRect : public RECT {
public:
    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& r) : RECT(r) {}
    // Right and bottom are computed as exclusive edges: point (10, 20) with size (30, 40) gives
    // {10, 20, 40, 60}, whose Width() is 30 again.
    constexpr CRect(CPoint topLeft, CSize size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    // The corners are stored as given; if they are in the wrong order the rectangle counts as
    // empty until NormalizeRect is called.
    constexpr CRect(CPoint topLeft, CPoint bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    friend constexpr bool operator==(const CRect& a, const CRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }

    // Negative when the edges are reversed, as is Height.
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    // Integer division rounds toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }

    constexpr void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    constexpr void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    // Empty when it has no area: zero or negative width or height.
    constexpr BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    // Stricter than IsRectEmpty: {5, 5, 5, 5} is empty but not null.
    constexpr BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Right and bottom are outside the rectangle.
    constexpr BOOL PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    // Puts reversed edges in order, for instance after a drag up and to the left: {30, 40, 10, 20}
    // becomes {10, 20, 30, 40}. Until then PtInRect finds no point inside.
    constexpr void NormalizeRect()
    {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    constexpr void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    constexpr void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    constexpr void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // Moves each edge outward, so the width grows by twice dx: {10, 10, 20, 20} inflated by (2, 3)
    // becomes {8, 7, 22, 23}. Negative values shrink it and may reverse the edges.
    constexpr void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
    constexpr void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    // Keeps the size: {10, 20, 30, 50} moved to (0, 0) is shifted by (-10, -20) and becomes {0, 0,
    // 20, 30}.
    constexpr void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }

    // Both as GDI: an empty result is set to all zeros and answers FALSE.
    constexpr BOOL IntersectRect(const RECT& a, const RECT& b)
    {
        // The four values are worked out before SetRect stores the first one, so a or b may be
        // this rectangle.
        SetRect(std::max(a.left, b.left), std::max(a.top, b.top),
                std::min(a.right, b.right), std::min(a.bottom, b.bottom));
        // Rectangles that only touch end up here: {0, 0, 10, 10} and {10, 0, 20, 10} give left 10
        // and right 10, which has no area.
        if (IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        return TRUE;
    }
    // An empty operand does not widen the union.
    constexpr BOOL UnionRect(const RECT& a, const RECT& b)
    {
        // Copies, so that the emptiness tests and the assignments below still hold when a or b is
        // this rectangle.
        const CRect ra(a), rb(b);
        if (ra.IsRectEmpty()) {
            *this = rb.IsRectEmpty() ? CRect() : rb;
        } else if (rb.IsRectEmpty()) {
            *this = ra;
        } else {
            // The result is the bounding box, which may cover area in neither operand: {0, 0, 10,
            // 10} and {20, 20, 30, 30} give {0, 0, 30, 30}.
            SetRect(std::min(a.left, b.left), std::min(a.top, b.top),
                    std::max(a.right, b.right), std::max(a.bottom, b.bottom));
        }
        // FALSE only when both operands were empty; the rectangle is then all zeros.
        return !IsRectEmpty();
    }

    // The pointer forms, as code written against the framework calls them.
    constexpr BOOL IntersectRect(const RECT* a, const RECT* b) { return IntersectRect(*a, *b); }
    constexpr BOOL UnionRect(const RECT* a, const RECT* b) { return UnionRect(*a, *b); }

    // Disjoint operands give the all-zero rectangle, because the BOOL answer is dropped.
    constexpr CRect operator&(const CRect& o) const { CRect r; r.IntersectRect(*this, o); return r; }
    constexpr CRect operator|(const CRect& o) const { CRect r; r.UnionRect(*this, o); return r; }
    constexpr CRect& operator&=(const CRect& o) { IntersectRect(CRect(*this), o); return *this; }
    constexpr CRect& operator|=(const CRect& o) { UnionRect(CRect(*this), o); return *this; }
    constexpr CRect operator+(POINT p) const { CRect r(*this); r.OffsetRect(p); return r; }
    constexpr CRect operator-(POINT p) const { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
};

// Free functions for code written against the Win32 calls.
constexpr BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b)
{
    // The result is built in a local, so dst may point to the same rectangle as a or b.
    CRect r;
    const BOOL ok = r.IntersectRect(*a, *b);
    *dst = r;
    return ok;
}
constexpr BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b)
{
    CRect r;
    const BOOL ok = r.UnionRect(*a, *b);
    *dst = r;
    return ok;
}
constexpr BOOL PtInRect(const RECT* r, POINT p) { return CRect(*r).PtInRect(p); }
constexpr BOOL IsRectEmpty(const RECT* r) { return CRect(*r).IsRectEmpty(); }
// Reads *r before writing it back, so r must point to an initialised rectangle; it must not be
// null.
constexpr BOOL OffsetRect(RECT* r, int dx, int dy) { CRect c(*r); c.OffsetRect(dx, dy); *r = c; return TRUE; }
constexpr BOOL InflateRect(RECT* r, int dx, int dy) { CRect c(*r); c.InflateRect(dx, dy); *r = c; return TRUE; }
constexpr BOOL SetRect(RECT* r, int l, int t, int rt, int b) { *r = RECT{l, t, rt, b}; return TRUE; }

// Mouse-message key flags as the handlers receive them.
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
// Each flag is a separate bit, so the left button with Shift held arrives as 0x0005.
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;
