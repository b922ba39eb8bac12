/*
 * Builds the TIFF dialog from the shared alpha option dialog, adding one checkbox that decides
 * which of two format codes FormatCode reports.
 */
#include "model/dialogs/CTiffOptionDlg.h"

#include "model/dialogs/DialogItems.h"

#include <QCheckBox>

namespace {

// The last label reads "big" in the dialog as shipped.
const AlphaDlgControls kTiffControls{
    {CTiffOptionDlg::IDC_DEPTH_8, CTiffOptionDlg::IDC_DEPTH_16, CTiffOptionDlg::IDC_DEPTH_24,
     CTiffOptionDlg::IDC_DEPTH_32},
    {"&8 bit/pixel", "&16 bit/pixel", "&24 bit/pixel", "&32 big/pixel"},
    CTiffOptionDlg::IDC_SAVE_ALPHA,
};

} // namespace

CTiffOptionDlg::CTiffOptionDlg(const QString& path, KitBitmapHandle* bitmap, const KitBitmapHandle* coverage,
                               BOOL channelInUse, int colorMode, const RGBQUAD* palette, QWidget* parent)
    : CAlphaOptionDlg(path, bitmap, coverage, channelInUse, colorMode, palette, IDD, "TIFF ｵﾌﾟｼｮﾝ",
                      kTiffControls, parent),
      m_lzw(new QCheckBox(QString::fromUtf8("圧縮(LZW)")))
{
    SetDlgCtrlID(m_lzw, IDC_LZW);
    // Runs in the constructor body because the checkbox, a member of this class, is created only
    // after the base constructor has finished.
    LayOut(m_lzw);
}

int CTiffOptionDlg::FormatCode() const
{
    // Reads the box on each call, so the code follows its current state.
    return m_lzw->isChecked() ? KIT_FORMAT_TIF_LZW : KIT_FORMAT_TIF;
}
