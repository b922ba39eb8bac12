/*
 * Edits one folder path: OnInitDialog copies m_strFolder into the text field, and OnOK copies the
 * field back. The button beside the field fills it from a folder picker. Both public strings must
 * be set before the page is used.
 */
#include "app/CPreferencePagePlugIn.h"

#include "app/CFolderDialog.h"
#include "model/dialogs/DialogItems.h"
#include "platform/MessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CPreferencePagePlugIn::CPreferencePagePlugIn(QWidget* parent) : QWidget(parent), m_folder(new QLineEdit)
{
    setWindowTitle(QStringLiteral("ﾌﾟﾗｸﾞｲﾝ ﾌﾟﾛﾊﾟﾃｨ"));
    SetDlgCtrlID(m_folder, IDC_FOLDER);
    auto* choose = new QPushButton(QStringLiteral("選択(&C)..."));
    SetDlgCtrlID(choose, IDC_CHOOSE);
    choose->setAutoDefault(false);
    auto* group = new QGroupBox(QStringLiteral("ﾌﾟﾗｸﾞｲﾝ設定"));
    auto* grid = new QGridLayout(group);
    auto* label = new QLabel(QStringLiteral("ﾌﾟﾗｸﾞｲﾝﾌｫﾙﾀﾞ(&P) :"));
    label->setBuddy(m_folder);
    grid->addWidget(label, 0, 0, 1, 2);
    grid->addWidget(m_folder, 1, 0);
    grid->addWidget(choose, 1, 1);
    auto* note = new QLabel(QStringLiteral("ﾌﾟﾗｸﾞｲﾝﾌｫﾙﾀﾞが有効でない場合、効果ﾒﾆｭは表示されません。"));
    note->setWordWrap(true);
    grid->addWidget(note, 2, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch(1);
    connect(choose, &QPushButton::clicked, this, &CPreferencePagePlugIn::OnChooseFolder);
}

void CPreferencePagePlugIn::OnInitDialog()
{
    m_folder->setText(m_strFolder);
}

// The text is taken as it stands; whether the folder exists is not checked here.
void CPreferencePagePlugIn::OnOK()
{
    m_strFolder = m_folder->text();
}

// The picker opens at the folder in the field, if there is one. Cancelling it puts
// m_strStartFolder into the field, even over text typed since. m_strFolder stays as it is until
// OnOK.
void CPreferencePagePlugIn::OnChooseFolder()
{
    QString folder = m_folder->text();
    CFolderDialog picker(&folder, this);
    if (!folder.isEmpty())
        picker.setDirectory(folder);
    m_folder->setText(picker.DoModal() == IDOK ? folder : m_strStartFolder);
}
