/*
 * Lets the user set a hot key and converts between key codes and list positions through one table
 * of ranges. OnInitDialog() puts the public members into the controls. A key goes back to
 * m_nHotKey as soon as an item is picked, while the modifiers are collected in OnOK(), so the two
 * members are sure to match the controls only after OnOK().
 */
#include "app/CScreenCaptureOptionGeneralPage.h"

#include "model/dialogs/DialogItems.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// '0'-'9', 'A'-'Z' and F1-F12 as virtual-key codes, in the list's order.
struct KeyRange {
    int firstIndex;
    int firstKey;
    int count;
};
// The ranges must follow one another without gaps, as the list is filled with 10 + 26 + 12 = 48
// items.
constexpr KeyRange kKeyRanges[] = {{0, '0', 10}, {10, 'A', 26}, {36, 112, 12}};

QString KeyName(int index)
{
    const int key = CScreenCaptureOptionGeneralPage::ComboIndexToKey(index);
    // Item 45 has key 112 + 45 - 36 = 121, shown as F10.
    return index < 36 ? QString(QChar(key)) : QStringLiteral("F%1").arg(key - 111);
}

} // namespace

int CScreenCaptureOptionGeneralPage::KeyToComboIndex(int key)
{
    for (const KeyRange& range : kKeyRanges) {
        // Key 67, the letter C, gives item 10 + 67 - 65 = 12.
        if (key >= range.firstKey && key < range.firstKey + range.count)
            return range.firstIndex + key - range.firstKey;
    }
    return 0;
}

int CScreenCaptureOptionGeneralPage::ComboIndexToKey(int index)
{
    for (const KeyRange& range : kKeyRanges) {
        if (index >= range.firstIndex && index < range.firstIndex + range.count)
            return range.firstKey + index - range.firstIndex;
    }
    return kKeyRanges[0].firstKey;
}

CScreenCaptureOptionGeneralPage::CScreenCaptureOptionGeneralPage(QWidget* parent)
    : QWidget(parent), m_key(new QComboBox), m_ctrl(new QCheckBox), m_shift(new QCheckBox), m_alt(new QCheckBox)
{
    setWindowTitle(QStringLiteral("全般"));
    SetDlgCtrlID(m_key, IDC_KEY);
    SetDlgCtrlID(m_ctrl, IDC_CTRL);
    SetDlgCtrlID(m_shift, IDC_SHIFT);
    SetDlgCtrlID(m_alt, IDC_ALT);
    for (int i = 0; i < 48; ++i)
        m_key->addItem(KeyName(i));
    auto* cancel = new QLineEdit(QStringLiteral("ESC"));
    SetDlgCtrlID(cancel, IDC_CANCEL_KEY);
    cancel->setEnabled(false);
    auto* hotKey = new QGroupBox(QStringLiteral("ﾎｯﾄｷｰ"));
    auto* grid = new QGridLayout(hotKey);
    int column = 0;
    // Each modifier takes two columns, one for the box and one for the plus sign, which leaves
    // column 6 for the key list.
    for (const auto& [label, check] : {std::pair{"Ctrl ", m_ctrl}, std::pair{"Shift", m_shift}, std::pair{"Alt", m_alt}}) {
        grid->addWidget(new QLabel(QString::fromLatin1(label)), 0, column);
        grid->addWidget(check, 1, column++);
        grid->addWidget(new QLabel(QStringLiteral("+")), 1, column++);
    }
    grid->addWidget(m_key, 1, column);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hotKey);
    layout->addWidget(new QLabel(QStringLiteral("ｷｬﾝｾﾙｷｰ")));
    layout->addWidget(cancel);
    layout->addStretch(1);
    // The hot key changes only when the user picks another item.
    connect(m_key, &QComboBox::activated, this, [this](int index) { m_nHotKey = ComboIndexToKey(index); });
}

// setCurrentIndex() does not emit activated, so a key that is not in the list shows as item 0 but
// stays in m_nHotKey until the user picks one.
void CScreenCaptureOptionGeneralPage::OnInitDialog()
{
    m_alt->setChecked(m_nModifiers & MOD_ALT);
    m_ctrl->setChecked(m_nModifiers & MOD_CTRL);
    m_shift->setChecked(m_nModifiers & MOD_SHIFT);
    m_key->setCurrentIndex(KeyToComboIndex(m_nHotKey));
}

void CScreenCaptureOptionGeneralPage::OnOK()
{
    m_nModifiers = (m_alt->isChecked() ? MOD_ALT : 0) | (m_ctrl->isChecked() ? MOD_CTRL : 0) |
                   (m_shift->isChecked() ? MOD_SHIFT : 0);
}
