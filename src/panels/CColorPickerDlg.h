#pragma once

// The modal colour picker (dialog 241 "ｶﾗｰﾋﾟｯｶｰ"): the field and strip of one
// of six modes, the H, S, B, R, G, B edits and a preview of the new colour
// over the initial one. The mode is remembered ("ColorMode" under
// "ToolBarState\MainToolBar\") when the dialog closes with OK.

#include "panels/ColorPickerModes.h"
#include "platform/WinTypes.h"

#include <QDialog>

#include <array>

class CColorPickerField;
class QButtonGroup;
class QLabel;
class QLineEdit;

class CColorPickerDlg : public QDialog {
public:
    explicit CColorPickerDlg(COLORREF initial, QWidget* parent = nullptr);

    int DoModal();
    // RGB(R, G, B); callers read it after DoModal gave IDOK.
    COLORREF GetColor() const { return RGB(m_values.r, m_values.g, m_values.bl); }
    const PickerValues& Values() const { return m_values; }
    // The field hands its values over: the edits and the preview follow.
    void TakeValues(const PickerValues& values);

    // Control ids.
    static constexpr int IDC_FIELD = 1028;
    static constexpr int IDC_PREVIEW = 1124;
    static constexpr std::array<int, 6> kEditIds = {1044, 1097, 1100, 1103, 1105, 1108};
    static constexpr std::array<int, 6> kRadioIds = {1110, 1113, 1115, 1117, 1120, 1123};

    // OK: the mode is remembered.
    void accept() override;

private:
    void OnInitDialog();
    void OnEditChange(int edit);
    void RefreshPreview();

    COLORREF m_crInitial;
    PickerValues m_values;
    CColorPickerField* m_field;
    QLabel* m_preview;
    std::array<QLineEdit*, 6> m_edits{};
    QButtonGroup* m_modes;
    int m_typing = -1;
};
