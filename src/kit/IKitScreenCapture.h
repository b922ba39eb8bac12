#pragma once

// Screen capture as the main frame uses it. Each capture call fills an empty
// bitmap with what it took (width 0 or 1 when nothing was captured) and
// answers 1 on success. The implementation comes with the shell.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

struct KitCaptureAreaOptions {
    UINT Flags = 0;
    int RegionType = 2;
    COLORREF DrawLineColor = 255;
    COLORREF FillColor = 0;
    int DrawLineStyle = 0;
    int CursorId = 0;  // the cursor shown while the area is chosen, 0: the default
    int EllipseWidth = 20;   // the corners of the rounded rectangle
    int EllipseHeight = 20;
};

struct KitCaptureOptions {
    int HotKey = 121;          // F10
    int HotKeyModifiers = 1;
    int CancelKey = 27;        // Esc
};

class IKitScreenCapture {
public:
    virtual ~IKitScreenCapture() = default;

    virtual KitCaptureAreaOptions GetDefaultCaptureAreaOptions() const = 0;
    virtual KitCaptureOptions GetDefaultCaptureOptions() const = 0;
    virtual int SetCaptureOptions(const KitCaptureOptions& options) = 0;

    virtual int CaptureClient(KitBitmapHandle* bitmap) = 0;
    virtual int CaptureActiveWindow(KitBitmapHandle* bitmap) = 0;
    virtual int CaptureArea(KitBitmapHandle* bitmap, const KitCaptureAreaOptions& options) = 0;
    virtual int CaptureSelectedWindow(KitBitmapHandle* bitmap) = 0;
    virtual int CaptureCursor(KitBitmapHandle* bitmap, COLORREF background) = 0;
    virtual int CaptureFullScreen(KitBitmapHandle* bitmap) = 0;

    virtual BOOL IsCaptureActive() const = 0;
    virtual int StopCapture() = 0;
};
