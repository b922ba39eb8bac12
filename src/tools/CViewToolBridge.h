#pragma once

// Puts a tool in the main frame's table as the canvas view drives it: the
// view's calls reach the tool with the view seen through PhotoViewToolView,
// one per view, kept for the tool's life so that a stroke in progress keeps
// its view. A view that is destroyed is forgotten, and a stroke in it
// dropped, so that no timer reaches it afterwards.

#include <map>
#include <memory>

#include <QObject>

#include "tools/CTool.h"
#include "tools/PhotoViewToolView.h"
#include "view/IViewTool.h"

class CViewToolBridge : public IViewTool {
public:
    explicit CViewToolBridge(std::unique_ptr<CTool> tool);
    ~CViewToolBridge() override;

    CTool* GetTool() const { return m_tool.get(); }

    void SetMainFrame(CMainFrame* frame) override { m_tool->SetMainFrame(frame); }
    void ClearAltFlag() override { m_tool->ClearAltFlag(); }
    void AbortStroke() override { m_tool->AbortStroke(); }
    void StoreSettings(ToolSettings& settings) const override { m_tool->StoreSettings(settings); }

    void OnLButtonDown(CPhotoView* view, UINT flags, POINT* point) override;
    void OnLButtonUp(CPhotoView* view, UINT flags, POINT* point) override;
    void OnLButtonDblClk(CPhotoView* view, UINT flags, POINT* point) override;
    void OnMouseMove(CPhotoView* view, UINT flags, POINT* point) override;
    void OnRButtonDown(CPhotoView* view, UINT flags, POINT* point) override;
    void OnMouseLeaveClient(CPhotoView* view) override;
    void OnSetCursor(CPhotoView* view, int mode, UINT cursorId) override;
    void OnKeyUp(CPhotoView* view, UINT key, UINT repeat, UINT flags) override;
    void OnKeyDown(CPhotoView* view, UINT key, UINT repeat, UINT flags) override;

    void CommitPendingEdit(CPhotoView* view) override;
    void DropPendingEdit(CPhotoView* view) override;
    void StartPendingEdit(CPhotoView* view) override;
    void DrawOverlay(CDC* dc, CPhotoView* view) override;

    ViewToolFlags& Flags() override { return m_tool->m_flags; }
    CRect GetStrokeRect() const override { return m_tool->GetStrokeRect(); }
    bool IsShapeInProgress() const override { return m_tool->IsShapeInProgress(); }
    bool IsCropArmed() const override { return m_tool->IsCropArmed(); }

private:
    IToolView* As(CPhotoView* view);

    void Forget(CPhotoView* view);

    std::unique_ptr<CTool> m_tool;
    std::map<CPhotoView*, std::unique_ptr<PhotoViewToolView>> m_views;
    // Owns the connections to the views' destruction, so that they end with the bridge.
    QObject m_context;
};
