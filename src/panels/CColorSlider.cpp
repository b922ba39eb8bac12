/*
 * Draws one colour channel as a gradient bar with a thumb and turns pointer positions into values.
 * A slider keeps red, green, blue and grey, since a colour bar mixes its own channel with the
 * other two and has to follow them. The setters place the thumb from a value; Track, run on press
 * and drag, places it from the pointer and tells the owner. The grey channel stores lightness but
 * shows and reports 255 minus it.
 */
#include "panels/CColorSlider.h"

#include "model/document/PaletteHelpers.h"
#include "platform/CBrush.h"
#include "platform/CPen.h"
#include "platform/Gdi.h"
#include "platform/SysColors.h"
#include "platform/UserMessages.h"

#include <algorithm>

CColorSlider::CColorSlider(QWidget* parent) : CPanelWnd(parent)
{
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
}

BOOL CColorSlider::Create(const RECT& rect, CMessageTarget* owner, int channel, COLORREF colour)
{
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    show();
    m_pOwner = owner;
    // The geometry and the channel must be set before SetColor, which places the thumb from both.
    SetChannel(channel);
    SetColor(colour);
    return TRUE;
}

void CColorSlider::SetChannel(int channel)
{
    m_nChannel = channel;
    Invalidate(TRUE);
}

int CColorSlider::ThumbFor(int value) const
{
    // Runs from x 5 to width - 6, rounding down. With a width of 111, value 128 gives 5 + 100 *
    // 128 / 255 = 55, which ValueAt reads back as 127.
    return 5 + ((width() - 11) * value) / 255;
}

void CColorSlider::SetValue(int channel, int value)
{
    m_values[channel] = value;
    // Another channel's value changes the gradient but not the thumb, so the repaint below is
    // unconditional.
    if (m_nChannel == channel)
        m_nThumb = ThumbFor(value);
    Invalidate(FALSE);
}

void CColorSlider::SetRed(int value)
{
    SetValue(Red, value);
}

void CColorSlider::SetGreen(int value)
{
    SetValue(Green, value);
}

void CColorSlider::SetBlue(int value)
{
    SetValue(Blue, value);
}

void CColorSlider::SetGrey(COLORREF colour)
{
    m_nGrey = GreyLevel(colour);
    // White has grey 255 and so K 0, which puts the thumb at the left end.
    if (m_nChannel == Grey)
        m_nThumb = ThumbFor(255 - m_nGrey);
    Invalidate(FALSE);
}

void CColorSlider::SetColor(COLORREF colour)
{
    SetRed(GetRValue(colour));
    SetGreen(GetGValue(colour));
    SetBlue(GetBValue(colour));
    SetGrey(colour);
}

int CColorSlider::GetValue(int channel) const
{
    // For Grey this is the lightness, while UM_CHANNEL_SLIDER carries K: a reported 55 reads here
    // as 200.
    return channel == Grey ? m_nGrey : m_values[channel];
}

int CColorSlider::ValueAt(int x) const
{
    const int clamped = std::clamp(x, 5, width() - 6);
    return width() > 11 ? ((clamped - 5) * 255) / (width() - 11) : 0;
}

BOOL CColorSlider::OnEraseBkgnd(CDC*)
{
    // OnDraw fills the whole client area itself, so erasing first would just add flicker.
    return TRUE;
}

void CColorSlider::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush white(RGB(255, 255, 255));
    dc->SelectObject(&black);
    dc->SelectObject(&white);
    dc->Rectangle(client.left + 4, client.top + 1, client.right - 4, client.bottom - 7);
    for (int x = 5; x < w - 5; ++x) {
        const int v = w > 10 ? ((x - 5) * 255) / (w - 10) : 0;
        COLORREF colour = RGB(255 - v, 255 - v, 255 - v);
        if (m_nChannel != Grey) {
            int rgb[3] = {m_values[0], m_values[1], m_values[2]};
            rgb[m_nChannel] = v;
            colour = RGB(rgb[0], rgb[1], rgb[2]);
        }
        dc->FillSolidRect(x, client.top + 2, 1, client.Height() - 10, colour);
    }
    CPen shadow(PS_SOLID, 1, RGB(128, 128, 128));
    dc->SelectObject(&shadow);
    dc->MoveTo(client.right - 5, client.top);
    dc->LineTo(client.left + 3, client.top);
    dc->LineTo(client.left + 3, client.bottom - 7);
    CPen light(PS_SOLID, 1, RGB(255, 255, 255));
    dc->SelectObject(&light);
    // Carries on from the point where the shadow line ended, so no MoveTo may come between.
    dc->LineTo(client.right - 4, client.bottom - 7);
    dc->LineTo(client.right - 4, client.top - 1);
    dc->SelectObject(&black);
    const POINT thumb[] = {{m_nThumb, client.bottom - 6}, {m_nThumb - 4, client.bottom - 2},
                           {m_nThumb + 4, client.bottom - 2}, {m_nThumb, client.bottom - 6}};
    dc->Polyline(thumb, 4);
    // Takes the local pens and brush out of the DC before they are destroyed.
    dc->SelectStockObject(BLACK_PEN);
    dc->SelectStockObject(NULL_BRUSH);
}

void CColorSlider::Track(CPoint point)
{
    const int value = ValueAt(point.x);
    if (m_nChannel == Grey)
        m_nGrey = 255 - value;
    else
        m_values[m_nChannel] = value;
    if (m_pOwner)
        SendUserMessage(m_pOwner, UM_CHANNEL_SLIDER, WPARAM(m_nChannel), LPARAM(value));
    // Taken from the pointer, and after the message, so that a value the owner may set meanwhile
    // does not shift the thumb: with a width of 111, x 55 gives 127, for which ThumbFor returns
    // 54.
    m_nThumb = std::clamp(point.x, 5, width() - 6);
    Invalidate(FALSE);
}

void CColorSlider::OnLButtonDown(UINT, CPoint point)
{
    SetFocus();
    m_bDragging = true;
    SetCapture();
    Track(point);
}

void CColorSlider::OnMouseMove(UINT, CPoint point)
{
    if (m_bDragging)
        Track(point);
}

void CColorSlider::OnLButtonUp(UINT, CPoint)
{
    ReleaseCapture();
    m_bDragging = false;
}
