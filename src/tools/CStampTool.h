#pragma once

// The clone stamp: Alt+click sets the source point in a document; the
// first stroke after it fixes the offset between the stroke and the
// source, and every later stroke keeps that offset until the source is set
// again. The source view shows a cross-hair where the stamp copies from.

#include "app/ICloneSourceTool.h"
#include "tools/CBrushTool.h"

class CStampTool : public CBrushTool, public ICloneSourceTool {
public:
    CStampTool();

    void OnLButtonDown(IToolView* view, UINT flags, POINT* point) override;
    void OnMouseMove(IToolView* view, UINT flags, POINT* point) override;
    void OnViewClosed(IToolView* view) override;
    void DrawOverlay(CDC* dc, IToolView* view) override;
    // Forgets the source (the tool change, the source view closing).
    void ResetSource() override;

    bool HasSource() const { return m_pSourceDoc != nullptr; }
    bool IsAligned() const { return m_bAligned; }
    // The source point at the moment (image pixels of the source document).
    POINT GetCrossHair() const { return m_ptCross; }

protected:
    BOOL BeginBuffer(const DocumentEdit& edit, const KitBitmapHandle* tip, BOOL hasSelection) override;

private:
    void SetSource(IToolView* view, POINT p);
    void MoveCrossHair(POINT q);
    void InvalidateCrossHair();

    IToolView* m_pSourceView = nullptr;
    CPhotoDoc* m_pSourceDoc = nullptr;
    // The source point, then, once aligned, source minus the first stroke's start.
    POINT m_ptOffset{0, 0};
    bool m_bAligned = false;
    POINT m_ptCross{0, 0};
};
