#pragma once

// The measure tool. A drag draws a line from A to B and gives its length;
// an Alt-drag from one end adds a third point C, making a protractor with a
// second arm and the angle at its vertex. The measurement belongs to the
// document, which the view draws while this tool is current; a drag on a
// line or protractor moves it, a drag on one of its points moves that.

#include "model/document/CPhotoDoc.h"
#include "platform/WinTypes.h"
#include "tools/CTool.h"

class CRulerTool : public CTool {
public:
    // The gesture of the current drag.
    enum Mode : int {
        MODE_NEW = 0,
        MODE_MOVE = 1,
        MODE_A = 2,
        MODE_B = 3,
        MODE_C = 4,
        MODE_PROTRACTOR_A = 5,
        MODE_PROTRACTOR_B = 6,
    };
    using Measurement = CPhotoDoc::Measurement;

    CRulerTool() = default;

    void OnLButtonDown(IToolView* view, UINT flags, POINT* point) override;
    void OnLButtonUp(IToolView* view, UINT flags, POINT* point) override;
    void OnMouseMove(IToolView* view, UINT flags, POINT* point) override;

    int GetMode() const { return m_nMode; }

    // d image pixels in the ruler unit (0 cm, 1 inch, 2 points, else
    // pixels) at resolution dpi; a resolution of 0 or less counts as 72.
    static double Distance(double d, int unit, int dpi);
    // The angle at vertex between its arms to p and q in degrees, 0..180;
    // -1.0 when an arm has no length.
    static double AngleAt(POINT vertex, POINT p, POINT q);
    // Lengths and angle of m for its kind.
    static void Measure(Measurement* m, int unit, int dpi);
    // Whether p lies on a segment of m, at least 5 pixels from its ends.
    static bool OnSegments(const Measurement& m, POINT p);

protected:
    // The main frame's ruler unit; pixels without a frame.
    virtual int RulerUnit() const;

private:
    void Press(const Measurement& m, POINT p);
    // A press on A or B: the end moves, or with Alt on a line a protractor begins there.
    void PressOnEnd(const Measurement& m, POINT p, int vertexKind, int endMode, int protractorMode);
    // The measurement as the drag has it with the pointer at p.
    Measurement Dragged(POINT p) const;
    void Show(IToolView* view, Measurement m);
    void SetCursorFor(IToolView* view, POINT p) const;

    int m_nMode = MODE_NEW;
    POINT m_ptGrab{-1, -1};
    // The document's measurement at the press: a click puts it back.
    Measurement m_atPress;
    // What the drag changes: the measurement at the press, a new line's A.
    Measurement m_base;
};
