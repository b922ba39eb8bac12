#pragma once

// The rulers of the window that shows one document: they own the live guide
// lines. The document's own child frame implements it, so that reading or
// saving a document never touches another document's guides.

#include <vector>

#include "platform/WinTypes.h"

class IGuideRulers {
public:
    virtual ~IGuideRulers() = default;

    // Ruler 1 is the top ruler (x positions of vertical guides), ruler 0 the
    // left ruler (y positions of horizontal guides); image pixels.
    virtual std::vector<int> GetRulerGuides(int ruler) const = 0;
    // Replaces the ruler's guides and repaints it.
    virtual void SetRulerGuides(int ruler, const std::vector<int>& positions) = 0;
};
