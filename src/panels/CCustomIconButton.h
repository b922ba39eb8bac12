#pragma once

// A tool button of the main tool bar and the text dialog: three images of
// one bitmap strip (disabled, normal, pressed), a corner mark when the
// button opens a flyout, and a press-and-hold timer for that flyout.
// SetIcon gives it the strip; with "ask parent" set, the parent is asked
// by UM_BUTTON_QUERY_PRESS whether a press acts (0 no, 1 click, 2 click and
// track). While tracking, the parent hears UM_FLYOUT_OPEN after 300 ms,
// UM_FLYOUT_TRACK for moves while the flyout is shown, and on the release
// UM_FLYOUT_RELEASE then UM_FLYOUT_HIDE_ALL (wParam the button's id).

#include "panels/CCustomButton.h"
#include "panels/CImageList.h"

class CCustomIconButton : public CCustomButton {
public:
    static constexpr std::uintptr_t kHoldTimer = 112323;
    static constexpr UINT kHoldMs = 300;
    // The key colour of the image strips.
    static constexpr COLORREF kTransparent = RGB(191, 191, 191);

    // Always 0; the unused arguments are kept for the callers' sake.
    int SetIcon(UINT bitmapId, int unused, int cx, int cy, BOOL flyout, BOOL askParent, QWidget* unusedWnd = nullptr);
    int SetIcon(const QImage& strip, int cx, int cy, BOOL flyout, BOOL askParent);
    bool IsTracking() const { return m_bTracking; }
    bool IsFlyoutShown() const { return m_bFlyoutShown; }

protected:
    void DrawButton(CDC* dc, CRect rc, const State& state) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnTimer(std::uintptr_t id) override;

private:
    void StartTracking();
    LPARAM ScreenParam(CPoint point) const;

    CImageList m_images;
    int m_cx = 0;
    int m_cy = 0;
    bool m_bTracking = false;
    bool m_bHasFlyout = false;
    bool m_bFlyoutShown = false;
    bool m_bAskParent = false;
};
