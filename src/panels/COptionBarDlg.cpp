/*
 * Builds the option controls once, in OnInitDialog, and keeps them in a map by id. Showing a tool
 * hides the whole map, then places that tool's group at fixed positions and fills it from the
 * settings. FollowFrame drives this by comparing the frame's tool and ruler unit with the ones
 * last seen. Edits come back through Qt signals or OnUserMessage to small handlers, and those for
 * a tool with a section pass through WriteSetting, which also updates a live brush tool.
 * OnInitDialog has to run first, because the other methods count on the controls being in the map.
 */
#include "panels/COptionBarDlg.h"

#include "app/CMainFrame.h"
#include "app/ToolSettings.h"
#include "model/document/DocumentEdit.h"
#include "model/blend/BlendModes.h"
#include "model/document/CPhotoDoc.h"
#include "panels/PanelChange.h"
#include "panels/PanelMenu.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "platform/SysColors.h"
#include "platform/widgets/CPaintDC.h"
#include "tools/CBrushTool.h"
#include "tools/CViewToolBridge.h"
#include "tools/ToolTable.h"
#include "view/CPhotoView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cstdio>

// Where a tool keeps its settings, and which of them the page edits.
struct COptionBarDlg::ToolSection {
    int tool;
    const char* section;
    bool mode;  // the mode controls apply
};

namespace {

// Pairs of control id and index into kStaticTexts, so {1224, 6} makes label 1224 read "長さ 1 :".
// Reordering the texts means renumbering the second column.
constexpr UINT kStatics[][2] = {{1210, 0}, {1211, 1}, {1226, 2}, {1379, 3}, {1528, 4}, {1529, 5},
                                {1224, 6}, {1225, 7}, {1228, 8}, {1523, 9}};
const char* const kStaticTexts[] = {"ﾓｰﾄﾞ",        "不透明度",   "利用不可能", "許容値", "ぼかし :",
                                    "ｻﾝﾌﾟﾙｻｲｽﾞ :", "長さ 1 :", "長さ 2 :",   "角度 :", "ﾀｲﾌﾟ :"};
// The order matters: ShowRulerValues takes entries 0 to 2 for the measured values and entry 3 + i
// for the unit beside length i.
constexpr UINT kValueStatics[] = {COptionBarDlg::IDC_LENGTH1, COptionBarDlg::IDC_LENGTH2, COptionBarDlg::IDC_ANGLE,
                                  COptionBarDlg::IDC_UNIT1, COptionBarDlg::IDC_UNIT2};
const QString kRegion = QStringLiteral("Tool Section\\Region Tool\\");
const QString kEyeDropper = QStringLiteral("EyeDropper Tool Section");
const QString kTypeTool = QStringLiteral("Tool Section\\Type Tool\\");
const QString kTypeToolType = QStringLiteral("Type Tool Type");
const QString kNoValue = QStringLiteral("--");
constexpr int kMaxTolerance = 250, kMaxFeather = 250;

// The selection tool's sub-tools as the settings name them.
const char* ShapeName(int subTool)
{
    // The words become the first part of a settings key (see SelectionKey), so changing one would
    // detach it from the stored value. Any sub-tool not listed counts as the rectangle.
    switch (subTool) {
    case SUBTOOL_ELLIPSE: return "Ellipse";
    case SUBTOOL_LASSO: return "Free";
    case SUBTOOL_POLYGON: return "Poly";
    default: return "Rectagle";
    }
}

// Unit 2 and unknown units have no name here, which leaves the unit labels blank.
QString UnitName(int unit)
{
    switch (unit) {
    case 0: return QStringLiteral("cm");
    case 1: return QStringLiteral("inch");
    case 3: return QStringLiteral("pixel");
    default: return QString();
    }
}

QString Formatted(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return QString::fromLatin1(text);
}

// Inches per unit (0 cm, 1 inch, 2 points, 3 pixels at dpi).
double InchesPer(int unit, double dpi)
{
    // Any unit other than 0, 1 or 2 is taken as pixels. The caller must pass a dpi above zero,
    // which ConvertRulerUnit ensures.
    switch (unit) {
    case 0: return 0.39370078740157477;
    case 1: return 1.0;
    case 2: return 1.0 / 72.0;
    default: return 1.0 / dpi;
    }
}

} // namespace

// Looks the tool up in a static table, so the returned pointer stays valid after the call. A null
// result means the tool keeps no painting or fill settings; LayOut and WriteSetting both use that
// as a test.
const COptionBarDlg::ToolSection* COptionBarDlg::SectionOf(int tool)
{
    static const ToolSection sections[] = {
        {TOOL_BRUSH, "Tool Section\\Brush Tool\\", true},      {TOOL_PENCIL, "Tool Section\\Pencil Tool\\", true},
        {TOOL_ERASER, "Tool Section\\Eraser Tool\\", false},   {TOOL_BLUR, "Tool Section\\Blur Tool\\", false},
        {TOOL_SHARPEN, "Tool Section\\Sharpen Tool\\", false}, {TOOL_SMUDGE, "Tool Section\\Smudge Tool\\", false},
        {TOOL_DODGE, "Tool Section\\Dodge Tool\\", false},     {TOOL_BURN, "Tool Section\\Burn Tool\\", false},
        {TOOL_AIRBRUSH, "Tool Section\\Airbrush Tool\\", true}, {TOOL_STAMP, "Tool Section\\StampBrush Tool\\", true},
        {TOOL_BUCKET, "Tool Section\\Pour Tool\\", true},      {TOOL_MAGIC, "Tool Section\\Magic Tool\\", false},
    };
    for (const ToolSection& s : sections)
        if (s.tool == tool)
            return &s;
    return nullptr;
}

COptionBarDlg::COptionBarDlg(CMainFrame* frame, ToolSettings& settings)
    : CBarPageDlg(kTemplateId), m_pFrame(frame), m_settings(settings)
{
    // A choice in the mode menu arrives here too, since ShowModeMenu passes the chosen id to
    // OnCommand.
    MapCommandRange(ID_BRUSH_MODE_FIRST, ID_BRUSH_MODE_LAST, [this](UINT id) { SetBrushMode(id); });
}

COptionBarDlg::~COptionBarDlg() = default;

QWidget* COptionBarDlg::Control(UINT id) const
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

void COptionBarDlg::OnInitDialog()
{
    // The map only refers to the controls. Those made with new belong to the page as their Qt
    // parent, while the mode, opacity and type buttons are members of the page.
    auto add = [this](UINT id, QWidget* control) {
        control->setObjectName(QString::number(id));
        m_controls[id] = control;
    };
    for (const auto& [id, text] : kStatics)
        add(id, new QLabel(QString::fromUtf8(kStaticTexts[text]), this));
    for (UINT id : kValueStatics)
        add(id, new QLabel(this));
    m_mode.Create(this, CRect(0, 0, 80, 18), IDC_MODE);
    add(IDC_MODE, &m_mode);
    m_opacity.setParent(this);
    m_opacity.SetDlgCtrlID(IDC_OPACITY);
    m_opacity.setGeometry(0, 0, 60, 18);
    m_opacity.Init(this);
    m_opacity.SetValue(100);
    add(IDC_OPACITY, &m_opacity);
    auto* actual = new QPushButton(QStringLiteral("実際のｻｲｽﾞ"), this);
    auto* fit = new QPushButton(QStringLiteral("ｳｨﾝﾄﾞｳに合わせる"), this);
    QObject::connect(actual, &QPushButton::clicked, this, [this] { SendViewCommand(ID_VIEW_ACTUAL_PIXELS); });
    QObject::connect(fit, &QPushButton::clicked, this, [this] { SendViewCommand(ID_VIEW_FIT_WINDOW); });
    add(IDC_ACTUAL, actual);
    add(IDC_FIT, fit);
    for (UINT id : {IDC_TOLERANCE, IDC_FEATHER}) {
        auto* edit = new QLineEdit(this);
        // The signals used here and below (editingFinished, clicked, activated) come from the
        // user's actions and not from setText, setChecked or setCurrentIndex, so loading a tool's
        // values does not write them back.
        QObject::connect(edit, &QLineEdit::editingFinished, this, [this, id] { OnNumberEdited(id); });
        add(id, edit);
    }
    const std::pair<UINT, const char*> checks[] = {
        {IDC_ANTIALIAS, "ｱﾝﾁｴｲﾘｱｽ"}, {IDC_CONTIGUOUS, "隣接"}, {IDC_ALL_LAYERS, "すべてのﾚｲﾔｰ"}};
    for (const auto& [id, text] : checks) {
        auto* box = new QCheckBox(QString::fromUtf8(text), this);
        QObject::connect(box, &QCheckBox::clicked, this, [this, id = id](bool on) { OnCheck(id, on); });
        add(id, box);
    }
    auto* sample = new QComboBox(this);
    sample->addItems({QStringLiteral("Point Sample"), QStringLiteral("3 by 3 Average"), QStringLiteral("5 by 5 Average")});
    QObject::connect(sample, &QComboBox::activated, this, [this](int index) { OnSampleSize(index); });
    add(IDC_SAMPLE, sample);
    // The type buttons are added after this loop so that it leaves their size alone.
    for (auto& [id, control] : m_controls)
        control->adjustSize();
    const std::pair<CRadioBitmapButton*, UINT> types[] = {{&m_typeNormal, IDC_TYPE_NORMAL}, {&m_typeRegion, IDC_TYPE_REGION}};
    for (const auto& [button, id] : types) {
        button->SetWindowText(id == IDC_TYPE_NORMAL ? QStringLiteral("TYPETOOLNORMAL") : QStringLiteral("TYPETOOLREGION"));
        button->AutoLoad(id, this);
        add(id, button);
    }
    HideAllOptions();
}

void COptionBarDlg::HideAllOptions()
{
    for (auto& [id, control] : m_controls)
        control->hide();
}

// A width of 0 keeps the control's present size and ignores h. The id must be one that
// OnInitDialog put in the map.
void COptionBarDlg::Place(UINT id, int x, int y, int w, int h)
{
    QWidget* control = Control(id);
    control->move(x, y);
    if (w > 0)
        control->resize(w, h);
    control->show();
}

void COptionBarDlg::ShowToolOptions(int toolIndex, int subTool)
{
    if (toolIndex == m_nShownTool && subTool == m_nShownSubTool)
        return;
    // The pair is stored before LayOut runs because LayOut depends on it: LoadSelection reads the
    // sub-tool, and the ruler case calls FollowFrame, which comes back into this method and must
    // meet the early return above.
    m_nShownTool = toolIndex;
    m_nShownSubTool = subTool;
    ++m_nLayouts;
    HideAllOptions();
    LayOut(toolIndex);
}

void COptionBarDlg::LayOut(int tool)
{
    switch (tool) {
    case TOOL_RGN:
        Place(1528, 6, 8);
        Place(IDC_FEATHER, 60, 4, 50, 18);
        Place(IDC_ANTIALIAS, 6, 30);
        LoadSelection();
        break;
    case TOOL_ZOOM:
        Place(IDC_ACTUAL, 10, 3);
        Place(IDC_FIT, 100, 3);
        break;
    case TOOL_MAGIC:
        Place(1379, 10, 9);
        Place(IDC_TOLERANCE, 50, 6, 50, 18);
        Place(IDC_CONTIGUOUS, 10, 33);
        Place(IDC_ALL_LAYERS, 10, 53);
        LoadFill(tool);
        break;
    case TOOL_SPOID:
        Place(1529, 8, 8);
        Place(IDC_SAMPLE, 94, 5);
        // The sample size is read from the profile rather than from the tool settings, and clamped
        // to the three entries of the combo box.
        static_cast<QComboBox*>(Control(IDC_SAMPLE))->setCurrentIndex(
            std::clamp(GetProfileInt(kEyeDropper, QStringLiteral("Sample Size"), 0), 0, 2));
        break;
    case TOOL_BUCKET:
        Place(1210, 5, 5);
        Place(IDC_MODE, 60, 2);
        Place(1211, 5, 25);
        Place(IDC_OPACITY, 60, 22);
        Place(1379, 5, 45);
        Place(IDC_TOLERANCE, 60, 42, 82, 19);
        Place(IDC_CONTIGUOUS, 11, 66);
        Place(IDC_ALL_LAYERS, 103, 66);
        LoadPainting(tool);
        LoadFill(tool);
        break;
    case TOOL_RULER: {
        const int at[][3] = {{1224, 10, 7}, {1225, 10, 27}, {1228, 10, 47}, {IDC_LENGTH1, 53, 7}, {IDC_LENGTH2, 53, 27},
                             {IDC_ANGLE, 53, 47},  {IDC_UNIT1, 98, 6}, {IDC_UNIT2, 98, 26}};
        for (const auto& [id, x, y] : at)
            Place(UINT(id), x, y);
        // -1 stands for no unit seen yet, so the FollowFrame call below records the current unit
        // and shows the values without converting them.
        m_nSeenUnit = -1;
        FollowFrame();
        break;
    }
    case TOOL_TYPE:
        Place(1523, 7, 10);
        Place(IDC_TYPE_NORMAL, 70, 2);
        Place(IDC_TYPE_REGION, 100, 2);
        // Goes through the setter so that the buttons match the stored mode; the same value is
        // written back.
        SetTypeToolMode(m_settings.Get(kTypeTool, kTypeToolType));
        break;
    case TOOL_LAYER_RESIZE:
        break;
    default:
        // Tools with a section but no case of their own share this painting layout. Those whose
        // section has mode false still show the mode controls, but LoadPainting disables them.
        if (SectionOf(tool)) {
            Place(1210, 5, 5);
            Place(IDC_MODE, 55, 2);
            Place(1211, 5, 27);
            Place(IDC_OPACITY, 55, 27);
            LoadPainting(tool);
        } else {
            // The move, 3-D text, hand and crop tools have no options, nor
            // yet the gradation tool.
            Place(IDC_UNAVAILABLE, 10, 6);
        }
        break;
    }
}

// Needs a tool for which SectionOf finds an entry; LayOut calls it just for those.
void COptionBarDlg::LoadPainting(int tool)
{
    const ToolSection* section = SectionOf(tool);
    const QString name = QString::fromLatin1(section->section);
    m_nOpacity = std::clamp(m_settings.Get(name, QStringLiteral("Opacity")), 0, 100);
    m_opacity.SetValue(m_nOpacity);
    m_opacity.setEnabled(true);
    Control(1210)->setEnabled(section->mode);
    m_mode.setEnabled(section->mode);
    if (section->mode) {
        const int mode = m_settings.Get(name, QStringLiteral("Merge Mode"));
        // A stored number that is no named mode falls back to BLEND_NORMAL, which keeps the index
        // into g_BlendModeNames in range; BLEND_NORMAL itself gives index 0.
        m_nMode = IsNamedBlendMode(mode) ? mode : BLEND_NORMAL;
        m_mode.SetMode(g_BlendModeNames[size_t(m_nMode - BLEND_NORMAL)]);
    }
}

// The tool must have a section, as the magic and bucket tools do. The tolerance is stored under
// the key "Value", the same one OnNumberEdited writes.
void COptionBarDlg::LoadFill(int tool)
{
    const QString name = QString::fromLatin1(SectionOf(tool)->section);
    static_cast<QLineEdit*>(Control(IDC_TOLERANCE))->setText(QString::number(m_settings.Get(name, QStringLiteral("Value"))));
    static_cast<QCheckBox*>(Control(IDC_CONTIGUOUS))->setChecked(m_settings.Get(name, QStringLiteral("Contiguous")));
    static_cast<QCheckBox*>(Control(IDC_ALL_LAYERS))->setChecked(m_settings.Get(name, QStringLiteral("All Layers")));
}

QString COptionBarDlg::SelectionKey(const char* what) const
{
    // Joins the shape and the setting with a space: the lasso with "Feather Value" gives "Free
    // Feather Value". Each shape therefore keeps its own feather and anti-aliasing.
    return QString::fromLatin1(ShapeName(m_nShownSubTool)) + u' ' + QString::fromLatin1(what);
}

void COptionBarDlg::LoadSelection()
{
    static_cast<QLineEdit*>(Control(IDC_FEATHER))->setText(QString::number(m_settings.Get(kRegion, SelectionKey("Feather Value"))));
    // Tested by exclusion, matching the default case of ShapeName, so the rectangle is whatever is
    // not one of the other three shapes. Its anti-aliasing box is disabled and keeps the tick it
    // had, as no setting is read for it.
    const bool rectangle = m_nShownSubTool != SUBTOOL_ELLIPSE && m_nShownSubTool != SUBTOOL_LASSO &&
                           m_nShownSubTool != SUBTOOL_POLYGON;
    auto* antialias = static_cast<QCheckBox*>(Control(IDC_ANTIALIAS));
    antialias->setEnabled(!rectangle);
    if (!rectangle)
        antialias->setChecked(m_settings.Get(kRegion, SelectionKey("Anti-Aliasing")));
}

// Stores the value in the tool's section and does nothing for a tool without one. The settings are
// written even when no tool object exists yet.
void COptionBarDlg::WriteSetting(int tool, const char* key, int value)
{
    const ToolSection* section = SectionOf(tool);
    if (!section)
        return;
    m_settings.Set(QString::fromLatin1(section->section), QString::fromLatin1(key), value);
    // The tool object, where there is one, paints with it from now on.
    const IFrameTool* frameTool = m_pFrame ? m_pFrame->GetTool(tool) : nullptr;
    // dynamic_cast of a null pointer gives null, so a missing frame, a missing tool and a tool of
    // another kind all end at the same test below.
    const auto* bridge = dynamic_cast<const CViewToolBridge*>(frameTool);
    auto* painting = bridge ? dynamic_cast<CBrushTool*>(bridge->GetTool()) : nullptr;
    if (!painting)
        return;
    // Just these two keys have a field in the brush object; other keys, such as "Value" or
    // "Contiguous", stop at the settings.
    if (QLatin1String(key) == QLatin1String("Opacity"))
        painting->m_nStrength = value;
    else if (QLatin1String(key) == QLatin1String("Merge Mode"))
        painting->m_nMode = value;
}

void COptionBarDlg::OnOpacity(int value)
{
    m_nOpacity = value;
    // The magic tool has a section but shows no opacity control, so no opacity is stored for it.
    if (m_nShownTool != TOOL_MAGIC)
        WriteSetting(m_nShownTool, "Opacity", value);
}

int COptionBarDlg::BlendModeFromBrushCommand(UINT id)
{
    // Maps the menu's command range onto consecutive blend modes: 32912 is 2 past
    // ID_BRUSH_MODE_FIRST and gives BLEND_NORMAL + 2. An id outside the range is returned
    // unchanged, and SetBrushMode then checks whether it names a mode.
    return id >= ID_BRUSH_MODE_FIRST && id <= ID_BRUSH_MODE_LAST ? int(id - ID_BRUSH_MODE_FIRST) + BLEND_NORMAL
                                                                 : int(id);
}

void COptionBarDlg::SetBrushMode(UINT commandId)
{
    m_nMode = BlendModeFromBrushCommand(commandId);
    if (!IsNamedBlendMode(m_nMode))
        return;
    m_mode.SetMode(g_BlendModeNames[size_t(m_nMode - BLEND_NORMAL)]);
    // For a tool without mode settings the button's caption changes but nothing is stored.
    if (const ToolSection* section = SectionOf(m_nShownTool); section && section->mode)
        WriteSetting(m_nShownTool, "Merge Mode", m_nMode);
}

void COptionBarDlg::ShowModeMenu()
{
    const QPoint corner = m_mode.mapToGlobal(QPoint(0, 0));
    const int bottom = corner.y() + m_mode.height();
    const QRect screen = m_mode.screen() ? m_mode.screen()->geometry() : QRect();
    // Opens the menu at the button's top edge instead of below it when fewer than 348 pixels
    // remain. On a screen 1080 high the limit is 732, so a button ending at 733 takes the upper
    // position.
    const int y = bottom > screen.height() - 348 ? corner.y() : bottom;
    const ToolSection* section = SectionOf(m_nShownTool);
    // The reverse of BlendModeFromBrushCommand: mode 100 gives 32910, which is
    // ID_BRUSH_MODE_FIRST. 0 matches no mode command, so no mode is ticked for a tool without one.
    const UINT ticked = section && section->mode ? UINT(m_nMode) + 32810 : 0;
    const UINT chosen = TrackPanelMenu(kModeMenu, QStringLiteral("Brush Mode"), CPoint(corner.x(), y),
                                       [ticked](UINT id) { return PanelMenuItemState{true, id == ticked}; }, this);
    if (chosen)
        OnCommand(chosen);
}

void COptionBarDlg::OnNumberEdited(UINT id)
{
    auto* edit = static_cast<QLineEdit*>(Control(id));
    const int limit = id == IDC_TOLERANCE ? kMaxTolerance : kMaxFeather;
    // The clamped number is put back in the field, so what the user sees is what gets stored:
    // typing 300 shows and saves 250.
    const int value = std::clamp(StrToInt(edit->text()), 0, limit);
    edit->setText(QString::number(value));
    if (id == IDC_TOLERANCE)
        WriteSetting(m_nShownTool, "Value", value);
    else if (m_nShownTool == TOOL_RGN)
        m_settings.Set(kRegion, SelectionKey("Feather Value"), value);
}

void COptionBarDlg::OnCheck(UINT id, bool on)
{
    if (id == IDC_ANTIALIAS) {
        // The rectangle's box is disabled, and this test keeps a value from being stored for it.
        if (m_nShownTool == TOOL_RGN && Control(IDC_ANTIALIAS)->isEnabled())
            m_settings.Set(kRegion, SelectionKey("Anti-Aliasing"), on);
        return;
    }
    WriteSetting(m_nShownTool, id == IDC_CONTIGUOUS ? "Contiguous" : "All Layers", on);
}

void COptionBarDlg::OnSampleSize(int index)
{
    // A read-only row of the settings: the page writes it itself.
    m_settings.Set(kEyeDropper, QStringLiteral("Sample Size"), index);
    WriteProfileInt(kEyeDropper, QStringLiteral("Sample Size"), index);
}

void COptionBarDlg::SendViewCommand(UINT id)
{
    if (CPhotoView* view = ActivePhotoView(m_pFrame))
        id == ID_VIEW_ACTUAL_PIXELS ? view->OnViewActualPixels() : view->OnViewFitWindow();
}

// A value of -1 means not measured and shows as "--" with no unit. Without a document every value
// is treated that way. The third value is the angle, which has no unit label.
void COptionBarDlg::ShowRulerValues(const CPhotoDoc* doc, int rulerUnit)
{
    const QString unit = UnitName(rulerUnit);
    for (int i = 0; i < 3; ++i) {
        const double value = doc ? doc->GetMeasurement().values[i] : -1.0;
        static_cast<QLabel*>(Control(kValueStatics[i]))->setText(value == -1.0 ? kNoValue : Formatted(value));
        if (i < 2)
            static_cast<QLabel*>(Control(kValueStatics[3 + i]))->setText(value == -1.0 ? QString() : unit);
    }
    // The labels are placed by hand without a Qt layout, so they have to be resized to fit their
    // new text.
    for (UINT id : kValueStatics)
        Control(id)->adjustSize();
}

// Converts through inches: 2.54 cm becomes 1 inch, and at 72 dpi that becomes 72 pixels. Just the
// two lengths are converted, since an angle does not depend on the ruler unit.
void COptionBarDlg::ConvertRulerUnit(CPhotoDoc* doc, int oldUnit, int newUnit)
{
    if (!doc || oldUnit == newUnit)
        return;
    // A document without a positive resolution counts as 72 dpi, which also keeps the pixel
    // conversion from dividing by zero.
    const double dpi = doc->GetResolution() > 0 ? doc->GetResolution() : 72.0;
    CPhotoDoc::Measurement m = doc->GetMeasurement();
    for (int i = 0; i < 2; ++i)
        if (m.values[i] != -1.0)
            m.values[i] = m.values[i] * InchesPer(oldUnit, dpi) / InchesPer(newUnit, dpi);
    DocumentEdit(*doc).SetMeasurement(m);
}

void COptionBarDlg::FollowFrame()
{
    if (!m_pFrame)
        return;
    // Comes first because the ruler test further down relies on m_nShownTool being up to date.
    ShowToolOptions(m_pFrame->GetCurrentToolIndex(), m_pFrame->GetSubTool());
    CPhotoView* view = ActivePhotoView(m_pFrame);
    CPhotoDoc* doc = view ? view->GetDocument() : nullptr;
    const int unit = m_pFrame->GetRulerUnit();
    // The stored lengths are converted before they are shown, so the numbers and the unit label
    // change together. Without an active document the call does nothing.
    if (m_nSeenUnit >= 0 && unit != m_nSeenUnit)
        ConvertRulerUnit(doc, m_nSeenUnit, unit);
    m_nSeenUnit = unit;
    if (m_nShownTool == TOOL_RULER)
        ShowRulerValues(doc, unit);
    Control(IDC_ACTUAL)->setEnabled(view != nullptr);
    Control(IDC_FIT)->setEnabled(view != nullptr);
}

LRESULT COptionBarDlg::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The slider's new value travels in wParam. Handled messages return 1, and everything else
    // goes to the base class.
    if (msg == UM_SLIDER_CHANGED) {
        OnOpacity(int(wParam));
        return 1;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == IDC_MODE) {
        ShowModeMenu();
        return 1;
    }
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDC_TYPE_NORMAL || LOWORD(wParam) == IDC_TYPE_REGION)) {
        SetTypeToolMode(LOWORD(wParam) == IDC_TYPE_REGION ? 1 : 0);
        return 1;
    }
    return CBarPageDlg::OnUserMessage(msg, wParam, lParam);
}

void COptionBarDlg::SetTypeToolMode(int mode)
{
    // Setting both buttons from one value keeps at most one of them down.
    m_typeNormal.SetDown(mode == 0);
    m_typeRegion.SetDown(mode == 1);
    // The type tool reads it from the tool settings at its next click.
    m_settings.Set(kTypeTool, kTypeToolType, mode);
}

void COptionBarDlg::OnPaint()
{
    CPaintDC dc(this);
    // The background has to be filled before the frame is drawn, or it would cover the frame.
    dc.FillSolidRect(0, 0, width(), height(), GetSysColor(COLOR_BTNFACE));
    DrawSunkenFrame(&dc, 0, 0, width(), height());
}
