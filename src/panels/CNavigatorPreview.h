#pragma once

// The navigator's thumbnail of the active document with the red rectangle
// of the part the view shows (control 1026). Dragging the rectangle
// scrolls the view.

#include "panels/CPanelWnd.h"

#include <QImage>
#include <QPointer>

class CPhotoView;

class CNavigatorPreview : public CPanelWnd {
public:
    static constexpr UINT kId = 1026;
    static constexpr UINT kHandCursor = 32649;

    struct Layout {
        CRect thumbnail;  // the thumbnail in client pixels
        CRect viewRect;   // the red rectangle
        CRect bounds;     // where the rectangle's centre may lie
        double scale = 0; // preview pixels per image pixel
    };
    // The layout for a client of cw x ch, a document of w x h and the part
    // visible in the view (image pixels; empty for the whole image).
    static Layout ComputeLayout(int cw, int ch, int w, int h, CRect visible);

    void Create(QWidget* parent);
    // Rebuilds the thumbnail (nullptr: none).
    void SetView(CPhotoView* view);
    // The rectangle follows the view's zoom and scroll position.
    void UpdateViewRect();
    const Layout& GetLayout() const { return m_layout; }
    // Scrolls the view so the rectangle's centre lies at (x, y).
    void ScrollViewTo(int x, int y);

    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnSize(UINT type, int cx, int cy) override;

private:
    void DragTo(CPoint point);

    QPointer<CPhotoView> m_view;
    QImage m_thumbnail;
    Layout m_layout;
    bool m_bDragging = false;
};
