#pragma once

// The dialog that makes or edits a standard brush: name, size, hardness,
// spacing, angle and roundness, with the tip shape control and a live
// preview of the brush's thumbnail. It never writes into the template
// preset; after IDOK the caller copies the public fields.

#include "panels/CBrushShapeButton.h"
#include "panels/CCustomSlider.h"
#include "panels/BrushNumberEdits.h"
#include "platform/UserMessage.h"
#include "tools/OwnedBitmap.h"

#include <QDialog>
#include <QString>

class CBrushInfo;
class COwnerDrawWnd;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CStandardBrushDlg : public QDialog, public CMessageTarget {
    Q_OBJECT
public:
    enum : int {
        IDC_PREVIEW = 1025,
        IDC_SHAPE = 1034,
        IDC_NAME = 1209,
        IDC_SIZE = 1042,
        IDC_SIZE_SLIDER = 1080,
        IDC_HARDNESS = 1012,
        IDC_HARDNESS_SLIDER = 1058,
        IDC_SPACING_CHECK = 1005,
        IDC_SPACING = 1207,
        IDC_SPACING_SLIDER = 1070,
        IDC_ANGLE = 1047,
        IDC_ROUNDNESS = 1051,
    };

    explicit CStandardBrushDlg(QWidget* parent = nullptr);
    CStandardBrushDlg(CBrushInfo* brush, QWidget* parent);
    ~CStandardBrushDlg() override;

    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Gives the preset the dialog's name, size, type, hardness, roundness,
    // angle and spacing; its images are the caller's to remake.
    void CopyTo(CBrushInfo* brush) const;
    // The preview as last rendered (one pixel larger each way than its area).
    const KitBitmapHandle* GetPreview() const { return m_bmPreview.get(); }
    CBrushShapeButton* GetShapeControl() const { return m_wndShape; }

    QString m_strName;
    int m_nSize = 30;
    int m_nType = 0;
    int m_nHardness = 50;
    int m_nRoundness = 100;
    int m_nAngle = 0;
    float m_fSpacing = 0.25f;
    BOOL m_bSpacing = TRUE;

public Q_SLOTS:
    void accept() override;

private:
    struct Field {
        BrushNumber number;
        QLineEdit* edit;
    };

    void OnInitDialog(CBrushInfo* brush);
    void Layout();
    QLineEdit* AddEdit(int id, const char* label, int x, int y, int labelX, int width = 32);
    void OnEditChanged(BrushNumber number, QLineEdit* edit);
    void Apply(BrushNumber number, int value);
    void Restore(BrushNumber number, QLineEdit* edit);
    // The value an edit other than the spacing shows.
    int ValueOf(BrushNumber number) const;
    void OnShapeChanged();
    void SetShapeFromFields();
    void ShowTexts();
    void RenderPreview();
    void DrawPreview(CDC* dc, const CRect& item);

    CBrushInfo* m_pBrush;
    CBrushShapeButton* m_wndShape;
    COwnerDrawWnd* m_wndPreview;
    QLineEdit* m_editName;
    QCheckBox* m_checkSpacing;
    QPushButton* m_btnCancel;
    std::vector<Field> m_fields;
    OwnedBitmap m_bmPreview;
    CRect m_rcPreview;
    CCustomSlider m_sldSize;
    CCustomSlider m_sldHardness;
    CCustomSlider m_sldSpacing;
};
