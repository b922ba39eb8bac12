#pragma once

// The owner-painted push, check and radio button of the bars and flyouts.
// It keeps its own check and focus state and never keeps the keyboard
// focus. A subclass paints its face in DrawButton; the owner sets the kind
// with ModifyStyle (BS_AUTORADIOBUTTON, ...; WS_GROUP starts a radio
// group), Creates it, and hears WM_COMMAND (MAKEWPARAM(id, BN_CLICKED),
// the button) on every click: a press and a release inside each click, so
// one mouse click notifies twice. Check boxes do not toggle themselves;
// their owners call SetCheck.

#include "panels/CPanelWnd.h"

// Button kinds (the low byte of the style) and look bits.
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_RADIOBUTTON = 0x4;
constexpr DWORD BS_3STATE = 0x5;
constexpr DWORD BS_AUTO3STATE = 0x6;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
constexpr DWORD BS_OWNERDRAW = 0xB;
constexpr DWORD BS_TYPEMASK = 0xF;
constexpr DWORD BS_PUSHLIKE = 0x1000;
constexpr DWORD BS_FLAT = 0x8000;
// State bits.
constexpr DWORD BST_UNCHECKED = 0x0;
constexpr DWORD BST_CHECKED = 0x1;
constexpr DWORD BST_INDETERMINATE = 0x2;
constexpr DWORD BST_FOCUS = 0x8;

class CCustomButton : public CPanelWnd {
public:
    // What DrawButton paints from.
    struct State {
        BOOL check;
        BOOL focus;
        BOOL enabled;
        QString text;
    };

    CCustomButton() = default;

    virtual BOOL Create(const QString& text, DWORD style, const RECT& rc, QWidget* parent, UINT id);

    // BM_CLICK.
    void Click();
    // BM_GETCHECK, BM_SETCHECK (BST_INDETERMINATE sets its own bit).
    int GetCheck() const { return int(m_state & 3); }
    void SetCheck(int check);
    // BM_GETSTATE, BM_SETSTATE (the whole word, without repainting).
    DWORD GetState() const { return m_state; }
    void SetState(DWORD state) { m_state = state; }
    bool IsRadio() const;

protected:
    virtual void DrawButton(CDC* dc, CRect rc, const State& state);

    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void changeEvent(QEvent* event) override;

private:
    void ClickAt(CPoint point);
    void TakeFocus();
    void CheckInGroup();

    DWORD m_state = 0;
};
