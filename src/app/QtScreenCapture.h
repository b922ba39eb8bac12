#pragma once

// Screen capture through Qt's screens: the whole screen, the active window
// or its client area, a region dragged or a window clicked on a still of the
// screen, and the mouse pointer. Each capture happens when it is asked for;
// only the region and the window wait for the user's choice, during which a
// capture is in progress and can be stopped.

#include "kit/IKitScreenCapture.h"

#include <QImage>
#include <QPointer>

class QEventLoop;
class QWidget;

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

    BOOL IsCaptureActive() const override { return m_picker != nullptr; }
    int StopCapture() override;

    // The still of the screen the picker shows, and what a capture grabs.
    static QImage GrabScreen();

private:
    // Shows the picker on a still of the screen; the rectangle chosen in
    // screen pixels, empty when cancelled or stopped.
    QRect PickOnScreen(const QImage& still, bool window, const KitCaptureAreaOptions& options);

    KitCaptureOptions m_options;
    QPointer<QWidget> m_picker;
};
