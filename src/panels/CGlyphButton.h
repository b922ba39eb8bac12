#pragma once

// A push control of the bar pages (new, delete, duplicate, merge): a 15 by
// 15 glyph in a raised square at the left and a caption button beside it.
// Create it with the glyph's bitmap and the caption; a release inside the
// caption area after a press there sends WM_COMMAND (wParam the id, lParam
// the button) to the owner. The glyph square itself does not react.
// SetPressed shows the pressed look while something is dragged over it.

#include "panels/CPanelWnd.h"

#include <QImage>

class CGlyphButton : public CPanelWnd {
public:
    static constexpr int kGlyphSize = 15;
    static constexpr COLORREF kTransparent = RGB(190, 190, 190);

    CGlyphButton() = default;

    virtual BOOL Create(const RECT& rc, QWidget* parent, UINT id, UINT bitmapId, const QString& caption);
    BOOL Create(const RECT& rc, QWidget* parent, UINT id, const QImage& glyph, const QString& caption);
    void SetPressed(BOOL pressed);
    bool IsPressed() const { return m_bPressed; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void changeEvent(QEvent* event) override;

private:
    CRect CaptionArea() const;

    QWidget* m_pOwner = nullptr;
    bool m_bTracking = false;
    QImage m_glyph;
    bool m_bPressed = false;
    bool m_bEnabled = true;
};
