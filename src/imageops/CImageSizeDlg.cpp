#include "imageops/CImageSizeDlg.h"

#include <optional>

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "imageops/DialogFields.h"
#include "model/dialogs/DialogItems.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

namespace {

const char* const kSection = "Etc Section\\Image Size Section";
const char* const kTooLarge = "設定したｻｲｽﾞが大きすぎます。正常に動作しない場合があります。\n操作を続行しますか？";

QLineEdit* NumberEdit(int id, int value)
{
    auto* edit = new QLineEdit(QString::number(value));
    SetDlgCtrlID(edit, id);
    return edit;
}

QCheckBox* CheckBox(int id, const char* text)
{
    auto* box = new QCheckBox(QString::fromUtf8(text));
    SetDlgCtrlID(box, id);
    return box;
}

// The partner side for a typed one, from the current proportions.
int Partner(int typed, int side, int otherSide)
{
    return int(typed / (double(side) / otherSide) + 0.5);
}

} // namespace

CImageSizeDlg::CImageSizeDlg(int width, int height, int resolution, QWidget* parent)
    : QDialog(parent), m_nNewWidth(width), m_nNewHeight(height), m_nNewResolution(resolution), m_nWidth(width),
      m_nHeight(height), m_width(NumberEdit(IDC_PIXEL_WIDTH, width)), m_height(NumberEdit(IDC_PIXEL_HEIGHT, height)),
      m_resolution(NumberEdit(IDC_RESOLUTION, resolution)), m_keepRatio(CheckBox(IDC_KEEP_RATIO, "縦横比を固定(&C)")),
      m_resample(CheckBox(IDC_RESAMPLE, "画像の再ｻﾝﾌﾟﾙ(&I)"))
{
    setWindowTitle(QString::fromUtf8("ｻｲｽﾞ変更"));
    auto* layout = new QVBoxLayout(this);
    auto* rows = new QFormLayout;
    rows->addRow(QString::fromUtf8("幅(&W) (pixel):"), m_width);
    rows->addRow(QString::fromUtf8("高さ(&H) (pixel):"), m_height);
    rows->addRow(QString::fromUtf8("解像度(&R) (pixel/inch):"), m_resolution);
    layout->addLayout(rows);
    layout->addWidget(m_keepRatio);
    layout->addWidget(m_resample);
    imageops::AddOkCancel(this, layout);
    connect(m_width, &QLineEdit::textEdited, this, [this] { FollowRatio(m_width, m_height, m_nWidth, m_nHeight); });
    connect(m_height, &QLineEdit::textEdited, this, [this] { FollowRatio(m_height, m_width, m_nHeight, m_nWidth); });
    // Ticking it goes back to the current size, whose proportions it keeps.
    connect(m_keepRatio, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            return;
        m_width->setText(QString::number(m_nNewWidth = m_nWidth));
        m_height->setText(QString::number(m_nNewHeight = m_nHeight));
    });
}

void CImageSizeDlg::LoadProfile()
{
    const QString section = QString::fromUtf8(kSection);
    m_bKeepRatio = GetProfileInt(section, QStringLiteral("Constrain Proportions"), 1) != 0;
    m_bResample = GetProfileInt(section, QStringLiteral("Resample Image"), 1) != 0;
    const QSignalBlocker quiet(m_keepRatio);
    m_keepRatio->setChecked(m_bKeepRatio);
    m_resample->setChecked(m_bResample);
}

void CImageSizeDlg::SaveProfile() const
{
    const QString section = QString::fromUtf8(kSection);
    WriteProfileInt(section, QStringLiteral("Constrain Proportions"), m_bKeepRatio ? 1 : 0);
    WriteProfileInt(section, QStringLiteral("Resample Image"), m_bResample ? 1 : 0);
}

void CImageSizeDlg::FollowRatio(QLineEdit* typed, QLineEdit* partner, int side, int otherSide)
{
    const std::optional<int> value = imageops::ReadRangedInt(typed, 1, kMaxSize, false);
    if (!value || !m_keepRatio->isChecked())
        return;
    const int other = Partner(*value, side, otherSide);
    if (other >= 1 && other <= kMaxSize)
        partner->setText(QString::number(other));
}

void CImageSizeDlg::accept()
{
    const std::optional<int> width = imageops::ReadRangedInt(m_width, 1, kMaxSize, true);
    const std::optional<int> height = width ? imageops::ReadRangedInt(m_height, 1, kMaxSize, true) : std::nullopt;
    const std::optional<int> resolution =
        height ? imageops::ReadRangedInt(m_resolution, 1, kMaxSize, true) : std::nullopt;
    if (!resolution)
        return;
    if ((*width > kLargeSize || *height > kLargeSize) &&
        AfxMessageBox(QString::fromUtf8(kTooLarge), MB_OKCANCEL) != IDOK)
        return;
    m_nNewWidth = *width;
    m_nNewHeight = *height;
    m_nNewResolution = *resolution;
    m_bKeepRatio = m_keepRatio->isChecked();
    m_bResample = m_resample->isChecked();
    QDialog::accept();
}
