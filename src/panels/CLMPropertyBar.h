#pragma once

// The floating bar "Layers, Channels" with the layers page (tab 0); its
// state lives under "ToolBarState\LMPropertyBar\" with the page's size
// under "LayerBar\". The layers page follows the main window's active view.

#include "panels/CPropertyBar.h"

#include <memory>

class CLayerBarDlg;
class CMainFrame;
class CPhotoView;

class CLMPropertyBar : public CPropertyBar {
public:
    CLMPropertyBar(const PropertyBarPlace& place, CMainFrame* frame);
    ~CLMPropertyBar() override;

    CLayerBarDlg* LayerPage() const { return m_pLayerPage; }
    void OnUpdateCmdUI() override;
    // The view of the main window's active document window, nullptr for none.
    static CPhotoView* ActiveView(const CMainFrame* frame);

protected:
    BOOL CreatePages() override;

private:
    CMainFrame* m_pFrame;
    CLayerBarDlg* m_pLayerPage = nullptr;
};

// The bar of its own for the layers place, nullptr for any other place.
std::unique_ptr<CPropertyBar> MakeLayersBar(const PropertyBarPlace& place, CMainFrame* frame);
