/*
 * Builds the radius dialog in code and keeps the text field as its working state: the arrows
 * rewrite the text, and OK reads it back. m_dRadius starts as the caller's radius and changes only
 * when accept finds a value in range, so after Cancel it still holds the old one.
 */
#include "view/CFeatherDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "model/dialogs/DialogItems.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"

namespace {

// The arrows' range; smaller radii can only be typed.
constexpr int kSpinMin = 1;
constexpr int kSpinMax = 250;

QString RadiusText(double radius)
{
    return QString::number(radius, 'g', 15);
}

// The whole text is a number (blanks around it allowed).
bool ReadRadius(const QString& text, double* radius)
{
    bool ok = false;
    *radius = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(*radius);
}

} // namespace

CFeatherDlg::CFeatherDlg(double radius, QWidget* parent) : QDialog(parent), m_dRadius(radius), m_edit(new QLineEdit)
{
    setObjectName(QStringLiteral("IDD_%1").arg(int(IDD)));
    setWindowTitle(QStringLiteral("ぼかし"));
    SetDlgCtrlID(m_edit, IDC_RADIUS);
    m_edit->setAlignment(Qt::AlignRight);
    m_edit->setText(RadiusText(radius));
    auto* spin = new QWidget;
    SetDlgCtrlID(spin, IDC_SPIN);
    auto* arrows = new QVBoxLayout(spin);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    for (const auto& [arrow, direction] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto* button = new QToolButton;
        button->setArrowType(arrow);
        button->setObjectName(direction > 0 ? QStringLiteral("up") : QStringLiteral("down"));
        connect(button, &QToolButton::clicked, this, [this, direction = direction] { Step(direction); });
        arrows->addWidget(button);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("半径")));
    row->addWidget(m_edit);
    row->addWidget(spin);
    row->addWidget(new QLabel(QStringLiteral("ﾋﾟｸｾﾙ")));
    QDialogButtonBox* buttons = CreateOkCancel(this);
    auto* column = new QVBoxLayout(this);
    // The row's widgets were made without a parent; they become the dialog's children here.
    column->addLayout(row);
    column->addWidget(buttons);
}

void CFeatherDlg::Step(int direction)
{
    double radius = 0;
    // Clamping comes before the cast because a number such as 1e300 does not fit an int. The
    // fraction is cut: from 3.7, up gives 4 and down gives 2. Unreadable text counts as 1, so up
    // gives 2.
    const int whole = ReadRadius(m_edit->text(), &radius) ? int(std::clamp(radius, 0.0, kMaxRadius)) : kSpinMin;
    m_edit->setText(RadiusText(std::clamp(whole + direction, kSpinMin, kSpinMax)));
}

void CFeatherDlg::accept()
{
    double radius = 0;
    // Both limits themselves pass; a failing text is kept and selected for retyping.
    if (!ReadRadius(m_edit->text(), &radius) || radius < kMinRadius || radius > kMaxRadius) {
        AfxMessageBox(QStringLiteral("%1 と %2 の間の値で指定して下さい。").arg(RadiusText(kMinRadius), RadiusText(kMaxRadius)),
                      MB_OK);
        m_edit->setFocus();
        m_edit->selectAll();
        return;
    }
    m_dRadius = radius;
    QDialog::accept();
}
