#pragma once

// The text input dialog (231 "ﾃｷｽﾄ入力"): the text of a text layer typed
// and formatted in a rich edit, per selection bold, italic, underline,
// strike-out, face and size, one colour for the whole text, a paragraph
// alignment, and whether it is drawn anti-aliased. Its OK creates the text
// layer, or resizes the one being edited, and has it draw the text;
// inserting the layer, undo and the profile are the caller's.

#include <QDialog>
#include <QString>

#include "platform/WinTypes.h"

class CFontComboBox;
class CPhotoDoc;
class CRichEditCtrl20;
class CTextLayer;
class QAbstractButton;
class QCheckBox;
class QLineEdit;
class TextLayout;

class CTextInputDlg : public QDialog {
public:
    static constexpr UINT kTemplateId = 231;
    static constexpr UINT IDC_FONT = 1024, IDC_EDIT = 1035, IDC_ANTIALIAS = 1048, IDC_BOLD = 1052;
    static constexpr UINT IDC_ITALIC = 1056, IDC_UNDERLINE = 1067, IDC_STRIKEOUT = 1079, IDC_COLOR = 1085;
    static constexpr UINT IDC_SIZE = 1089, IDC_ALIGN_LEFT = 1230, IDC_ALIGN_RIGHT = 1231, IDC_ALIGN_CENTER = 1232;
    static constexpr int kMinSize = 1, kMaxSize = 100;
    static constexpr int kNameBytes = 50;

    explicit CTextInputDlg(QWidget* parent = nullptr);
    ~CTextInputDlg() override;

    // Sets up the controls from the fields and runs the dialog; IDOK means
    // m_pLayer holds a layer whose pixels show the text.
    int DoModal();

    // The fields, filled by the caller before DoModal and read after it.
    COLORREF m_crColor = 0;               // already mapped to the document's mode
    CPhotoDoc* m_pDoc = nullptr;          // maps colours, gates the edited layer; may be none
    CTextLayer* m_pLayer = nullptr;       // the layer edited, nullptr for a new text
    QString m_strFaceName;
    int m_nAlignment = 0;                 // 0 left, 1 right, 2 centre
    int m_nSize = 10;                     // points
    BOOL m_bAntiAlias = FALSE;
    BOOL m_bBold = FALSE;
    BOOL m_bStrikeOut = FALSE;
    BOOL m_bItalic = FALSE;
    BOOL m_bUnderline = FALSE;
    QString m_strText;                    // the plain text, at OK

    // The layer name for a text: its first line, cut to at most 50 bytes
    // of code page 932 without splitting a character.
    static QString LayerNameOf(const QString& text);

    CRichEditCtrl20& Edit() const { return *m_edit; }
    CFontComboBox& FontList() const { return *m_fonts; }
    QWidget* Control(UINT id) const;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void OnInitDialog();
    void ApplyInitialFormat();
    COLORREF Mapped(COLORREF colour) const;
    void OnStyle(UINT id, bool on);
    void OnFontChange();
    void OnAlign(int alignment);
    void OnColor();
    void OnSizeChange(const QString& text);
    void OnSizeKillFocus();
    void OnSelChange();
    void RestoreSize();
    bool MakeLayer(const TextLayout& text);

    CFontComboBox* m_fonts = nullptr;
    CRichEditCtrl20* m_edit = nullptr;
    QLineEdit* m_size = nullptr;
    QAbstractButton* m_swatch = nullptr;
    bool m_bCheckingSize = false;
};
