#pragma once

// The layers page "ﾚｲﾔｰ" of the layers/channels bar: the layer list of the
// attached view's document with its scroll bar, the current layer's blend
// mode and opacity, the new, delete, duplicate and merge buttons, and the
// page menu. Every change it makes to the document stops the render and
// waits for the history's pending snapshot first, and is recorded in the
// attached view's history as one step.
//
// It follows the main window's active view (FollowActiveView at idle) and
// redraws when the document reports a change of its layer list.

#include "model/document/ILayerListView.h"
#include "panels/CBarPageDlg.h"
#include "panels/CBlendModeButton.h"
#include "panels/CGlyphButton.h"
#include "panels/CLayerListWnd.h"
#include "panels/CPopupSliderButton.h"
#include "panels/PanelMenu.h"

#include "view/CPhotoView.h"

#include <QPointer>

#include <functional>

class CLayer;
class CPhotoDoc;
class CUndoManager;
class QScrollBar;

class CLayerBarDlg : public CBarPageDlg, public ILayerListView {
public:
    static constexpr UINT kTemplateId = 224;
    static constexpr UINT IDC_NEW = 1205, IDC_DELETE = 1206, IDC_DUPLICATE = 1207, IDC_MERGE = 1208;
    static constexpr UINT IDC_SCROLL = 1126;
    static constexpr UINT ID_LAYER_NEW = 32779, ID_LAYER_COPY = 32782, ID_LAYER_DELETE = 32784;
    static constexpr UINT ID_MERGE_ALL = 32876, ID_MERGE_DOWN = 32877, ID_MERGE_VISIBLE = 32878;
    static constexpr UINT ID_FLATTEN = 32962;
    static constexpr UINT ID_SHOW_CURRENT = 32865, ID_SHOW_ALL = 32866, ID_HIDE_ALL = 32867, ID_SHOW_INVERT = 32868;
    static constexpr UINT ID_MODE_FIRST = 32835, ID_MODE_LAST = 32851;
    static constexpr UINT kPageMenu = 234, kModeMenu = 239;

    using ViewSource = std::function<CPhotoView*()>;

    CLayerBarDlg();
    ~CLayerBarDlg() override;

    // After Create: the controls, attached to the active view.
    void OnInitDialog(ViewSource activeView);
    // Attaches the page (nullptr detaches) when the active view changed.
    void FollowActiveView();

    void UpdateLayers(CPhotoView* view);
    void AddLayer(int index, const QString* name);
    void DeleteLayer(int index);
    void ShowBlendMode(int mode);
    void ShowLayerProperties(const CLayer* layer);
    void SetOpacityDisplay(int percent);
    void ShowBlendModeMenu();
    // The blend-mode menu's commands as blend modes 100..116; any other
    // value is returned as it is.
    static int BlendModeFromCommand(UINT id);
    // A text tool inserted a layer.
    void OnTextLayerAdded();
    // Called with the view after each change of its document's layers (the
    // navigator's thumbnail follows).
    void SetAfterChange(std::function<void(CPhotoView*)> afterChange) { m_afterChange = std::move(afterChange); }

    // ILayerListView
    void RepaintLayerList() override;

    CPhotoView* GetView() const { return m_view.data(); }
    CLayerListWnd& GetList() { return m_list; }
    QScrollBar* GetScrollBar() const { return m_scroll; }
    CGlyphButton& GetButton(UINT id);
    CBlendModeButton& GetModeButton() { return m_mode; }
    CPopupSliderButton& GetOpacityButton() { return m_opacity; }

    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;

private:
    CPhotoDoc* Doc() const;
    CUndoManager* History() const;
    void EndChange(bool modified);
    void SetScrollRange();
    void EnableControls(bool on);
    void UpdateButtons();
    bool IsOccupied() const;
    PanelMenuItemState PageMenuState(UINT id) const;

    void OnSelect(const CLayer* layer);
    void OnShow(int index, BOOL visible);
    void OnMove(bool record, int from, int to);
    void OnLayerOptions(const CLayer* layer);
    void On3DTextProperties(const CLayer* layer);
    void OnOpacity(int value);
    void OnDragOver(CPoint point);
    void OnDrop(CPoint point);
    UINT ButtonAt(CPoint listPoint) const;

    void OnNewLayer();
    void OnCopyLayer();
    void OnDeleteLayer();
    void OnMergeButton();
    void OnMergeAll();
    void Combine(const std::function<BOOL(CPhotoDoc&, CUndoManager*)>& combine);
    void OnMerge(UINT id);
    void OnFlatten();
    void OnVisibility(UINT id);
    void OnBlendModeCommand(UINT id);

    ViewSource m_activeView;
    std::function<void(CPhotoView*)> m_afterChange;
    QPointer<CPhotoView> m_view;
    QMetaObject::Connection m_viewGone;
    CGlyphButton m_buttons[4];
    QScrollBar* m_scroll = nullptr;
    CBlendModeButton m_mode;
    CPopupSliderButton m_opacity;
    CLayerListWnd m_list;
    bool m_bInitialised = false;
};
