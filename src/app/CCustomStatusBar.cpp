/*
 * Draws the main window's status bar and stores its texts. The message is a stretching QLabel. The
 * other panes are fixed-width Pane widgets that keep their own id and text and hand both to the
 * static DrawItem whenever Qt repaints them. SetPaneText only stores a text and requests a
 * repaint, so the drawing itself happens later in the event loop.
 */
#include "app/CCustomStatusBar.h"

#include "platform/ResStrings.h"
#include "platform/SysColors.h"

#include <QBitmap>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

QColor FromColorRef(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QPixmap PaneIcon(UINT id)
{
    const QImage bitmap(QStringLiteral(":/bitmaps/%1.png").arg(id));
    if (bitmap.isNull())
        return {};
    QPixmap icon = QPixmap::fromImage(bitmap);
    // Only an exact match of the grey is masked: a pixel of 193, 192, 192 is still drawn.
    icon.setMask(QBitmap::fromImage(bitmap.createMaskFromColor(qRgb(192, 192, 192), Qt::MaskInColor)));
    return icon;
}

} // namespace

class CCustomStatusBar::Pane : public QWidget {
public:
    Pane(const StatusPaneInfo& info, QWidget* parent) : QWidget(parent), m_id(info.id)
    {
        setFixedWidth(info.width);
    }
    UINT Id() const { return m_id; }
    const QString& Text() const { return m_text; }
    void SetText(const QString& text)
    {
        m_text = text;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        CCustomStatusBar::DrawItem(painter, rect(), m_id, m_text);
    }

private:
    UINT m_id;
    QString m_text;
};

CCustomStatusBar::CCustomStatusBar(QWidget* parent) : QStatusBar(parent), m_message(new QLabel(this))
{
    m_message->setText(LoadResString(57345));
    addWidget(m_message, 1);
    // Array slot i is pane i + 1, because pane 0 is the label: pane 3 is m_panes[2], with id 393.
    for (size_t i = 0; i < m_panes.size(); ++i) {
        m_panes[i] = new Pane(kStatusPanes[i], this);
        addPermanentWidget(m_panes[i]);
    }
}

void CCustomStatusBar::SetPaneText(int pane, const QString& text)
{
    // A number outside 0 to 5 is ignored here and reads back as an empty text.
    if (pane == 0)
        m_message->setText(text);
    else if (pane > 0 && pane < kPaneCount)
        m_panes[size_t(pane - 1)]->SetText(text);
}

QString CCustomStatusBar::GetPaneText(int pane) const
{
    if (pane == 0)
        return m_message->text();
    return pane > 0 && pane < kPaneCount ? m_panes[size_t(pane - 1)]->Text() : QString();
}

// The message pane has no id, so pane 0 returns 0, as does a number out of range.
UINT CCustomStatusBar::GetPaneId(int pane) const
{
    return pane > 0 && pane < kPaneCount ? m_panes[size_t(pane - 1)]->Id() : 0;
}

void CCustomStatusBar::DrawItem(QPainter& painter, const QRect& rect, UINT id, const QString& text)
{
    const QColor face = FromColorRef(GetSysColor(COLOR_BTNFACE));
    painter.fillRect(rect, face);
    const QPixmap icon = PaneIcon(id);
    if (!icon.isNull())
        painter.drawPixmap(rect.topLeft(), icon);
    painter.setPen(QColor(70, 70, 70));
    painter.setBackground(face);
    // The text keeps its indent when the icon is missing; a 90 pixel pane leaves 72 for it.
    painter.drawText(rect.adjusted(18, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}
