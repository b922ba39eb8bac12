/*
 * Builds the TGA dialog from the shared alpha option dialog by giving it a control table, in which
 * each depth id stands at the same position as its label.
 */
#include "model/dialogs/CTgaOptionDlg.h"

namespace {

const AlphaDlgControls kTgaControls{
    {CTgaOptionDlg::IDC_DEPTH_8, CTgaOptionDlg::IDC_DEPTH_16, CTgaOptionDlg::IDC_DEPTH_24,
     CTgaOptionDlg::IDC_DEPTH_32},
    {"&8 bit/pixel", "&16 bit/pixel", "&24 bit/pixel", "&32 bit/pixel"},
    CTgaOptionDlg::IDC_SAVE_ALPHA,
};

} // namespace

CTgaOptionDlg::CTgaOptionDlg(const QString& path, KitBitmapHandle* bitmap, const KitBitmapHandle* coverage,
                             BOOL channelInUse, int colorMode, const RGBQUAD* palette, QWidget* parent)
    : CAlphaOptionDlg(path, bitmap, coverage, channelInUse, colorMode, palette, IDD, "TGA ｵﾌﾟｼｮﾝ", kTgaControls,
                      parent)
{
    // TGA adds no control of its own, hence nullptr.
    LayOut(nullptr);
}
