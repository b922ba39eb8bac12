/*
 * Edits m_edited, a copy of the tool's gradient, through two stop strips, three number boxes and a
 * colour well. The strips hold the working stops: a change goes to a strip first, and RefreshViews
 * then copies both strips back into m_edited and repaints the previews. In the other direction a
 * strip reports a selection or drag through OnUserMessage, which reads the stop back into m_values
 * and the boxes. Edit hands the result to the tool on OK, whereas saving and deleting styles
 * changes the tool's list at once, whatever button closes the dialog.
 */
#include "panels/CGradSetupDlg.h"

#include "app/CMainFrame.h"
#include "kit/KitBitmapOps.h"
#include "kit/KitPaint.h"
#include "model/dialogs/DialogItems.h"
#include "model/dialogs/PreviewComposition.h"
#include "panels/CAlphaButton.h"
#include "panels/CColorButton.h"
#include "panels/CColorPickerDlg.h"
#include "panels/CColorWellButton.h"
#include "panels/COwnerDrawWnd.h"
#include "platform/Gdi.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "platform/ResStrings.h"
#include "platform/widgets/ModalDialog.h"
#include "tools/CGradationTool.h"
#include "tools/GradationDrawing.h"
#include "tools/PaintingTools.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <utility>

namespace {

constexpr UINT IDS_FILE_ERROR = 59455;
constexpr UINT IDS_ASK_DELETE = 32811;
constexpr UINT IDS_ASK_OVERWRITE = 32812;
constexpr UINT IDS_STANDARD_RESERVED = 32813;
constexpr UINT IDS_WARNING = 32816;
constexpr UINT WM_COLOR_STOP_SELECTED = 2018;
constexpr UINT WM_OPACITY_STOP_SELECTED = 2017;
constexpr UINT WM_COLOR_STOP_MOVED = 2016;
constexpr UINT WM_OPACITY_STOP_MOVED = 2015;
constexpr int kCheckerCell = 3;
constexpr UINT ID_GRADATION_STYLE = 32971;
// MapCommands binds each id here to its fill kind, so a further kind needs a row and a larger
// array size.
constexpr std::array<std::pair<UINT, GradientKind>, 4> kKindCommands{{{32972, GradientKind::Linear},
                                                                       {32973, GradientKind::Elliptical},
                                                                       {32974, GradientKind::Rectangular},
                                                                       {32975, GradientKind::Conic}}};

// Tells a typed zero from other text that converts to 0, for up to the three digits a value can
// have.
bool IsZeroText(const QString& text)
{
    return text == QLatin1String("0") || text == QLatin1String("00") || text == QLatin1String("000");
}

// Works on a copy, so the format stays unchanged. The name is inserted as plain text, and a
// percent sign in it has no effect.
QString Formatted(const QString& format, const QString& name)
{
    QString text = format;
    return text.replace(QLatin1String("%s"), name);
}

} // namespace

CGradSetupDlg::CGradSetupDlg(CGradationTool& tool, QWidget* parent)
    : QDialog(parent), m_tool(tool), m_edited(tool.Current()), m_colorStrip(new CColorButton(this)),
      m_opacityStrip(new CAlphaButton(this)),
      m_ramp(new COwnerDrawWnd(this, [this](CDC* dc, const CRect& item) { DrawPreview(dc, item, false); })),
      m_kind(new COwnerDrawWnd(this, [this](CDC* dc, const CRect& item) { DrawPreview(dc, item, true); })),
      m_well(new CColorWellButton(this)), m_combo(new QComboBox(this)),
      m_btnDelete(new QPushButton(QStringLiteral("ｽﾀｲﾙ削除(&D)"), this))
{
    // Layout must come first: it creates the boxes that ShowValue and the disabling loop below use
    // through m_edits.
    setWindowTitle(QStringLiteral("ｸﾞﾗﾃﾞｰｼｮﾝ"));
    Layout();
    // The style file is read when the tool's list is still empty. A failed read is reported and
    // the dialog opens all the same.
    if (m_tool.Styles().Count() == 0 && !m_tool.Styles().Read(m_tool.StyleFilePath()))
        AfxMessageBox(IDS_FILE_ERROR, MB_OK);
    // Set on the copy, as SelectStyle does for whatever it loads, so styles saved here and the
    // gradient returned on OK carry 255 steps.
    m_edited.Shape().maxSteps = 255;
    LoadStopStrips();
    FillStyleCombo();
    m_combo->setCurrentIndex(0);
    m_values[int(Field::ColorPosition)] = m_edited.ColorStops().empty() ? 0 : m_edited.ColorStops()[0].position;
    if (!m_edited.OpacityStops().empty()) {
        m_values[int(Field::Opacity)] = int(m_edited.OpacityStops()[0].value);
        m_values[int(Field::OpacityPosition)] = m_edited.OpacityStops()[0].position;
    }
    if (!m_edited.ColorStops().empty())
        m_well->SetColor(m_edited.ColorStops()[0].value);
    for (const Field f : {Field::ColorPosition, Field::Opacity, Field::OpacityPosition})
        ShowValue(f);
    // Nothing is selected yet.
    for (QLineEdit* edit : m_edits)
        edit->setEnabled(false);
    // EnableEdits turns the well and the fitting boxes on once a strip reports a selected stop.
    m_well->setEnabled(false);
    m_btnDelete->setEnabled(false);
}

CGradSetupDlg::~CGradSetupDlg() = default;

// Cancel leaves the tool's gradient untouched, since the dialog worked on a copy. On OK the name
// is reset because the edited gradient may have been loaded from a named style and would still
// carry that style's name.
int CGradSetupDlg::Edit(CGradationTool& tool, QWidget* parent)
{
    CGradSetupDlg dlg(tool, parent);
    const int result = ::DoModal(&dlg);
    if (result == IDOK) {
        tool.Current() = dlg.Edited();
        tool.Current().SetName(CGradation::StandardName());
    }
    return result;
}

// The tool is looked up when a command runs, not when it is mapped, and a null answer makes the
// command do nothing. The frame is captured by reference and so must outlive these handlers.
void CGradSetupDlg::MapCommands(CMainFrame& frame)
{
    frame.MapToolCommand(ID_GRADATION_STYLE, [&frame] {
        if (CGradationTool* tool = GradationToolOf(frame))
            Edit(*tool, &frame);
    });
    for (const auto& [id, kind] : kKindCommands) {
        frame.MapToolCommand(id, [&frame, kind = kind] {
            if (CGradationTool* tool = GradationToolOf(frame))
                tool->SetKind(kind);
        });
    }
}

QLineEdit* CGradSetupDlg::AddEdit(int id, Field field, const char* label, int y)
{
    auto* edit = new QLineEdit(this);
    SetDlgCtrlID(edit, id);
    edit->setGeometry(232, y, 36, 18);
    auto* text = new QLabel(QString::fromUtf8(label), this);
    text->setBuddy(edit);
    text->setGeometry(150, y + 2, 80, 16);
    (new QLabel(QStringLiteral("%"), this))->setGeometry(272, y + 2, 12, 16);
    // textEdited reports typing but not setText, so ShowValue can rewrite a box from inside
    // OnEditChanged without calling it again.
    connect(edit, &QLineEdit::textEdited, this, [this, field] { OnEditChanged(field); });
    // OnEditChanged lets a box stand empty while the user retypes; on leaving it, the value that
    // was stored for the empty text is shown.
    connect(edit, &QLineEdit::editingFinished, this, [this, field, edit] {
        if (edit->text().isEmpty())
            ShowValue(field);
    });
    m_edits[int(field)] = edit;
    return edit;
}

void CGradSetupDlg::Layout()
{
    setFixedSize(300, 290);
    (new QLabel(QStringLiteral("ｽﾀｲﾙ :"), this))->setGeometry(10, 12, 40, 16);
    SetDlgCtrlID(m_combo, IDC_STYLE);
    m_combo->setEditable(true);
    // Without NoInsert, Enter in the edit part would add the typed text as an entry, and the
    // entries would no longer match the style list, where entry i is style i - 1.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setGeometry(55, 10, 150, 22);
    // activated comes from the user's choice and not from setCurrentIndex, so code that changes
    // the entry itself must also set m_nSelectedStyle, as saving and deleting do.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        m_nSelectedStyle = index;
        SelectStyle(index);
    });
    SetDlgCtrlID(m_opacityStrip, IDC_OPACITY_STOPS);
    m_opacityStrip->setGeometry(10, 40, 16, 200);
    SetDlgCtrlID(m_ramp, IDC_RAMP);
    m_ramp->setGeometry(28, 45, 40, 190);
    SetDlgCtrlID(m_colorStrip, IDC_COLOR_STOPS);
    m_colorStrip->setGeometry(70, 40, 16, 200);
    SetDlgCtrlID(m_kind, IDC_KIND);
    m_kind->setGeometry(150, 45, 120, 90);
    m_opacityStrip->SetOwner(this);
    m_colorStrip->SetOwner(this);
    // The picker starts from the selected stop's colour, and anything but OK leaves that stop as
    // it was.
    m_colorStrip->SetDoubleClickHandler([this] {
        CColorPickerDlg picker(m_colorStrip->GetStopColor(), this);
        if (picker.DoModal() == IDOK)
            SetStopColor(picker.GetColor());
    });
    auto* save = new QPushButton(QStringLiteral("ｽﾀｲﾙ保存(&S)"), this);
    SetDlgCtrlID(save, IDC_SAVE);
    save->setGeometry(212, 10, 80, 22);
    connect(save, &QPushButton::clicked, this, &CGradSetupDlg::OnSaveStyle);
    SetDlgCtrlID(m_btnDelete, IDC_DELETE);
    m_btnDelete->setGeometry(212, 36, 80, 22);
    connect(m_btnDelete, &QPushButton::clicked, this, &CGradSetupDlg::OnDeleteStyle);
    (new QLabel(QStringLiteral("色 :"), this))->setGeometry(150, 147, 40, 16);
    SetDlgCtrlID(m_well, IDC_COLOR_WELL);
    m_well->setGeometry(232, 143, 36, 20);
    m_well->SetColorPicked([this](COLORREF colour) { SetStopColor(colour); });
    AddEdit(IDC_COLOR_POSITION, Field::ColorPosition, "位置 :", 170);
    AddEdit(IDC_OPACITY, Field::Opacity, "不透明度(&O) :", 196);
    AddEdit(IDC_OPACITY_POSITION, Field::OpacityPosition, "位置 :", 222);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(120, 255, 80, 22);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setGeometry(210, 255, 80, 22);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last because the track is measured from the geometry set above. The ramp starts at y 45
    // and the strips at 40, so each strip gets an offset of 5 and a length of 190, and position
    // 100 lies at y 195 of its 200 pixels.
    for (CGradientStopStrip* strip : {static_cast<CGradientStopStrip*>(m_colorStrip),
                                      static_cast<CGradientStopStrip*>(m_opacityStrip)}) {
        const QPoint top = m_ramp->mapToGlobal(QPoint(0, 0));
        const RECT track{top.x(), top.y(), top.x() + m_ramp->width(), top.y() + m_ramp->height()};
        strip->SetTrackRect(&track);
    }
}

// Rebuilds the box in list order behind the standard entry, so style i stands at entry i + 1. The
// callers then choose the current entry.
void CGradSetupDlg::FillStyleCombo()
{
    m_combo->clear();
    m_combo->addItem(CGradation::StandardName());
    for (int i = 0; i < m_tool.Styles().Count(); ++i)
        m_combo->addItem(m_tool.Styles().At(i).Name());
}

// Both strips must be loaded before RefreshViews, which copies their stops back into m_edited and
// would otherwise overwrite the new gradient with the previous stops.
void CGradSetupDlg::LoadStopStrips()
{
    m_colorStrip->SetStops(m_edited.ColorStops());
    m_opacityStrip->SetStops(m_edited.OpacityStops());
    RefreshViews();
}

// The strips' setters neither repaint nor tell the dialog, so code that changes a stop through
// them calls this afterwards. The stops are copied first, as the previews draw from m_edited.
void CGradSetupDlg::RefreshViews()
{
    m_edited.SetColorStops(m_colorStrip->GetStops());
    m_edited.SetOpacityStops(m_opacityStrip->GetStops());
    for (QWidget* w : std::initializer_list<QWidget*>{m_kind, m_colorStrip, m_opacityStrip, m_ramp, m_well})
        w->update();
}

// Entry 3 loads style 2; entry 0 or a negative index goes back to the tool's gradient, dropping
// unsaved changes. An index past the list leaves m_edited's stops as they are.
void CGradSetupDlg::SelectStyle(int index)
{
    m_btnDelete->setEnabled(index > 0);
    if (index <= 0)
        m_edited = m_tool.Current();
    else if (index <= m_tool.Styles().Count())
        m_edited = m_tool.Styles().At(index - 1);
    m_edited.Shape().maxSteps = 255;
    LoadStopStrips();
}

void CGradSetupDlg::OnSaveStyle()
{
    // The name is whatever stands in the edit part, typed or chosen. An empty one is ignored
    // silently, and the standard name is refused because entry 0 bears it.
    const QString name = m_combo->currentText();
    const QString warning = LoadResString(IDS_WARNING);
    if (name.isEmpty())
        return;
    if (name == CGradation::StandardName()) {
        MessageBoxWithCaption(LoadResString(IDS_STANDARD_RESERVED), warning, MB_OK | MB_ICONSTOP);
        return;
    }
    GradationStyles& styles = m_tool.Styles();
    const int existing = styles.Find(name);
    // The name is given to a copy, so m_edited keeps its own.
    CGradation saved = m_edited;
    saved.SetName(name);
    if (existing >= 0) {
        const QString question = Formatted(LoadResString(IDS_ASK_OVERWRITE), name);
        if (MessageBoxWithCaption(question, warning, MB_YESNO | MB_ICONQUESTION) == IDNO)
            return;
        // Replacing keeps the style's place in the list, so relabelling its entry is enough and
        // the box need not be refilled.
        styles.Replace(existing, saved);
        m_combo->setItemText(existing + 1, saved.Name());
        return;
    }
    styles.Append(saved);
    FillStyleCombo();
    // The new style is last, and entry 0 shifts the numbering by one: with four styles before,
    // Count() is now 5 and entry 5 is the new one.
    m_nSelectedStyle = styles.Count();
    m_combo->setCurrentIndex(m_nSelectedStyle);
    m_btnDelete->setEnabled(true);
}

void CGradSetupDlg::OnDeleteStyle()
{
    // Entry 0 is the tool's own gradient, and the removal concerns the entry
    // selected, so the question names that entry.
    if (m_nSelectedStyle <= 0 || m_nSelectedStyle > m_tool.Styles().Count())
        return;
    // Taken from the list rather than the box, whose edit part may hold other text the user has
    // typed.
    const QString name = m_tool.Styles().At(m_nSelectedStyle - 1).Name();
    const QString question = Formatted(LoadResString(IDS_ASK_DELETE), name);
    if (MessageBoxWithCaption(question, LoadResString(IDS_WARNING), MB_OKCANCEL | MB_ICONSTOP) != IDOK)
        return;
    // The entries after the removed one move up, so the box is refilled. SelectStyle(0) then loads
    // the tool's gradient and disables the delete button.
    m_tool.Styles().Remove(m_nSelectedStyle - 1);
    FillStyleCombo();
    m_combo->setCurrentIndex(0);
    m_nSelectedStyle = 0;
    SelectStyle(0);
}

// The strips send no data with their messages, so the values are fetched from the strip. A drag
// updates just the number here; the previews follow on release, when the strip reports the stop as
// selected and RefreshViews runs.
LRESULT CGradSetupDlg::OnUserMessage(UINT msg, WPARAM, LPARAM)
{
    switch (msg) {
    case WM_COLOR_STOP_SELECTED:
        OnColorStopSelected();
        break;
    case WM_OPACITY_STOP_SELECTED:
        OnOpacityStopSelected();
        break;
    case WM_COLOR_STOP_MOVED:
        m_values[int(Field::ColorPosition)] = m_colorStrip->GetStopPosition();
        ShowValue(Field::ColorPosition);
        break;
    case WM_OPACITY_STOP_MOVED:
        m_values[int(Field::OpacityPosition)] = m_opacityStrip->GetStopPosition();
        ShowValue(Field::OpacityPosition);
        break;
    default:
        break;
    }
    return 0;
}

// Position boxes open for inner stops alone, since the first and last stops stay in place. Colour
// and opacity can be changed on end stops too.
void CGradSetupDlg::EnableEdits(bool colour, bool innerStop)
{
    m_edits[int(Field::ColorPosition)]->setEnabled(colour && innerStop);
    m_edits[int(Field::Opacity)]->setEnabled(!colour);
    m_edits[int(Field::OpacityPosition)]->setEnabled(!colour && innerStop);
    m_well->setEnabled(colour);
}

void CGradSetupDlg::OnColorStopSelected()
{
    // The active flags change before RefreshViews repaints, so the focus rectangle leaves the
    // other strip in the same step.
    m_colorStrip->SetActive(TRUE);
    m_opacityStrip->SetActive(FALSE);
    m_well->SetColor(m_colorStrip->GetStopColor());
    RefreshViews();
    m_values[int(Field::ColorPosition)] = m_colorStrip->GetStopPosition();
    ShowValue(Field::ColorPosition);
    const int selected = m_colorStrip->GetSelected();
    // With three stops, index 1 is inner, while 0 and 2 are the ends and keep the position box
    // disabled.
    EnableEdits(true, selected > 0 && selected < int(m_colorStrip->GetStops().size()) - 1);
}

void CGradSetupDlg::OnOpacityStopSelected()
{
    m_opacityStrip->SetActive(TRUE);
    m_colorStrip->SetActive(FALSE);
    m_values[int(Field::Opacity)] = m_opacityStrip->GetStopValue();
    m_values[int(Field::OpacityPosition)] = m_opacityStrip->GetStopPosition();
    // Here too the flags are set before the repaint. Opacity and position are both read back,
    // because this strip feeds two boxes.
    RefreshViews();
    ShowValue(Field::Opacity);
    ShowValue(Field::OpacityPosition);
    const int selected = m_opacityStrip->GetSelected();
    EnableEdits(false, selected > 0 && selected < int(m_opacityStrip->GetStops().size()) - 1);
}

// Shared by the well and the double-click picker, so strip, well and m_edited agree whichever one
// the colour came from.
void CGradSetupDlg::SetStopColor(COLORREF colour)
{
    m_colorStrip->SetStopColor(colour);
    m_well->SetColor(colour);
    RefreshViews();
}

int& CGradSetupDlg::ValueOf(Field field) { return m_values[int(field)]; }

void CGradSetupDlg::ShowValue(Field field) { m_edits[int(field)]->setText(QString::number(ValueOf(field))); }

void CGradSetupDlg::OnEditChanged(Field field)
{
    const QString text = m_edits[int(field)]->text();
    const int v = StrToInt(text);
    const bool position = field != Field::Opacity;
    // Text outside 0 to 100, or text that converts to 0 without being a zero, is undone by showing
    // the last accepted value: typing 101 over 10 brings back 10.
    if (v < 0 || v > 100 || (!text.isEmpty() && v == 0 && !IsZeroText(text))) {
        ShowValue(field);
        return;
    }
    // Empty text is accepted so that a box can be cleared and retyped; until then it counts as
    // position 1 or opacity 0.
    int value = text.isEmpty() ? (position ? 1 : 0) : v;
    // The first and last stops keep 0 and 100 to themselves.
    if (position && !text.isEmpty() && (value == 0 || value == 100)) {
        // A typed 100 becomes 99 and a typed 0 becomes 1, and the box is rewritten at once to show
        // it.
        value = value == 0 ? 1 : 99;
        ValueOf(field) = value;
        ShowValue(field);
    }
    ValueOf(field) = value;
    if (field == Field::ColorPosition)
        m_colorStrip->SetStopPosition(value);
    else if (field == Field::OpacityPosition)
        m_opacityStrip->SetStopPosition(value);
    else
        m_opacityStrip->SetStopValue(value);
    RefreshViews();
}

// Serves both previews: the ramp is linear whatever the tool's kind, while the kind preview uses
// that kind. Everything is drawn into temporary bitmaps and painted to the item in one go.
void CGradSetupDlg::DrawPreview(CDC* dc, const CRect& item, bool kindPreview)
{
    const int w = item.Width(), h = item.Height();
    // All three handles are freed at the end whether or not they were allocated, so they start out
    // zeroed.
    KitBitmapHandle colours{}, coverage{}, shown{};
    if (w <= 0 || h <= 0 || KitAllocateBitmap(&colours, w, h, 24) != 1)
        return;
    const GradientKind kind = kindPreview ? m_tool.GetKind() : GradientKind::Linear;
    // The ramp runs down from position 0 at the top, as the strips do.
    POINT press{0, h - 1}, release{0, 0};
    // The other kinds start at the centre. For an item of 120 by 90 the press is at (60, 45) and
    // the release at (105, 45), half the shorter side away; a conic fill gets (61, 45), one pixel
    // to the right.
    if (kind != GradientKind::Linear) {
        press = POINT{w / 2, h / 2};
        release = POINT{kind == GradientKind::Conic ? w / 2 + 1 : w / 2 + std::min(w, h) / 2, h / 2};
    }
    // Coverage is needed just for a gradient with transparency. If its allocation fails, the
    // colours are drawn as opaque.
    const bool transparent = m_edited.HasTransparency() && KitAllocateBitmap(&coverage, w, h, 8) == 1;
    DrawGradation(m_edited, kind, press, release, &colours, transparent ? &coverage : nullptr);
    const KitBitmapHandle* painted = &colours;
    // The checker version replaces the plain colours if its bitmap can be had; otherwise painted
    // still points to colours.
    if (transparent && KitAllocateBitmap(&shown, w, h, 24) == 1) {
        preview::ComposeOverChecker(&shown, colours, coverage, RECT{0, 0, w, h},
                                    preview::OpacityThreshold(m_tool.GetOpacity()), kCheckerCell);
        painted = &shown;
    }
    const RECT src{0, 0, w, h};
    KitPaintBitmap(dc, painted, &src, nullptr, &item, nullptr, SRCCOPY);
    KitFreeBitmap(&shown);
    KitFreeBitmap(&coverage);
    KitFreeBitmap(&colours);
}
