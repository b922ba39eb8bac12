#pragma once

// The "-" and "+" buttons with the zoom text between them under a zoomable
// preview: "+" doubles the zoom up to 16, "-" halves it down to 1/8, the
// preview follows only when the zoom changed, and the text reads "%d%%".

#include <QWidget>

class CPreviewWnd;
class QLabel;

class CPreviewZoomBar : public QWidget {
public:
    CPreviewZoomBar(int zoomOutId, int zoomInId, int textId, QWidget* parent = nullptr);

    // The preview the buttons zoom; the text shows the zoom at once.
    void SetPreview(CPreviewWnd* preview);
    float GetZoom() const { return m_fZoom; }
    void ZoomOut();
    void ZoomIn();

private:
    void Show(float zoom);

    CPreviewWnd* m_pPreview = nullptr;
    float m_fZoom = 1.0f;
    QLabel* m_text;
};
