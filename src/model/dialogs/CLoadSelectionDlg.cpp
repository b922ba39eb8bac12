/*
 * Maps a mode number to a radio button and back: DoModal checks the button whose group id equals
 * m_nMode, and accept stores the checked id there before the dialog closes.
 */
#include "model/dialogs/CLoadSelectionDlg.h"

#include "model/dialogs/DialogItems.h"
#include "platform/MessageBox.h"
#include "platform/widgets/ModalDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The template's size in dialog units.
constexpr int kWidthDlu = 118;
constexpr int kHeightDlu = 107;

} // namespace

CLoadSelectionDlg::CLoadSelectionDlg(QWidget* parent) : QDialog(parent), m_modes(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("IDD_%1").arg(int(IDD)));
    setWindowTitle(QStringLiteral("選択範囲の読み込み"));
    auto* column = new QVBoxLayout(this);
    // Tab order gives the combine modes: subtract comes before intersect.
    column->addWidget(CreateRadioGroup(QString(),
                                       {{IDC_NEW, "新規選択範囲(&N)"},
                                        {IDC_ADD, "選択範囲の追加(&A)"},
                                        {IDC_SUBTRACT, "選択範囲から削除(&S)"},
                                        {IDC_INTERSECT, "選択範囲の交差(&I)"}},
                                       m_modes));
    QDialogButtonBox* buttons = CreateOkCancel(this);
    column->addWidget(buttons);
    const QFontMetrics metrics(font());
    // A dialog unit is a quarter of the average character width and an eighth of the height: at an
    // average width of 6 pixels, 6 * 118 / 4 gives 177.
    resize(metrics.averageCharWidth() * kWidthDlu / 4, metrics.height() * kHeightDlu / 8);
}

int CLoadSelectionDlg::DoModal()
{
    // An m_nMode outside 0 to 3 has no button, so none gets checked.
    if (QAbstractButton* current = m_modes->button(m_nMode))
        current->setChecked(true);
    return ::DoModal(this);
}

void CLoadSelectionDlg::accept()
{
    // checkedId() is -1 with no button checked, which becomes mode 0, the new selection.
    m_nMode = std::max(0, m_modes->checkedId());
    QDialog::accept();
}
