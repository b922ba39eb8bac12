#pragma once

// The floating bar "Layers, Channels" with the layers page (tab 0) and the
// channel page (tab 1); its state lives under "ToolBarState\LMPropertyBar\"
// with the pages' sizes under "LayerBar\" and "ChannelBar\". Both pages
// follow the main window's active view.

#include "panels/CPropertyBar.h"

#include <memory>

class CChannelBarDlg;
class CLayerBarDlg;
class CPropertyBars;
class LayerListRelay;
class CMainFrame;
class CPhotoView;

class CLMPropertyBar : public CPropertyBar {
public:
    CLMPropertyBar(const PropertyBarPlace& place, CMainFrame* frame);
    ~CLMPropertyBar() override;

    CLayerBarDlg* LayerPage() const { return m_pLayerPage; }
    CChannelBarDlg* ChannelPage() const { return m_pChannelPage; }
    void OnUpdateCmdUI() override;
    // Both pages show view (nullptr: none); a new view brings up the tab
    // of its document's editing: the channel page while it edits its
    // channel, else the layers page.
    void FollowView(CPhotoView* view);

protected:
    BOOL CreatePages() override;

private:
    CMainFrame* m_pFrame;
    CLayerBarDlg* m_pLayerPage = nullptr;
    CChannelBarDlg* m_pChannelPage = nullptr;
};

// The bars of their own for the layers place and the navigator place,
// nullptr for any other place.
std::unique_ptr<CPropertyBar> MakeLayersBar(const PropertyBarPlace& place, CMainFrame* frame);
// Once the bars exist: the navigator follows the layers page's changes,
// and relay (what the documents tell of their layer changes) reaches the
// layers page.
void ConnectLayersBars(CPropertyBars& bars, LayerListRelay& relay);
