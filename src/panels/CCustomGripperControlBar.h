#pragma once

// The floating property bar that every bar of the main window is: a caption
// strip with a close box and a minimise box drawn in the bar's non-client
// area, a client window holding the tab strip (CSheetWnd) and the pages
// (CBarPageDlg), the collapse to a 45-pixel strip and back, and the two
// magnetic links the main window keeps.
//
// A bar is created with the client window (CreateClient), the sheet in it,
// then each page with CBarPageDlg::Create under GetClientWindow() in tab
// order; CPropertyBar does this for the main window's bars. The close box sends UM_BAR_CLOSE (wParam
// the bar, lParam MAKELONG(parent link, child link)) to the main window.
// The main window calls OnUpdateCmdUI at idle time for the boxes' hover.

#include "panels/CCustomControlBar.h"
#include "panels/CSheetWnd.h"

class CCustomGripperControlBar : public CCustomControlBar {
public:
    static constexpr int kCollapsedHeight = 45;
    static constexpr int kBoxSize = 11;

    CCustomGripperControlBar();
    ~CCustomGripperControlBar() override;

    CSheetWnd& GetSheet() { return m_sheet; }
    QWidget* GetClientWindow() const { return m_pClientWindow; }

    // 0 when already collapsed, else whether the frame was sized.
    BOOL Collapse();
    bool IsExpanded() const { return m_bExpanded; }
    void SetExpanded(bool expanded) { m_bExpanded = expanded; }
    CSize GetExpandedMinimumSize() const { return m_sizeExpandedMin; }
    void SetExpandedMinimumSize(CSize size) { m_sizeExpandedMin = size; }
    int GetFocusedTab() const { return m_nFocusedTab; }
    void SetFocusedTab(int tab) { m_nFocusedTab = tab; }
    int GetParentLink() const { return m_nMagParent; }
    int GetChildLink() const { return m_nMagChild; }
    void SetLinks(int parentLink, int childLink)
    {
        m_nMagParent = parentLink;
        m_nMagChild = childLink;
    }
    void ShowBoxes(bool show) { m_bShowBoxes = show; }
    bool BoxesShown() const { return m_bShowBoxes; }
    // Gradient captions (the desktop's setting); on unless turned off.
    static void SetGradientCaptions(bool on);

    void CalcInsideRect(CRect& rc, UINT dockBarId) override;
    UINT OnNcHitTest(CPoint screenPoint) override;
    // Recomputes the boxes' hover and press states and the caption's
    // active look from the pointer, the button and the focus.
    void OnUpdateCmdUI() override;

    struct BoxState {
        bool pressed = false;
        bool hover = false;
        CPoint at;  // window coordinates
    };
    const BoxState& GetCloseBox() const { return m_close; }
    const BoxState& GetMinimizeBox() const { return m_minimize; }
    bool HasActiveCaption() const { return m_bFocus; }

protected:
    // The client window, with the sheet in it for a bar with tabs; FALSE
    // when either fails.
    BOOL CreateClient(UINT clientId, bool withSheet = true);
    void DrawNonClient(CDC* dc, CRect rcClient) override;
    void OnNcLButtonUp(UINT hitTest, CPoint screenPoint) override;

private:
    void DrawCaption(CDC* dc, CRect rcClient);
    void DrawCloseBox(CDC* dc);
    void DrawMinimizeBox(CDC* dc);
    void OnMinimizeBox();
    void SizeFrame(CSize size);

    CSize m_sizeExpandedMin;
    int m_nMagParent = 0;
    int m_nMagChild = 0;
    int m_nFocusedTab = 0;
    CSheetWnd m_sheet;
    QWidget* m_pClientWindow = nullptr;
    bool m_bShowBoxes = true;
    bool m_bFocus = false;
    BoxState m_close;
    int m_nGripperSize = 12;
    BoxState m_minimize;
    bool m_bExpanded = true;
};
