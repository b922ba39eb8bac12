#pragma once

// The main frame as the canvas view sees it: its tools, the current and the
// tool bar's tool, the status bar's readout.

#include "view/IViewToolHost.h"

class CMainFrame;

class CMainFrameViewHost : public IViewToolHost {
public:
    explicit CMainFrameViewHost(CMainFrame* frame) : m_frame(frame) {}

    int GetCurrentToolIndex() const override;
    void StoreCurrentToolIndex(int index) override;
    int GetSelectedToolIndex() const override;
    IViewTool* GetTool(int index) const override;
    void UpdateStatusBar(CPhotoDoc* doc, int x, int y, COLORREF colour, int coverage, BOOL valid) override;
    CSize GetFrameClientSize() const override;
    int GetRulerUnit() const override;

private:
    CMainFrame* m_frame;
};
