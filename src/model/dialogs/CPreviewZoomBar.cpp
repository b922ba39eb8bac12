/*
 * Holds the zoom value for a preview: both buttons compute the next step from m_fZoom and pass it
 * to Show, which stores it, forwards it to the preview and rewrites the text.
 */
#include "model/dialogs/CPreviewZoomBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "model/dialogs/CPreviewWnd.h"
#include "model/dialogs/DialogItems.h"

namespace {

QPushButton* CreateButton(int id, const char* text)
{
    auto* button = new QPushButton(QString::fromUtf8(text));
    SetDlgCtrlID(button, id);
    // Keeps Enter in a surrounding QDialog from pressing a zoom button by default.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CPreviewZoomBar::CPreviewZoomBar(int zoomOutId, int zoomInId, int textId, QWidget* parent)
    : QWidget(parent), m_text(new QLabel)
{
    SetDlgCtrlID(m_text, textId);
    QPushButton* zoomOut = CreateButton(zoomOutId, "-");
    QPushButton* zoomIn = CreateButton(zoomInId, "+");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(zoomOut);
    row->addWidget(m_text, 1, Qt::AlignCenter);
    row->addWidget(zoomIn);
    connect(zoomOut, &QPushButton::clicked, this, &CPreviewZoomBar::ZoomOut);
    connect(zoomIn, &QPushButton::clicked, this, &CPreviewZoomBar::ZoomIn);
}

void CPreviewZoomBar::SetPreview(CPreviewWnd* preview)
{
    m_pPreview = preview;
    // Show sees an unchanged zoom here, so it only writes the text; the preview keeps its own zoom
    // until a button changes it.
    Show(m_fZoom);
}

void CPreviewZoomBar::ZoomOut()
{
    Show(CPreviewWnd::ZoomedOut(m_fZoom));
}

void CPreviewZoomBar::ZoomIn()
{
    Show(CPreviewWnd::ZoomedIn(m_fZoom));
}

void CPreviewZoomBar::Show(float zoom)
{
    // At a limit the step returns the same value, so pressing "+" at 16 causes no new composition.
    if (zoom != m_fZoom) {
        m_fZoom = zoom;
        if (m_pPreview)
            m_pPreview->SetZoom(m_fZoom, TRUE);
    }
    m_text->setText(CPreviewWnd::ZoomText(m_fZoom));
}
