/*
 * Takes screen captures as QImages and hands them over as 24-bit kit bitmaps. Each capture first
 * passes AwaitHotKey, then grabs the screen, so the picture shows the moment the key was pressed.
 * Region and window captures go on to PickOnScreen, which shows that still in a ScreenPicker and
 * runs a nested event loop until the user has chosen. A null QImage stands for a failed or
 * cancelled step along the way, and Taken turns it into the result 0. m_hotKey and m_picker point
 * to objects on the stack of the running capture, through which StopCapture reaches it.
 */
#include "app/QtScreenCapture.h"

#include "app/CLineStyleComboBox.h"
#include "app/CaptureShape.h"
#include "app/VirtualKeys.h"
#include "app/X11HotKey.h"
#include "app/X11Windows.h"
#include "kit/KitBitmapHandle.h"
#include "platform/Cursors.h"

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
#include <optional>

namespace {

int Taken(const QImage& image, KitBitmapHandle* bitmap)
{
    return !image.isNull() && KitBitmapFromImage(image, bitmap) ? 1 : 0;
}

// What of part lies on the screen; nothing when that is at most a column.
QImage PartOf(const QImage& screen, const QRect& part)
{
    // An empty rectangle, the result when no window was found, leaves nothing here, so callers
    // need no check of their own. A part hanging over the screen's edge is cut: one from x = -20
    // with a width of 100 gives 80 columns.
    const QRect shown = part & screen.rect();
    return shown.width() > 1 ? screen.copy(shown) : QImage();
}

QColor ColourOf(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// The top-level window of this or, on X11, any program under point.
QRect WindowAt(QPoint point, WId picker)
{
    // The picker covers the screen and would be found first under the pointer, so its window id is
    // passed along to be left out. The Qt lookup below cannot see past it and gives an empty
    // rectangle when it finds the picker.
    if (const std::optional<QRect> frame = x11::FrameAt(point, picker))
        return *frame;
    const QWidget* under = QApplication::topLevelAt(point);
    return under && under->winId() != picker ? under->frameGeometry() : QRect();
}

// The still of the screen in a borderless window over it: the user draws
// a region's shape on it, or clicks a window; the cancel key or a stop ends
// without a choice.
class ScreenPicker : public QWidget {
public:
    ScreenPicker(const QImage& still, const KitCaptureAreaOptions* area, int cancelKey)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool), m_still(still),
          m_cancelKey(VirtualKeyToKeySym(cancelKey))
    {
        if (area) {
            m_shape.emplace(*area);
            m_pen = QPen(ColourOf(area->DrawLineColor), 1, CLineStyleComboBox::PenStyle(area->DrawLineStyle));
        }
        // The picker lives on PickOnScreen's stack, so Qt must not delete it when it closes.
        setAttribute(Qt::WA_DeleteOnClose, false);
        setCursor(area && area->CursorId != 0 ? LoadCursorById(UINT(area->CursorId)) : QCursor(Qt::CrossCursor));
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);  // the polygon's next side follows the pointer
    }
    QEventLoop* m_loop = nullptr;

    // Each way out of the picker comes through here, also a stop from outside. The keyboard is
    // released first, since the grab would otherwise keep the keys from other windows; quitting
    // the loop lets PickOnScreen continue and ask for Chosen.
    void End()
    {
        releaseKeyboard();
        hide();
        if (m_loop)
            m_loop->quit();
    }
    QImage Chosen() const
    {
        if (m_cancelled)
            return QImage();
        return m_shape ? m_shape->CutFrom(m_still) : PartOf(m_still, m_window);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_still);
        if (m_shape) {
            painter.setPen(m_pen);
            painter.drawPath(m_shape->Outline());
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (m_shape)
            m_shape->Press(event->position().toPoint());
        update();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // The second press of a double click comes only as this.
        mousePressEvent(event);
        if (m_shape)
            FinishPolygon();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_shape)
            m_shape->Move(event->position().toPoint());
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!m_shape) {
            // A click without a shape chooses on release. The position is global because the
            // window lookup works in screen coordinates, whereas the shape takes positions within
            // the picker.
            m_window = WindowAt(event->globalPosition().toPoint(), winId());
            End();
            return;
        }
        m_shape->Release(event->position().toPoint());
        if (m_shape->IsDone())
            End();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Escape cancels whatever key was set. The test for 0 keeps a missing cancel key from
        // matching an event that carries no native key.
        if (event->key() == Qt::Key_Escape || (m_cancelKey != 0 && event->nativeVirtualKey() == m_cancelKey)) {
            m_cancelled = true;
            End();
        } else if (m_shape && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            FinishPolygon();
        }
    }

private:
    void FinishPolygon()
    {
        // Close alone may not complete the shape, so the picker stays open unless the shape
        // reports that it is done.
        m_shape->Close();
        if (m_shape->IsDone())
            End();
    }

    QImage m_still;
    quint32 m_cancelKey;  // as a key symbol, which X reports as the native key
    bool m_cancelled = false;
    std::optional<CaptureShape> m_shape;
    QPen m_pen;
    QRect m_window;
};

} // namespace

BOOL KitBitmapFromImage(const QImage& image, KitBitmapHandle* bitmap)
{
    // This format stores blue, green, red in three bytes per pixel, the order the kit's rows take.
    // QImage pads its lines to four bytes, so rows are copied one by one: at 5 pixels the line has
    // 16 bytes, of which 15 are copied.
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

bool QtScreenCapture::AwaitHotKey()
{
    // Waiting and picking both handle events, so another capture can be asked for while one is
    // running. It is refused here, before it could replace the pointers of the first.
    if (IsCaptureActive())
        return false;
    X11HotKey hotKey(m_options);
    // No X display, or another program holds the key: capture at once.
    if (!hotKey.IsArmed())
        return true;
    m_hotKey = &hotKey;
    const X11HotKey::Outcome outcome = hotKey.Wait();
    // Cleared before hotKey goes out of scope; otherwise StopCapture would reach a destroyed
    // object, and IsCaptureActive would stay true.
    m_hotKey = nullptr;
    return outcome == X11HotKey::Outcome::Pressed;
}

int QtScreenCapture::CaptureFullScreen(KitBitmapHandle* bitmap)
{
    // The screen is grabbed after the wait has succeeded. A cancelled or stopped wait gives 0 and
    // leaves the bitmap alone.
    return AwaitHotKey() ? Taken(GrabScreen(), bitmap) : 0;
}

int QtScreenCapture::CaptureActive(KitBitmapHandle* bitmap, bool client)
{
    if (!AwaitHotKey())
        return 0;
    // Asked after the wait, so the window meant is the one active when the key was pressed.
    // Without an answer from X, this application's own active window is used, and with none of
    // those an empty rectangle makes the capture fail.
    std::optional<QRect> area = x11::ActiveWindowRect(client);
    if (!area) {
        const QWidget* active = QApplication::activeWindow();
        area = active ? (client ? active->geometry() : active->frameGeometry()) : QRect();
    }
    return Taken(PartOf(GrabScreen(), *area), bitmap);
}

int QtScreenCapture::CaptureActiveWindow(KitBitmapHandle* bitmap)
{
    return CaptureActive(bitmap, false);
}

int QtScreenCapture::CaptureClient(KitBitmapHandle* bitmap)
{
    return CaptureActive(bitmap, true);
}

int QtScreenCapture::CaptureArea(KitBitmapHandle* bitmap, const KitCaptureAreaOptions& options)
{
    return AwaitHotKey() ? Taken(PickOnScreen(GrabScreen(), &options), bitmap) : 0;
}

int QtScreenCapture::CaptureSelectedWindow(KitBitmapHandle* bitmap)
{
    return AwaitHotKey() ? Taken(PickOnScreen(GrabScreen(), nullptr), bitmap) : 0;
}

int QtScreenCapture::CaptureCursor(KitBitmapHandle* bitmap, COLORREF background)
{
    if (!AwaitHotKey())
        return 0;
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
    // Painting has to end before the image is converted and the painter's target is read.
    painter.end();
    return Taken(image, bitmap);
}

QImage QtScreenCapture::PickOnScreen(const QImage& still, const KitCaptureAreaOptions* area)
{
    // The still was grabbed by the caller before the picker appears, so the picker is not in the
    // picture it shows.
    if (still.isNull() || m_picker)
        return QImage();
    ScreenPicker picker(still, area, m_options.CancelKey);
    m_picker = &picker;
    // Placed at the screen's origin in the still's size, so that positions in the picker are also
    // positions in the still it cuts from.
    picker.setGeometry(QRect(QPoint(0, 0), still.size()));
    picker.show();
    picker.setFocus();
    // The keys come here even where another program had the focus.
    picker.grabKeyboard();
    QEventLoop loop;
    picker.m_loop = &loop;
    loop.exec();
    m_picker = nullptr;
    return picker.Chosen();
}

int QtScreenCapture::StopCapture()
{
    // At most one of the two is set, since the wait clears its pointer before a picker opens. With
    // nothing running this does nothing and still returns 1. The cast holds because PickOnScreen
    // is where m_picker is set, to a ScreenPicker.
    if (m_hotKey)
        m_hotKey->Stop();
    if (auto* picker = static_cast<ScreenPicker*>(m_picker.data()))
        picker->End();
    return 1;
}
