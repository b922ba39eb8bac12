/*
 * Turns one slider value into a single tone table that is applied alike to the channels. The
 * slider callback stores a changed value and calls Recompute, which leads to CurrentAdjustment for
 * the function that does the work. The constructor ends with a request of its own, so a result is
 * computed before the user moves anything.
 */
#include "imageops/CFilterDlg.h"

#include "imageops/ToneTables.h"

namespace imageops {

CFilterDlg::CFilterDlg(const CorrectionSource& source, int kind, int minimum, int maximum, const char* caption,
                       QWidget* parent)
    : CCorrectionDlg(source, SelectionMix::Fractional, caption, IDC_PREVIEW_CHECK, parent), m_nKind(kind)
{
    setFixedSize(261, 366);
    const CSliderRows::Row row{IDC_VALUE, CRect(194, 12, 247, 32), IDC_SLIDER, CRect(13, 34, 247, 48), minimum,
                               maximum};
    Rows().Create(this, {&row, 1}, [this](int, int value, bool) {
        // A report that repeats the stored value costs no new computation.
        if (value == m_nValue)
            return;
        m_nValue = value;
        Recompute();
    });
    CreateCommon({CRect(13, 55, 247, 289), CRect(135, 297, 158, 320), CRect(160, 303, 221, 323),
                  CRect(223, 297, 246, 320), CRect(13, 299, 110, 320), CRect(60, 335, 148, 356),
                  CRect(160, 335, 248, 356)});
    Recompute();
}

CAdjustmentPreview::Adjustment CFilterDlg::CurrentAdjustment() const
{
    ToneTable table = IdentityTable();
    if (m_nKind == kContrast)
        table = ContrastTable(m_nValue * 10);
    else if (m_nKind == kSolarize)
        table = SolarizeTable(m_nValue);
    // The finished table is captured by value, so later slider moves can't alter an adjustment
    // already handed out. A contrast of 25, for example, carries ContrastTable(250).
    return [tables = ChannelTables::Uniform(table)](const KitBitmapHandle& source, KitBitmapHandle* target) {
        ApplyChannelTables(source, target, tables);
    };
}

} // namespace imageops
