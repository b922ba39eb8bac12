/*
 * Lets the user recolour palette entries and see the effect on a working copy of the image. The
 * table reports selections and colour changes through two callbacks; a change repaints matching
 * pixels in m_bmResult and sends that bitmap with the mask to the view. The caller's palette is
 * read throughout and written in accept, so it must outlive the dialog.
 */
#include "imageops/CPaletteEditDlg.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "imageops/CPaletteTableButton.h"
#include "imageops/DialogFields.h"
#include "kit/KitBitmapOps.h"
#include "model/dialogs/DialogItems.h"
#include "model/document/PaletteHelpers.h"

namespace imageops {

CPaletteEditDlg::CPaletteEditDlg(RGBQUAD* palette, int mode, const KitBitmapHandle& image,
                                 const KitBitmapHandle& mask, PreviewSink view, QWidget* parent)
    : QDialog(parent), m_pPalette(palette), m_nMode(mode), m_view(std::move(view)), m_table(new CPaletteTableButton),
      m_indexText(new QLabel), m_colorText(new QLabel),
      m_redisplay(new QPushButton(QString::fromUtf8("再表示(&R)")))
{
    // The handles are initialised before the copies below, which fill them. m_bmSource stays
    // untouched afterwards as the picture to return to.
    for (KitBitmapHandle* bitmap : {&m_bmSource, &m_bmResult, &m_bmMask})
        InitBitmapHandle(bitmap);
    KitCopyBitmap(&m_bmSource, &image);
    KitCopyBitmap(&m_bmResult, &image);
    KitCopyBitmap(&m_bmMask, &mask);
    setWindowTitle(QString::fromUtf8("ﾊﾟﾚｯﾄ 設定"));
    SetDlgCtrlID(m_indexText, IDC_INDEX_TEXT);
    SetDlgCtrlID(m_colorText, IDC_COLOR_TEXT);
    SetDlgCtrlID(m_redisplay, IDC_REDISPLAY);
    // A push button in a QDialog is otherwise an auto-default button, and Enter could press it
    // instead of OK.
    m_redisplay->setAutoDefault(false);
    auto* texts = new QVBoxLayout;
    texts->addWidget(m_indexText);
    texts->addWidget(m_colorText);
    auto* row = new QHBoxLayout;
    row->addLayout(texts, 1);
    row->addWidget(m_redisplay, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(row);
    AddOkCancel(this, layout);
    m_table->onSelect = [this](int entry, COLORREF colour) { OnEntrySelected(entry, colour); };
    m_table->onColorChanged = [this](int entry, COLORREF colour) { OnEntryChanged(entry, colour); };
    connect(m_redisplay, &QPushButton::clicked, this, &CPaletteEditDlg::OnRedisplay);
    // The callbacks are already in place here, so selecting entry 0 also fills the two text
    // labels.
    m_table->SetPalette(m_pPalette, m_nMode);
    m_table->Select(0);
    m_redisplay->setEnabled(false);
}

CPaletteEditDlg::~CPaletteEditDlg()
{
    for (KitBitmapHandle* bitmap : {&m_bmSource, &m_bmResult, &m_bmMask})
        KitFreeBitmap(bitmap);
}

void CPaletteEditDlg::OnEntrySelected(int entry, COLORREF colour)
{
    m_indexText->setText(QString::fromUtf8("ﾆﾈｷｹﾆｮ ﾀﾎｵｦｽｺ : %1").arg(entry));
    m_colorText->setText(QString::asprintf("R : %3d, G : %3d, B : %3d", GetRValue(colour), GetGValue(colour),
                                           GetBValue(colour)));
}

// Pixels are found by colour, not by index. If two entries hold the same colour, changing one
// recolours the pixels of both.
void CPaletteEditDlg::OnEntryChanged(int entry, COLORREF colour)
{
    const RGBQUAD& was = m_pPalette[entry];
    // In the order of the bitmap's bytes: blue, green, red.
    const BYTE now[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    for (int y = 0; y < m_bmResult.Height; ++y) {
        BYTE* p = m_bmResult.Row(y);
        for (int x = 0; x < m_bmResult.Width; ++x, p += 3)
            if (p[0] == was.rgbBlue && p[1] == was.rgbGreen && p[2] == was.rgbRed)
                std::copy_n(now, 3, p);
    }
    SendToView();
    m_redisplay->setEnabled(true);
}

// The table is reloaded from the caller's palette, which still has the old colours because only
// accept writes to it.
void CPaletteEditDlg::OnRedisplay()
{
    m_table->SetPalette(m_pPalette, m_nMode);
    KitCopyBitmapData(&m_bmResult, &m_bmSource);
    SendToView();
    m_redisplay->setEnabled(false);
}

void CPaletteEditDlg::accept()
{
    // Only as many entries as the mode has are copied back; anything behind them in the caller's
    // palette is left alone.
    std::copy_n(m_table->GetEntries(), PaletteSizeForMode(m_nMode), m_pPalette);
    QDialog::accept();
}

void CPaletteEditDlg::SendToView() const
{
    // The view callback may be empty; the working image is still updated then.
    if (m_view)
        m_view(m_bmResult, m_bmMask);
}

} // namespace imageops
