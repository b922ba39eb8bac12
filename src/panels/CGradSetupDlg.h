#pragma once

// The gradient editor: the colour and opacity stops of a copy of the
// gradient tool's gradient on two stop strips, the selected stop's colour,
// opacity and position, a ramp and a kind preview drawn by the canvas's own
// fills, and the named styles to load, save under a typed name and delete.
// Entry 0 of the style box is the tool's own gradient, never deleted.

#include "kit/KitBitmapHandle.h"
#include "platform/UserMessage.h"
#include "tools/CGradation.h"

#include <QDialog>

class CAlphaButton;
class CColorButton;
class CColorWellButton;
class CDC;
class CGradationTool;
class COwnerDrawWnd;
class QComboBox;
class QLineEdit;
class QPushButton;

class CGradSetupDlg : public QDialog, public CMessageTarget {
    Q_OBJECT
public:
    enum : int {
        IDC_STYLE = 1328,
        IDC_SAVE = 1333,
        IDC_DELETE = 1340,
        IDC_RAMP = 1345,
        IDC_COLOR_STOPS = 1347,
        IDC_KIND = 1349,
        IDC_OPACITY_STOPS = 1428,
        IDC_COLOR_POSITION = 1433,
        IDC_OPACITY = 1434,
        IDC_OPACITY_POSITION = 1435,
        IDC_COLOR_WELL = 1439,
    };

    CGradSetupDlg(CGradationTool& tool, QWidget* parent);
    ~CGradSetupDlg() override;

    // Runs the editor on the tool; on OK the tool takes the edited gradient
    // under the standard name. Answers the dialog's result.
    static int Edit(CGradationTool& tool, QWidget* parent);

    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    const CGradation& Edited() const { return m_edited; }

    void SelectStyle(int index);
    void OnSaveStyle();
    void OnDeleteStyle();

private:
    enum class Field { ColorPosition, Opacity, OpacityPosition };

    void Layout();
    QLineEdit* AddEdit(int id, Field field, const char* label, int y);
    void FillStyleCombo();
    void LoadStopStrips();
    void RefreshViews();
    void OnColorStopSelected();
    void OnOpacityStopSelected();
    void OnEditChanged(Field field);
    void ShowValue(Field field);
    int& ValueOf(Field field);
    void EnableEdits(bool colour, bool innerStop);
    void SetStopColor(COLORREF colour);
    void DrawPreview(CDC* dc, const CRect& item, bool kindPreview);

    CGradationTool& m_tool;
    CGradation m_edited;
    CColorButton* m_colorStrip;
    CAlphaButton* m_opacityStrip;
    COwnerDrawWnd* m_ramp;
    COwnerDrawWnd* m_kind;
    CColorWellButton* m_well;
    QComboBox* m_combo;
    QPushButton* m_btnDelete;
    QLineEdit* m_edits[3] = {};
    int m_values[3] = {};  // colour position, opacity, opacity position
    int m_nSelectedStyle = 0;
};
