/*
 * Runs colour reductions on a worker, one after the other, and shows the finished ones. A change
 * in either list reaches Apply, which starts a job or, while one is outstanding, leaves the choice
 * in m_queued. The worker posts Collect to the dialog's thread, and Collect either starts the
 * queued choice or passes the result to Show. m_job.valid() tells whether a job is outstanding;
 * the worker touches neither m_job nor m_queued, so they need no lock.
 */
#include "imageops/CDitherDlg.h"

#include <cstring>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "imageops/ColorReduction.h"
#include "imageops/DialogFields.h"
#include "kit/KitBitmapOps.h"
#include "model/dialogs/CPreviewWnd.h"
#include "model/dialogs/CPreviewZoomBar.h"
#include "model/dialogs/DialogItems.h"

namespace imageops {

namespace {

QString CaptionOfMode(int mode)
{
    return QString::fromUtf8("%1色").arg(ColorsOfMode(mode));
}

} // namespace

CDitherDlg::CDitherDlg(int mode, const KitBitmapHandle& image, const KitBitmapHandle& mask, RECT layerRect,
                       int docWidth, int docHeight, RGBQUAD* palette, PreviewSink view, int opacity, QWidget* parent)
    : QDialog(parent), m_nMode(mode), m_pPalette(palette), m_view(std::move(view)),
      m_dither(CreateComboBox(IDC_DITHER, {"None", "Ordered", "Floyd Stein", "Stucki", "Burkes", "Sierra",
                                           "Stevenson Arce", "Jarvis", "Clustered"})),
      m_palette(CreateComboBox(IDC_PALETTE, {"Fixed palette", "Optimized palette", "Windows palette"})),
      m_preview(new QCheckBox(QString::fromUtf8("ﾌﾟﾚﾋﾞｭｰ"))),
      m_zoomBar(new CPreviewZoomBar(IDC_ZOOM_OUT, IDC_ZOOM_IN, IDC_ZOOM_TEXT))
{
    for (KitBitmapHandle* bitmap : {&m_bmSource, &m_bmResult, &m_bmMask})
        InitBitmapHandle(bitmap);
    KitCopyBitmap(&m_bmSource, &image);
    // The result starts as a plain copy, so the preview window has a picture to show until the
    // first reduction is done.
    KitCopyBitmap(&m_bmResult, &image);
    KitCopyBitmap(&m_bmMask, &mask);
    setWindowTitle(CaptionOfMode(mode));
    SetDlgCtrlID(m_preview, IDC_PREVIEW);
    m_preview->setChecked(m_bPreview);

    auto* place = new QWidget;
    SetDlgCtrlID(place, IDC_PREVIEW_PLACE);
    place->setFixedSize(kPreviewSide, kPreviewSide);
    auto* choices = new QFormLayout;
    choices->addRow(QString::fromUtf8("ﾃﾞｨｻﾞ(&D)"), m_dither);
    choices->addRow(QString::fromUtf8("ﾊﾟﾚｯﾄ(&P)"), m_palette);
    choices->addRow(m_preview);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(place);
    previewColumn->addWidget(m_zoomBar);
    auto* contents = new QHBoxLayout;
    contents->addLayout(previewColumn);
    contents->addLayout(choices);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(contents);
    AddOkCancel(this, layout);

    m_pPreview = new CPreviewWnd;
    const RECT rect{0, 0, kPreviewSide, kPreviewSide};
    m_pPreview->Create(&m_bmResult, &m_bmMask, &rect, place, IDC_PREVIEW_WINDOW, layerRect.left, layerRect.top,
                       layerRect.right, layerRect.bottom, docWidth, docHeight, opacity);
    m_zoomBar->SetPreview(m_pPreview);
    connect(m_preview, &QCheckBox::toggled, this, &CDitherDlg::SetPreviewOn);
    // Connected only once the lists are set up, so building them starts no job; the explicit Apply
    // below starts the first one.
    for (QComboBox* combo : {m_dither, m_palette})
        connect(combo, &QComboBox::currentIndexChanged, this, &CDitherDlg::Apply);
    Apply();
}

CDitherDlg::~CDitherDlg()
{
    m_queued.reset();
    // The worker reads m_bmSource through this, so the job must end before the bitmaps are freed.
    // Its result was never handed to m_bmResult and is released here.
    if (m_job.valid()) {
        Reduction stale = m_job.get();
        KitFreeBitmap(&stale.image);
    }
    // The preview window reads the bitmaps: it goes first.
    delete m_pPreview;
    for (KitBitmapHandle* bitmap : {&m_bmSource, &m_bmResult, &m_bmMask})
        KitFreeBitmap(bitmap);
}

void CDitherDlg::Apply()
{
    const Choice choice{m_dither->currentIndex(), m_palette->currentIndex()};
    // The future stays valid until Collect takes its result, so a choice made after the worker
    // ended but before Collect ran is queued too. Only the newest choice is kept: if two are made
    // during a job, the first is never computed.
    if (m_job.valid())
        m_queued = choice;
    else
        Start(choice);
}

void CDitherDlg::Start(Choice choice)
{
    // Copied on the calling thread and captured by value, so the worker never reads the document's
    // palette, which Show may rewrite. The captured array is const inside the lambda, hence the
    // second copy for ReduceToMode to change.
    RGBQUAD palette[256];
    std::memcpy(palette, m_pPalette, sizeof palette);
    m_job = std::async(std::launch::async, [this, choice, palette] {
        Reduction reduction;
        std::memcpy(reduction.palette, palette, sizeof reduction.palette);
        reduction.ok =
            ReduceToMode(m_bmSource, m_nMode, choice.dither, choice.paletteKind, &reduction.image, reduction.palette);
        // Dropped when the dialog is gone; Collect finds nothing once waited for.
        QMetaObject::invokeMethod(this, &CDitherDlg::Collect, Qt::QueuedConnection);
        return reduction;
    });
}

void CDitherDlg::Collect()
{
    if (!m_job.valid())
        return;
    // The call is posted just before the worker returns, so get() may still wait a moment.
    Reduction reduction = m_job.get();
    // A result overtaken by a newer choice is freed unseen, and its colours never reach the
    // document's palette.
    if (m_queued) {
        KitFreeBitmap(&reduction.image);
        const Choice next = *m_queued;
        m_queued.reset();
        Start(next);
        return;
    }
    Show(reduction);
}

void CDitherDlg::WaitForResult()
{
    // Collect makes m_job valid again when it starts a queued choice, so one running job plus one
    // queued choice takes two turns.
    while (m_job.valid())
        Collect();
}

void CDitherDlg::Show(Reduction& reduction)
{
    // After a failed reduction the earlier result, the document's palette and both displays stay
    // as they were.
    if (!reduction.ok)
        return;
    KitFreeBitmap(&m_bmResult);
    // The pixels now belong to m_bmResult, so reduction.image must not be freed after this. The
    // handle's address is unchanged, so the pointer given to the preview window still holds.
    m_bmResult = reduction.image;
    std::memcpy(m_pPalette, reduction.palette, sizeof reduction.palette);
    m_pPreview->Refresh(&m_bmResult, &m_bmMask);
    if (m_bPreview && m_view)
        m_view(m_bmResult, m_bmMask);
}

void CDitherDlg::accept()
{
    WaitForResult();
    QDialog::accept();
}

void CDitherDlg::SetPreviewOn(bool on)
{
    m_bPreview = on;
    // Only the view switches to the source pixels; the dialog's own preview window goes on showing
    // the reduced image.
    if (m_view)
        m_view(on ? m_bmResult : m_bmSource, m_bmMask);
}

} // namespace imageops
