#pragma once

// A narrow strip beside the gradient editor's preview that holds up to 16
// stops as pentagon markers: a click selects a stop or adds one, inner
// stops are dragged and deleted with the right button, the first and the
// last stay. The opacity and the colour strip differ only in what a stop
// holds and how it looks (StripStyle).

#include "kit/KitGradient.h"
#include "platform/UserMessage.h"
#include "platform/widgets/CWnd.h"

#include <array>
#include <functional>
#include <span>

struct StripStyle {
    std::array<GradientStop, 2> ends;   // the two stops after construction
    GradientStop unused;                // the other slots
    DWORD added;                        // the value of a stop added by a click
    std::array<POINT, 5> marker;        // its points, y relative to the stop
    int focusTop, focusBottom;          // the focus rectangle, relative
    UINT movedMessage, selectedMessage; // to the owner
    COLORREF (*fill)(DWORD value);
};

class CGradientStopStrip : public CWnd {
public:
    static constexpr int kMaxStops = 16;

    CGradientStopStrip(const StripStyle& style, QWidget* parent);

    // The owner hears of drags, selections, additions and deletions.
    void SetOwner(CMessageTarget* owner) { m_pOwner = owner; }
    void SetDoubleClickHandler(std::function<void()> handler) { m_onDoubleClick = std::move(handler); }
    // The preview's rectangle in screen pixels: the stops' track.
    void SetTrackRect(const RECT* previewScreenRect);
    void SetActive(BOOL active) { m_bActive = active; }
    // FALSE, and nothing changes, for more than 16 stops.
    BOOL SetStops(std::span<const GradientStop> stops);
    std::span<const GradientStop> GetStops() const { return {m_stops.data(), size_t(m_nCount)}; }
    int GetSelected() const { return m_nSelected; }
    // The selected stop; none of these repaints.
    void SetSelectedValue(DWORD value) { m_stops[size_t(m_nSelected)].value = value; }
    DWORD GetSelectedValue() const { return m_stops[size_t(m_nSelected)].value; }
    void SetStopPosition(int position) { m_stops[size_t(m_nSelected)].position = position; }
    int GetStopPosition() const { return m_stops[size_t(m_nSelected)].position; }

    // The marker's y of a position, and the stop a y hits (-1 for none).
    int MarkerY(int position) const;
    int HitTest(int y) const;

protected:
    void OnDraw(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;

private:
    bool IsInner(int index) const { return index > 0 && index < m_nCount - 1; }
    bool AddStop(int y);
    void SortStops();
    void InvalidateBand(int y);
    void Notify(UINT message);

    const StripStyle& m_style;
    std::array<GradientStop, kMaxStops> m_stops;
    int m_nCount = 2;
    int m_nSelected = 0;
    int m_nOffset = 0;
    int m_nLength = 0;
    BOOL m_bActive = FALSE;
    CMessageTarget* m_pOwner = nullptr;
    std::function<void()> m_onDoubleClick;
};
