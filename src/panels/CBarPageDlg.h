#pragma once

// Base of the pages shown under the tabs of a property bar. A page carries
// the bar's size limits, flags and remembered frame size while it is the
// active page: when its tab becomes active (UM_PAGE_ACTIVATE) it loads them
// into the owning bar and sizes the floating frame; when it stops being
// active (UM_PAGE_DEACTIVATE) or is resized while shown it remembers the
// frame's size, which the bar saves with its state.
//
// A page is a member of its bar; the bar constructs it and calls Create
// with the bar's client window as parent, in tab order, after the sheet.
// Derived pages add their controls, map update handlers with MapUpdate
// (run at idle time by OnIdleUpdate) and may override ApplyBarSize and
// SaveBarSize, calling the base versions. Where a page's maximum is below
// its minimum, the frame keeps to the minimum.

#include "panels/CPanelWnd.h"
#include "platform/CCmdTarget.h"

class CCustomGripperControlBar;
class CCustomMiniDockFrameWnd;

class CBarPageDlg : public CPanelWnd, public CCmdTarget {
public:
    explicit CBarPageDlg(UINT templateId = 0, QWidget* parent = nullptr);

    virtual BOOL Create(const QString& title, QWidget* parent, int maxWidth, int maxHeight, int minWidth, int minHeight,
                        int width, int height, BOOL shownDocked, BOOL resizable, BOOL expanded, BOOL optionButton,
                        int tabIndex, UINT iconId);

    virtual LRESULT ApplyBarSize(WPARAM wParam, LPARAM lParam);
    virtual LRESULT SaveBarSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The floating frame four parents up (page, client window, bar, dock
    // bar, frame), nullptr when a level is missing.
    CCustomMiniDockFrameWnd* GetBarFrame() const;
    CCustomGripperControlBar* GetOwningBar() const { return m_pBar; }
    // Runs the page's update handlers for its controls.
    void OnIdleUpdate();

    CSize GetRememberedSize() const { return m_sizeRemembered; }
    void SetRememberedSize(CSize size) { m_sizeRemembered = size; }
    CSize GetMinimumSize() const { return m_sizeMin; }
    CSize GetMaximumSize() const { return m_sizeMax; }
    UINT GetTemplateId() const { return m_nTemplateId; }
    UINT GetIconId() const { return m_nIconId; }
    int GetTabIndex() const { return m_nTabIndex; }
    bool IsResizablePage() const { return m_bResizable; }

    // The page frame: an outline in the current pen with a highlight line
    // at its left and shadow lines at its bottom and right.
    static void DrawSunkenFrame(CDC* dc, int left, int top, int right, int bottom);

protected:
    void OnSize(UINT type, int cx, int cy) override;

private:
    LRESULT RestoreLimits();
    void LoadLimitsInto(CCustomGripperControlBar* bar) const;

    CCustomGripperControlBar* m_pBar = nullptr;
    CSize m_sizeRemembered;
    CSize m_sizeMin;
    CSize m_sizeMax;
    UINT m_nTemplateId;
    UINT m_nIconId = 0;
    int m_nTabIndex = 0;
    bool m_bExpanded = true;
    bool m_bResizable = false;
    bool m_bOptionButton = false;
};
