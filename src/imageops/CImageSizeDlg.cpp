/*
 * Keeps one pair of pixel sizes and a resolution behind several linked text fields. The typing
 * handlers convert a text to pixels and store it, through StoreCandidate for a side and directly
 * for the resolution; UpdateFields then rewrites the dependent texts from those numbers. The sizes
 * change while the user types, so they are a result only once the dialog has been accepted. On OK
 * the texts are checked first, then comes the question about large sizes, then the check of the
 * stored sizes. The constructor and accept leave the profile alone, so the dialog's owner calls
 * LoadProfile and SaveProfile.
 */
#include "imageops/CImageSizeDlg.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "imageops/DialogFields.h"
#include "imageops/ImageSizeUnits.h"
#include "model/dialogs/DialogItems.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"

using namespace imageops::imagesize;

namespace {

const char* const kSection = "Etc Section\\Image Size Section";
const char* const kTooLarge = "設定したｻｲｽﾞが大きすぎます。正常に動作しない場合があります。\n操作を続行しますか？";
const char* const kNoDecimals = "少数は入力できません。";
const char* const kAboveZero = "0以上の値を入力して下さい。";

// The field starts without a parent; adding it to a layout installed on a widget hands it to that
// widget, which then deletes it.
QLineEdit* Edit(int id)
{
    auto* edit = new QLineEdit;
    SetDlgCtrlID(edit, id);
    return edit;
}

QCheckBox* CheckBox(int id, const char* text)
{
    auto* box = new QCheckBox(QString::fromUtf8(text));
    SetDlgCtrlID(box, id);
    return box;
}

// Both ends are allowed. A value of 0 is turned down, so a conversion that rounds to nothing does
// not reach the stored sizes through the typing handlers.
bool Fits(int side)
{
    return side >= 1 && side <= kMaxSide;
}

// A pixel or resolution field takes no decimal point: the message, and the
// character typed last taken away again.
bool RefusedDecimal(QLineEdit* edit)
{
    if (!edit->text().contains(QLatin1Char('.')))
        return false;
    AfxMessageBox(QString::fromUtf8(kNoDecimals), MB_OK);
    // setText does not emit textEdited, so the shortened text starts no second pass; the calling
    // handler returns and the stored numbers stay as they were.
    edit->setText(edit->text().chopped(1));
    return true;
}

// The document side of a field in centimetres or inches.
double DocumentSize(const QLineEdit* edit, const QComboBox* unit, int wanted)
{
    // A size already in the wanted unit passes through unchanged; otherwise it is in the other of
    // the two units, so 10 inches wanted in centimetres gives 25.4.
    const double size = StrToDouble(edit->text());
    if (unit->currentIndex() == wanted)
        return size;
    return wanted == kCentimetres ? size * 2.54 : size * kInchesPerCentimetre;
}

} // namespace

CImageSizeDlg::CImageSizeDlg(int width, int height, int resolution, QWidget* parent)
    : QDialog(parent), m_nNewWidth(width), m_nNewHeight(height), m_nNewResolution(std::max(resolution, 1)),
      m_resolution(Edit(IDC_RESOLUTION)),
      m_resolutionUnit(CreateComboBox(IDC_RESOLUTION_UNIT, {"pixel/centimeter", "pixel/inch"})),
      m_keepRatio(CheckBox(IDC_KEEP_RATIO, "縦横比を固定(&C)")), m_resample(CheckBox(IDC_RESAMPLE, "画像の再ｻﾝﾌﾟﾙ(&I)"))
{
    setWindowTitle(QString::fromUtf8("ｻｲｽﾞ変更"));
    const int ids[2][4] = {{IDC_PIXEL_WIDTH, IDC_PIXEL_WIDTH_UNIT, IDC_DOC_WIDTH, IDC_DOC_WIDTH_UNIT},
                           {IDC_PIXEL_HEIGHT, IDC_PIXEL_HEIGHT_UNIT, IDC_DOC_HEIGHT, IDC_DOC_HEIGHT_UNIT}};
    // Index 0 is the width and 1 the height, so 1 - a finds the other side. The stored pointer
    // leads to the public member, which means that writing through an axis changes the dialog's
    // result directly.
    for (int a = 0; a < 2; ++a)
        m_axes[a] = {Edit(ids[a][0]), CreateComboBox(ids[a][1], {"Pixel", "%"}), Edit(ids[a][2]),
                     CreateComboBox(ids[a][3], {"centimeter", "inch"}), a == 0 ? width : height,
                     a == 0 ? &m_nNewWidth : &m_nNewHeight, a == 0 ? FIELD_PIXEL_WIDTH : FIELD_PIXEL_HEIGHT,
                     a == 0 ? FIELD_DOC_WIDTH : FIELD_DOC_HEIGHT};
    const char* const modeTexts[2] = {"ﾋﾟｸｾﾙ", "文書ｻｲｽﾞ"};
    const char* const sideTexts[2][2] = {{"幅(&W)", "高さ(&H)"}, {"幅", "高さ"}};
    auto* layout = new QVBoxLayout(this);
    for (int mode = 0; mode < 2; ++mode) {
        m_modes[mode] = new QRadioButton(QString::fromUtf8(modeTexts[mode]));
        SetDlgCtrlID(m_modes[mode], mode == 0 ? IDC_MODE_PIXELS : IDC_MODE_DOCUMENT);
        // clicked follows the user's action and not setChecked, which is why the constructor ends
        // with its own call of EnableGroups.
        connect(m_modes[mode], &QRadioButton::clicked, this, [this, mode] { EnableGroups(mode); });
        auto* group = new QWidget;
        auto* grid = new QGridLayout(group);
        for (int a = 0; a < 2; ++a) {
            QLineEdit* edit = mode == 0 ? m_axes[a].pixels : m_axes[a].document;
            auto* label = new QLabel(QString::fromUtf8(sideTexts[mode][a]));
            label->setBuddy(edit);
            grid->addWidget(label, a, 0);
            grid->addWidget(edit, a, 1);
            grid->addWidget(mode == 0 ? m_axes[a].pixelUnit : m_axes[a].documentUnit, a, 2);
        }
        if (mode == 1) {
            auto* label = new QLabel(QString::fromUtf8("解像度(&R)"));
            label->setBuddy(m_resolution);
            grid->addWidget(label, 2, 0);
            grid->addWidget(m_resolution, 2, 1);
            grid->addWidget(m_resolutionUnit, 2, 2);
        }
        m_groups[mode] = group;
        layout->addWidget(m_modes[mode]);
        layout->addWidget(group);
    }
    m_modes[0]->setChecked(true);
    layout->addWidget(m_keepRatio);
    layout->addWidget(m_resample);
    imageops::AddOkCancel(this, layout);
    for (int a = 0; a < 2; ++a) {
        const Axis& axis = m_axes[a];
        // textEdited is sent for typing but not for setText. UpdateFields can therefore rewrite
        // the linked fields without setting off their handlers in a circle; textChanged would not
        // give that.
        connect(axis.pixels, &QLineEdit::textEdited, this, [this, a] { OnPixelsTyped(a); });
        connect(axis.document, &QLineEdit::textEdited, this, [this, a] { OnDocumentTyped(a); });
        // A new unit only rewrites the text of its own field; the stored pixels do not move.
        connect(axis.pixelUnit, &QComboBox::activated, this, [this, a] { UpdateFields(m_axes[a].pixelField); });
        connect(axis.documentUnit, &QComboBox::activated, this, [this, a] { UpdateFields(m_axes[a].documentField); });
    }
    connect(m_resolution, &QLineEdit::textEdited, this, &CImageSizeDlg::OnResolutionTyped);
    connect(m_resolutionUnit, &QComboBox::activated, this, [this] { UpdateFields(FIELD_RESOLUTION); });
    // Ticking it goes back to the current size, whose proportions it keeps.
    connect(m_keepRatio, &QCheckBox::toggled, this, [this, resolution = m_nNewResolution](bool on) {
        if (!on)
            return;
        m_nNewWidth = m_axes[0].current;
        m_nNewHeight = m_axes[1].current;
        // This is the resolution captured when the dialog was built, already raised to at least 1,
        // and not the one typed since.
        m_nNewResolution = resolution;
        UpdateFields(FIELD_ALL);
    });
    m_keepRatio->setChecked(m_bKeepRatio);
    m_resample->setChecked(m_bResample);
    UpdateFields(FIELD_ALL);
    EnableGroups(m_nMode);
}

// Changes the check boxes and units but not the sizes. Missing flags count as set and missing
// units as the first entry.
void CImageSizeDlg::LoadProfile()
{
    const QString section = QString::fromUtf8(kSection);
    const auto read = [&section](const char* key, int fallback) {
        return GetProfileInt(section, QString::fromLatin1(key), fallback);
    };
    m_bKeepRatio = read("Constrain Proportions", 1) != 0;
    m_bResample = read("Resample Image", 1) != 0;
    // Without the blocker, ticking the box here would run the toggled handler and put the sizes
    // and resolution back to their opening values.
    const QSignalBlocker quiet(m_keepRatio);
    m_keepRatio->setChecked(m_bKeepRatio);
    m_resample->setChecked(m_bResample);
    const auto unit = [&read](QComboBox* combo, const char* key) {
        // The unit boxes have two entries, so a stored number outside 0 and 1 is pulled to the
        // nearer one: 7 selects entry 1.
        combo->setCurrentIndex(std::clamp(read(key, 0), 0, 1));
    };
    unit(m_axes[0].pixelUnit, "Pixel Width Unit");
    unit(m_axes[1].pixelUnit, "Pixel Height Unit");
    unit(m_axes[0].documentUnit, "Doc Width Unit");
    unit(m_axes[1].documentUnit, "Doc Height Unit");
    unit(m_resolutionUnit, "Resolution Unit");
    // activated is not emitted for setCurrentIndex, so the texts have to be rewritten for the
    // loaded units here.
    UpdateFields(FIELD_ALL);
}

// The units are read from the boxes as they stand, but the flags come from the members that accept
// fills; ticks changed since then are not written.
void CImageSizeDlg::SaveProfile() const
{
    const QString section = QString::fromUtf8(kSection);
    const auto write = [&section](const char* key, int value) {
        WriteProfileInt(section, QString::fromLatin1(key), value);
    };
    write("Constrain Proportions", m_bKeepRatio ? 1 : 0);
    write("Resample Image", m_bResample ? 1 : 0);
    write("Pixel Width Unit", m_axes[0].pixelUnit->currentIndex());
    write("Pixel Height Unit", m_axes[1].pixelUnit->currentIndex());
    write("Doc Width Unit", m_axes[0].documentUnit->currentIndex());
    write("Doc Height Unit", m_axes[1].documentUnit->currentIndex());
    write("Resolution Unit", m_resolutionUnit->currentIndex());
}

// Formats the fields whose bits are set from the stored pixels and resolution, the percentage
// being relative to the current size. It reads no text back, so rounding in a shown number does
// not creep into the stored one.
void CImageSizeDlg::UpdateFields(UINT fields)
{
    for (const Axis& axis : m_axes) {
        if (fields & axis.pixelField)
            axis.pixels->setText(FormatInt(axis.pixelUnit->currentIndex() == kPercent
                                               ? PixelsToPercent(*axis.stored, axis.current)
                                               : *axis.stored));
        if (fields & axis.documentField)
            axis.document->setText(
                FormatDouble(PixelsToDocument(*axis.stored, m_nNewResolution, axis.documentUnit->currentIndex())));
    }
    if (fields & FIELD_RESOLUTION)
        m_resolution->setText(FormatInt(ShownResolution(m_nNewResolution, m_resolutionUnit->currentIndex())));
}

// A mode other than 1 counts as 0. The mode also decides which field CheckModeFields puts the
// focus in.
void CImageSizeDlg::EnableGroups(int mode)
{
    m_nMode = mode == 1 ? 1 : 0;
    m_groups[0]->setEnabled(m_nMode == 0);
    m_groups[1]->setEnabled(m_nMode == 1);
}

// With the ratio kept, a document of 800 x 600 and a typed width of 400 give 300 for the height.
// The handlers leave the field being typed in out of the bits, so its text is not replaced under
// the caret.
void CImageSizeDlg::StoreCandidate(int a, int value, UINT fields)
{
    const Axis& axis = m_axes[a];
    const Axis& other = m_axes[1 - a];
    const int partner = m_keepRatio->isChecked() ? RatioPartner(value, axis.current, other.current) : *other.stored;
    // Both sides are stored or neither. After a refusal the typed text stays visible while the
    // members hold the last sizes that fitted.
    if (!Fits(value) || !Fits(partner))
        return;
    *axis.stored = value;
    *other.stored = partner;
    UpdateFields(fields);
}

void CImageSizeDlg::OnPixelsTyped(int a)
{
    const Axis& axis = m_axes[a];
    if (axis.pixels->text().isEmpty() || RefusedDecimal(axis.pixels))
        return;
    const int typed = StrToInt(axis.pixels->text());
    // A percentage is taken of the current size and not of the last typed one, so typing 5 and
    // then 50 does not compound.
    const int value = axis.pixelUnit->currentIndex() == kPercent ? PercentToPixels(axis.current, typed) : typed;
    const Axis& other = m_axes[1 - a];
    // With the ratio kept, the other side's pixels and both document sizes change; otherwise only
    // this side's document size does.
    StoreCandidate(a, value,
                   m_keepRatio->isChecked() ? other.pixelField | FIELD_DOC_WIDTH | FIELD_DOC_HEIGHT
                                            : axis.documentField);
}

void CImageSizeDlg::OnDocumentTyped(int a)
{
    const Axis& axis = m_axes[a];
    if (axis.document->text().isEmpty())
        return;
    const double size = StrToDouble(axis.document->text());
    // Nothing is stored for a zero, so the last good size remains behind the cleared field.
    if (size == 0) {
        AfxMessageBox(QString::fromUtf8(kAboveZero), MB_OK);
        axis.document->clear();
        return;
    }
    // The conversion uses the resolution stored at this moment: 10 inches at 300 pixels per inch
    // are 3000 pixels.
    const int value = DocumentToPixels(size, m_nNewResolution, axis.documentUnit->currentIndex());
    const Axis& other = m_axes[1 - a];
    StoreCandidate(a, value,
                   m_keepRatio->isChecked() ? FIELD_PIXEL_WIDTH | FIELD_PIXEL_HEIGHT | other.documentField
                                            : axis.pixelField);
}

// The document size stays; the pixel size follows the resolution.
void CImageSizeDlg::OnResolutionTyped()
{
    if (m_resolution->text().isEmpty() || RefusedDecimal(m_resolution))
        return;
    if (StrToDouble(m_axes[0].document->text()) == 0 || StrToDouble(m_axes[1].document->text()) == 0)
        UpdateFields(FIELD_PIXEL_WIDTH);
    const int typed = StrToInt(m_resolution->text());
    // Zero is stopped before it is stored because the range messages divide by the resolution.
    if (typed == 0) {
        AfxMessageBox(QString::fromUtf8("1以上の値を入力して下さい。"), MB_OK);
        m_resolution->clear();
        return;
    }
    // The sizes are converted to the length unit of the typed resolution, so that the product
    // below comes out in pixels.
    const int unit = m_resolutionUnit->currentIndex() == kPerCentimetre ? kCentimetres : kInches;
    int sides[2];
    for (int a = 0; a < 2; ++a)
        sides[a] = int(typed * DocumentSize(m_axes[a].document, m_axes[a].documentUnit, unit) + 0.5);
    // The member is kept in pixels per inch: 118 per centimetre gives 299.72 and is stored as 300.
    // The sides above use the typed number itself, so this rounding does not affect them.
    m_nNewResolution = unit == kCentimetres ? int(typed * 2.54 + 0.5) : typed;
    // The sizes keep their old values if one side does not fit. CheckDocumentField works the
    // pixels out again from the text and this resolution at OK.
    if (!Fits(sides[0]) || !Fits(sides[1]))
        return;
    m_nNewWidth = sides[0];
    m_nNewHeight = sides[1];
    UpdateFields(FIELD_PIXEL_WIDTH | FIELD_PIXEL_HEIGHT);
}

// The result is always false, so a check can show its message and fail in one return statement.
bool CImageSizeDlg::Refuse(QLineEdit* field, const QString& message)
{
    AfxMessageBox(message, MB_OK);
    field->setFocus();
    field->selectAll();
    return false;
}

bool CImageSizeDlg::CheckPixelField(int a)
{
    const Axis& axis = m_axes[a];
    const Axis& other = m_axes[1 - a];
    const int typed = StrToInt(axis.pixels->text());
    if (axis.pixelUnit->currentIndex() == kPixels) {
        // An oversized number equal to the stored one passes at this point; CheckModeFields still
        // tests the stored size.
        if (typed != *axis.stored && typed > kMaxSide)
            return Refuse(axis.pixels, QStringLiteral("ｻｲｽﾞが範囲を超えています。 %1 pixel.").arg(kMaxSide));
        return true;
    }
    const int pixels = int(float(axis.current) * float(typed) * 0.01f);
    if (pixels <= kMaxSide || pixels == *axis.stored)
        return true;
    // With the ratio kept one percentage scales both sides: the longer one limits it.
    const int limiting = m_keepRatio->isChecked() ? std::max(axis.current, other.current) : axis.current;
    // 3000000 is 100 percent times 30000 pixels. For a current width of 2000 and height of 4000
    // with the ratio kept, the height limits and the message names 750 percent instead of 1500.
    return Refuse(axis.pixels,
                  QStringLiteral("ｽｹｰﾙが範囲を超えています。 %1%.").arg(FormatDouble(3000000.0 / limiting, 1)));
}

// Works from the text and not from the stored size, because a typed size that did not fit was
// never stored.
bool CImageSizeDlg::CheckDocumentField(int a)
{
    const Axis& axis = m_axes[a];
    const Axis& other = m_axes[1 - a];
    const int unit = axis.documentUnit->currentIndex();
    if (DocumentToPixels(StrToDouble(axis.document->text()), m_nNewResolution, unit) <= kMaxSide)
        return true;
    // The other side may be the one that reaches the limit first.
    const bool otherLimits = m_keepRatio->isChecked() && other.current > axis.current;
    // The limit is scaled down to this side's share. At 300 pixels per inch, 76200 / 300 is 254
    // cm; for a width of 2000 beside a height of 4000 the ratio 0.5 makes it 127 cm.
    const double ratio = otherLimits ? double(axis.current) / other.current : 1.0;
    if (unit == kCentimetres)
        return Refuse(axis.document, QStringLiteral("ｻｲｽﾞが範囲を超えています。 %1 cm.")
                                         .arg(FormatDouble(76200.0 / m_nNewResolution * ratio, 1)));
    return Refuse(axis.document, QStringLiteral("ｻｲｽﾞが範囲を超えています。 %1 inch.")
                                     .arg(FormatDouble(double(kMaxSide / m_nNewResolution) * ratio, 1)));
}

// Tests the stored sizes after the texts have passed. The message goes to a field of the enabled
// group, since a disabled field cannot take the focus.
bool CImageSizeDlg::CheckModeFields()
{
    for (const Axis& axis : m_axes) {
        QLineEdit* field = m_nMode == 0 ? axis.pixels : axis.document;
        if (*axis.stored < 1)
            return Refuse(field, QString::fromUtf8(kAboveZero));
        if (*axis.stored > kMaxSide)
            return Refuse(field, QStringLiteral("%1以上の値は入力できません。").arg(kMaxSide));
    }
    return true;
}

bool CImageSizeDlg::ValidateFields()
{
    for (int a = 0; a < 2; ++a)
        if (!CheckPixelField(a))
            return false;
    for (int a = 0; a < 2; ++a)
        if (!CheckDocumentField(a))
            return false;
    // A field left empty, or holding text that was not stored, now shows the size that will really
    // be used.
    UpdateFields(FIELD_ALL);
    return true;
}

void CImageSizeDlg::accept()
{
    if (!ValidateFields())
        return;
    // A side of exactly 5000 raises no question. Any answer but OK leaves the dialog open with its
    // fields intact.
    if ((m_nNewWidth > kLargeSize || m_nNewHeight > kLargeSize) &&
        AfxMessageBox(QString::fromUtf8(kTooLarge), MB_OKCANCEL) != IDOK)
        return;
    if (!CheckModeFields())
        return;
    // The flags are copied last, so an OK that was refused leaves them unchanged.
    m_bKeepRatio = m_keepRatio->isChecked();
    m_bResample = m_resample->isChecked();
    QDialog::accept();
}
