#pragma once

// The hover popup of the layer list: when the pointer rests on a layer row
// for 800 ms a 100 by 120 window beside it shows the layer's thumbnail and
// name, until 4 seconds pass, a click or key comes, or the pointer leaves
// the row. The list creates it once (Create) and passes it every mouse and
// key message it sees (TrackMessage, with the screen point).

#include "panels/CPanelWnd.h"
#include "kit/KitBitmapHandle.h"

class CLayer;
class CPhotoDoc;

// What the popup asks of the layer list.
class IPopupLayerList {
public:
    virtual ~IPopupLayerList() = default;
    virtual QWidget* GetListWindow() = 0;
    // The row at a point of the list's client area, -1 for none.
    virtual int RowAtPoint(CPoint client) const = 0;
    virtual bool IsDraggingLayer() const = 0;
    // The document of the list's view, nullptr while it has no view.
    virtual CPhotoDoc* GetViewDocument() const = 0;
    virtual const CLayer* LayerAtRow(int row) const = 0;
};

class CPopup : public CPanelWnd {
public:
    static constexpr std::uintptr_t kShowTimer = 6856;
    static constexpr std::uintptr_t kHideTimer = 6857;
    static constexpr UINT kShowDelayMs = 800;
    static constexpr UINT kShowTimeMs = 4000;
    static constexpr int kThumbnailSide = 94;
    // The list's visibility column, where no popup shows.
    static constexpr int kEyeColumnWidth = 36;

    CPopup();
    ~CPopup() override;

    BOOL Create(IPopupLayerList* list, int cx, int cy);
    // WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_KEYDOWN, ... with the screen point.
    void TrackMessage(UINT message, CPoint screenPoint);
    void ShowThumbnail(int x, int y);
    void Hide();

    // The thumbnail's place in the popup for a document of w x h.
    static CRect ThumbnailRect(int docWidth, int docHeight);
    int GetRow() const { return m_nRow; }
    const CRect& GetThumbnailRect() const { return m_rcThumbnail; }

protected:
    void OnPaint() override;
    void OnTimer(std::uintptr_t id) override;

private:
    void KillTimers();
    void DrawThumbnail();
    void FreeThumbnail();

    const CLayer* m_pFloatingLayer = nullptr;
    const CLayer* m_pLayer = nullptr;
    IPopupLayerList* m_pList = nullptr;
    CPhotoDoc* m_pDoc = nullptr;
    CSize m_size;
    int m_nRow = -1;
    KitBitmapHandle m_thumbnail;
    CRect m_rcThumbnail;
};
