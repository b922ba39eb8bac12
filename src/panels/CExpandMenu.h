#pragma once

// A small bar that only floats, without caption: the flyout tool menus and
// the popup slider. Its three sizes (maximum, reported, minimum) are the
// size given to Create, so its frame neither resizes nor leaves that size;
// any press on the frame's border moves it. A subclass puts its panel in
// the bar in OnCreatePanel and places it in OnPanelSize.

#include "panels/CControlBar.h"

class CExpandMenu : public CControlBar {
public:
    CExpandMenu() = default;

    virtual BOOL Create(const QString& name, QWidget* parent, UINT id, int cx, int cy);

protected:
    // The bar's content; FALSE fails the creation.
    virtual BOOL OnCreatePanel() { return TRUE; }
    virtual void OnPanelSize(int cx, int cy) { (void)cx; (void)cy; }
    void OnSize(UINT type, int cx, int cy) override;
};
