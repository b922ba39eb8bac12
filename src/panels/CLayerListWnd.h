#pragma once

// The layers page's list: one 36-pixel row per user layer, topmost first,
// with its visibility box, kind and name. It changes nothing itself: a
// press, a double click or a drag becomes a message to its parent page
// (UM_LAYER_SELECT, UM_LAYER_SHOW, UM_LAYER_DRAG_OVER, UM_LAYER_DROP,
// UM_LAYER_MOVE, UM_LAYER_PROPERTIES and the text kinds' ones), with
// wParam the user-layer index and lParam the layer, or MAKELONG(x, y) in
// list client pixels for the drag messages. It owns the hover popup.

#include "panels/CPanelWnd.h"
#include "panels/CPopup.h"

#include <QImage>

class CLayer;
class CPhotoDoc;

class CLayerListWnd : public CPanelWnd, public IPopupLayerList {
public:
    static constexpr UINT kId = 1006;
    static constexpr int kRowHeight = 36;
    // The visibility column; the kind and name lie to its right.
    static constexpr int kEyeColumn = 36;
    static constexpr UINT kDragCursor = 354;

    CLayerListWnd();
    ~CLayerListWnd() override;

    void Create(QWidget* parent);
    void SetDocument(CPhotoDoc* doc);
    CPhotoDoc* GetDocument() const { return m_pDoc; }
    // The user-layer index under a client point, -1 for none.
    int HitTest(int x, int y) const;
    int GetScrollOffset() const { return m_nScroll; }
    void SetScrollOffset(int offset);
    bool IsDragging() const { return m_bDragging; }
    int GetInsertionY() const { return m_nInsertY; }
    void CreatePopup();

    // IPopupLayerList
    QWidget* GetListWindow() override { return this; }
    int RowAtPoint(CPoint client) const override { return HitTest(client.x, client.y); }
    bool IsDraggingLayer() const override { return m_bDragging; }
    CPhotoDoc* GetViewDocument() const override { return m_pDoc; }
    const CLayer* LayerAtRow(int row) const override;

    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void leaveEvent(QEvent* event) override;

private:
    void DrawRows(CDC* dc, const CRect& rc) const;
    void DrawRow(CDC* dc, const CLayer* layer, const CRect& row) const;
    bool IsBusy() const;
    // The layer of the row under point and its index; nullptr for none.
    const CLayer* LayerUnder(CPoint point, int* index) const;
    bool IsBackgroundCurrent() const;
    LRESULT Send(UINT msg, int index) const;
    LRESULT SendPoint(UINT msg, CPoint point) const;
    void TrackDropTarget(CPoint point);
    void EndDrag(CPoint point);
    void Track(UINT message, CPoint point);

    int m_nScroll = 0;
    bool m_bBackgroundDrag = false;
    CPopup m_popup;
    CPhotoDoc* m_pDoc = nullptr;
    bool m_bButtonDown = false;
    int m_nSource = -1;
    int m_nTarget = -1;
    int m_nInsertY = -1;
    bool m_bDragging = false;
    QImage m_snapshot;
    CPoint m_ptPress{-1, -1};
};
