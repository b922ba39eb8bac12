#pragma once

// The 3-D text dialog: text, face, bold and italic, colour or texture,
// anti-aliasing, and eleven groups of transformations changed with three
// sliders or by dragging in the live preview. On OK it draws the text into
// a 3-D text layer (made here when none was given) and stores every
// setting in it; inserting the layer, undo and repainting are the caller's.
// Nothing reaches the layer before OK.

#include <memory>

#include <QDialog>

#include "platform/WinTypes.h"

class C3DTextLayer;
class C3DTextPreview;
class CColorWellButton;
class CFontComboBox;
class CPhotoDoc;
class CText3D;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

class C3DTextDlg : public QDialog {
public:
    enum : int {
        IDD = 240,
        IDC_FONT = 1131,
        IDC_COLOR = 1392,
        IDC_FRAME = 1129,
        IDC_BOLD = 1093,
        IDC_ITALIC = 1096,
        IDC_ANTIALIAS = 1099,
        IDC_TEXTURE = 1107,
        IDC_CHOOSE_TEXTURE = 1109,
        IDC_TEXT = 1102,
        IDC_X_EDIT = 1112,
        IDC_Y_EDIT = 1115,
        IDC_Z_EDIT = 1116,
        IDC_X_SLIDER = 1119,
        IDC_Y_SLIDER = 1122,
        IDC_Z_SLIDER = 1009,
    };
    static constexpr int kGroupCount = 11;

    explicit C3DTextDlg(QWidget* parent = nullptr);
    ~C3DTextDlg() override;

    // Set by the caller before DoModal: the document, the layer when
    // editing (nullptr for a new text), and the layer's size in pixels.
    CPhotoDoc* m_pDoc = nullptr;
    C3DTextLayer* m_pLayer = nullptr;
    int m_nWidth = 300;
    int m_nHeight = 200;

    // Sets the dialog up from the fields above and runs it: IDOK or IDCANCEL.
    int DoModal();

    CText3D& Model();
    CColorWellButton& ColorWell() { return *m_pColorWell; }
    C3DTextPreview& Preview() { return *m_pPreview; }
    // The model's text colour; the preview is drawn again.
    void SetTextColor(COLORREF colour);
    // The layer OK made for a new text; the caller inserts it.
    std::unique_ptr<C3DTextLayer> TakeNewLayer();

    // The groups' radio buttons, first to last.
    static UINT GroupId(int group);

    void accept() override;

private:
    void BuildControls();
    void OnInitDialog();
    void FitPreview();
    void FillFonts();
    void TakeLayerSettings();
    void OnParameterGroup(int group);
    void OnHScroll(int axis);
    void OnPreviewChanged();
    void OnFontChange();
    void OnTexture();
    void OnChooseTexture();
    void ShowAxis(int axis, float value);
    void RepaintPreview();
    bool RenderLayer(C3DTextLayer& layer);

    C3DTextPreview* m_pPreview = nullptr;
    CFontComboBox* m_pFontList = nullptr;
    CColorWellButton* m_pColorWell = nullptr;
    QRadioButton* m_pGroups[kGroupCount] = {};
    QCheckBox* m_pBold = nullptr;
    QCheckBox* m_pItalic = nullptr;
    QCheckBox* m_pAntiAlias = nullptr;
    QCheckBox* m_pTexture = nullptr;
    QPushButton* m_pChooseTexture = nullptr;
    QLineEdit* m_pText = nullptr;
    QSlider* m_pSliders[3] = {};
    QLineEdit* m_pValues[3] = {};
    QWidget* m_pFrame = nullptr;
    int m_nGroup = 0;
    std::unique_ptr<C3DTextLayer> m_pNewLayer;
};
