/*
 * Draws a strip of tabs and switches between the pages that share its parent. No page list is
 * kept: GetPages reads the parent's children anew on each call, and the active page is the first
 * one not hidden, so showing and hiding widgets is the state. Clicks and Select both switch
 * through Activate and then message the chosen page. LayOutTabs gives drawing and hit-testing the
 * same positions, and an event filter on the parent drives the layout.
 */
#include "panels/CSheetWnd.h"

#include "model/drawing/DrawHelpers.h"
#include "panels/CBarPageDlg.h"
#include "panels/CImageList.h"
#include "platform/SysColors.h"
#include "platform/widgets/CPaintDC.h"

#include <QEvent>

namespace {

constexpr COLORREF kIconKey = RGB(191, 191, 191);
constexpr COLORREF kGrey = RGB(128, 128, 128);

void Line(CDC* dc, int x0, int y0, int x1, int y1, COLORREF color)
{
    CPen pen(PS_SOLID, 1, color);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
    dc->SelectObject(old);
}

// A tab's body: the rectangle with corners rounded by a 4 by 4 ellipse
// (its right and bottom edges outside, as a region leaves them), filled
// with the button face and outlined in black.
void DrawTabBody(CDC* dc, const CRect& r)
{
    // A pixel is inside unless it lies beyond the rectangle or is one of its four corner pixels;
    // an inside pixel with an outside neighbour above, below, left or right is outline. For a left
    // top of (3, 4), pixel (3, 4) is left out, (4, 4) and (3, 5) are black and (4, 5) is face.
    auto inside = [&r](int x, int y) {
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
            return false;
        const bool edgeRow = y == r.top || y == r.bottom - 1;
        return !(edgeRow && (x == r.left || x == r.right - 1));
    };
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (inside(x, y))
                dc->SetPixelV(x, y, inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1)
                                        ? face : RGB(0, 0, 0));
}

} // namespace

CSheetWnd::CSheetWnd() = default;

BOOL CSheetWnd::Create(QWidget* parent, COLORREF background)
{
    if (!parent)
        return FALSE;
    m_background = background;
    SetBackgroundColor(background);
    setParent(parent);
    SetDlgCtrlID(kId);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, parent->width(), kHeight);
    m_font.CreateFont(-12, 0, 0, 0, 300, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, QStringLiteral("ｱｼｸｲ"));
    m_optionButton.Create(QStringLiteral("OPTIONBUTTON"), CRect(width() - 16, 0, width(), 16), this, kOptionButtonId);
    m_optionButton.LoadBitmaps(QStringLiteral("OPTIONBUTTONU"), QStringLiteral("OPTIONBUTTOND"),
                               QStringLiteral("OPTIONBUTTONF"), QStringLiteral("OPTIONBUTTONX"));
    m_optionButton.show();
    show();
    parent->installEventFilter(this);
    return TRUE;
}

// Page indexes are positions in the parent's child list. Qt moves a widget within that list on
// raise() or lower(), so doing that to a page would renumber the pages and reorder the tabs.
std::vector<CPanelWnd*> CSheetWnd::GetPages() const
{
    std::vector<CPanelWnd*> pages;
    if (QWidget* parent = parentWidget())
        for (QObject* child : parent->children())
            if (auto* page = dynamic_cast<CPanelWnd*>(child); page && page != this)
                pages.push_back(page);
    return pages;
}

CPanelWnd* CSheetWnd::GetActivePage() const
{
    // isHidden() asks about the page itself and not its ancestors, so the active page is still
    // found while the whole bar is out of sight.
    for (CPanelWnd* page : GetPages())
        if (!page->isHidden())
            return page;
    return nullptr;
}

int CSheetWnd::GetActivePageIndex() const
{
    const std::vector<CPanelWnd*> pages = GetPages();
    // A page of a hidden bar is not shown either.
    if (!isVisible())
        return int(pages.size());
    CPanelWnd* active = GetActivePage();
    // With no active page the search stops at end(), which gives the page count, as for a hidden
    // strip: 3 for three pages, an index that Select refuses.
    return int(std::find(pages.begin(), pages.end(), active) - pages.begin());
}

QString CSheetWnd::GetPageTitle(const CPanelWnd* page) const
{
    return page->GetWindowText().isEmpty() ? QStringLiteral("Sheet") : page->GetWindowText();
}

UINT CSheetWnd::GetPageIcon(const CPanelWnd* page)
{
    const auto* barPage = dynamic_cast<const CBarPageDlg*>(page);
    return barPage ? barPage->GetIconId() : 0;
}

std::vector<CSheetWnd::TabText> CSheetWnd::LayOutTabs() const
{
    std::vector<TabText> tabs;
    // DT_CALCRECT only measures, so a one-pixel image is enough to carry the font. A first title
    // 30 wide lies at 6 and puts the second at 6 + 30 + 25 = 61.
    QImage scratch(1, 1, QImage::Format_RGB32);
    CDC dc(&scratch);
    CFont* old = dc.SelectObject(const_cast<CFont*>(&m_font));
    int x = kFirstTabX;
    for (CPanelWnd* page : GetPages()) {
        CRect text(x, 0, x, kHeight);
        dc.DrawText(GetPageTitle(page), &text, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        tabs.push_back({page, x, text.Width()});
        x += text.Width() + kTabStep;
    }
    dc.SelectObject(old);
    return tabs;
}

CPanelWnd* CSheetWnd::HitTestTab(int x, int y)
{
    if (x < 0 || x >= width() || y < 0 || y >= kHeight)
        return nullptr;
    // Neighbouring ranges overlap by two pixels and the earlier tab wins. With a first title 30
    // wide, the first tab takes x from 1 to 57 and the second would start at 56, so 56 and 57 go
    // to the first.
    for (const TabText& tab : LayOutTabs())
        if (x > tab.left - 6 && x <= tab.left + tab.width + 21)
            return tab.page;
    return nullptr;
}

void CSheetWnd::OnPaint()
{
    CPaintDC dc(this);
    DrawTabs(&dc);
}

void CSheetWnd::DrawTabs(CDC* dc)
{
    const int w = width(), h = kHeight;
    if (w <= 0)
        return;
    const CRect strip(0, 0, w, h);
    dc->FillSolidRect(&strip, m_background);
    Line(dc, 0, h - 1, w, h - 1, RGB(0, 0, 0));
    CFont* oldFont = dc->SelectObject(&m_font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    CPanelWnd* active = GetActivePage();
    const TabText* activeTab = nullptr;
    const std::vector<TabText> tabs = LayOutTabs();
    for (const TabText& tab : tabs) {
        const int L = tab.left, R = tab.left + tab.width;
        const QString title = GetPageTitle(tab.page);
        const QImage icon = LoadResBitmap(GetPageIcon(tab.page));
        // The body ends 2 pixels below the strip, so its bottom outline and corners fall outside
        // and the sides run straight down to the edge.
        DrawTabBody(dc, CRect(L - 3, 4, R + 24, h + 2));
        CRect text(L + 18, 4, R + 18, h + 2);
        dc->DrawText(title, &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        Line(dc, L - 2, h - 1, L - 2, 5, RGB(255, 255, 255));
        Line(dc, L - 1, 5, R + 21, 5, RGB(255, 255, 255));
        Line(dc, R + 21, 6, R + 21, h, kGrey);
        DrawTransparentBitmap(L - 1, 5, dc, icon, kIconKey);
        Line(dc, L - 6, h - 1, R + 21, h - 1, RGB(0, 0, 0));
        if (tab.page == active)
            activeTab = &tab;
    }
    if (activeTab) {
        // The active tab again on top, taller, opening into its page.
        const int L = activeTab->left, R = activeTab->left + activeTab->width;
        // This body starts 3 pixels higher and 3 further left than the plain one. Its fill also
        // covers the black base line at h - 1, which must not be drawn again here or the tab would
        // look closed.
        DrawTabBody(dc, CRect(L - 6, 1, R + 24, h + 2));
        CRect text(L + 15, 0, R + 18, h + 2);
        dc->DrawText(GetPageTitle(activeTab->page), &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        Line(dc, L - 5, h + 2, L - 5, 2, RGB(255, 255, 255));
        Line(dc, L - 4, 2, R + 21, 2, RGB(255, 255, 255));
        Line(dc, R + 21, 3, R + 21, h, kGrey);
        DrawTransparentBitmap(L - 3, 3, dc, LoadResBitmap(GetPageIcon(activeTab->page)), kIconKey);
    }
    dc->SelectObject(oldFont);
}

// The new page is shown before the old one is hidden, and the old one is told last, so its handler
// already finds the new page active. A null previous means no page was showing.
void CSheetWnd::Activate(CPanelWnd* page, CPanelWnd* previous)
{
    page->move(0, kHeight);
    page->show();
    if (previous) {
        previous->hide();
        SendUserMessage(previous, UM_PAGE_DEACTIVATE, 0, 0);
    }
}

void CSheetWnd::OnLButtonDown(UINT, CPoint point)
{
    CPanelWnd* page = HitTestTab(point.x, point.y);
    if (!page)
        return;
    CPanelWnd* active = GetActivePage();
    if (page != active) {
        Activate(page, active);
        Invalidate(TRUE);
    }
    // Sent for a click on the active tab as well, where no switch took place.
    SendUserMessage(page, UM_PAGE_ACTIVATE, 0, 0);
}

BOOL CSheetWnd::SelectPage(int index) { return Select(index, UM_PAGE_ACTIVATE); }

BOOL CSheetWnd::SelectPageForRestore(int index) { return Select(index, UM_PAGE_RESTORE_COLLAPSED); }

BOOL CSheetWnd::Select(int index, UINT message)
{
    const std::vector<CPanelWnd*> pages = GetPages();
    if (index < 0 || index >= int(pages.size()))
        return FALSE;
    CPanelWnd* page = pages[size_t(index)];
    CPanelWnd* active = GetActivePage();
    if (page != active)
        Activate(page, active);
    // The message goes out even when the page was already active. After a switch, the old page has
    // had UM_PAGE_DEACTIVATE by now.
    SendUserMessage(page, message, 0, 0);
    Invalidate(TRUE);
    return TRUE;
}

void CSheetWnd::ShowOptionButton(BOOL show) { m_optionButton.setVisible(show); }

LRESULT CSheetWnd::OnUserMessage(UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_COMMAND && LOWORD(wParam) == kOptionButtonId) {
        OnOptionButton();
        return 1;
    }
    return 0;
}

void CSheetWnd::OnOptionButton()
{
    if (CPanelWnd* page = GetActivePage()) {
        CPoint corner(0, m_optionButton.height());
        m_optionButton.ClientToScreen(&corner);
        // MAKELONG keeps the low 16 bits of each coordinate, so a screen x of -10 travels as 65526
        // and the page must read both halves back as signed.
        SendUserMessage(page, UM_PAGE_MENU, 0, LPARAM(MAKELONG(unsigned(corner.x), unsigned(corner.y))));
    }
    FocusMainWindow();
}

void CSheetWnd::OnSize(UINT, int cx, int)
{
    m_optionButton.move(cx - 16, 4);
}

// The client window follows its own size: the strip across its top and the
// pages below it.
void CSheetWnd::LayOutParent()
{
    QWidget* parent = parentWidget();
    setGeometry(0, 0, parent->width(), kHeight);
    // In a parent of 200 by 100 each page gets 200 by 76 at (0, 24); a parent lower than the strip
    // gives height 0, not a negative one.
    for (CPanelWnd* page : GetPages())
        page->SetGeometryNow(0, kHeight, parent->width(), std::max(parent->height() - kHeight, 0));
}

bool CSheetWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            LayOutParent();
            // Returning true ends the event here, so the parent's own resize handler does not run
            // and LayOutParent is the whole response.
            return true;
        }
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)
            Invalidate(TRUE);
    }
    return CPanelWnd::eventFilter(watched, event);
}
