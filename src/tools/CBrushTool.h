#pragma once

// The brush tool and the painting engine of every brush-based tool: a drag
// becomes dabs of the tip laid into the document's stroke buffer at every
// spacing interval, shown live, and at button-up committed into the target
// layer (or the mask channel) as one undo step.

#include "kit/KitBitmapHandle.h"
#include "model/stroke/CToolLayer.h"
#include "platform/WinTypes.h"
#include "tools/CTool.h"
#include "tools/ToolTable.h"

class CBrushInfo;
class CPhotoDoc;
class DocumentEdit;

class CBrushTool : public CTool {
public:
    explicit CBrushTool(int toolIndex = TOOL_BRUSH, int mode = 100);
    ~CBrushTool() override;

    void OnLButtonDown(IToolView* view, UINT flags, POINT* point) override;
    void OnLButtonUp(IToolView* view, UINT flags, POINT* point) override;
    void OnMouseMove(IToolView* view, UINT flags, POINT* point) override;
    void AbortStroke() override;
    CRect GetStrokeRect() const override { return CRect(m_rcStroke); }
    void OnViewClosed(IToolView* view) override;

    virtual void UpdateColor(IToolView* view);
    // Takes the hard tip (tip B) or the soft one (tip A) of the preset; a
    // preset whose soft tip is under 2 x 2 leaves the tool without a tip.
    virtual void SetBrush(CBrushInfo* brush, int index, BOOL hardEdged);

    // A stroke runs: begun here and not ended by this tool or the view.
    bool IsStroking() const { return m_pStrokeView != nullptr && m_bButtonDown; }
    int GetToolIndex() const { return m_nToolIndex; }

    // A spacing that lets the dab loop end: one dab a pixel for a value
    // that is not finite or not positive.
    static float UsableSpacing(float spacing);
    // Indexed modes paint all or nothing: 100 from 50 up, else 0.
    static int StrokeStrength(int strength, int colorMode);

    int m_nBrushIndex = 0;
    RECT m_rcStroke = {0, 0, 0, 0};
    COLORREF m_crPaint = 0;
    int m_nStrength = 100;
    int m_nMode = 100;
    BOOL m_bSpacing = FALSE;
    float m_fSpacing = 1.0f;
    int m_nHalfHeight = 0;
    int m_nHalfWidth = 0;
    KitBitmapHandle m_bmTip;
    KitBitmapHandle m_bmPattern;
    int m_nSourceMode = SOURCE_PAINT;

protected:
    // The view of the stroke in progress, nullptr when none runs.
    IToolView* m_pStrokeView = nullptr;
    // The stroke buffer took the stroke and the tool has a tip to lay.
    bool m_bStrokeLive = false;

    // End, commit, trim, undo record and the modified mark.
    void FinishStroke(IToolView* view);
    // Begins the stroke buffer's stroke with the tip (nullptr for none).
    virtual BOOL BeginBuffer(const DocumentEdit& edit, const KitBitmapHandle* tip, BOOL hasSelection);
    // The stroke has begun and its first dab reaches the canvas; false
    // leaves the press without a dab.
    virtual bool StartsWithDab(IToolView* view, const CRect& dab)
    {
        (void)view;
        (void)dab;
        return true;
    }
    CRect DabRect(POINT centre) const;
    static bool TouchesCanvas(const CRect& dab, const CPhotoDoc* doc);

private:
    enum class DabResult { Laid, OutsideSelection };

    void BeginStroke(IToolView* view, POINT centre);
    // Unites the dab into the stroke rectangle, clips it and lays the dab.
    DabResult AddDab(IToolView* view, POINT centre);
    void MoveSpaced(IToolView* view, UINT flags, POINT* point, POINT p, POINT q);
    void MoveUnspaced(IToolView* view, UINT flags, POINT* point, POINT p);
    void RepaintAfterMove(IToolView* view);
    void FreeTip();

    int m_nToolIndex;
};
