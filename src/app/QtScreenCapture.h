#pragma once

// Screen capture through Qt's screens and, on X11, the X server: the whole
// screen, the active window or its client area, a region drawn or a window
// clicked on a still of the screen, and the mouse pointer. On X11 a capture
// is armed first and waits for the hot key, grabbed on the root window, so
// that it can be taken while another program has the focus; the cancel key
// or a stop ends the wait without one. Without an X display a capture
// happens when it is asked for. Until it ends a capture is in progress and
// can be stopped.

#include "kit/IKitScreenCapture.h"

#include <QImage>
#include <QPointer>

class QWidget;
class X11HotKey;

// A copy of image as a 24-bit kit bitmap; FALSE when it could not be made.
BOOL KitBitmapFromImage(const QImage& image, KitBitmapHandle* bitmap);

class QtScreenCapture : public IKitScreenCapture {
public:
    KitCaptureAreaOptions GetDefaultCaptureAreaOptions() const override { return {}; }
    KitCaptureOptions GetDefaultCaptureOptions() const override { return {}; }
    int SetCaptureOptions(const KitCaptureOptions& options) override;

    int CaptureClient(KitBitmapHandle* bitmap) override;
    int CaptureActiveWindow(KitBitmapHandle* bitmap) override;
    int CaptureArea(KitBitmapHandle* bitmap, const KitCaptureAreaOptions& options) override;
    int CaptureSelectedWindow(KitBitmapHandle* bitmap) override;
    int CaptureCursor(KitBitmapHandle* bitmap, COLORREF background) override;
    int CaptureFullScreen(KitBitmapHandle* bitmap) override;

    BOOL IsCaptureActive() const override { return m_hotKey != nullptr || m_picker != nullptr; }
    int StopCapture() override;

    // The still of the screen the picker shows, and what a capture grabs.
    static QImage GrabScreen();

private:
    // False when the wait for the hot key was cancelled or stopped.
    bool AwaitHotKey();
    // The active window's frame or client area on the screen.
    int CaptureActive(KitBitmapHandle* bitmap, bool client);
    // Shows the picker on a still of the screen and cuts what the user
    // chose out of it: a region drawn in area's shape, or with no area the
    // window clicked. A null image when cancelled or stopped.
    QImage PickOnScreen(const QImage& still, const KitCaptureAreaOptions* area);

    KitCaptureOptions m_options;
    X11HotKey* m_hotKey = nullptr;
    QPointer<QWidget> m_picker;
};
