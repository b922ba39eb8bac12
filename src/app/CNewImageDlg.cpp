/*
 * Asks for a new image's name, size, resolution and background, and hands the answer back only on
 * OK. Ask copies the settings into the dialog's fields, DoModal fills the controls from them, and
 * the edit handlers write typed values back as pixels and pixels per inch. The texts are only a
 * view of those numbers, so changing a unit rewrites the texts and leaves the numbers alone.
 * accept checks the held numbers before it lets the dialog close.
 */
#include "app/CNewImageDlg.h"

#include "app/UnitConversion.h"
#include "model/dialogs/DialogItems.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "platform/widgets/ModalDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The per-centimetre text is formatted with the factor in single precision.
constexpr float kInchPerCentimeterF = 0.39370078f;

const QString kAtLeastOne = QStringLiteral("1以上の値を入力して下さい。");


QLineEdit* CreateEdit(int id)
{
    auto* edit = new QLineEdit;
    SetDlgCtrlID(edit, id);
    return edit;
}

// 720 pixels at 72 pixels per inch read as 720, as 10 inches or as about 25.4 centimetres. The
// inch and centimetre cases divide by the resolution, so it must not be 0.
QString SizeText(int pixels, int unit, int resolution)
{
    switch (unit) {
    case CNewImageDlg::UNIT_INCH:
        return FormatDouble(double(pixels) / resolution);
    case CNewImageDlg::UNIT_CENTIMETER:
        return FormatDouble(double(pixels) / (resolution * kInchPerCentimeter));
    default:
        return FormatInt(pixels);
    }
}

} // namespace

// The combo boxes' index is stored directly as the unit, so the order of their entries has to
// match SizeUnit and ResolutionUnit.
CNewImageDlg::CNewImageDlg(QWidget* parent)
    : QDialog(parent), m_name(CreateEdit(IDC_NAME)), m_width(CreateEdit(IDC_WIDTH)), m_height(CreateEdit(IDC_HEIGHT)),
      m_resolution(CreateEdit(IDC_RESOLUTION)),
      m_widthUnit(CreateComboBox(IDC_WIDTH_UNIT, {"pixel", "inch", "centimeter"})),
      m_heightUnit(CreateComboBox(IDC_HEIGHT_UNIT, {"pixel", "inch", "centimeter"})),
      m_resolutionUnit(CreateComboBox(IDC_RESOLUTION_UNIT, {"pixel/centimeter", "pixel/inch"})),
      m_backgrounds(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("新規ｲﾒｰｼﾞ"));
    auto* name = new QFormLayout;
    name->addRow(QStringLiteral("名前(&N)"), m_name);

    auto* size = new QGroupBox(QStringLiteral("ｻｲｽﾞ"));
    auto* grid = new QGridLayout(size);
    const struct {
        const char* label;
        QLineEdit* edit;
        QComboBox* unit;
    } rows[] = {{"幅(&W)", m_width, m_widthUnit}, {"高さ(&H)", m_height, m_heightUnit},
                {"解像度(&R)", m_resolution, m_resolutionUnit}};
    int row = 0;
    for (const auto& r : rows) {
        auto* label = new QLabel(QString::fromUtf8(r.label));
        // The buddy makes the label's & shortcut move the focus to the edit beside it.
        label->setBuddy(r.edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(r.edit, row, 1);
        grid->addWidget(r.unit, row, 2);
        ++row;
    }
    QGroupBox* contents = CreateRadioGroup(
        QStringLiteral("内容"),
        {{IDC_WHITE, "白(&I)"}, {IDC_BACKGROUND_COLOR, "背景色(&B)"}, {IDC_TRANSPARENT, "透明(&T)"}}, m_backgrounds);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ｷｬﾝｾﾙ"));
    // accept() is virtual, so OK ends up in this class's override and its range check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(name);
    layout->addWidget(size);
    layout->addWidget(contents);
    layout->addWidget(buttons);

    // textEdited reports the user's typing only, never the dialog's own setText.
    connect(m_width, &QLineEdit::textEdited, this, [this] { OnChangeSize(m_width, m_nWidthUnit, &m_nWidth); });
    // The lambda reads the unit when the edit happens, so the text is converted in the unit
    // selected at that moment.
    connect(m_height, &QLineEdit::textEdited, this, [this] { OnChangeSize(m_height, m_nHeightUnit, &m_nHeight); });
    connect(m_resolution, &QLineEdit::textEdited, this, [this] { OnChangeResolution(); });
    const struct {
        QComboBox* combo;
        int* unit;
    } units[] = {{m_widthUnit, &m_nWidthUnit}, {m_heightUnit, &m_nHeightUnit}, {m_resolutionUnit, &m_nResolutionUnit}};
    for (const auto& u : units) {
        // activated reports the user's choice only, not the setCurrentIndex calls in OnInitDialog.
        // The member's address is captured by value because the units table is gone once the
        // constructor returns.
        connect(u.combo, &QComboBox::activated, this, [this, unit = u.unit](int index) {
            *unit = index;
            UpdateSizeTexts();
        });
    }
}

int CNewImageDlg::DoModal()
{
    OnInitDialog();
    return ::DoModal(this);
}

bool CNewImageDlg::Ask(NewImageSettings& settings, QWidget* parent)
{
    CNewImageDlg dlg(parent);
    // One table of pairs serves both directions, so a number added here is copied in before the
    // dialog and out after OK. On cancel, settings is left untouched.
    const std::pair<int*, int*> fields[] = {
        {&dlg.m_nWidth, &settings.width},
        {&dlg.m_nHeight, &settings.height},
        {&dlg.m_nResolution, &settings.resolution},
        {&dlg.m_nWidthUnit, &settings.widthUnit},
        {&dlg.m_nHeightUnit, &settings.heightUnit},
        {&dlg.m_nResolutionUnit, &settings.resolutionUnit},
        {&dlg.m_nBackground, &settings.background},
    };
    for (const auto& [field, setting] : fields)
        *field = *setting;
    dlg.m_strName = settings.title;
    if (dlg.DoModal() != IDOK)
        return false;
    for (const auto& [field, setting] : fields)
        *setting = *field;
    settings.title = dlg.m_strName;
    return true;
}

void CNewImageDlg::OnInitDialog()
{
    m_name->setText(m_strName);
    // A value without a matching button, such as the initial -1, leaves the choice as it is.
    if (QAbstractButton* background = m_backgrounds->button(m_nBackground))
        background->setChecked(true);
    m_widthUnit->setCurrentIndex(m_nWidthUnit);
    m_heightUnit->setCurrentIndex(m_nHeightUnit);
    m_resolutionUnit->setCurrentIndex(m_nResolutionUnit);
    UpdateSizeTexts();
}

// Rewrites the three texts from the held numbers, replacing anything half typed or cleared.
void CNewImageDlg::UpdateSizeTexts()
{
    m_width->setText(SizeText(m_nWidth, m_nWidthUnit, m_nResolution));
    m_height->setText(SizeText(m_nHeight, m_nHeightUnit, m_nResolution));
    // 72 pixels per inch show as 28 per centimetre (28.35 rounded). Only the text is rounded;
    // m_nResolution stays 72 unless the user edits the field.
    m_resolution->setText(m_nResolutionUnit == UNIT_PER_CENTIMETER
                              ? FormatInt(RoundHalfUp(m_nResolution * kInchPerCentimeterF))
                              : FormatInt(m_nResolution));
}

void CNewImageDlg::OnChangeSize(QLineEdit* edit, int unit, int* pixels)
{
    // An empty field is a normal stage of typing, so the last value is kept without a message.
    if (edit->text().isEmpty())
        return;
    const double value = StrToDouble(edit->text());
    if (value == 0.0) {
        AfxMessageBox(kAtLeastOne, MB_OK);
        // clear() does not emit textEdited, so this handler is not entered again, and *pixels
        // keeps its last value.
        edit->clear();
        return;
    }
    *pixels = UnitToPixels(value, unit, m_nResolution);
}

void CNewImageDlg::OnChangeResolution()
{
    QString text = m_resolution->text();
    if (text.isEmpty())
        return;
    // "7.2" brings the message, becomes "72" and is then read as 72. A lone point leaves nothing
    // to read, and the old resolution stays.
    if (text.contains(u'.')) {
        AfxMessageBox(QStringLiteral("少数は入力できません。"), MB_OK);
        // Every point goes, wherever it was typed or pasted, so the text
        // shows the whole number it is read as.
        text.remove(u'.');
        m_resolution->setText(text);
        if (text.isEmpty())
            return;
    }
    const int value = StrToInt(text);
    if (value == 0) {
        AfxMessageBox(kAtLeastOne, MB_OK);
        m_resolution->clear();
        return;
    }
    // Held per inch whatever the unit: 100 per centimetre is stored as 254, and 28 as 71 (71.12
    // rounded).
    m_nResolution = m_nResolutionUnit == UNIT_PER_CENTIMETER ? RoundHalfUp(value * 2.54) : value;
}

// Tests the held pixels and pixels per inch, not the texts, so the limits are the same in all
// units. Both ends are allowed: 30000 passes and 30001 does not. Checking stops at the first
// failure, so the user gets one message at a time.
bool CNewImageDlg::CheckRanges()
{
    const struct {
        int value;
        QLineEdit* edit;
    } fields[] = {{m_nWidth, m_width}, {m_nHeight, m_height}, {m_nResolution, m_resolution}};
    for (const auto& field : fields) {
        if (field.value < kMinValue || field.value > kMaxValue) {
            AfxMessageBox(QStringLiteral("%1 と %2 の間の値で指定して下さい。").arg(kMinValue).arg(kMaxValue), MB_OK);
            field.edit->setFocus();
            field.edit->selectAll();
            return false;
        }
    }
    return true;
}

void CNewImageDlg::accept()
{
    m_nWidthUnit = m_widthUnit->currentIndex();
    m_nHeightUnit = m_heightUnit->currentIndex();
    m_nResolutionUnit = m_resolutionUnit->currentIndex();
    // Returning without the base call keeps the dialog open for a correction. The name and
    // background are taken over only after the check has passed.
    if (!CheckRanges())
        return;
    m_strName = m_name->text();
    m_nBackground = m_backgrounds->checkedId();
    QDialog::accept();
}
