/*
 * Edits one number, typed or stepped with two arrow buttons, and keeps it between 0 and kMaxCount.
 * An accepted change goes straight into m_nValue, with no OnOK step, so the caller must look at
 * the sheet's answer before using it.
 */
#include "app/CPreferencePageUndo.h"

#include "model/dialogs/DialogItems.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

CPreferencePageUndo::CPreferencePageUndo(QWidget* parent) : QWidget(parent), m_count(new QLineEdit)
{
    setWindowTitle(QStringLiteral("ｱﾝﾄﾞｩ/ﾘﾄﾞｩ ﾌﾟﾛﾊﾟﾃｨ"));
    SetDlgCtrlID(m_count, IDC_COUNT);
    auto* spin = new QWidget;
    SetDlgCtrlID(spin, IDC_SPIN);
    auto* arrows = new QVBoxLayout(spin);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    for (const auto& [arrow, step] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto* button = new QToolButton;
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        arrows->addWidget(button);
        // The copy step = step is needed because C++17 lambdas cannot capture a structured binding
        // by name.
        connect(button, &QToolButton::clicked, this, [this, step = step] { OnSpin(step); });
    }
    auto* group = new QGroupBox(QStringLiteral("ｱﾝﾄﾞｩ/ﾘﾄﾞｩ 設定"));
    auto* row = new QHBoxLayout(group);
    auto* label = new QLabel(QStringLiteral("ｱﾝﾄﾞｩ/ﾘﾄﾞｩ 回数 :"));
    label->setBuddy(m_count);
    row->addWidget(label);
    row->addWidget(m_count);
    row->addWidget(spin);
    row->addWidget(new QLabel(QStringLiteral("(最大 1,000)")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch(1);
    // textEdited comes from typing alone, so the setText calls in the handlers do not start
    // OnChangeCount again.
    connect(m_count, &QLineEdit::textEdited, this, &CPreferencePageUndo::OnChangeCount);
}

// Without this call, a refused entry would fall back to 0 and the arrows would count from 0.
void CPreferencePageUndo::SetInitialValue()
{
    m_nLastAccepted = m_nValue;
}

void CPreferencePageUndo::OnInitDialog()
{
    m_count->setText(FormatInt(m_nValue));
}

// Runs at each keystroke: with 100 accepted, one more digit making 1001 brings the notice and puts
// 100 back.
void CPreferencePageUndo::OnChangeCount()
{
    const int value = StrToInt(m_count->text());
    if (value >= 0 && value <= kMaxCount) {
        m_nValue = m_nLastAccepted = value;
        return;
    }
    AfxMessageBox(QStringLiteral("%1 と %2 の間の値で指定して下さい。").arg(0).arg(kMaxCount), MB_OK);
    m_nValue = m_nLastAccepted;
    m_count->setText(FormatInt(m_nLastAccepted));
}

// Steps from the last accepted count. At 1000 the up arrow gives 1001, clamped to 1000; at 0 the
// down arrow stays at 0.
void CPreferencePageUndo::OnSpin(int step)
{
    m_nValue = m_nLastAccepted = std::clamp(m_nLastAccepted + step, 0, kMaxCount);
    m_count->setText(FormatInt(m_nValue));
}
