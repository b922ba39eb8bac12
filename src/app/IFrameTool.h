#pragma once

// A tool as the main frame holds it: the frame keeps one object per tool
// index for the whole run and tells it who its owner is.

class CMainFrame;
class ToolSettings;

class IFrameTool {
public:
    virtual ~IFrameTool() = default;

    virtual void SetMainFrame(CMainFrame* frame) = 0;
    // The frame lost the focus: an Alt key held for the tool is gone too.
    virtual void ClearAltFlag() = 0;
    // Ends a drag in progress (tool change, focus loss, the view closing):
    // a stroke is finished and any timer the tool runs is stopped.
    virtual void AbortStroke() {}
    // Before the settings are written at exit: the tool puts what it keeps
    // of its own into them.
    virtual void StoreSettings(ToolSettings& settings) const { (void)settings; }
};
