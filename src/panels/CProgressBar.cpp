/*
 * Shows a running operation as a QProgressBar laid over the status bar beside the operation's
 * label. Create makes the control and Resize places it; from then on an event filter on the status
 * bar and its label calls Resize whenever either moves or changes size. Every new position goes
 * through SetPos, which decides whether to repaint. Clear brings back the idle text and
 * DestroyControl removes the filters and the control.
 */
#include "panels/CProgressBar.h"

#include "app/CCustomStatusBar.h"
#include "app/CMainFrame.h"
#include "platform/ResStrings.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <utility>

namespace {

constexpr UINT kIdleTextId = 57345;
constexpr int kLabelGapSpaces = 4;

} // namespace

CProgressBar::CProgressBar() = default;

CProgressBar::CProgressBar(const QString& text, int sizePercent, int maxValue)
{
    Create(text, sizePercent, maxValue);
}

// An object that never found a status bar holds null pointers here, so both calls do nothing.
CProgressBar::~CProgressBar()
{
    Clear();
    DestroyControl();
}

CCustomStatusBar* CProgressBar::GetStatusBar()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* frame = dynamic_cast<CMainFrame*>(window))
            return frame->GetStatusBar();
    return nullptr;
}

BOOL CProgressBar::Create(const QString& text, int sizePercent, int maxValue)
{
    // Removes the control and filters of an earlier operation first, so that repeated calls leave
    // one control.
    DestroyControl();
    CCustomStatusBar* statusBar = GetStatusBar();
    if (!statusBar)
        return FALSE;
    m_statusBar = statusBar;
    m_control = new QProgressBar(statusBar);
    m_control->setObjectName(QStringLiteral("IDC_%1").arg(kControlId));
    m_control->setTextVisible(false);
    m_control->setGeometry(QRect());
    m_control->setRange(0, std::max(maxValue, 0));
    m_control->setValue(0);
    m_nStep = 1;
    m_control->show();
    m_strMessage = text;
    m_nSize = sizePercent;
    // Forgetting the last placement makes Resize place the new control even where the old one had
    // the same rectangle.
    m_rectOld = CRect();
    statusBar->installEventFilter(this);
    if (QLabel* pane = MessagePane())
        pane->installEventFilter(this);
    Resize();
    return TRUE;
}

QLabel* CProgressBar::MessagePane() const
{
    // Pane 0 of the status bar is its only label.
    return m_statusBar ? m_statusBar->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void CProgressBar::Resize()
{
    if (!m_statusBar)
        return;
    // Only while the control is shown does the label get written; after Clear, a resize must not
    // replace the idle text with the old label.
    if (m_control && !m_control->isHidden()) {
        m_statusBar->SetPaneText(0, m_strMessage);
        m_statusBar->repaint();
    }
    const QFontMetrics metrics(m_statusBar->font());
    const int labelWidth = metrics.horizontalAdvance(m_strMessage);
    const int spaceWidth = metrics.horizontalAdvance(QLatin1Char(' '));
    const QLabel* pane = MessagePane();
    if (!pane)
        return;
    const QRect item = pane->geometry();
    CRect rect(item.left(), item.top(), item.left() + item.width(), item.top() + item.height());
    const int inset = rect.Height() / 10;
    rect.left = labelWidth + kLabelGapSpaces * spaceWidth;
    // The control takes m_nSize percent of the space right of the label. With the left edge at 76
    // and the pane's right edge at 476, 50 percent gives 76 + 200 - 1 = 275. A label wider than
    // the pane makes the space negative, and the max then leaves a width of 0.
    rect.right = std::max(rect.left + (rect.right - rect.left) * m_nSize / 100 - 1, rect.left);
    rect.top += inset;
    rect.bottom -= inset;
    if (m_control && rect != m_rectOld) {
        m_control->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
        m_rectOld = rect;
    }
}

void CProgressBar::Clear()
{
    if (m_control)
        m_control->hide();
    if (m_statusBar)
        m_statusBar->SetPaneText(0, LoadResString(kIdleTextId));
}

// Both pointers turn null by themselves when Qt destroys their widgets, so this also works after
// the status bar has gone and may be called repeatedly.
void CProgressBar::DestroyControl()
{
    if (m_statusBar) {
        m_statusBar->removeEventFilter(this);
        if (QLabel* pane = MessagePane())
            pane->removeEventFilter(this);
    }
    delete m_control.data();
    m_control = nullptr;
}

// Clamps the position to the range and repaints only if the filled pixels change. On a control 200
// wide with range 0 to 1000, going from 10 to 11 stays at 2 pixels, while 14 to 15 goes from 2 to
// 3.
int CProgressBar::SetPos(int position)
{
    if (!m_control)
        return 0;
    const int previous = m_control->value();
    const int shownBefore = FilledWidth();
    m_control->setValue(std::clamp(position, m_control->minimum(), m_control->maximum()));
    // The operation holds the event loop until it ends, so the control shows
    // each visible step at once, as the system's progress control does.
    if (FilledWidth() != shownBefore && m_control->isVisible())
        m_control->repaint();
    return previous;
}

int CProgressBar::FilledWidth() const
{
    // The 64-bit arithmetic keeps position times width from overflowing, and an empty range
    // answers 0 before the division.
    const qint64 span = qint64(m_control->maximum()) - m_control->minimum();
    if (span <= 0)
        return 0;
    return int((qint64(m_control->value()) - m_control->minimum()) * m_control->width() / span);
}

int CProgressBar::StepIt()
{
    return SetPos(GetPos() + m_nStep);
}

// Answers the former step size, not a position; the new one counts from the next StepIt.
int CProgressBar::SetStep(int step)
{
    return std::exchange(m_nStep, step);
}

int CProgressBar::GetPos() const
{
    return m_control ? m_control->value() : 0;
}

void CProgressBar::BeginProgress(const QString& text, int maxValue)
{
    Create(text, 100, maxValue);
}

void CProgressBar::StepProgress()
{
    StepIt();
}

void CProgressBar::EndProgress()
{
    Clear();
    DestroyControl();
}

bool CProgressBar::eventFilter(QObject* watched, QEvent* event)
{
    // The pane moves with the status bar; the control follows it.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        Resize();
    return QObject::eventFilter(watched, event);
}
