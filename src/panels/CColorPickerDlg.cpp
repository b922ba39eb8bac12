/*
 * Runs a modal picker around one set of six values, m_values, kept in step with the field control
 * and the edits. Typing goes from OnEditChange to the field, which completes the values and
 * returns them through TakeValues; a drag on the field comes back the same way. TakeValues then
 * updates the edits and the preview. The mode radios act on the field directly, and its mode is
 * read back on OK.
 */
#include "panels/CColorPickerDlg.h"

#include "model/dialogs/DialogItems.h"
#include "panels/CColorPickerField.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "platform/widgets/ModalDialog.h"

#include <QButtonGroup>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("ToolBarState\\MainToolBar\\");
const QString kModeKey = QStringLiteral("ColorMode");

constexpr std::array<const char*, 6> kRadioTexts = {"H:", "S:", "B:", "R:", "G:", "B:"};
constexpr std::array<int, 6> kRadioY = {113, 134, 157, 192, 215, 238};
constexpr std::array<int, 6> kEditY = {109, 132, 155, 189, 213, 236};
constexpr QSize kPreviewSize(78, 78);

// The order H, S, B, R, G, B is shared by the radios, the edits and the mode ids, so an index from
// 3 up means an RGB edit. The index must be 0 to 5, and the pointer is good for as long as v
// lives.
int* ValueOf(PickerValues& v, int edit)
{
    int* const fields[] = {&v.h, &v.s, &v.b, &v.r, &v.g, &v.bl};
    return fields[edit];
}

QColor ToColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

CColorPickerDlg::CColorPickerDlg(COLORREF initial, QWidget* parent)
    : QDialog(parent), m_crInitial(initial), m_field(new CColorPickerField(this)), m_preview(new QLabel(this)),
      m_modes(new QButtonGroup(this))
{
    setWindowTitle(QString::fromUtf8("ｶﾗｰﾋﾟｯｶｰ"));
    setFixedSize(415, 350);
    SetDlgCtrlID(m_field, IDC_FIELD);
    m_field->setGeometry(13, 15, 300, 266);
    SetDlgCtrlID(m_preview, IDC_PREVIEW);
    m_preview->setGeometry(320, 18, kPreviewSize.width(), kPreviewSize.height());
    for (int i = 0; i < 6; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(kRadioTexts[size_t(i)]), this);
        SetDlgCtrlID(radio, kRadioIds[size_t(i)]);
        radio->setGeometry(320, kRadioY[size_t(i)], 32, 17);
        m_modes->addButton(radio, PICKER_MODE_HUE + i);
        auto* edit = new QLineEdit(this);
        SetDlgCtrlID(edit, kEditIds[size_t(i)]);
        edit->setGeometry(355, kEditY[size_t(i)], 37, 21);
        m_edits[size_t(i)] = edit;
        // textEdited reports typing but not setText, so TakeValues can rewrite the edits without
        // coming back into OnEditChange.
        connect(edit, &QLineEdit::textEdited, this, [this, i] { OnEditChange(i); });
    }
    auto* degree = new QLabel(QString::fromUtf8("°"), this);
    SetDlgCtrlID(degree, 1407);
    degree->setGeometry(393, 114, 10, 9);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(210, 295, 88, 21);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), this);
    cancel->setGeometry(310, 295, 88, 21);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_modes, &QButtonGroup::idClicked, m_field, &CColorPickerField::SetMode);
    OnInitDialog();
}

int CColorPickerDlg::DoModal()
{
    // Without the leading :: the lookup would stop at this member, which takes no argument.
    return ::DoModal(this);
}

void CColorPickerDlg::OnInitDialog()
{
    const int mode = GetProfileInt(kSection, kModeKey, PICKER_MODE_HUE);
    m_values = CompletePickerValues({0, 0, 0, GetRValue(m_crInitial), GetGValue(m_crInitial), GetBValue(m_crInitial)},
                                    true);
    // Init places its markers from Values(), so m_values must be complete before it runs.
    m_field->Init(this, mode);
    TakeValues(m_values);
    // A stored mode outside the six has no radio, and button() would return null for it, so hue is
    // checked instead.
    const int checked = mode > PICKER_MODE_HUE && mode <= PICKER_MODE_BLUE ? mode : PICKER_MODE_HUE;
    m_modes->button(checked)->setChecked(true);
}

void CColorPickerDlg::TakeValues(const PickerValues& values)
{
    m_values = values;
    PickerValues shown = values;
    // The edit being typed into keeps a text that reads as its value, so a
    // lone sign or an emptied edit is not overwritten under the caret.
    for (int i = 0; i < 6; ++i) {
        QLineEdit* edit = m_edits[size_t(i)];
        const int value = *ValueOf(shown, i);
        const QString text = FormatInt(value);
        // Typing 300 for red is clamped to 255, which the text does not read as, so it is
        // replaced; 007 stays as typed while the value is 7.
        if (edit->text() != text && !(i == m_typing && StrToInt(edit->text()) == value))
            edit->setText(text);
    }
    RefreshPreview();
}

void CColorPickerDlg::RefreshPreview()
{
    QImage image(kPreviewSize, QImage::Format_RGB32);
    image.fill(ToColor(m_crInitial));
    const int half = kPreviewSize.height() / 2;
    // Rows 0 to 38 take the new colour, and the initial one stays in rows 39 to 77.
    for (int y = 0; y < half; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)), image.width(), ToColor(GetColor()).rgb());
    m_preview->setPixmap(QPixmap::fromImage(image));
}

void CColorPickerDlg::OnEditChange(int edit)
{
    PickerValues typed = m_values;
    for (int i = 0; i < 6; ++i)
        *ValueOf(typed, i) = StrToInt(m_edits[size_t(i)]->text());
    // A hue past a full turn starts again at 0, not at 360.
    if (typed.h < 0 || typed.h > 360)
        typed.h = 0;
    // Hue has its own range, so the clamp starts at index 1; S and B run to 255 as well, not to
    // 100.
    for (int i = 1; i < 6; ++i)
        *ValueOf(typed, i) = std::clamp(*ValueOf(typed, i), 0, 255);
    // SetValues calls TakeValues before it returns, so the mark is needed just for the length of
    // this call.
    m_typing = edit;
    m_field->SetValues(typed, TRUE, edit >= 3);
    m_typing = -1;
}

void CColorPickerDlg::accept()
{
    WriteProfileInt(kSection, kModeKey, m_field->GetMode());
    QDialog::accept();
}
