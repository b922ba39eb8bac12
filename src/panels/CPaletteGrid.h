#pragma once

// The palette page's swatch grid: a click takes a swatch as the foreground
// colour, the right button as the background colour, a click on empty space
// adds a colour, and a swatch dragged onto the page's delete button goes.
// The page hears of drags by UM_SWATCH_DRAG_OVER and UM_SWATCH_DROP.

#include "panels/PaletteColors.h"
#include "platform/CRgn.h"
#include "panels/CPanelWnd.h"

#include <optional>

class IPaintColors;
class QScrollBar;

// Scroll codes of a vertical scroll bar.
constexpr UINT SB_LINEUP = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_ENDSCROLL = 8;

class CPaletteGrid : public CPanelWnd {
public:
    explicit CPaletteGrid(QWidget* parent = nullptr);

    void SetOwner(CMessageTarget* page, QScrollBar* scrollBar);
    void SetPaintColors(IPaintColors* colors) { m_pColors = colors; }

    const PaletteColors& Palette() const { return m_palette; }
    PaletteColors& Palette() { return m_palette; }
    // After the colours were replaced or appended as a whole: back to the
    // first row, and drawn again.
    void PaletteChanged();
    void InitPalette();
    void AddColor(COLORREF colour);
    void RemoveAt(int index);
    // The colour at a client point; nothing outside the palette.
    std::optional<COLORREF> ColorAt(CPoint point) const;
    BOOL IsInside(CPoint point) const { return m_region.PtInRegion(point.x, point.y); }

    int GetDragSource() const { return m_nDragSource; }
    BOOL IsDragging() const { return m_bDragging; }
    int GetHoverIndex() const { return m_nHover; }
    int GetFirstRow() const { return m_nFirstRow; }
    void OnParentVScroll(UINT code, UINT pos);
    // Draws the swatches into the grid's image.
    void Render();

protected:
    void OnDraw(CDC* dc) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    void RebuildRegion();
    void SetScrollRange();
    void AppendAndShow(COLORREF colour);
    void TellPage(UINT message, CPoint point);

    PaletteColors m_palette;
    CMessageTarget* m_pPage = nullptr;
    QScrollBar* m_scrollBar = nullptr;
    IPaintColors* m_pColors = nullptr;
    int m_nFirstRow = 0;
    int m_nHover = -1;
    int m_nDragSource = -1;
    BOOL m_bDragging = FALSE;
    CRgn m_region;
    QImage m_swatches;
};
