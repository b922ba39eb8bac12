/*
 * Connects one background computation to the two places that show it. A subclass's value change
 * goes through Recompute to m_preview, whose ResultReady signal leads back to ShowResult, which
 * refreshes the preview window and, with the box ticked, the view. CreateCommon has to run before
 * ShowZoom is used, because the window and the zoom label are made there. Recompute calls the pure
 * virtual CurrentAdjustment, so the first request belongs in the subclass's constructor, not in
 * the base class's.
 */
#include "imageops/CCorrectionDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/dialogs/CPreviewWnd.h"
#include "model/dialogs/DialogItems.h"
#include "platform/MessageBox.h"

namespace imageops {

// m_preview is built from the parameter and not from m_source, because m_source is declared after
// it and is not yet initialised at that point.
CCorrectionDlg::CCorrectionDlg(const CorrectionSource& source, SelectionMix mix, const char* caption,
                               int previewCheckId, QWidget* parent)
    : QDialog(parent), m_preview(*source.image, *source.mask, source.selection, mix), m_source(source),
      m_nPreviewCheckId(previewCheckId)
{
    setWindowTitle(QString::fromUtf8(caption));
    connect(&m_preview, &CAdjustmentPreview::ResultReady, this, &CCorrectionDlg::ShowResult);
}

// Members are destroyed after this body, so m_preview still exists while the window goes. If
// CreateCommon never ran, the pointer is null and the delete does nothing.
CCorrectionDlg::~CCorrectionDlg()
{
    // The preview window only points at the preview's bitmaps.
    delete m_pPreviewWnd;
}

const KitBitmapHandle& CCorrectionDlg::Result() const
{
    return m_preview.GetResult();
}

void CCorrectionDlg::WaitForPreview()
{
    // Shows the finished result directly, without relying on ResultReady having been delivered by
    // then.
    m_preview.Finish();
    ShowResult();
}

LRESULT CCorrectionDlg::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == UM_SLIDER_CHANGED || msg == UM_SLIDER_RELEASED)
        return m_rows.OnSliderMessage(msg, int(wParam), lParam);
    return 0;
}

void CCorrectionDlg::Recompute()
{
    m_preview.Request(CurrentAdjustment());
}

void CCorrectionDlg::Place(QWidget* control, int id, int x, int y, int w, int h)
{
    SetDlgCtrlID(control, id);
    control->setGeometry(x, y, w, h);
}

QLineEdit* CCorrectionDlg::AddEdit(int id, int x, int y, int w, int h)
{
    auto* edit = new QLineEdit(this);
    Place(edit, id, x, y, w, h);
    return edit;
}

QPushButton* CCorrectionDlg::AddButton(int id, const char* text, int x, int y, int w, int h)
{
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    // Push buttons in a QDialog are auto-default unless told otherwise; a focused "-" or "+" would
    // then take the Enter key away from OK.
    button->setAutoDefault(false);
    Place(button, id, x, y, w, h);
    return button;
}

void CCorrectionDlg::AddLabel(int id, const char* text, int x, int y, int w, int h, QWidget* buddy)
{
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setBuddy(buddy);
    Place(label, id, x, y, w, h);
}

void CCorrectionDlg::CreateCommon(const CommonPlaces& p)
{
    m_pPreviewWnd = new CPreviewWnd;
    // The window takes the rectangle's edges, while the controls below take an origin and a size:
    // CRect(135, 297, 158, 320) becomes x 135, y 297, 23 wide and 23 high.
    const RECT rect{p.preview.left, p.preview.top, p.preview.right, p.preview.bottom};
    const CRect& layer = m_source.layerRect;
    m_pPreviewWnd->Create(m_preview.Result(), m_preview.Mask(), &rect, this, IDC_PREVIEW_WND, layer.left, layer.top,
                          layer.right, layer.bottom, m_source.canvas.cx, m_source.canvas.cy, m_source.opacity);
    m_pPreviewWnd->Refresh(m_preview.Result(), m_preview.Mask());
    QPushButton* zoomOut = AddButton(IDC_ZOOM_OUT, "-", p.zoomOut.left, p.zoomOut.top, p.zoomOut.Width(),
                                     p.zoomOut.Height());
    QPushButton* zoomIn = AddButton(IDC_ZOOM_IN, "+", p.zoomIn.left, p.zoomIn.top, p.zoomIn.Width(),
                                    p.zoomIn.Height());
    m_zoomText = new QLabel(this);
    m_zoomText->setAlignment(Qt::AlignCenter);
    Place(m_zoomText, IDC_ZOOM_TEXT, p.zoomText.left, p.zoomText.top, p.zoomText.Width(), p.zoomText.Height());
    auto* box = new QCheckBox(QString::fromUtf8("ﾌﾟﾚﾋﾞｭｰ(&P)"), this);
    Place(box, m_nPreviewCheckId, p.previewBox.left, p.previewBox.top, p.previewBox.Width(), p.previewBox.Height());
    // Set before toggled is connected, so the initial tick sends nothing to the view.
    box->setChecked(m_bPreview);
    QPushButton* ok = AddButton(IDOK, "OK", p.ok.left, p.ok.top, p.ok.Width(), p.ok.Height());
    QPushButton* cancel = AddButton(IDCANCEL, "ｷｬﾝｾﾙ", p.cancel.left, p.cancel.top, p.cancel.Width(),
                                    p.cancel.Height());
    ok->setDefault(true);
    connect(zoomOut, &QPushButton::clicked, this, [this] { ShowZoom(CPreviewWnd::ZoomedOut(m_fZoom)); });
    connect(zoomIn, &QPushButton::clicked, this, [this] { ShowZoom(CPreviewWnd::ZoomedIn(m_fZoom)); });
    connect(box, &QCheckBox::toggled, this, &CCorrectionDlg::OnPreviewBox);
    connect(ok, &QPushButton::clicked, this, &CCorrectionDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CCorrectionDlg::reject);
    // The zoom equals m_fZoom here, so this call only writes the label's first text and leaves the
    // window's zoom alone.
    ShowZoom(m_fZoom);
}

void CCorrectionDlg::accept()
{
    m_preview.Finish();
    QDialog::accept();
}

void CCorrectionDlg::ShowResult()
{
    // The window is null until CreateCommon has run; a result shown earlier goes to the view
    // alone.
    if (m_pPreviewWnd)
        m_pPreviewWnd->Refresh(m_preview.Result(), m_preview.Mask());
    if (m_bPreview)
        SendToView(m_preview.Result());
}

void CCorrectionDlg::SendToView(KitBitmapHandle* image)
{
    // The message carries pointers to m_preview's bitmaps, so a receiver that keeps them depends
    // on this dialog staying alive.
    SendUserMessage(m_source.view, UM_PREVIEW_BITMAPS, WPARAM(image), LPARAM(m_preview.Mask()));
}

void CCorrectionDlg::OnPreviewBox(bool on)
{
    if (on == m_bPreview)
        return;
    m_bPreview = on;
    // Results keep being computed while the box is cleared, so ticking it again can show the
    // latest one at once without a new request.
    SendToView(on ? m_preview.Result() : m_preview.Unadjusted());
}

void CCorrectionDlg::ShowZoom(float zoom)
{
    if (zoom != m_fZoom) {
        m_fZoom = zoom;
        m_pPreviewWnd->SetZoom(m_fZoom, TRUE);
    }
    m_zoomText->setText(CPreviewWnd::ZoomText(m_fZoom));
}

} // namespace imageops
