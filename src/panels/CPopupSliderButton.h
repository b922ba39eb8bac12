#pragma once

// The opacity field of the layers, channel and tool option pages: a value
// edit ("75%") and a drop arrow that opens a slider of 0 to 100 under the
// field. The owning page creates the button, calls Init with itself once
// the window exists, and SetValue whenever its own value changes. The page
// hears UM_SLIDER_CHANGED (wParam the value; lParam the slider when the
// user dragged it, 0 when the user typed) only for the user's changes:
// SetValue tells nobody, so a page that shows a new document's value
// records nothing into that document.

#include "panels/CPanelWnd.h"
#include "panels/CPopupSliderMenu.h"

class QLineEdit;

class CPopupSliderButton : public CPanelWnd {
public:
    static constexpr UINT kEditId = 1199;
    static constexpr UINT kSliderBarId = 32834;

    CPopupSliderButton();
    ~CPopupSliderButton() override;

    BOOL Init(QWidget* notify);
    void SetValue(int value);
    int GetValue() const { return m_nValue; }
    bool IsOpen() const { return m_bOpen; }
    QLineEdit* GetEdit() const { return m_edit; }
    CPopupSliderMenu& GetSliderBar() { return m_sliderBar; }
    const CRect& GetArrowRect() const { return m_rcArrow; }

    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void changeEvent(QEvent* event) override;

private:
    void Press(CPoint point, bool doubleClick);
    void Open();
    void Close();
    CPoint ToDialog(CPoint point);
    void ShowValue();
    void OnEditChanged();
    void OnEditDone();
    void Notify(LPARAM source);

    QWidget* m_pNotify = nullptr;
    int m_nValue = 0;
    bool m_bEnabled = true;
    QLineEdit* m_edit = nullptr;
    bool m_bOpen = false;
    CRect m_rcArrow;
    CPopupSliderMenu m_sliderBar;
};
