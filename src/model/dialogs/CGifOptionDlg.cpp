#include "model/dialogs/CGifOptionDlg.h"

#include "kit/KitBitmapOps.h"
#include "kit/KitColorResolution.h"
#include "model/dialogs/CPreviewWnd.h"
#include "model/dialogs/DialogItems.h"
#include "model/dialogs/SaveConversions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace {

// Conversion flags by item of the dither and palette combos.
constexpr std::array<int, 9> kDitherFlags{
    KIT_CRF_NO_DITHERING,          KIT_CRF_ORDERED_DITHERING, KIT_CRF_FLOYD_STEINBERG_DITHERING,
    KIT_CRF_STUCKI_DITHERING,      KIT_CRF_BURKES_DITHERING,  KIT_CRF_SIERRA_DITHERING,
    KIT_CRF_STEVENSON_ARCE_DITHERING, KIT_CRF_JARVIS_DITHERING, KIT_CRF_CLUSTERED_DITHERING,
};
constexpr std::array<int, 3> kPaletteFlags{KIT_CRF_FIXED_PALETTE, KIT_CRF_OPTIMIZED_PALETTE, KIT_CRF_WINDOWS_PALETTE};

template <size_t N>
int FlagOfItem(const std::array<int, N>& flags, int item)
{
    return item >= 0 && size_t(item) < N ? flags[size_t(item)] : flags[0];
}

QPushButton* CreateButton(int id, const char* text)
{
    auto* button = new QPushButton(QString::fromUtf8(text));
    SetDlgCtrlID(button, id);
    button->setAutoDefault(false);
    return button;
}

} // namespace

CGifOptionDlg::CGifOptionDlg(const QString& path, KitBitmapHandle* bitmap, QWidget* parent)
    : CSaveOptionDlg(path, bitmap, IDD, "GIF ｵﾌﾟｼｮﾝ", parent), m_placeholder(new QWidget),
      m_zoomText(new QLabel), m_bits(CreateComboBox(IDC_BITS, {"1 bit", "2 bit", "3 bit", "4 bit", "5 bit", "6 bit",
                                                               "7 bit", "8 bit"})),
      m_palette(CreateComboBox(IDC_PALETTE, {"Fixed Palette", "Optimized Palette", "Windows Palette"})),
      m_dither(CreateComboBox(IDC_DITHER, {"None", "Ordered", "Floyd Stein", "Stucki", "Burkes", "Sierra",
                                           "Stevenson Arce", "Jarvis", "Clustered"})),
      m_interlace(new QCheckBox(QString::fromUtf8("ｲﾝﾀｰﾚｰｽ(&I)")))
{
    InitBitmapHandle(&m_bmWork);
    InitBitmapHandle(&m_bmPreview);
    if (bitmap) {
        KitCopyBitmap(&m_bmWork, bitmap);
        m_sizeImage = CSize(bitmap->Width, bitmap->Height);
        if (KitAllocateBitmap(&m_bmPreview, bitmap->Width, bitmap->Height, 24) == 1)
            KitFillBitmap(&m_bmPreview, RGB(255, 255, 255));
    }
    SetDlgCtrlID(m_placeholder, IDC_PREVIEW);
    SetDlgCtrlID(m_zoomText, IDC_ZOOM_TEXT);
    SetDlgCtrlID(m_interlace, IDC_INTERLACE);
    m_placeholder->setFixedSize(kPreviewWidth, kPreviewHeight);
    QPushButton* zoomOut = CreateButton(IDC_ZOOM_OUT, "-");
    QPushButton* zoomIn = CreateButton(IDC_ZOOM_IN, "+");
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(zoomOut);
    zoomRow->addWidget(m_zoomText, 1, Qt::AlignCenter);
    zoomRow->addWidget(zoomIn);
    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf8("ﾋﾞｯﾄ/ﾋﾟｸｾﾙ(&B)"), m_bits);
    form->addRow(QString::fromUtf8("ﾊﾟﾚｯﾄ(&P)"), m_palette);
    form->addRow(QString::fromUtf8("ﾃﾞｨｻﾞ(&D)"), m_dither);
    form->addRow(m_interlace);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(m_placeholder);
    previewColumn->addLayout(zoomRow);
    auto* contents = new QHBoxLayout;
    contents->addLayout(previewColumn);
    contents->addLayout(form);
    SetContents(contents);
    connect(zoomOut, &QPushButton::clicked, this, &CGifOptionDlg::OnZoomOut);
    connect(zoomIn, &QPushButton::clicked, this, &CGifOptionDlg::OnZoomIn);
    OnInitDialog();
    for (QComboBox* combo : {m_bits, m_palette, m_dither})
        connect(combo, &QComboBox::currentIndexChanged, this, &CGifOptionDlg::UpdatePreview);
}

CGifOptionDlg::~CGifOptionDlg()
{
    KitFreeBitmap(&m_bmWork);
    KitFreeBitmap(&m_bmPreview);
}

void CGifOptionDlg::OnInitDialog()
{
    m_bits->setCurrentIndex(m_nDepth);
    m_palette->setCurrentIndex(m_nPalette);
    m_dither->setCurrentIndex(m_nDither);
    m_interlace->setChecked(m_bInterlace);
    m_pPreview = new CPreviewWnd;
    const RECT place{0, 0, kPreviewWidth, kPreviewHeight};
    m_pPreview->Create(&m_bmPreview, nullptr, &place, m_placeholder, IDC_PREVIEW, 0, 0, m_sizeImage.cx,
                       m_sizeImage.cy, m_sizeImage.cx, m_sizeImage.cy, 100);
    ShowZoom(m_fZoom);
    UpdatePreview();
}

int CGifOptionDlg::Reduce()
{
    m_nDepth = m_bits->currentIndex();
    m_nPalette = m_palette->currentIndex();
    m_nDither = m_dither->currentIndex();
    const int bits = m_nDepth + 1;
    const int flags = FlagOfItem(kDitherFlags, m_nDither) | FlagOfItem(kPaletteFlags, m_nPalette);
    KitFreeBitmap(&m_bmPreview);
    return KitChangeColorResolution(&m_bmWork, &m_bmPreview, savedlg::StorageBits(bits), flags, nullptr, 1 << bits);
}

void CGifOptionDlg::UpdatePreview()
{
    if (Reduce() == 1)
        KitChangeColorResolution(&m_bmPreview, &m_bmPreview, 24, KIT_CRF_NO_DITHERING, nullptr, 0);
    m_pPreview->Refresh(&m_bmPreview, nullptr);
}

void CGifOptionDlg::ShowZoom(float zoom)
{
    if (zoom != m_fZoom) {
        m_fZoom = zoom;
        m_pPreview->SetZoom(m_fZoom, TRUE);
    }
    m_strZoom = CPreviewWnd::ZoomText(m_fZoom);
    m_zoomText->setText(m_strZoom);
}

void CGifOptionDlg::OnZoomOut()
{
    ShowZoom(CPreviewWnd::ZoomedOut(m_fZoom));
}

void CGifOptionDlg::OnZoomIn()
{
    ShowZoom(CPreviewWnd::ZoomedIn(m_fZoom));
}

void CGifOptionDlg::OnOK()
{
    m_bInterlace = m_interlace->isChecked() ? TRUE : FALSE;
    KitSaveOptions options;
    options.Flags = KIT_SAVE_INTERLACE;
    // A failed write ends with the toolkit's code, so the caller can tell it from a cancel.
    WriteAndEnd(Reduce(), &m_bmPreview, KIT_FORMAT_GIF, 0, 0, m_bInterlace ? &options : nullptr);
}
