// The tool palette's face and its swatch pair: painting and the clicks on
// the swatches, the reset mark and the swap mark.

#include "panels/CMainToolDlg.h"

#include "model/document/PaletteHelpers.h"
#include "panels/CColorPickerDlg.h"
#include "panels/ToolColors.h"
#include "platform/CBrush.h"
#include "platform/CFont.h"
#include "platform/CPen.h"
#include "platform/Gdi.h"
#include "platform/MessageBox.h"
#include "platform/SysColors.h"

namespace {

void Line(CDC* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

// The outline comes from whatever pen the caller has selected; this sets just the fill. The old
// brush goes back in before the local one is destroyed, so the DC isn't left holding a dead brush.
void FilledBox(CDC* dc, const CRect& rect, COLORREF fill)
{
    CBrush brush(fill);
    CBrush* old = dc->SelectObject(&brush);
    dc->Rectangle(&rect);
    dc->SelectObject(old);
}

} // namespace

// Changes what is displayed, not what is stored: in modes 2 and 5 the colour becomes a grey of
// equal red, green and blue, while m_colors keeps the full colour for when the mode changes back.
COLORREF CMainToolDlg::Shown(COLORREF colour) const
{
    if (m_nColorMode != 2 && m_nColorMode != 5)
        return colour;
    const int grey = GreyLevel(colour);
    return RGB(grey, grey, grey);
}

void CMainToolDlg::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    DrawFrames(dc, client);
    DrawSwatches(dc);
}

void CMainToolDlg::DrawFrames(CDC* dc, const CRect& c) const
{
    CBrush shadow(GetSysColor(COLOR_BTNSHADOW));
    // Two nested one-pixel frames make a border two pixels thick; the bottom is drawn one row
    // higher than the client's edge.
    const CRect outer(c.left, c.top, c.right, c.bottom - 1);
    const CRect inner(c.left + 1, c.top + 1, c.right - 1, c.bottom - 2);
    dc->FrameRect(&outer, &shadow);
    dc->FrameRect(&inner, &shadow);
    CFont font;
    font.CreatePointFont(90, QString::fromUtf8("ＭＳ Ｐゴシック"), dc);
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    CRect tools(c.left + 1, c.top + 1, c.right - 1, c.top + 21);
    CRect colours(c.left + 1, c.bottom - 78, c.right - 1, c.bottom - 58);
    dc->DrawText(QString::fromUtf8("ﾂｰﾙ"), &tools, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->DrawText(QString::fromUtf8("ｶﾗｰ"), &colours, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The font must leave the DC before the local CFont goes out of scope.
    dc->SelectObject(oldFont);
    dc->FillSolidRect(c.left + 1, c.top + 21, c.Width() - 2, 1, GetSysColor(COLOR_BTNSHADOW));
    dc->FillSolidRect(c.left + 1, c.bottom - 58, c.Width() - 2, 1, GetSysColor(COLOR_BTNSHADOW));
    // This three-row bar covers rows bottom - 79 to bottom - 77, so it overlaps the top of the
    // lower caption's box, which starts at bottom - 78. Drawn after the text, it stays whole.
    dc->FillSolidRect(c.left + 1, c.bottom - 79, c.Width() - 2, 3, GetSysColor(COLOR_BTNSHADOW));
}

void CMainToolDlg::DrawSwatches(CDC* dc) const
{
    const ToolSwatches& s = m_swatches;
    CRect pair(s.foreground.left, s.foreground.top, s.backgroundSquare.right, s.backgroundSquare.bottom);
    pair.InflateRect(1, 1);
    dc->Draw3dRect(&pair, RGB(100, 100, 100), RGB(255, 255, 255));
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* oldPen = dc->SelectObject(&black);
    // The background goes first so that the foreground lies on top wherever the two squares
    // overlap.
    FilledBox(dc, s.backgroundSquare, Shown(m_colors.GetBackgroundColor()));
    FilledBox(dc, s.foreground, Shown(m_colors.GetForegroundColor()));
    dc->SelectObject(&white);
    // With no brush, the white rectangle below adds a ring just inside the black outline and
    // leaves the foreground colour visible.
    dc->SelectStockObject(NULL_BRUSH);
    CRect inside = s.foreground;
    inside.DeflateRect(1, 1);
    dc->Rectangle(&inside);
    // The swap mark: a bent arrow with a head at each end.
    dc->SelectObject(&black);
    const CRect& w = s.swap;
    Line(dc, w.left + 1, w.top + 2, w.right - 3, w.top + 2);
    Line(dc, w.right - 3, w.top + 2, w.right - 3, w.bottom - 1);
    Line(dc, w.left + 3, w.top, w.left + 1, w.top + 2);
    Line(dc, w.left + 1, w.top + 2, w.left + 4, w.top + 5);
    Line(dc, w.right - 5, w.bottom - 3, w.right - 3, w.bottom - 1);
    Line(dc, w.right - 3, w.bottom - 1, w.right, w.bottom - 4);
    // The reset mark: black over white, as the defaults are.
    const CRect& r = s.reset;
    // The white box spans offsets 2 to 10 and the black one 0 to 7, so they share a corner; the
    // later black box covers it. Both get their outline from the black pen selected for the swap
    // mark.
    FilledBox(dc, CRect(r.left + 2, r.top + 2, r.left + 10, r.top + 10), RGB(255, 255, 255));
    FilledBox(dc, CRect(r.left, r.top, r.left + 7, r.top + 7), RGB(0, 0, 0));
    dc->SelectObject(oldPen);
}

// The colour picker is modal, and cancelling it leaves the colour as it was. A click that hits no
// part still repaints and hands the focus back to the main window.
void CMainToolDlg::OnSwatchClick(CPoint point)
{
    const ToolSwatches::Part part = m_swatches.HitTest(point);
    if (part == ToolSwatches::Foreground || part == ToolSwatches::Background) {
        const ToolColors::Which which = part == ToolSwatches::Foreground ? ToolColors::Foreground : ToolColors::Background;
        CColorPickerDlg picker(m_colors.Get(which));
        if (picker.DoModal() == IDOK)
            m_colors.Set(which, picker.GetColor());
    } else if (part == ToolSwatches::Reset) {
        m_colors.Reset();
    } else if (part == ToolSwatches::Swap) {
        m_colors.Swap();
    }
    Invalidate(FALSE);
    FocusMainWindow();
}

void CMainToolDlg::OnLButtonDown(UINT, CPoint point)
{
    OnSwatchClick(point);
}

// Windows reports the second press of a quick pair as a double click instead of a button down.
// Handling it the same way makes two fast clicks on the swap mark swap twice.
void CMainToolDlg::OnLButtonDblClk(UINT, CPoint point)
{
    OnSwatchClick(point);
}
