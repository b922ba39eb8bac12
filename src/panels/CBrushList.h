#pragma once

// The grid of brush presets in the brush bar page: five thumbnails a row at
// a pitch of 35 pixels, so that neighbouring frames share a line, the
// current one framed in red. A click chooses a preset and hands it to the
// painting tools, a double click edits it, and a drag tells the page where
// the preset is carried to. The presets themselves, and their library
// files, are the list's BrushPresetList.

#include "platform/WinTypes.h"
#include "platform/widgets/CWnd.h"
#include "tools/BrushPresetList.h"
#include "tools/OwnedBitmap.h"

#include <memory>

class IBrushListPage;

class CBrushList : public CWnd {
    Q_OBJECT
public:
    static constexpr int kColumns = 5;
    static constexpr int kPitch = 35;
    static constexpr int kCellsWidth = 176;
    static constexpr UINT kDragCursor = 360;
    // A press becomes a drag once the mouse is further than this from it.
    static constexpr int kDragThreshold = 4;

    explicit CBrushList(QWidget* parent = nullptr);
    ~CBrushList() override;

    // Remembers the page and builds the cell images.
    void Attach(IBrushListPage* page);
    BrushPresetList& Presets() { return m_list; }
    const BrushPresetList& Presets() const { return m_list; }

    void ResetToDefaults();
    void FreeAll();
    void AddBrush(std::unique_ptr<CBrushInfo> brush);
    void DeleteCurrentBrush();
    // Moves the current preset to the cell at the point, if there is one.
    void MoveCurrentBrushTo(CPoint point);
    void SelectBrush(int index);
    void ApplyBrush(int index);
    CBrushInfo* GetCurrentBrush() const { return m_list.GetCurrentBrush(); }
    int GetCurrentIndex() const { return m_list.GetCurrentIndex(); }
    void SetHardEdged(BOOL hardEdged);
    BOOL IsHardEdged() const { return m_bHardEdged; }
    // Opens the preset's dialog; on OK the preset takes the new values.
    void EditBrush(int index);

    // With -1 both cell images are made anew; otherwise one cell is redrawn.
    void Render(int index);
    void UpdateRegion();
    int GetRowCount() const;
    void Scroll(UINT code, int position);
    void ResetScroll();
    int GetTopRow() const { return m_nTopRow; }
    BOOL IsReady() const { return m_bReady; }

    // The preset under a point of the client area, by the grid alone.
    int HitTest(CPoint point) const;
    // The occupied cells of the rows from the top one on.
    bool InRegion(CPoint point) const;
    CRect GetFocusRect() const { return m_rcFocus; }
    // The cell images: thumbnails A, or B when hard.
    const KitBitmapHandle* GetCells(bool hard) const { return hard ? m_bmHardCells.get() : m_bmCells.get(); }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    void ChooseAt(CPoint point);
    void MoveFocus();
    void PaintCell(int index);
    // Rebuilds what a change of the number of presets touches.
    void AfterCountChange();

    CPoint m_ptPress{-1, -1};
    BOOL m_bReady = TRUE;
    BOOL m_bDragging = FALSE;
    BOOL m_bHardEdged = TRUE;
    CRect m_rcFocus;
    BrushPresetList m_list;
    OwnedBitmap m_bmCells;
    OwnedBitmap m_bmHardCells;
    IBrushListPage* m_pPage = nullptr;
    int m_nTopRow = 0;
};
