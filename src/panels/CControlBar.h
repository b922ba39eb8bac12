#pragma once

// What the floating frames need of a bar: the size it lays itself out at,
// the frame's tracking limits, whether the frame may be resized, and a drag
// that moves the frame. Both the property bars (CCustomControlBar) and the
// flyout bars (CExpandMenu) are control bars; they only float.
//
// A bar is created hidden under the main window and floated with
// CCustomMiniDockFrameWnd::FloatBar, which puts it in a frame of its own.

#include "panels/CPanelWnd.h"

#include <memory>

class CCustomDockContext;
class CCustomMiniDockFrameWnd;

// Control ids of the frame's dock bars by side; the bars here only float.
constexpr UINT AFX_IDW_DOCKBAR_TOP = 59419;
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 59420;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 59421;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 59422;
constexpr UINT AFX_IDW_DOCKBAR_FLOAT = 59423;

class CControlBar : public CPanelWnd {
public:
    CControlBar();
    ~CControlBar() override;

    // The size the bar always reports; the frame gives the bar this size.
    virtual CSize CalcDynamicLayout(int length, DWORD mode);
    CSize GetLayoutSize() const { return m_sizeLayout; }
    void SetLayoutSize(CSize size) { m_sizeLayout = size; }
    CSize GetMinimumSize() const { return m_sizeMin; }
    void SetMinimumSize(CSize size) { m_sizeMin = size; }
    // 0 in a direction: unbounded.
    CSize GetMaximumSize() const { return m_sizeMax; }
    void SetMaximumSize(CSize size) { m_sizeMax = size; }
    // A frame holding a bar that is not resizable only moves.
    virtual bool IsResizable() const { return false; }
    // The frame hands a change of its client size to the bar.
    virtual void OnFrameSized(CSize client) { (void)client; }

    // The frame around the bar, nullptr while the bar is not floated.
    CCustomMiniDockFrameWnd* GetFloatingFrame() const;
    // The control id of the bar's parent (AFX_IDW_DOCKBAR_FLOAT when floating).
    UINT GetDockBarId() const;

    // The bar's own drag context, made once; the bars never dock, so the
    // dock style asked for is always none.
    void EnableDocking(DWORD dockStyle);
    CCustomDockContext* GetDockContext() const { return m_pDockContext.get(); }

    // Called at idle time by the main window's bars.
    virtual void OnUpdateCmdUI() {}

protected:
    CSize m_sizeMax;
    CSize m_sizeLayout;
    CSize m_sizeMin;

private:
    std::unique_ptr<CCustomDockContext> m_pDockContext;
};
