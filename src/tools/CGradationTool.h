#pragma once

// The gradient tool: a drag on the canvas with a rubber-band line, and on
// release the current gradient painted into the current layer from the
// press to the release point, within the selection, as one undo step. It
// owns the current gradient and the named styles of the editor.

#include "tools/CGradation.h"
#include "tools/CTool.h"
#include "tools/GradationDrawing.h"
#include "tools/GradationStyles.h"

#include <QString>

class ToolSettings;

class CGradationTool : public CTool {
public:
    static constexpr int kUndoCode = 12;

    CGradationTool();
    // Writes the styles when they were changed.
    ~CGradationTool() override;

    // The style file in folder; the standard gradient from the painting colours.
    void InitDefaults(const QString& folder, COLORREF background, COLORREF foreground);

    // Opacity, blend mode, kind and gradient from the tool settings, and
    // back into them at exit.
    void LoadSettings(const ToolSettings& settings);
    void StoreSettings(ToolSettings& settings) const override;

    void OnLButtonDown(IToolView* view, UINT flags, POINT* point) override;
    void OnLButtonUp(IToolView* view, UINT flags, POINT* point) override;
    void OnMouseMove(IToolView* view, UINT flags, POINT* point) override;

    CGradation& Current() { return m_current; }
    const CGradation& Current() const { return m_current; }
    GradationStyles& Styles() { return m_styles; }
    const QString& StyleFilePath() const { return m_strStylePath; }
    GradientKind GetKind() const { return m_kind; }
    void SetKind(GradientKind kind) { m_kind = kind; }
    int GetOpacity() const { return m_nOpacity; }
    void SetOpacity(int percent) { m_nOpacity = percent; }
    int GetBlendMode() const { return m_nBlendMode; }
    void SetBlendMode(int mode) { m_nBlendMode = mode; }

private:
    void DrawRubberLine(IToolView* view, POINT to) const;
    // Canvas pixels painted; empty when nothing was.
    CRect Apply(IToolView* view, POINT release) const;

    int m_nOpacity = 100;
    int m_nBlendMode = 100;
    QString m_strStylePath;
    POINT m_ptStart{};
    GradientKind m_kind = GradientKind::Linear;
    POINT m_ptLast{};
    CGradation m_current;
    GradationStyles m_styles;
    BOOL m_bMoved = FALSE;
};
