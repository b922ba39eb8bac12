#pragma once

// The drop button that shows a blend-mode name (the layers page's control
// 1198): a sunken caption and an arrow box at its right end. A release
// anywhere on it sends WM_COMMAND (its id, BN_CLICKED) to its owner, which
// opens its blend-mode menu. Disabled, it reads "Mode".

#include "panels/CPanelWnd.h"

class CBlendModeButton : public CPanelWnd {
public:
    static constexpr UINT kId = 1198;

    void Create(QWidget* owner, const RECT& rc, UINT id = kId);
    void SetMode(const QString& name);
    const QString& GetMode() const { return m_strMode; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void changeEvent(QEvent* event) override;

private:
    CRect ArrowRect() const;

    QString m_strMode;
    bool m_bPressed = false;
};
