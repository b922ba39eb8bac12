#pragma once

// The airbrush: a brush stroke that keeps laying dabs at the pointer every
// 100 ms while the pointer rests with the button held.

#include <memory>

#include "tools/CBrushTool.h"
#include "tools/IToolTimer.h"

class CAirBrushTool : public CBrushTool {
public:
    static constexpr UINT kRepeatMs = 100;

    // timer: the repeat timer; nullptr takes one on the event loop.
    explicit CAirBrushTool(std::unique_ptr<IToolTimer> timer = nullptr);
    ~CAirBrushTool() override;

    void OnLButtonDown(IToolView* view, UINT flags, POINT* point) override;
    void OnLButtonUp(IToolView* view, UINT flags, POINT* point) override;
    void OnMouseMove(IToolView* view, UINT flags, POINT* point) override;
    void AbortStroke() override;
    void OnViewClosed(IToolView* view) override;

    UINT m_nTimerId = 0;  // 0 while no timer runs

private:
    void StartTimer();
    void StopTimer();
    // One more dab at the last point of the stroke in progress.
    void OnRepeat();

    std::unique_ptr<IToolTimer> m_pTimer;
};
