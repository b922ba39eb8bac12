#include "app/QtScreenCapture.h"

#include "app/CLineStyleComboBox.h"
#include "kit/KitBitmapHandle.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cstring>

namespace {

int Taken(const QImage& image, KitBitmapHandle* bitmap)
{
    return !image.isNull() && KitBitmapFromImage(image, bitmap) ? 1 : 0;
}

QColor ColourOf(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// The still of the screen in a borderless window over it: a drag picks a
// rectangle, a click a window; the cancel key or a stop ends without one.
class ScreenPicker : public QWidget {
public:
    ScreenPicker(const QImage& still, bool window, const KitCaptureAreaOptions& options, int cancelKey)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool), m_still(still),
          m_window(window), m_options(options), m_cancelKey(cancelKey)
    {
        setAttribute(Qt::WA_DeleteOnClose, false);
        setCursor(Qt::CrossCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    QRect m_chosen;
    QEventLoop* m_loop = nullptr;

    void End()
    {
        hide();
        if (m_loop)
            m_loop->quit();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_still);
        if (m_dragging) {
            painter.setPen(QPen(ColourOf(m_options.DrawLineColor), 1, CLineStyleComboBox::PenStyle(m_options.DrawLineStyle)));
            painter.drawRect(QRect(m_from, m_to).normalized());
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        m_from = m_to = event->position().toPoint();
        m_dragging = !m_window;
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        m_to = event->position().toPoint();
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_window) {
            // Only the program's own windows are known here.
            const QWidget* under = QApplication::topLevelAt(event->globalPosition().toPoint());
            m_chosen = under && under != this ? under->frameGeometry() : QRect();
        } else {
            m_chosen = QRect(m_from, event->position().toPoint()).normalized();
        }
        End();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape || int(event->nativeVirtualKey()) == m_cancelKey)
            End();
    }

private:
    QImage m_still;
    bool m_window;
    KitCaptureAreaOptions m_options;
    int m_cancelKey;
    QPoint m_from, m_to;
    bool m_dragging = false;
};

} // namespace

BOOL KitBitmapFromImage(const QImage& image, KitBitmapHandle* bitmap)
{
    const QImage rows = image.convertToFormat(QImage::Format_BGR888);
    if (rows.isNull() || KitAllocateBitmap(bitmap, rows.width(), rows.height(), 24) != 1)
        return FALSE;
    for (int y = 0; y < rows.height(); ++y)
        std::memcpy(bitmap->Row(y), rows.constScanLine(y), size_t(rows.width()) * 3);
    return TRUE;
}

QImage QtScreenCapture::GrabScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0).toImage() : QImage();
}

int QtScreenCapture::SetCaptureOptions(const KitCaptureOptions& options)
{
    m_options = options;
    return 1;
}

int QtScreenCapture::CaptureFullScreen(KitBitmapHandle* bitmap)
{
    return Taken(GrabScreen(), bitmap);
}

int QtScreenCapture::CaptureActiveWindow(KitBitmapHandle* bitmap)
{
    const QWidget* active = QApplication::activeWindow();
    return active ? Taken(GrabScreen().copy(active->frameGeometry()), bitmap) : 0;
}

int QtScreenCapture::CaptureClient(KitBitmapHandle* bitmap)
{
    const QWidget* active = QApplication::activeWindow();
    return active ? Taken(GrabScreen().copy(active->geometry()), bitmap) : 0;
}

int QtScreenCapture::CaptureArea(KitBitmapHandle* bitmap, const KitCaptureAreaOptions& options)
{
    const QImage still = GrabScreen();
    const QRect chosen = PickOnScreen(still, false, options);
    return chosen.width() > 1 ? Taken(still.copy(chosen), bitmap) : 0;
}

int QtScreenCapture::CaptureSelectedWindow(KitBitmapHandle* bitmap)
{
    const QImage still = GrabScreen();
    const QRect chosen = PickOnScreen(still, true, {});
    return chosen.width() > 1 ? Taken(still.copy(chosen), bitmap) : 0;
}

int QtScreenCapture::CaptureCursor(KitBitmapHandle* bitmap, COLORREF background)
{
    // The standard arrow, drawn on the background colour.
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(ColourOf(background));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPolygon arrow({QPoint(0, 0), QPoint(0, 16), QPoint(4, 12), QPoint(7, 19), QPoint(9, 18), QPoint(6, 11),
                          QPoint(11, 11)});
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawPolygon(arrow);
    painter.end();
    return Taken(image, bitmap);
}

QRect QtScreenCapture::PickOnScreen(const QImage& still, bool window, const KitCaptureAreaOptions& options)
{
    if (still.isNull() || m_picker)
        return QRect();
    ScreenPicker picker(still, window, options, m_options.CancelKey);
    m_picker = &picker;
    picker.setGeometry(QRect(QPoint(0, 0), still.size()));
    picker.show();
    picker.setFocus();
    QEventLoop loop;
    picker.m_loop = &loop;
    loop.exec();
    m_picker = nullptr;
    return picker.m_chosen;
}

int QtScreenCapture::StopCapture()
{
    if (auto* picker = static_cast<ScreenPicker*>(m_picker.data()))
        picker->End();
    return 1;
}
