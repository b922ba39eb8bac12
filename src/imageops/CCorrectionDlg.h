#pragma once

// What the correction dialogs share: their copy of the working copy's
// pixels worked on by a CAdjustmentPreview, the zoomable preview window
// with its "-" and "+" buttons and zoom text, the preview box, and OK and
// Cancel. Each recomputation is shown in the preview window and, while the
// preview box is ticked, on the canvas: the view receives UM_PREVIEW_BITMAPS
// with the result (or, with the box cleared, the unadjusted pixels) and
// the coverage. The result lives as long as the dialog, so the command
// reads it after OK whether or not the box was ticked.
//
// Controls are placed in client pixels (Place); a subclass builds its own
// (its slider rows in Rows()), then calls CreateCommon with the places of
// the preview window, its buttons and OK and Cancel.

#include <QDialog>

#include "imageops/CAdjustmentPreview.h"
#include "imageops/CSliderRows.h"
#include "platform/UserMessage.h"
#include "platform/WinTypes.h"

class CPreviewWnd;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace imageops {

// The working copy as the dialog receives it.
struct CorrectionSource {
    const KitBitmapHandle* image = nullptr;
    const KitBitmapHandle* mask = nullptr;
    SelectionPlacement selection;  // its mask null without a selection
    CRect layerRect;
    CSize canvas;
    int opacity = 100;
    CMessageTarget* view = nullptr;  // receiver of UM_PREVIEW_BITMAPS
};

class CCorrectionDlg : public QDialog, public CMessageTarget {
public:
    enum : int {
        IDC_ZOOM_OUT = 1180,
        IDC_ZOOM_IN = 1183,
        IDC_ZOOM_TEXT = 1388,
        IDC_PREVIEW_WND = 1139,
    };

    ~CCorrectionDlg() override;

    // The last result, complete once the dialog was accepted.
    const KitBitmapHandle& Result() const;
    bool IsPreviewOn() const { return m_bPreview; }
    float GetZoom() const { return m_fZoom; }
    CPreviewWnd* PreviewWindow() const { return m_pPreviewWnd; }
    // Waits for the result of the last change (the tests use it to see
    // what the canvas shows).
    void WaitForPreview();

    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    CCorrectionDlg(const CorrectionSource& source, SelectionMix mix, const char* caption, int previewCheckId,
                   QWidget* parent);

    // The correction for the current values.
    virtual CAdjustmentPreview::Adjustment CurrentAdjustment() const = 0;
    // The dialog's values with an edit box and a slider, if it has any.
    CSliderRows& Rows() { return m_rows; }
    const CSliderRows& Rows() const { return m_rows; }

    void Recompute();
    // A control at (x, y, w, h) of the client area with its id.
    static void Place(QWidget* control, int id, int x, int y, int w, int h);
    QLineEdit* AddEdit(int id, int x, int y, int w, int h);
    QPushButton* AddButton(int id, const char* text, int x, int y, int w, int h);
    // buddy: the control its mnemonic focuses.
    void AddLabel(int id, const char* text, int x, int y, int w, int h, QWidget* buddy = nullptr);
    // The preview window at rect, the zoom controls and the preview box at
    // their places, OK and Cancel at theirs.
    struct CommonPlaces {
        CRect preview, zoomOut, zoomText, zoomIn, previewBox, ok, cancel;
    };
    void CreateCommon(const CommonPlaces& places);

    void accept() override;

private:
    void ShowResult();
    void SendToView(KitBitmapHandle* image);
    void OnPreviewBox(bool on);
    void ShowZoom(float zoom);

    CAdjustmentPreview m_preview;
    CSliderRows m_rows;
    const CorrectionSource m_source;
    const int m_nPreviewCheckId;
    CPreviewWnd* m_pPreviewWnd = nullptr;
    QLabel* m_zoomText = nullptr;
    float m_fZoom = 1.0f;
    bool m_bPreview = true;
};

} // namespace imageops
