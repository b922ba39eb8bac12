/*
 * Builds the panel that holds the slider and passes the slider's reports upward. The panel must
 * sit directly in a CPopupSliderMenu, since OnUserMessage finds the button to inform through its
 * parent widget.
 */
#include "panels/CPopupSliderDlg.h"

#include "panels/CPopupSliderMenu.h"
#include "platform/SysColors.h"

namespace {

// The placeholder of the slider in the 59 by 12 dialog-unit panel.
const CRect kSliderPlace(2, 1, 100, 14);

} // namespace

BOOL CPopupSliderDlg::Create(const QString& title, int min, int max, QWidget* parent)
{
    if (!parent)
        return FALSE;
    m_nMin = min;
    m_nMax = max;
    setParent(parent);
    SetWindowText(title);
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    setFocusPolicy(Qt::NoFocus);
    m_slider = std::make_unique<CCustomSlider>();
    if (!m_slider->Create(kSliderPlace, this, kSliderId))
        return FALSE;
    m_slider->SetRange(m_nMin, m_nMax);
    return TRUE;
}

void CPopupSliderDlg::Place(int cx, int cy)
{
    setGeometry(0, 0, cx, cy);
}

LRESULT CPopupSliderDlg::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != UM_SLIDER_CHANGED)
        return 0;
    // Under a parent of another kind the cast gives null, so the report is answered with 0 and
    // goes no further.
    auto* bar = dynamic_cast<CPopupSliderMenu*>(parentWidget());
    return bar ? SendUserMessage(TargetOf(bar->GetOwnerButton()), msg, wParam, lParam) : 0;
}
