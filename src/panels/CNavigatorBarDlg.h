#pragma once

// The navigator page "ﾅﾋﾞｹﾞｰﾀ": the active document's thumbnail with the
// red rectangle of the view's part, the zoom as text (a typed value zooms
// the view), a zoom slider from 12.5 % to 1600 % and zoom-out and zoom-in
// buttons. It follows the active view at idle: the rectangle moves with
// scrolling and zoom, the thumbnail is rebuilt after each render.

#include "panels/CBarPageDlg.h"
#include "panels/CCustomSlider.h"
#include "panels/CNavigatorPreview.h"

#include <functional>

class CPhotoView;
class QLineEdit;
class QPushButton;

class CNavigatorBarDlg : public CBarPageDlg {
public:
    static constexpr UINT kTemplateId = 225;
    static constexpr UINT IDC_ZOOM_TEXT = 1157, IDC_ZOOM_OUT = 1180, IDC_ZOOM_IN = 1183, IDC_SLIDER = 1191;

    using ViewSource = std::function<CPhotoView*()>;

    CNavigatorBarDlg();

    void OnInitDialog(ViewSource activeView);
    void UpdateView(CPhotoView* view);
    void UpdateZoomDisplay();
    void FollowActiveView();

    // Slider positions 0..255 and zooms in percent, both ways.
    static double ZoomFromSlider(int pos);
    // -1 above 1600 %, where the slider stays.
    static int SliderFromZoom(double percent);
    // A typed zoom: the percent it comes to and the slider's position.
    static double ZoomFromText(const QString& text, int* pos);
    static QString ZoomText(double percent);

    CNavigatorPreview& GetPreview() { return m_preview; }
    CCustomSlider& GetSlider() { return m_slider; }
    QLineEdit* GetZoomEdit() const { return m_zoomText; }
    QPushButton* GetZoomInButton() const { return m_zoomIn; }
    QPushButton* GetZoomOutButton() const { return m_zoomOut; }

    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;

private:
    void ZoomTo(double percent);
    void OnZoomTyped();
    void OnZoomButton(bool in);
    void EnableControls();

    ViewSource m_activeView;
    QPointer<CPhotoView> m_view;
    QPushButton* m_zoomOut = nullptr;
    QPushButton* m_zoomIn = nullptr;
    CNavigatorPreview m_preview;
    QLineEdit* m_zoomText = nullptr;
    CCustomSlider m_slider;
    bool m_bInitialised = false;
    // What the preview last showed, to follow the view at idle.
    double m_dShownZoom = 0;
    CPoint m_ptShownScroll;
    int m_nShownRender = -1;
};
