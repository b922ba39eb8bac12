/*
 * Asks for the row order of a GIF, reduces the picture to the bits and colours its colour mode has
 * in kModeDepths, and writes it.
 */
#include "model/dialogs/CGifInterlaceDlg.h"

#include "model/dialogs/DialogItems.h"
#include "model/dialogs/SaveConversions.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QVBoxLayout>

#include <array>

namespace {

struct ModeDepth {
    int bits;
    int colors;
};

// By colour mode; RGB and grey take no palette.
constexpr std::array<ModeDepth, 6> kModeDepths{{{24, 0}, {8, 256}, {8, 256}, {4, 16}, {2, 4}, {1, 2}}};

} // namespace

CGifInterlaceDlg::CGifInterlaceDlg(const QString& path, KitBitmapHandle* bitmap, int colorMode,
                                   const RGBQUAD* palette, QWidget* parent)
    : CSaveOptionDlg(path, bitmap, IDD, "GIF ｵﾌﾟｼｮﾝ", parent), m_nColorMode(colorMode), m_pPalette(palette),
      m_rowOrder(new QButtonGroup(this))
{
    auto* contents = new QVBoxLayout;
    contents->addWidget(CreateRadioGroup(QString::fromUtf8("Row ｵｰﾀﾞｰ"),
                                         {{IDC_ROW_NONE, "無し(&N)"}, {IDC_ROW_INTERLACE, "ｲﾝﾀｰﾚｰｽ(&I)"}},
                                         m_rowOrder));
    SetContents(contents);
    // The field's value doubles as the button id, 0 for straight and 1 for interlaced.
    m_rowOrder->button(m_nRowOrder)->setChecked(true);
}

void CGifInterlaceDlg::OnOK()
{
    // No checked button gives -1, which counts as straight.
    m_nRowOrder = m_rowOrder->checkedId() == 1 ? 1 : 0;
    // The range is checked before the table is indexed. Mode 4 converts to 2 bits and 4 colours; a
    // mode of 6 or a negative one skips the conversion and passes 1, so the bitmap is written as
    // it is.
    const bool known = m_nColorMode >= 0 && size_t(m_nColorMode) < kModeDepths.size();
    const ModeDepth depth = known ? kModeDepths[size_t(m_nColorMode)] : kModeDepths[0];
    const int convert =
        known ? savedlg::ConvertForMode(m_pBitmap, m_nColorMode, depth.bits, depth.colors, m_pPalette) : 1;
    KitSaveOptions options;
    options.Flags = KIT_SAVE_INTERLACE;
    // The interlace flag is set either way; passing no options is what selects straight rows.
    WriteAndEnd(convert, KIT_FORMAT_GIF, 0, 0, m_nRowOrder ? &options : nullptr);
}
