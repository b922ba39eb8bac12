/*
 * Keeps one JPEG rate in step between an edit and a slider, and writes the file with it. Slider
 * moves go straight into the edit, while typed text moves the slider only when it is in range. The
 * rate may therefore be out of range during typing, until OnRateEditDone clamps it. The
 * progressive box enables the level list, whose choice sets the number of passes.
 */
#include "model/dialogs/CJpegOptionDlg.h"

#include "model/dialogs/DialogItems.h"
#include "platform/Numbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

namespace {

// Level item i writes i + 3 passes.
constexpr int kFirstLevelPasses = 3;

} // namespace

CJpegOptionDlg::CJpegOptionDlg(const QString& path, KitBitmapHandle* bitmap, QWidget* parent)
    : CSaveOptionDlg(path, bitmap, IDD, "JPG ｵﾌﾟｼｮﾝ", parent), m_rate(new QLineEdit),
      m_slider(new QSlider(Qt::Horizontal)),
      m_progressive(new QCheckBox(QString::fromUtf8("ﾌﾟﾛｸﾞﾚｯｼﾌﾞ(&P)"))),
      m_levelLabel(new QLabel(QString::fromUtf8("ﾚﾍﾞﾙ :"))),
      m_level(CreateComboBox(IDC_LEVEL, {"3", "4", "5", "6", "7", "8"}))
{
    SetDlgCtrlID(m_rate, IDC_RATE);
    SetDlgCtrlID(m_slider, IDC_RATE_SLIDER);
    SetDlgCtrlID(m_progressive, IDC_PROGRESSIVE);
    SetDlgCtrlID(m_levelLabel, IDC_LEVEL_LABEL);
    auto* rateLabel = new QLabel(QString::fromUtf8("ﾚｰﾄ(&R)"));
    rateLabel->setBuddy(m_rate);
    auto* grid = new QGridLayout;
    grid->addWidget(rateLabel, 0, 0);
    grid->addWidget(m_rate, 0, 1, 1, 2);
    grid->addWidget(m_slider, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QString::fromUtf8("高品質")), 2, 0, Qt::AlignLeft);
    grid->addWidget(new QLabel(QString::fromUtf8("高圧縮")), 2, 2, Qt::AlignRight);
    auto* level = new QHBoxLayout;
    level->addWidget(m_progressive);
    level->addWidget(m_levelLabel);
    level->addWidget(m_level);
    grid->addLayout(level, 3, 0, 1, 3);
    SetContents(grid);
    connect(m_slider, &QSlider::valueChanged, this, &CJpegOptionDlg::OnRateSlider);
    connect(m_rate, &QLineEdit::textEdited, this, &CJpegOptionDlg::OnRateEdit);
    connect(m_rate, &QLineEdit::editingFinished, this, &CJpegOptionDlg::OnRateEditDone);
    connect(m_progressive, &QCheckBox::toggled, this, &CJpegOptionDlg::OnProgressive);
    OnInitDialog();
}

void CJpegOptionDlg::OnInitDialog()
{
    // The slider is already connected, so raising its minimum from 0 to 2 moves its value and runs
    // OnRateSlider; the next lines set the rate explicitly all the same.
    m_slider->setRange(kMinRate, kMaxRate);
    m_nRate = kMinRate;
    ShowRate();
    m_progressive->setChecked(m_bProgressive);
    // Called directly because toggled fires only on a change: a box that stays unticked would
    // leave the level controls enabled.
    OnProgressive(m_bProgressive);
    m_level->setCurrentIndex(0);
}

// Pushes m_nRate into both controls. The edit needs no blocker, since textEdited does not fire on
// setText.
void CJpegOptionDlg::ShowRate()
{
    m_strRate = FormatInt(m_nRate);
    m_rate->setText(m_strRate);
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(m_nRate);
}

void CJpegOptionDlg::OnRateSlider(int position)
{
    m_nRate = position;
    m_strRate = FormatInt(m_nRate);
    m_rate->setText(m_strRate);
}

void CJpegOptionDlg::OnRateEdit(const QString& text)
{
    m_strRate = text;
    m_nRate = StrToInt(text);
    // Typing "15" passes through 1, which leaves the slider alone, and then moves it to 15.
    if (m_nRate >= kMinRate && m_nRate <= kMaxRate) {
        // Without the blocker OnRateSlider would rewrite the edit and move the cursor while the
        // user types.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(m_nRate);
    }
}

void CJpegOptionDlg::OnRateEditDone()
{
    // A typed 300 becomes 255 and a 0 becomes 2; ShowRate then corrects both controls.
    m_nRate = std::clamp(StrToInt(m_rate->text()), kMinRate, kMaxRate);
    ShowRate();
}

void CJpegOptionDlg::OnProgressive(bool checked)
{
    m_bProgressive = checked ? TRUE : FALSE;
    m_levelLabel->setEnabled(checked);
    m_level->setEnabled(checked);
}

void CJpegOptionDlg::OnOK()
{
    // Clamps once more, so that the rate is in range however OK was reached.
    OnRateEditDone();
    KitSaveOptions options;
    // Item 0 gives 3 passes and item 5 gives 8.
    options.Passes = m_level->currentIndex() + kFirstLevelPasses;
    // There is no conversion step, so 1 is passed as its success. Without the progressive tick no
    // options go along and the level has no effect.
    WriteAndEnd(1, KIT_FORMAT_JPEG, 24, m_nRate, m_bProgressive ? &options : nullptr);
}
