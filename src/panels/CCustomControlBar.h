#pragma once

// Base of every property bar of the main window. It has a non-client frame
// of its own (edges by dock side, decorations painted by DrawNonClient), a
// client area that CalcInsideRect cuts out of its window, a fixed layout
// size and the size limits its floating frame keeps to. A press on the bar
// outside its child windows drags the frame; the keyboard focus always goes
// back to the main window.
//
// A derived bar sets its sizes, Creates the bar under the main window (it
// is created hidden; the main window floats and shows it), puts its client
// window with SetClientWindow, and lays that out in OnClientSize.

#include "panels/CControlBar.h"

// Edge flags.
constexpr DWORD kEdgeLeft = 0x1;
constexpr DWORD kEdgeRight = 0x2;
constexpr DWORD kEdgeTop = 0x4;
constexpr DWORD kEdgeBottom = 0x8;
constexpr DWORD kEdgeBorders = 0x10;

class CCustomControlBar : public CControlBar {
public:
    CCustomControlBar();

    virtual BOOL Create(const QString& windowName, QWidget* parent, UINT id, DWORD style);

    bool IsResizable() const override { return m_bResizable; }
    void SetResizable(bool resizable) { m_bResizable = resizable; }
    void OnFrameSized(CSize client) override;

    // The client rectangle in window coordinates.
    CRect GetClientArea() const { return m_rcClient; }
    // The main window, which hears the bar's messages.
    QWidget* GetDockSite() const { return m_pDockSite; }

    virtual void CalcInsideRect(CRect& rc, UINT dockBarId);
    // The part of the bar under a screen point (HTCLIENT here).
    virtual UINT OnNcHitTest(CPoint screenPoint);
    void RecalcNonClient();

protected:
    virtual void DrawNonClient(CDC* dc, CRect rcClient);
    // The client area was laid out anew at cx x cy.
    virtual void OnClientSize(UINT type, int cx, int cy);
    virtual void OnNcLButtonUp(UINT hitTest, CPoint screenPoint);
    void SetClientWindow(QWidget* client);

    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

    bool m_bResizable = false;

private:
    DWORD m_dwEdges = 0;
    int m_nEdgeWidth = 5;
    CRect m_rcClient;
    QWidget* m_pDockSite = nullptr;
    QWidget* m_pClient = nullptr;
};
