#pragma once

// The zoomable preview of the option and correction dialogs: a layer image
// (24-bit colour with its 8-bit coverage and an opacity) composed over the
// transparency checkerboard at a place on a canvas, shown at a zoom of its
// own from 1/8 to 16 and panned by dragging with the left button. The owner
// keeps the bitmaps alive and hands them over with Refresh; the window never
// changes them, and owns only its composed display copy.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"
#include "platform/widgets/CWnd.h"

class CPreviewWnd : public CWnd {
    Q_OBJECT
public:
    CPreviewWnd();
    ~CPreviewWnd() override;

    // Places the window at rect in parent (client coordinates), pans to the
    // middle of a canvas larger than the window and shows zoom 1. Canvas
    // pixel (placeLeft, placeTop) shows image pixel (0, 0).
    virtual BOOL Create(KitBitmapHandle* image, KitBitmapHandle* mask, const RECT* rect, QWidget* parent, UINT id,
                        int placeLeft, int placeTop, int placeRight, int placeBottom, int canvasWidth,
                        int canvasHeight, int opacity);

    // Callers keep zoom between 0.125 and 16.
    void SetZoom(float zoom, BOOL redraw);
    BOOL Refresh(KitBitmapHandle* image, KitBitmapHandle* mask);
    BOOL ComposeDisplay();
    BOOL Draw(CDC* pDC);

    double GetZoom() const { return m_dZoom; }
    const RECT& GetSourceRect() const { return m_rcSource; }
    CPoint GetPan() const { return m_ptPan; }
    // The composed canvas (empty until a mask is shown).
    const KitBitmapHandle& GetDisplayCopy() const { return m_bmDisplay; }
    // Canvas pixels per checker cell at the current zoom.
    int GetCheckerCell() const;
    // The part of the client the picture is drawn into.
    CRect GetDestinationRect() const;

    // The owners' zoom buttons: "+" doubles up to 16, "-" halves down to
    // 1/8; the zoom text reads "%d%%" of the truncated percentage.
    static constexpr float kMinZoom = 0.125f;
    static constexpr float kMaxZoom = 16.0f;
    static float ZoomedIn(float zoom) { return zoom * 2.0f > kMaxZoom ? kMaxZoom : zoom * 2.0f; }
    static float ZoomedOut(float zoom) { return zoom * 0.5f < kMinZoom ? kMinZoom : zoom * 0.5f; }
    static QString ZoomText(float zoom);

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    void ClampPan();
    void UpdateSourceRect();
    bool EnsureDisplayCopy();
    const KitBitmapHandle* PictureSource() const;

    RECT m_rcPlace{};
    int m_nCanvasWidth = 0;
    int m_nCanvasHeight = 0;
    int m_nOpacity = 100;
    KitBitmapHandle* m_pImage = nullptr;
    KitBitmapHandle* m_pMask = nullptr;
    KitBitmapHandle m_bmDisplay;
    BOOL m_bDragging = FALSE;
    double m_dZoom = 1.0;
    RECT m_rcSource{};
    int m_nVisibleWidth = 0;
    int m_nVisibleHeight = 0;
    int m_nDisplayedWidth = 0;
    int m_nDisplayedHeight = 0;
    RECT m_rcClient{};
    CPoint m_ptPress;
    CPoint m_ptPan;
    CPoint m_ptPanAtPress;
};
