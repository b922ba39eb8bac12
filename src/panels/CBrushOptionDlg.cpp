/*
 * Edits an image brush's spacing through a text edit and a slider that follow each other, and its
 * name through a plain edit. m_fSpacing is the value they share, a fraction in which 1.0 stands
 * for 100 percent: typing and slider messages write it at once and then update the other control.
 * The name is taken from its edit only in accept, so the caller must read the fields back after
 * IDOK and ignore them after a cancel.
 */
#include "panels/CBrushOptionDlg.h"

#include "model/dialogs/DialogItems.h"
#include "panels/BrushNumberEdits.h"
#include "platform/UserMessages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CBrushOptionDlg::CBrushOptionDlg(QWidget* parent)
    : QDialog(parent), m_editName(new QLineEdit(this)), m_editSpacing(new QLineEdit(this)),
      m_checkSpacing(new QCheckBox(QStringLiteral("範囲(&P)"), this)),
      m_btnCancel(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this))
{
    setWindowTitle(QStringLiteral("ﾌﾞﾗｼ ｵﾌﾟｼｮﾝ"));
    setFixedSize(260, 150);
    auto* nameLabel = new QLabel(QStringLiteral("名前(&N)"), this);
    nameLabel->setGeometry(12, 14, 50, 16);
    nameLabel->setBuddy(m_editName);
    SetDlgCtrlID(m_editName, IDC_NAME);
    m_editName->setGeometry(66, 12, 180, 20);
    SetDlgCtrlID(m_checkSpacing, IDC_SPACING_CHECK);
    m_checkSpacing->setGeometry(12, 46, 140, 17);
    SetDlgCtrlID(m_editSpacing, IDC_SPACING);
    m_editSpacing->setGeometry(180, 44, 40, 20);
    (new QLabel(QStringLiteral("%"), this))->setGeometry(224, 46, 16, 16);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(86, 114, 76, 22);
    ok->setDefault(true);
    m_btnCancel->setGeometry(170, 114, 76, 22);
    connect(ok, &QPushButton::clicked, this, &CBrushOptionDlg::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &CBrushOptionDlg::reject);
    connect(m_checkSpacing, &QCheckBox::clicked, this, [this](bool on) { m_bSpacing = on ? TRUE : FALSE; });
    connect(m_editSpacing, &QLineEdit::textEdited, this, &CBrushOptionDlg::OnSpacingEdited);
    GuardEmptyEdit(m_editSpacing, BrushNumber::Spacing, m_btnCancel);
}

CBrushOptionDlg::~CBrushOptionDlg() = default;

void CBrushOptionDlg::showEvent(QShowEvent* event)
{
    // The caller fills the fields between construction and DoModal.
    if (!m_bInitialised) {
        // A dialog that is hidden and shown again must not reload its controls over what the user
        // has typed.
        m_bInitialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CBrushOptionDlg::OnInitDialog()
{
    m_sldSpacing.Create(CRect(12, 76, 248, 91), this, IDC_SPACING_SLIDER);
    SetDlgCtrlID(&m_sldSpacing, IDC_SPACING_SLIDER);
    m_sldSpacing.SetRange(1, 500);
    // The slider counts whole percent from 1 to 500: a spacing of 0.25 becomes 25, and the cast
    // drops a fraction, so 0.255 also becomes 25.
    m_sldSpacing.SetPos(int(m_fSpacing * 100));
    m_strSpacing = OpeningSpacingText(m_fSpacing);
    m_editSpacing->setText(m_strSpacing);
    m_editName->setText(m_strName);
    m_checkSpacing->setChecked(m_bSpacing);
}

void CBrushOptionDlg::OnSpacingEdited()
{
    // An empty result means the text was refused; a message is then shown and the last good
    // spacing is put back.
    const std::optional<int> value = AcceptedBrushNumber(BrushNumber::Spacing, m_editSpacing->text());
    if (value) {
        m_fSpacing = SpacingOf(*value);
        m_sldSpacing.SetPos(*value);
        return;
    }
    ShowBrushNumberMessage(BrushNumber::Spacing);
    // With no good spacing to return to, 1 percent is used, which is the slider's lowest position.
    if (m_fSpacing == 0)
        m_fSpacing = 0.01f;
    // setText does not emit textEdited, so putting the text back does not run this handler again.
    m_editSpacing->setText(SpacingText(m_fSpacing));
}

LRESULT CBrushOptionDlg::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == UM_SLIDER_CHANGED && WindowFromParam<CCustomSlider>(lParam) == &m_sldSpacing) {
        m_fSpacing = SpacingOf(int(wParam));
        m_editSpacing->setText(SpacingText(m_fSpacing));
    }
    return 0;
}

void CBrushOptionDlg::accept()
{
    // No spacing of 0 leaves the dialog.
    if (RefuseEmptyEdit(m_editSpacing, BrushNumber::Spacing))
        return;
    // m_fSpacing and m_bSpacing are already up to date here; just the texts remain to be fetched.
    m_strName = m_editName->text();
    m_strSpacing = m_editSpacing->text();
    QDialog::accept();
}
