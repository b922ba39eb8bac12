#pragma once

// One channel slider of the colour page: a gradient of the channel over the
// shown colour's other two channels, and a thumb. Channel 3 is the black
// amount K, white at the left. Moves are reported to the owner as
// UM_CHANNEL_SLIDER (channel, value).

#include "platform/UserMessage.h"
#include "panels/CPanelWnd.h"

class CColorSlider : public CPanelWnd {
public:
    enum Channel { Red = 0, Green = 1, Blue = 2, Grey = 3 };

    explicit CColorSlider(QWidget* parent = nullptr);

    BOOL Create(const RECT& rect, CMessageTarget* owner, int channel, COLORREF colour);
    void SetChannel(int channel);
    void SetRed(int value);
    void SetGreen(int value);
    void SetBlue(int value);
    void SetGrey(COLORREF colour);
    void SetColor(COLORREF colour);
    int GetValue(int channel) const;
    int ThumbX() const { return m_nThumb; }
    // The value a pointer x gives, clamped to the track.
    int ValueAt(int x) const;

protected:
    void OnDraw(CDC* dc) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    void SetValue(int channel, int value);
    int ThumbFor(int value) const;
    void Track(CPoint point);

    CMessageTarget* m_pOwner = nullptr;
    int m_nChannel = Red;
    int m_values[3] = {0, 0, 0};
    int m_nGrey = 0;
    int m_nThumb = 5;
    bool m_bDragging = false;
};
