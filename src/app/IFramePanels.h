#pragma once

// What the main frame asks of its bars: the main tool dialog, the option
// bar, the brush bar and the tabbed bars' states. The panels install it
// once their bars exist; until then the frame goes without them.

#include "app/MagneticBars.h"
#include "platform/WinTypes.h"

class IFramePanels {
public:
    virtual ~IFramePanels() = default;

    // The main tool dialog's current sub-tool button of the current group.
    virtual int CurrentSubToolButton() const = 0;
    // A key pressed without Shift, Ctrl or Alt, for the tool shortcuts.
    virtual void SendToolKey(WPARAM virtualKey, LPARAM keyData) = 0;
    virtual void ShowToolOptions(int tool) = 0;
    virtual void SetHardEdged(BOOL hardEdged) = 0;
    virtual void SelectBrush(int index) = 0;

    // The four tabbed bars exist (their floating frames can report moves).
    virtual bool HaveTabbedBars() const = 0;
    // The tabbed bar that is this window or whose floating frame it is,
    // kLinkNone for another window.
    virtual int BarCodeOfFrame(const void* frameOrBar) const = 0;
    // Current windows, frames, visibility and links of the tabbed bars.
    virtual MagneticBars ReadMagneticBars() const = 0;
    // Takes the links back and moves the frames the snapping asked for.
    virtual void ApplyMagneticBars(const MagneticBars& bars, const std::vector<MagneticBars::FrameMove>& moves) = 0;
    virtual void HideBar(int code) = 0;

    // The floating bars by id: the main tool bar and the four tabbed bars.
    // Floats the bar with its top-left corner at the screen point and shows it.
    virtual void FloatBar(UINT barId, CPoint topLeft) = 0;
    virtual int FloatingFrameWidth(UINT barId) const = 0;
    virtual void SetBarLinks(int code, int parentLink, int childLink) = 0;
    // A tabbed bar restores its collapsed state and focused tab.
    virtual void RestoreTabState(UINT barId) = 0;
    // The bar writes its own state section.
    virtual void SaveBarState(UINT barId) = 0;

    // The Window menu's bar commands, and the View menu's command tool bar
    // under the framework's tool bar id. The active page of a tabbed bar is
    // its first visible page: the page count when none is visible, which is
    // also what a hidden bar answers.
    virtual bool IsBarVisible(UINT barId) const = 0;
    virtual void ShowBar(UINT barId, bool show) = 0;
    virtual int GetActivePageIndex(UINT barId) const = 0;
    virtual void SelectPage(UINT barId, int page) = 0;
};
