/*
 * Wraps a Qt scroll bar so that user actions pass through one handler with Windows-style scroll
 * codes. Qt reports an action, OnAction takes back the slider move and translates the action, and
 * OnScroll computes the new position and notifies the view for the bar's orientation. Positions
 * set from code through SetPos or SetInfo trigger no action, so they do not come back to the view
 * as user scrolling.
 */
#include "view/CScrollDlgBar.h"

#include <QAbstractSlider>

#include "view/CPhotoView.h"

CScrollDlgBar::CScrollDlgBar(Qt::Orientation orientation, UINT barId, UINT scrollId, QWidget* parent)
    : QWidget(parent), m_orientation(orientation), m_scrollBar(new QScrollBar(orientation, this))
{
    setObjectName(QString::number(barId));
    m_scrollBar->setObjectName(QString::number(scrollId));
    const bool horizontal = orientation == Qt::Horizontal;
    m_scrollBar->setGeometry(0, 0, horizontal ? 300 : 20, horizontal ? 18 : 300);
    // Qt's own step has no say in the distance scrolled, because OnScroll applies m_nLineStep
    // instead.
    m_scrollBar->setSingleStep(1);
    // The bar moves only through OnScroll, as the view expects: Qt's own
    // move of the slider is undone there and replaced by the snapped one.
    connect(m_scrollBar, &QAbstractSlider::actionTriggered, this, &CScrollDlgBar::OnAction);
}

void CScrollDlgBar::Resize(int cx, int cy, int nReserve)
{
    if (m_orientation == Qt::Horizontal)
        m_scrollBar->setGeometry(0, 0, std::max(0, cx - nReserve), kThickness);
    else
        m_scrollBar->setGeometry(0, 0, kThickness, std::max(0, cy - nReserve));
    m_scrollBar->raise();
}

int CScrollDlgBar::SetPos(int pos)
{
    const int previous = m_scrollBar->value();
    m_scrollBar->setValue(pos);
    return previous;
}

BOOL CScrollDlgBar::SetInfo(const ScrollInfo& info, BOOL redraw)
{
    // The last position still shows a full page: 0 to 999 with a page of 200 ends at 800. A page
    // larger than the range leaves nMin as the end.
    const int top = std::max(info.nMin, info.nMax - std::max(info.nPage, 1) + 1);
    const QSignalBlocker quiet(m_scrollBar);
    // The range must be set before the value, since Qt clamps the value to the range in force.
    m_scrollBar->setRange(info.nMin, info.nMax > info.nMin ? top : info.nMin);
    m_scrollBar->setPageStep(std::max(info.nPage, 1));
    m_scrollBar->setValue(info.nPos);
    // A bar without range is kept but greyed.
    m_scrollBar->setEnabled(info.nMax > info.nMin);
    if (redraw)
        m_scrollBar->update();
    return TRUE;
}

ScrollInfo CScrollDlgBar::GetInfo() const
{
    ScrollInfo info;
    info.nMin = m_scrollBar->minimum();
    info.nPage = m_scrollBar->pageStep();
    // Reverses the sum in SetInfo: 800 + 200 - 1 gives back 999.
    info.nMax = m_scrollBar->maximum() > info.nMin ? m_scrollBar->maximum() + info.nPage - 1 : info.nMin;
    info.nPos = m_scrollBar->value();
    return info;
}

void CScrollDlgBar::OnScroll(UINT code, int trackPos)
{
    const int c = m_scrollBar->value();
    const int g = m_scrollBar->pageStep();
    // Stays -1 for codes that set no position; the view is still notified.
    int p = -1;
    switch (code) {
    case SB_LINEUP: p = std::max(0, c - m_nLineStep); break;
    case SB_LINEDOWN: p = c + m_nLineStep; break;
    case SB_PAGEUP: p = std::max(0, c - g); break;
    case SB_PAGEDOWN: p = c + g; break;
    // Rounds down to a whole line step: with a step of 8, a track position of 21 becomes 16.
    case SB_THUMBTRACK: p = trackPos - trackPos % m_nLineStep; break;
    default: break;
    }
    if (p >= 0)
        m_scrollBar->setValue(p);
    NotifyView(p);
}

UINT ScrollCodeOfAction(int action)
{
    static const std::pair<int, UINT> kCodes[] = {
        {QAbstractSlider::SliderSingleStepSub, SB_LINEUP}, {QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN},
        {QAbstractSlider::SliderPageStepSub, SB_PAGEUP},   {QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},
        {QAbstractSlider::SliderMove, SB_THUMBTRACK},      {QAbstractSlider::SliderToMinimum, SB_TOP},
        {QAbstractSlider::SliderToMaximum, SB_BOTTOM},
    };
    for (const auto& [qtAction, sb] : kCodes)
        if (qtAction == action)
            return sb;
    return SB_ENDSCROLL;
}

void CScrollDlgBar::OnAction(int action)
{
    // Read before the undo below, which overwrites the dragged position.
    const int track = m_scrollBar->sliderPosition();
    // Undo Qt's own move; OnScroll sets the position it means.
    m_scrollBar->setSliderPosition(m_scrollBar->value());
    OnScroll(ScrollCodeOfAction(action), track);
}

void CScrollDlgBar::NotifyView(int pos)
{
    if (!m_pView)
        return;
    if (m_orientation == Qt::Horizontal)
        m_pView->OnHorzScrollPos(pos);
    else
        m_pView->OnVertScrollPos(pos);
}
