#pragma once

// The colour picker's field and strip in one control: a 256 x 256 colour
// field and a 256-row strip for the picker's mode, a cross marker on the
// field and two arrows beside the strip. A press starts a drag on the strip
// or on the field, never both; every step hands the picked colour to the
// dialog.

#include "panels/ColorPickerModes.h"
#include "platform/widgets/CWnd.h"

class CColorPickerDlg;

class CColorPickerField : public CWnd {
public:
    explicit CColorPickerField(QWidget* parent = nullptr);

    // Takes the dialog's values and draws for the mode.
    void Init(CColorPickerDlg* owner, int mode);
    void SetMode(int mode);
    int GetMode() const { return m_nMode; }
    const PickerMarkers& Markers() const { return m_markers; }
    // fromDialog: the dialog's values changed (fromRGB: its R, G, B) and
    // the others follow; otherwise the markers give all six.
    void SetValues(const PickerValues& values, BOOL fromDialog, BOOL fromRGB);

    // Client rectangles of the strip and the field that take presses.
    static constexpr RECT kStripRect = {266, 5, 297, 261};
    static constexpr RECT kFieldRect = {2, 5, 257, 260};

protected:
    void OnDraw(CDC* dc) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    void PlaceMarkers();
    void DrawField();
    void DrawStrip();
    void DrawStripMarker();
    void DrawFieldMarker(CDC* dc) const;
    void PickStrip(int py);
    void PickField(int px, int py);
    void HandToDialog(const PickerValues& values);

    CColorPickerDlg* m_pOwner = nullptr;
    int m_nMode = PICKER_MODE_HUE;
    bool m_bFieldDrag = false;
    bool m_bStripDrag = false;
    PickerMarkers m_markers;
    QImage m_field;
    QImage m_strip;
    QImage m_stripMarker;
};
