/*
 * Lets a canvas tool run its pointer handling with no window behind it. Zoom is 1 and both offsets
 * are zero, so client and canvas coordinates coincide. Capture is the one request remembered and
 * reported back through the interface; timers, cursors and sink notices are dropped.
 */
#pragma once

// A canvas view at 100 % for the tool benchmarks: it only counts repaint
// requests, and its render sink takes the render-done notices.

#include "model/display/IPhotoViewSink.h"
#include "tools/IToolView.h"

class BenchSink : public IPhotoViewSink {
public:
    double GetZoom() const override { return 1.0; }
    void InvalidateView() override {}
    LRESULT OnUserMessage(UINT, WPARAM, LPARAM) override { return 0; }
};

class BenchView : public IToolView {
public:
    // The document is borrowed, not owned, so it must outlive the view.
    explicit BenchView(CPhotoDoc* doc) : m_doc(doc) {}
    CPhotoDoc* GetDocument() const override { return m_doc; }
    IPhotoViewSink* GetViewSink() override { return &m_sink; }
    CUndoManager* GetUndoManager() override { return nullptr; }
    double GetZoom() const override { return 1.0; }
    POINT GetCentringOffset() const override { return {0, 0}; }
    POINT GetScrollPosition() const override { return {0, 0}; }
    // Counts calls, not area: the rectangle is ignored, and the total is never reset here, so it
    // runs on across strokes.
    void InvalidateClient(const RECT*, BOOL) override { ++repaints; }
    void SetCapture() override { m_capture = true; }
    void ReleaseCapture() override { m_capture = false; }
    BOOL HasCapture() const override { return m_capture; }
    void SetViewTimer(UINT, UINT) override {}
    void KillViewTimer(UINT) override {}
    CDC* GetClientDC() override { return nullptr; }
    void ReleaseClientDC(CDC*) override {}
    BOOL IsKeyDown(UINT) const override { return FALSE; }
    void SetCursorById(UINT) override {}

    long repaints = 0;

private:
    CPhotoDoc* m_doc;
    BenchSink m_sink;
    bool m_capture = false;
};
