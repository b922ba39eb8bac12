/*
 * Keeps a number field and a slider on one value while the dialog is open. Moving the slider
 * writes the field's text, and each text change goes through OnTextChanged, which accepts it,
 * clamps it or puts the last accepted text back. DoModal must run after m_nValue is set, because
 * it clamps that value and fills both controls from it.
 */
#include "view/CSelectModifyDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

#include "model/dialogs/DialogItems.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "platform/widgets/ModalDialog.h"

namespace {

// Indexed by Kind, so the order must match the enum.
const char* const kTitles[] = {"選択範囲拡張", "選択範囲縮小", "境界線"};

bool IsZeroText(const QString& text)
{
    return text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("00");
}

} // namespace

CSelectModifyDlg::CSelectModifyDlg(int kind, QWidget* parent)
    : QDialog(parent), m_nKind(kind), m_edit(new QLineEdit), m_slider(new QSlider(Qt::Horizontal)),
      m_label(new QLabel(QStringLiteral("値")))
{
    setObjectName(QStringLiteral("IDD_%1").arg(int(IDD)));
    setWindowTitle(QStringLiteral("拡張/収縮"));
    SetDlgCtrlID(m_edit, IDC_VALUE);
    SetDlgCtrlID(m_slider, IDC_SLIDER);
    SetDlgCtrlID(m_label, IDC_LABEL);
    m_slider->setRange(0, kMaxValue);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_label, 0, 0);
    grid->addWidget(m_edit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("px")), 0, 2);
    grid->addWidget(m_slider, 1, 0, 1, 3);
    QDialogButtonBox* buttons = CreateOkCancel(this);
    grid->addWidget(buttons, 0, 3, 2, 1);
    connect(m_slider, &QSlider::valueChanged, this, &CSelectModifyDlg::OnSliderMoved);
    // Every change, typed or set, as the edit's change notice has it.
    connect(m_edit, &QLineEdit::textChanged, this, &CSelectModifyDlg::OnTextChanged);
}

int CSelectModifyDlg::DoModal()
{
    if (m_nKind >= KIND_EXPAND && m_nKind <= KIND_BORDER) {
        setWindowTitle(QString::fromUtf8(kTitles[m_nKind]));
        m_label->setText(QStringLiteral("範囲"));
    }
    m_nValue = std::clamp(m_nValue, 0, kMaxValue);
    ShowValue(m_nValue);
    return ::DoModal(this);
}

void CSelectModifyDlg::ShowValue(int value)
{
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(value);
    m_nValue = value;
    // Stored before setText, which calls OnTextChanged at once when the text differs.
    m_strText = FormatInt(value);
    m_edit->setText(m_strText);
}

void CSelectModifyDlg::OnSliderMoved(int position)
{
    m_nValue = position;
    m_edit->setText(FormatInt(position));
}

void CSelectModifyDlg::OnTextChanged(const QString& text)
{
    const int n = StrToInt(text);
    if (n < 0 || n > kMaxValue) {
        // Typing 150 shows 100; the new text re-enters this handler and passes as in range.
        ShowValue(n < 0 ? 0 : kMaxValue);
        return;
    }
    // A result of 0 counts as a number only for empty text, "0" or "00".
    if (n == 0 && !IsZeroText(text)) {
        AfxMessageBox(QStringLiteral("整数を入力して下さい。"), MB_OK);
        // The earlier text was a number, so putting it back settles the value.
        m_edit->setText(m_strText);
        return;
    }
    // Without the blocker, emptying the field would move the slider to 0 and OnSliderMoved would
    // write "0" into it while the user is still typing.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(n);
    m_nValue = n;
    m_strText = text;
}
