#pragma once

// The stroke buffer of the painting tools: a canvas-sized layer at the
// origin that collects one stroke's coverage while the button is held and
// then puts the stroke into a layer or the mask channel. Its blend-mode
// field holds the stroke mode, its opacity the strength in percent.
// Blur, sharpen and smudge change the drawing target dab by dab through a
// small bordered work copy; every other mode is composited at the end.

#include <cstdint>

#include "model/layers/CLayer.h"

enum : int {
    STROKE_BLUR = 122,
    STROKE_SHARPEN = 123,
    STROKE_SMUDGE = 124,
};

// Where a stroke's colours come from (m_nSourceMode).
enum : int {
    SOURCE_PAINT = 0,
    SOURCE_PATTERN = 2,
    SOURCE_BUCKET = 3,  // the caller fills the buffer's image itself
    SOURCE_CLONE = 4,
};

class CToolLayer : public CLayer {
    DECLARE_SERIAL(CToolLayer)
public:
    CToolLayer();
    ~CToolLayer() override;

    void FreeBitmaps() override;
    void CompositeSoftLight(CLayer* target, const RECT* clip) const override;
    void CompositeHardLight(CLayer* target, const RECT* clip) const override;
    void CompositeColorBurn(CLayer* target, const RECT* clip) const override;
    void CompositeColorDodge(CLayer* target, const RECT* clip) const override;
    void CompositeLuminosity(CLayer* target, const RECT* clip) const override;
    void CompositeColor(CLayer* target, const RECT* clip) const override;
    void CompositeSaturation(CLayer* target, const RECT* clip) const override;
    void CompositeHue(CLayer* target, const RECT* clip) const override;
    void CompositeOverlay(CLayer* target, const RECT* clip) const override;
    void CompositeDissolve(CLayer* target, const RECT* clip) const override;
    void CompositeExclusion(CLayer* target, const RECT* clip) const override;
    void CompositeDifference(CLayer* target, const RECT* clip) const override;
    void CompositeLighten(CLayer* target, const RECT* clip) const override;
    void CompositeDarken(CLayer* target, const RECT* clip) const override;
    void CompositeScreen(CLayer* target, const RECT* clip) const override;
    void CompositeMultiply(CLayer* target, const RECT* clip) const override;
    void Composite(CLayer* target, const RECT* clip) const override;
    void CompositeNormal(CLayer* target, const RECT* clip) const override;
    bool GetStrokeFields(StrokeFields* fields) const override;

    // The stroke into target: as Composite, but the smudge, sharpen and
    // blur strokes work on target in place and use up the coverage they read.
    void Apply(CLayer* target, const RECT* clip);
    // The in-place passes, once per dab; each uses up the coverage it reads.
    virtual void SmudgePass(CLayer* target, const RECT* clip);
    virtual void SharpenPass(CLayer* target, const RECT* clip);
    virtual void BlurPass(CLayer* target, const RECT* clip);
    virtual void BurnPass(CLayer* target, const RECT* clip) const;
    virtual void DodgePass(CLayer* target, const RECT* clip) const;
    // The stroke applied to the target's mask only (the mask channel).
    virtual void PaintIntoMask(CLayer* target, const RECT* clip, BOOL useGate);
    virtual void EraseFromMask(CLayer* target, const RECT* clip);
    virtual void CopyMaskTo(CLayer* target, const RECT* clip);
    // Image and coverage of the document's size; FALSE (and no image) when
    // either allocation fails.
    virtual BOOL Allocate(int width, int height);

    BOOL ResizeBuffer(int width, int height) { return Allocate(width, height); }

    // tip: 8-bit, 0 none to 255 full, kept by the tool for the whole stroke.
    // FALSE when the stroke cannot run: no buffer, or no work copy for an
    // in-place mode.
    BOOL BeginStroke(const KitBitmapHandle* tip, COLORREF paint, int strength, int mode, BOOL hasSelection,
                     const KitBitmapHandle* pattern);
    // Colours from source's pixels at canvas point + (dx, dy).
    BOOL BeginCloneStroke(const KitBitmapHandle* tip, COLORREF paint, int strength, int mode, BOOL hasSelection,
                          const CLayer* source, int dx, int dy);
    void ApplyDab(const POINT* centre);
    // Frees the work copy; with a selection, gates the coverage inside the
    // stroke rectangle.
    void EndStroke();

    BOOL IsInPlaceMode() const;
    CRect GetStrokeRect() const { return CRect(m_rcStroke); }
    // The canvas pixels a dab at centre covers, before clipping.
    CRect GetDabRect(const POINT* centre) const;
    // Whether a dab at centre touches the canvas and, when selectionBounds
    // is given, the selection's bounds (the first dab of a stroke is laid
    // only then).
    BOOL DabTouches(const POINT* centre, const RECT* selectionBounds) const;
    // Grows target so that the stroke rectangle fits; FALSE only when the
    // growth failed.
    BOOL ExtendTargetLayer(CLayer* target);
    // Picks up src's colours under clip into the work copy (smudge start).
    BOOL CopyFromLayer(const CLayer* src, const RECT* clip);
    // The selection's canvas-sized gate (255 where painting is allowed), or
    // nullptr for none; not owned.
    void SetGateMask(const KitBitmapHandle* gate) { m_pGateMask = gate; }
    int GetSourceMode() const { return m_nSourceMode; }
    void SetSourceMode(int mode) { m_nSourceMode = mode; }
    void SetPaint(COLORREF paint) { m_crPaint = paint; }
    // For callers that fill the buffer or track the stroke rectangle
    // themselves (bucket, paste, the brush tool's own rectangle).
    void SetStrokeRect(const RECT& rect) { m_rcStroke = rect; }
    const KitBitmapHandle* GetWorkCopy() const { return m_pWorkBitmap; }

private:
    void FreeWorkCopy();
    // The strength clamped to 0..100, and its coverage threshold.
    int Strength() const;
    int Threshold() const;
    // Buffer ∩ target (of the given size at its position) ∩ clip.
    CRect CommonArea(const CLayer* target, int width, int height, const RECT* clip) const;
    // The common area with the target's image, no wider or taller than the
    // work copy less its border; empty without a work copy.
    CRect InPlaceArea(const CLayer* target, const RECT* clip) const;
    int GateAt(int x, int y) const;
    void CompositeStroke(CLayer* target, const RECT* clip, int mode) const;
    void ToneTablePass(CLayer* target, const RECT* clip, const BYTE* table, int sign) const;
    // Copies the target's pixels under area into the work copy at (1, 1)
    // with a border of repeated edge pixels.
    void FillBorderedWorkCopy(const CLayer* target, const CRect& area);
    // Fills the work copy for the in-place area and visits each of its
    // pixels with body(i, j, coverage, target pixel, 3 x 3 channel sums).
    template <class Body>
    void ForEachBoxSum(CLayer* target, const RECT* clip, Body&& body);

    const KitBitmapHandle* m_pGateMask = nullptr;
    int m_nSourceMode = SOURCE_PAINT;
    RECT m_rcStroke = {0, 0, 0, 0};
    COLORREF m_crPaint = 0;
    KitBitmapHandle* m_pWorkBitmap = nullptr;  // (tip + 2) squared, in-place modes only
    int m_nHalfTipWidth = 0;
    int m_nHalfTipHeight = 0;
    BOOL m_bHasSelection = FALSE;
    const KitBitmapHandle* m_pTip = nullptr;
    const KitBitmapHandle* m_pPattern = nullptr;
    int m_nCloneDx = 0;
    int m_nCloneDy = 0;
    RECT m_rcCloneSource = {0, 0, 0, 0};
    const KitBitmapHandle* m_pCloneImage = nullptr;
    const KitBitmapHandle* m_pCloneMask = nullptr;
    std::uint32_t m_nDabSerial = 0;  // dabs laid in this stroke, for the Dissolve noise
};
