#pragma once

// What the canvas view needs of the main window: the tools and which one is
// current, the tool bar's own choice (the view switches to the temporary
// move and zoom tools by storing the index directly), the status bar and the
// size of the window's client area. The main frame's adapter implements it;
// tests use a stand-in.

#include "platform/WinTypes.h"

class CPhotoDoc;
class IViewTool;

class IViewToolHost {
public:
    virtual ~IViewToolHost() = default;

    virtual int GetCurrentToolIndex() const = 0;
    // Stores the index without the frame's tool-switch steps.
    virtual void StoreCurrentToolIndex(int index) = 0;
    // The tool chosen on the tool bar.
    virtual int GetSelectedToolIndex() const = 0;
    // nullptr for an index without a tool.
    virtual IViewTool* GetTool(int index) const = 0;
    IViewTool* GetCurrentTool() const { return GetTool(GetCurrentToolIndex()); }

    // Negative coordinates or coverage show dashes.
    virtual void UpdateStatusBar(CPhotoDoc* doc, int x, int y, COLORREF colour, int coverage, BOOL valid) = 0;
    // The main window's client area (not the view's).
    virtual CSize GetFrameClientSize() const = 0;
    // The preferences' ruler unit: 0 cm, 1 inch, 2 points, else pixels.
    virtual int GetRulerUnit() const { return 3; }
};
