#pragma once

// The painting colours the document reads from the main tool bar: the new
// image's background, the fill of canvas growth and rotation, the pixels
// left behind when a selection is lifted from a layer of fill kind 1. The
// panels implement it; tests use a stand-in.

#include "platform/WinTypes.h"

class IPaintColors {
public:
    virtual ~IPaintColors() = default;

    // Red in the low byte.
    virtual COLORREF GetForegroundColor() const = 0;
    virtual COLORREF GetBackgroundColor() const = 0;
    virtual void SetForegroundColor(COLORREF colour) = 0;
    virtual void SetBackgroundColor(COLORREF colour) = 0;
};
