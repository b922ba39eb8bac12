#pragma once

// The selection tool behind the rectangle, ellipse, lasso and polygon
// buttons. A drag makes a new selection, or with Shift adds to, with Alt
// subtracts from and with both intersects the one there is; a drag that
// starts inside the selection moves its outline and the floating pixels.
// The polygon stays open across clicks until a click near its first
// vertex, a double click or Esc.

#include <array>
#include <vector>

#include "platform/WinTypes.h"
#include "tools/CTool.h"

class CDC;
class ToolSettings;

class CRgnTool : public CTool {
public:
    // The gesture of the current drag.
    enum Mode : int { MODE_NEW = 0, MODE_MOVE = 1, MODE_ADD = 2, MODE_SUBTRACT = 3, MODE_INTERSECT = 4 };
    // The settings of one sub-tool as the option bar edits them.
    struct ShapeSettings {
        int feather = 0;  // 0..250 pixels
        BOOL antiAlias = TRUE;
    };

    CRgnTool() = default;

    void OnLButtonDown(IToolView* view, UINT flags, POINT* point) override;
    void OnLButtonUp(IToolView* view, UINT flags, POINT* point) override;
    void OnLButtonDblClk(IToolView* view, UINT flags, POINT* point) override;
    void OnMouseMove(IToolView* view, UINT flags, POINT* point) override;
    void OnSetCursor(IToolView* view, int mouseState, UINT cursorId) override;
    void OnKeyUp(IToolView* view, UINT key, UINT repeat, UINT flags) override;
    void OnKeyDown(IToolView* view, UINT key, UINT repeat, UINT flags) override;
    void OnCancel(IToolView* view) override;
    void OnViewClosed(IToolView* view) override;

    // By sub-tool button id (rectangle, ellipse, lasso, polygon).
    ShapeSettings& Settings(int subTool);
    // The sub-tools' settings from the tool settings, and back at exit.
    void LoadSettings(const ToolSettings& settings);
    void StoreSettings(ToolSettings& settings) const override;
    int GetMode() const { return m_nMode; }
    int GetPointCount() const { return int(m_points.size()); }
    // A polygon with vertices that a right click would lose.
    bool IsShapeInProgress() const override;

    // REGION_* of the gesture mode.
    static int CombineModeFromMode(int mode);

protected:
    // The main frame's current sub-tool button; the rectangle without a frame.
    virtual int CurrentSubTool() const;

private:
    void ChooseMode(IToolView* view, POINT p, int subTool);
    // Moves the outline (and the floating pixels) by whole image pixels.
    void MoveSelection(IToolView* view, POINT* point);
    void DrawFeedback(IToolView* view, POINT* point, int subTool);
    void DrawFrame(IToolView* view, CDC* dc, POINT to, BOOL shift, BOOL alt, int subTool);
    void RedrawFrameForModifier(IToolView* view, UINT key, bool pressed);
    RECT FrameInImage(IToolView* view, POINT to) const;
    // The shape of the sub-tool with the gesture's combine mode; false when
    // the polygon goes on with the next click.
    bool CreateShape(IToolView* view, POINT release, int subTool, int combine);
    void FinishMove(IToolView* view, POINT start, POINT end);
    void FinishCombine(IToolView* view, int combine);
    void EndShape(IToolView* view, int undoCode);
    void Repaint(IToolView* view);
    bool InCloseSquare(POINT p) const;

    int m_nMode = MODE_NEW;
    std::vector<POINT> m_points;
    CRect m_rcClose;
    std::array<ShapeSettings, 4> m_settings{{{0, FALSE}, {0, TRUE}, {0, TRUE}, {0, TRUE}}};
};
