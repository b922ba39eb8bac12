/*
 * Offers the BMP variants a picture's colour mode allows and writes the chosen one. The colour
 * mode is mapped to a bit depth, and that depth to a row of kDepths, whose index doubles as the
 * radio id. OnInitDialog shows this state and OnSelchangeFormat adjusts the RLE box. OnOK stores
 * the controls in the fields first, because FormatCode works from the fields, and then converts
 * and writes.
 */
#include "model/dialogs/CBmpOptionDlg.h"

#include "model/dialogs/DialogItems.h"
#include "model/dialogs/SaveConversions.h"
#include "platform/MessageBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <array>

namespace {

struct BmpDepth {
    int bits;
    int colors;
};

// By radio index.
constexpr std::array<BmpDepth, 4> kDepths{{{1, 2}, {4, 16}, {8, 256}, {24, 0}}};

// Values without a case of their own, unknown ones included, give 8.
int BitsForColorMode(int colorMode)
{
    switch (colorMode) {
    case 0: return 24;
    case 4: return 4;
    case 5: return 1;
    default: return 8;
    }
}

// Gives the radio index for a bit count: 8 is found at index 2. A count that is not in the table
// falls back to the last row, 24 bits.
int DepthIndexForBits(int bits)
{
    for (size_t i = 0; i < kDepths.size(); ++i)
        if (kDepths[i].bits == bits)
            return int(i);
    return int(kDepths.size()) - 1;
}

// RLE exists for 4- and 8-bit rows only.
bool RleAllowed(int bits) { return bits == 4 || bits == 8; }

} // namespace

CBmpOptionDlg::CBmpOptionDlg(const QString& path, KitBitmapHandle* bitmap, int colorMode, const RGBQUAD* palette,
                             QWidget* parent)
    : CSaveOptionDlg(path, bitmap, IDD, "BMP ｵﾌﾟｼｮﾝ", parent), m_pPalette(palette), m_nColorMode(colorMode),
      m_nBits(BitsForColorMode(colorMode)),
      m_format(CreateComboBox(IDC_FORMAT, {"Windows", "OS/2 Ver 1.x", "OS/2 Ver 2.x"})),
      m_depth(new QButtonGroup(this)), m_rle(new QCheckBox(QString::fromUtf8("圧縮(RLE)")))
{
    SetDlgCtrlID(m_rle, IDC_RLE);
    auto* formatBox = new QGroupBox(QString::fromUtf8("ﾌｧｲﾙ形式"));
    (new QVBoxLayout(formatBox))->addWidget(m_format);
    // The radios must stay in the order of kDepths, since their ids are used as indices into it.
    QGroupBox* depthBox = CreateRadioGroup(QString::fromUtf8("深さ"),
                                           {{IDC_DEPTH_1, "&1 bit"}, {IDC_DEPTH_4, "&4 bit"},
                                            {IDC_DEPTH_8, "&8 bit"}, {IDC_DEPTH_24, "&24 bit"}},
                                           m_depth);
    auto* contents = new QVBoxLayout;
    contents->addWidget(formatBox);
    contents->addWidget(depthBox);
    contents->addWidget(m_rle);
    SetContents(contents);
    connect(m_format, &QComboBox::currentIndexChanged, this, &CBmpOptionDlg::OnSelchangeFormat);
    OnInitDialog();
}

void CBmpOptionDlg::OnInitDialog()
{
    m_nDepth = DepthIndexForBits(m_nBits);
    // Only the mode's own depth stays enabled, so the user cannot pick another.
    for (QAbstractButton* radio : m_depth->buttons())
        radio->setEnabled(m_depth->id(radio) == m_nDepth);
    m_depth->button(m_nDepth)->setChecked(true);
    m_rle->setEnabled(RleAllowed(m_nBits));
    m_rle->setChecked(m_nCompress != 0);
    m_format->setCurrentIndex(m_nFormat);
}

void CBmpOptionDlg::OnSelchangeFormat(int item)
{
    // OS/2 bitmaps have no compression; back on Windows the box follows the depth again.
    m_rle->setEnabled(item == 0 && RleAllowed(m_nBits));
}

// Turns the stored fields into the toolkit's format. The file format is tested before compression
// because a disabled RLE box keeps its tick: ticking it and then choosing OS/2 1.x leaves
// m_nFormat 1 and m_nCompress 1, and the result is still KIT_FORMAT_OS2_BMP1.
int CBmpOptionDlg::FormatCode()
{
    if (m_nFormat == 1)
        return KIT_FORMAT_OS2_BMP1;
    if (m_nFormat == 2)
        return KIT_FORMAT_OS2_BMP2;
    if (!m_nCompress)
        return KIT_FORMAT_BMP;
    if (RleAllowed(kDepths[size_t(m_nDepth)].bits))
        return KIT_FORMAT_BMP_RLE;
    // Compression at 1 or 24 bits does not stop the export: the user is told and the file is
    // written uncompressed.
    AfxMessageBox(QString::fromUtf8("圧縮はｻﾎﾟｰﾄしていません。"), MB_OK);
    return KIT_FORMAT_BMP;
}

void CBmpOptionDlg::OnOK()
{
    m_nFormat = m_format->currentIndex();
    m_nCompress = m_rle->isChecked() ? 1 : 0;
    m_nDepth = m_depth->checkedId() < 0 ? m_nDepth : m_depth->checkedId();
    const int code = FormatCode();
    const BmpDepth depth = kDepths[size_t(m_nDepth)];
    // 24 bits needs no conversion, so the success value 1 is passed straight on. Colour mode 5
    // gives depth 1 and converts to 1 bit with 2 colours.
    const int convert =
        depth.bits == 24 ? 1 : savedlg::ConvertForMode(m_pBitmap, m_nColorMode, depth.bits, depth.colors, m_pPalette);
    WriteAndEnd(convert, code, 0, 0, nullptr);
}
