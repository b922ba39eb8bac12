/*
 * Reduces a picture to a chosen palette size, shows the result live and writes it as GIF. The
 * dialog holds two bitmaps: m_bmWork, a copy of the input that serves as the source of each
 * reduction, and m_bmPreview, which receives the result. A change in a combo runs UpdatePreview,
 * which calls Reduce and expands the result to 24 bits for display. OnOK calls Reduce again, so
 * that the file gets the reduced picture and not the expanded one.
 */
#include "model/dialogs/CGifOptionDlg.h"

#include "kit/KitBitmapOps.h"
#include "kit/KitColorResolution.h"
#include "model/dialogs/CPreviewWnd.h"
#include "model/dialogs/CPreviewZoomBar.h"
#include "model/dialogs/DialogItems.h"
#include "model/dialogs/SaveConversions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

CGifOptionDlg::CGifOptionDlg(const QString& path, KitBitmapHandle* bitmap, QWidget* parent)
    : CSaveOptionDlg(path, bitmap, IDD, "GIF ｵﾌﾟｼｮﾝ", parent), m_placeholder(new QWidget),
      m_zoomBar(new CPreviewZoomBar(IDC_ZOOM_OUT, IDC_ZOOM_IN, IDC_ZOOM_TEXT)),
      m_bits(CreateComboBox(IDC_BITS, {"1 bit", "2 bit", "3 bit", "4 bit", "5 bit", "6 bit", "7 bit", "8 bit"})),
      m_palette(CreateComboBox(IDC_PALETTE, {"Fixed Palette", "Optimized Palette", "Windows Palette"})),
      m_dither(CreateComboBox(IDC_DITHER, {"None", "Ordered", "Floyd Stein", "Stucki", "Burkes", "Sierra",
                                           "Stevenson Arce", "Jarvis", "Clustered"})),
      m_interlace(new QCheckBox(QString::fromUtf8("ｲﾝﾀｰﾚｰｽ(&I)")))
{
    // Both handles are initialised even when there is no bitmap, because the destructor frees them
    // in either case.
    InitBitmapHandle(&m_bmWork);
    InitBitmapHandle(&m_bmPreview);
    if (bitmap) {
        KitCopyBitmap(&m_bmWork, bitmap);
        m_sizeImage = CSize(bitmap->Width, bitmap->Height);
        // A white picture of the full size gives the preview window something to hold until the
        // first reduction.
        if (KitAllocateBitmap(&m_bmPreview, bitmap->Width, bitmap->Height, 24) == 1)
            KitFillBitmap(&m_bmPreview, RGB(255, 255, 255));
    }
    SetDlgCtrlID(m_placeholder, IDC_PREVIEW);
    SetDlgCtrlID(m_interlace, IDC_INTERLACE);
    m_placeholder->setFixedSize(kPreviewWidth, kPreviewHeight);
    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf8("ﾋﾞｯﾄ/ﾋﾟｸｾﾙ(&B)"), m_bits);
    form->addRow(QString::fromUtf8("ﾊﾟﾚｯﾄ(&P)"), m_palette);
    form->addRow(QString::fromUtf8("ﾃﾞｨｻﾞ(&D)"), m_dither);
    form->addRow(m_interlace);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(m_placeholder);
    previewColumn->addWidget(m_zoomBar);
    auto* contents = new QHBoxLayout;
    contents->addLayout(previewColumn);
    contents->addLayout(form);
    SetContents(contents);
    // Must come before the connections below: setting the combos would otherwise run UpdatePreview
    // while m_pPreview is still null.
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
    m_zoomBar->SetPreview(m_pPreview);
    // Needs the preview window created above, since it ends in a Refresh.
    UpdatePreview();
}

// Starts from m_bmWork each time, so losses from earlier choices do not add up. Returns the
// toolkit's code, 1 for success.
int CGifOptionDlg::Reduce()
{
    m_nDepth = m_bits->currentIndex();
    m_nPalette = m_palette->currentIndex();
    m_nDither = m_dither->currentIndex();
    // Item 0 is 1 bit. Item 2 gives 3 bits and 1 << 3 = 8 colours, held at the pixel size
    // StorageBits returns for 3.
    const int bits = m_nDepth + 1;
    const int flags = KitDitherFlagOfItem(m_nDither) | KitPaletteFlagOfItem(m_nPalette);
    // The previous result is released before the handle is filled again.
    KitFreeBitmap(&m_bmPreview);
    return KitChangeColorResolution(&m_bmWork, &m_bmPreview, savedlg::StorageBits(bits), flags, nullptr, 1 << bits);
}

void CGifOptionDlg::UpdatePreview()
{
    // The expansion is done in place and without dithering, so the colours stay those of the
    // reduced picture. If the reduction fails it is skipped, but the window is still refreshed.
    if (Reduce() == 1)
        KitChangeColorResolution(&m_bmPreview, &m_bmPreview, 24, KIT_CRF_NO_DITHERING, nullptr, 0);
    m_pPreview->Refresh(&m_bmPreview, nullptr);
}

float CGifOptionDlg::GetZoom() const
{
    return m_zoomBar->GetZoom();
}

void CGifOptionDlg::OnOK()
{
    // Reduce does not read this box, so it is stored here. In the call below the bitmap goes in by
    // address, so it does not matter in which order the arguments are evaluated.
    m_bInterlace = m_interlace->isChecked() ? TRUE : FALSE;
    KitSaveOptions options;
    options.Flags = KIT_SAVE_INTERLACE;
    // A failed write ends with the toolkit's code, so the caller can tell it from a cancel.
    WriteAndEnd(Reduce(), &m_bmPreview, KIT_FORMAT_GIF, 0, 0, m_bInterlace ? &options : nullptr);
}
