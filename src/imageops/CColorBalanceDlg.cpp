/*
 * Edits a table of colour balance values, one for each pairing of slider and tone range, and turns
 * it into an adjustment for the base dialog. The sliders show only the values of the range in
 * m_nRange, and the radio buttons switch between ranges. Changes by the user are written to
 * m_settings before Recompute is called, so CurrentAdjustment can build its work from the settings
 * alone.
 */
#include "imageops/CColorBalanceDlg.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>

#include "model/dialogs/DialogItems.h"

namespace imageops {

namespace {

using D = CColorBalanceDlg;
// Left edge of the controls; at 170 wide they end at 402, which leaves a margin of 13 in the
// 415-wide dialog.
constexpr int kColumn = 232;

// The colours at the two ends of each slider.
const char* const kEnds[D::kSliders][2] = {{"ｼｱﾝ", "ﾚｯﾄﾞ"}, {"ﾏｾﾞﾝﾀ", "ｸﾞﾘｰﾝ"}, {"ｲｴﾛｰ", "ﾌﾞﾙｰ"}};

// Rows lie 50 apart: for s = 1, y is 63, the edit box spans 63 to 84 and the slider below it 89 to
// 103.
CSliderRows::Row SliderRow(int s, int editId, int sliderId)
{
    const int y = 13 + 50 * s;
    return {editId, CRect(kColumn + 120, y, kColumn + 170, y + 21), sliderId,
            CRect(kColumn, y + 26, kColumn + 170, y + 40), -100, 100};
}

// The order has to match kEnds and the first index of m_settings.value.
const CSliderRows::Row kRows[D::kSliders] = {
    SliderRow(0, D::IDC_CYAN_EDIT, D::IDC_CYAN_SLIDER),
    SliderRow(1, D::IDC_MAGENTA_EDIT, D::IDC_MAGENTA_SLIDER),
    SliderRow(2, D::IDC_YELLOW_EDIT, D::IDC_YELLOW_SLIDER),
};

// The position here becomes the button id, and so the second index of m_settings.value.
const DlgItemText kRanges[] = {{D::IDC_SHADOWS, "ｼｬﾄﾞｳ(&S)"},
                               {D::IDC_MIDTONES, "中間調(&M)"},
                               {D::IDC_HIGHLIGHTS, "ﾊｲﾗｲﾄ(&H)"}};

} // namespace

CColorBalanceDlg::CColorBalanceDlg(const CorrectionSource& source, QWidget* parent)
    : CCorrectionDlg(source, SelectionMix::TruncatedProducts, "ｶﾗｰﾊﾞﾗﾝｽ", IDC_PREVIEW_CHECK, parent),
      m_ranges(new QButtonGroup(this)), m_preserve(new QCheckBox(QString::fromUtf8("輝度を保持する(&L)"), this))
{
    setFixedSize(415, 305);
    for (int s = 0; s < kSliders; ++s) {
        AddLabel(0, kEnds[s][0], kColumn, 16 + 50 * s, 50, 15);
        AddLabel(0, kEnds[s][1], kColumn + 60, 16 + 50 * s, 55, 15);
    }
    Rows().Create(this, kRows, [this](int s, int value, bool final) {
        // Stored on intermediate moves too, but only a final value starts the computation.
        m_settings.value[s][m_nRange] = value;
        if (final)
            Recompute();
    });
    for (int r = 0; r < 3; ++r) {
        auto* radio = new QRadioButton(QString::fromUtf8(kRanges[r].text), this);
        Place(radio, kRanges[r].id, kColumn, 165 + 22 * r, 170, 21);
        m_ranges->addButton(radio, r);
    }
    m_ranges->button(m_nRange)->setChecked(true);
    connect(m_ranges, &QButtonGroup::idClicked, this, &CColorBalanceDlg::SelectRange);
    Place(m_preserve, IDC_PRESERVE, kColumn, 236, 170, 21);
    // Set before the connection below, so that showing the initial state starts no computation.
    m_preserve->setChecked(m_settings.preserveLuminosity);
    connect(m_preserve, &QCheckBox::toggled, this, [this](bool on) {
        if (on == m_settings.preserveLuminosity)
            return;
        m_settings.preserveLuminosity = on;
        Recompute();
    });
    CreateCommon({CRect(13, 13, 218, 218), CRect(103, 225, 128, 246), CRect(132, 231, 189, 242),
                  CRect(193, 225, 218, 246), CRect(13, 224, 98, 245), CRect(kColumn, 270, kColumn + 80, 293),
                  CRect(kColumn + 90, 270, kColumn + 170, 293)});
    ShowValues();
}

void CColorBalanceDlg::ShowValues()
{
    for (int s = 0; s < kSliders; ++s)
        Rows().Show(s, int(m_settings.value[s][m_nRange]));
}

void CColorBalanceDlg::SelectRange(int range)
{
    // The clamp keeps m_nRange a valid index. Switching ranges changes no setting, so nothing is
    // recomputed.
    m_nRange = std::clamp(range, 0, 2);
    ShowValues();
}

CAdjustmentPreview::Adjustment CColorBalanceDlg::CurrentAdjustment() const
{
    // The tables are built now and captured by value, so the worker thread never reads m_settings,
    // which the user may be changing meanwhile.
    return [tables = BuildColorBalanceTables(m_settings), preserve = m_settings.preserveLuminosity](
               const KitBitmapHandle& source, KitBitmapHandle* target) {
        ApplyColorBalance(source, target, tables, preserve);
    };
}

} // namespace imageops
