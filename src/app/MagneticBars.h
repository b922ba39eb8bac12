#pragma once

// The magnetic links between the four tabbed floating bars: a bar dropped
// with its top edge near another bar's bottom edge hangs below it, and a bar
// that hangs below another follows it when it moves. Pure functions over the
// bars' screen rectangles and link codes, so the frame only applies the
// moves they ask for.

#include "platform/WinTypes.h"

#include <array>
#include <vector>

// Link codes, also stored as "Mag_Parent" and "Mag_Child" with the bars' states.
constexpr int kLinkNone = 0;
constexpr int kLinkColorsPalettes = 234;
constexpr int kLinkLayersChannels = 235;
constexpr int kLinkNavigatorOptions = 236;
constexpr int kLinkBrush = 237;
constexpr int kFirstLinkCode = kLinkColorsPalettes;
constexpr int kLinkCodeCount = 4;
// How far (pixels, inclusive) a top edge may be from a bottom edge to snap.
constexpr int kSnapDistance = 10;

constexpr bool IsLinkCode(int code) { return code >= kFirstLinkCode && code < kFirstLinkCode + kLinkCodeCount; }

struct MagneticBar {
    bool visible = false;
    CRect window;  // the bar's own window on the screen
    CRect frame;   // its floating frame on the screen
    int parentLink = kLinkNone;  // the bar it hangs below
    int childLink = kLinkNone;   // the bar hanging below it
};

class MagneticBars {
public:
    MagneticBar& Bar(int code) { return m_bars[size_t(code - kFirstLinkCode)]; }
    const MagneticBar& Bar(int code) const { return m_bars[size_t(code - kFirstLinkCode)]; }

    // The bar the moving bar should hang below, kLinkNone when none is near
    // or the nearest hangs (at any depth) below the moving bar itself.
    int FindSnapTarget(int code) const;
    // Following child links from code reaches candidate.
    bool IsLinkedBelow(int code, int candidate) const;

    struct FrameMove {
        int code;
        CPoint topLeft;  // the floating frame's new corner
    };
    // Relinks the bar after its frame moved and returns the frame moves that
    // put it below its new parent and its chain of children below it.
    std::vector<FrameMove> SnapBar(int code);
    // The bar leaves its chain (closed or hidden): its neighbours forget it.
    void Unlink(int code);

private:
    void AttachBelow(int child, int parent, std::vector<FrameMove>& moves);

    std::array<MagneticBar, kLinkCodeCount> m_bars;
};
