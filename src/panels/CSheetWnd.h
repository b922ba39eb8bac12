#pragma once

// The 24-pixel tab strip at the top of every property bar. It lives in the
// bar's client window; the pages are its siblings there, in the order they
// were created after it, and it shows one of them at (0, 24) below itself.
// It lays out the client window on every resize, draws one tab per page
// (the page's window text, "Sheet" when empty, and its icon), and tells the
// pages by message: UM_PAGE_ACTIVATE when a page becomes active or its
// active tab is clicked again, UM_PAGE_DEACTIVATE to the page that stops
// being active, UM_PAGE_RESTORE_COLLAPSED in place of UM_PAGE_ACTIVATE from
// SelectPageForRestore, and UM_PAGE_MENU (lParam MAKELONG(screen left,
// screen bottom) of the option button) when the option button is pressed.

#include "panels/CBitmapButton.h"
#include "panels/CPanelWnd.h"
#include "platform/CFont.h"

#include <vector>

class CSheetWnd : public CPanelWnd {
public:
    static constexpr UINT kId = 4096;
    static constexpr int kHeight = 24;
    static constexpr UINT kOptionButtonId = 32904;
    // The first tab's text starts here; each tab after the previous one's
    // text by its width plus this step. Drawing and hit-testing share it.
    static constexpr int kFirstTabX = 6;
    static constexpr int kTabStep = 25;

    CSheetWnd();

    virtual BOOL Create(QWidget* parent, COLORREF background);

    virtual CPanelWnd* HitTestTab(int x, int y);
    virtual CPanelWnd* GetActivePage() const;
    virtual QString GetPageTitle(const CPanelWnd* page) const;
    std::vector<CPanelWnd*> GetPages() const;

    BOOL SelectPage(int index);
    BOOL SelectPageForRestore(int index);
    int GetActivePageIndex() const;
    void ShowOptionButton(BOOL show);
    static UINT GetPageIcon(const CPanelWnd* page);
    CBitmapButton* GetOptionButton() { return &m_optionButton; }

    // Where each tab's text lies: its left and width, in page order.
    struct TabText {
        CPanelWnd* page;
        int left;
        int width;
    };
    std::vector<TabText> LayOutTabs() const;

    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnSize(UINT type, int cx, int cy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BOOL Select(int index, UINT message);
    void Activate(CPanelWnd* page, CPanelWnd* previous);
    void LayOutParent();
    void DrawTabs(CDC* dc);
    void OnOptionButton();

    CFont m_font;
    COLORREF m_background = 0;
    CBitmapButton m_optionButton;
};
