#pragma once

// The tool options page "ｵﾌﾟｼｮﾝ": each time the current tool changes it
// hides every option control and shows the current tool's group, loaded
// from the tool settings. An edit goes into the tool settings (which the
// main window saves at exit, so it survives a restart) and into the tool
// object itself where the main window has one. It also shows the measure
// tool's results and the zoom shortcuts.

#include "panels/CBarPageDlg.h"
#include "panels/CBlendModeButton.h"
#include "panels/CPopupSliderButton.h"
#include "panels/CRadioBitmapButton.h"

#include <map>

class CMainFrame;
class CPhotoDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ToolSettings;

class COptionBarDlg : public CBarPageDlg {
public:
    static constexpr UINT kTemplateId = 228;
    static constexpr UINT IDC_MODE = 1030, IDC_OPACITY = 1212, IDC_ACTUAL = 1213, IDC_FIT = 1214;
    static constexpr UINT IDC_TOLERANCE = 1380, IDC_FEATHER = 1450, IDC_ANTIALIAS = 1527;
    static constexpr UINT IDC_CONTIGUOUS = 1525, IDC_ALL_LAYERS = 1526, IDC_SAMPLE = 1530;
    static constexpr UINT IDC_LENGTH1 = 1509, IDC_LENGTH2 = 1510, IDC_ANGLE = 1511, IDC_UNIT1 = 1512, IDC_UNIT2 = 1513;
    static constexpr UINT IDC_UNAVAILABLE = 1226;
    static constexpr UINT IDC_TYPE_NORMAL = 1217, IDC_TYPE_REGION = 1219;
    static constexpr UINT ID_BRUSH_MODE_FIRST = 32910, ID_BRUSH_MODE_LAST = 32926;
    static constexpr UINT kModeMenu = 239;

    // The page reads and writes the settings and tools of frame; frame may
    // be nullptr only where settings is given.
    COptionBarDlg(CMainFrame* frame, ToolSettings& settings);
    ~COptionBarDlg() override;

    void OnInitDialog();
    // The tool and sub-tool whose group is shown; the same pair again lays
    // out nothing.
    void ShowToolOptions(int toolIndex, int subTool);
    void ShowRulerValues(const CPhotoDoc* doc, int rulerUnit);
    void SetBrushMode(UINT commandId);
    // The type tool makes text layers (0) or text selections (1).
    void SetTypeToolMode(int mode);
    void ShowModeMenu();
    // The measured lengths of doc in unit newUnit; "no measurement" stays.
    static void ConvertRulerUnit(CPhotoDoc* doc, int oldUnit, int newUnit);
    static int BlendModeFromBrushCommand(UINT id);
    // Idle: the frame's tool, the active document's measurement, a new ruler unit.
    void FollowFrame();

    int GetShownTool() const { return m_nShownTool; }
    int GetLayoutCount() const { return m_nLayouts; }
    // The control with that id, nullptr for none.
    QWidget* Control(UINT id) const;
    CBlendModeButton& GetModeButton() { return m_mode; }
    CPopupSliderButton& GetOpacityButton() { return m_opacity; }

    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint() override;

private:
    struct ToolSection;
    static const ToolSection* SectionOf(int tool);
    void HideAllOptions();
    void Place(UINT id, int x, int y, int w = 0, int h = 0);
    void LayOut(int tool);
    void LoadPainting(int tool);
    void LoadFill(int tool);
    void LoadSelection();
    QString SelectionKey(const char* what) const;
    void WriteSetting(int tool, const char* key, int value);
    void OnOpacity(int value);
    void OnNumberEdited(UINT id);
    void OnCheck(UINT id, bool on);
    void OnSampleSize(int index);
    void SendViewCommand(UINT id);

    CMainFrame* m_pFrame;
    ToolSettings& m_settings;
    std::map<UINT, QWidget*> m_controls;
    int m_nShownTool = -1;
    int m_nShownSubTool = 0;
    int m_nLayouts = 0;
    int m_nMode = 100;
    int m_nOpacity = 100;
    int m_nSeenUnit = -1;
    CPopupSliderButton m_opacity;
    CBlendModeButton m_mode;
    CRadioBitmapButton m_typeNormal;
    CRadioBitmapButton m_typeRegion;
};
