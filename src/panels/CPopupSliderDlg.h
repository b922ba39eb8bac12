#pragma once

// The panel of the popup slider bar: one CCustomSlider across it, whose
// reports (UM_SLIDER_CHANGED) go on to the bar's popup slider button.

#include "panels/CCustomSlider.h"

#include <memory>

class CPopupSliderDlg : public CPanelWnd {
public:
    static constexpr UINT kSliderId = 1125;

    virtual BOOL Create(const QString& title, int min, int max, QWidget* parent);
    CCustomSlider* GetSlider() const { return m_slider.get(); }
    // Where the dialog was placed by its bar; the slider follows.
    void Place(int cx, int cy);

    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    int m_nMin = 0;
    int m_nMax = 0;
    std::unique_ptr<CCustomSlider> m_slider;
};
