/*
 * Keeps the bars' parent and child links in matching pairs and shifts the stored rectangles to
 * suit. SnapBar runs after a bar has moved: it looks for a target, drops the old link, attaches
 * the bar and pulls its children along, collecting the frame moves for the caller to carry out.
 * Codes index the array directly, so a link must pass IsLinkCode before it is given to Bar.
 */
#include "app/MagneticBars.h"

namespace {

bool OverlapsHorizontally(const CRect& moving, const CRect& other)
{
    auto within = [&other](int x) { return x >= other.left && x <= other.right; };
    // The last test catches a moving bar wider than the other: with 0 to 300 over 100 to 200,
    // neither moving edge lies within.
    return within(moving.left) || within(moving.right) || (moving.left <= other.left && moving.right >= other.right);
}

bool TopNearBottom(const CRect& moving, const CRect& other)
{
    // For a bottom edge at 200, top edges from 190 to 210 snap.
    return moving.top >= other.bottom - kSnapDistance && moving.top <= other.bottom + kSnapDistance;
}

} // namespace

int MagneticBars::FindSnapTarget(int code) const
{
    const CRect moving = Bar(code).window;
    for (int candidate = kFirstLinkCode; candidate < kFirstLinkCode + kLinkCodeCount; ++candidate) {
        const MagneticBar& other = Bar(candidate);
        // A hidden bar has no place on the screen to snap to.
        if (candidate == code || !other.visible)
            continue;
        // The first fit in code order ends the search. A bar already hanging below the moving one
        // is refused, as linking to it would close the chain into a ring.
        if (OverlapsHorizontally(moving, other.window) && TopNearBottom(moving, other.window))
            return IsLinkedBelow(code, candidate) ? kLinkNone : candidate;
    }
    return kLinkNone;
}

bool MagneticBars::IsLinkedBelow(int code, int candidate) const
{
    int parent = code;
    // At most one step per bar, so damaged links read from the profile
    // cannot loop.
    for (int steps = 0; steps < kLinkCodeCount; ++steps) {
        const int child = Bar(parent).childLink;
        // A link counts only when both bars agree on it.
        if (!IsLinkCode(child) || Bar(child).parentLink != parent)
            return false;
        if (child == candidate)
            return true;
        parent = child;
    }
    return false;
}

std::vector<MagneticBars::FrameMove> MagneticBars::SnapBar(int code)
{
    std::vector<FrameMove> moves;
    const int target = FindSnapTarget(code);
    MagneticBar& bar = Bar(code);
    if (IsLinkCode(bar.parentLink))
        Bar(bar.parentLink).childLink = kLinkNone;
    if (target == kLinkNone) {
        bar.parentLink = kLinkNone;
    } else {
        // A bar holds one child, so a different one already there loses its parent link and stays
        // where it is.
        const int previousChild = Bar(target).childLink;
        if (IsLinkCode(previousChild) && previousChild != code)
            Bar(previousChild).parentLink = kLinkNone;
        AttachBelow(code, target, moves);
    }
    // The chain below follows, one bar after the other.
    int parent = code;
    // At most three other bars can follow.
    for (int steps = 0; steps < kLinkCodeCount - 1; ++steps) {
        const int child = Bar(parent).childLink;
        if (!IsLinkCode(child) || child == code)
            break;
        AttachBelow(child, parent, moves);
        parent = child;
    }
    return moves;
}

void MagneticBars::AttachBelow(int child, int parent, std::vector<FrameMove>& moves)
{
    MagneticBar& below = Bar(child);
    const CRect& above = Bar(parent).window;
    // The bar goes one pixel left of and below the parent's window: left 100 and bottom 200 give
    // (99, 201).
    const CPoint corner(above.left - 1, above.bottom + 1);
    const int dx = corner.x - below.frame.left;
    const int dy = corner.y - below.frame.top;
    below.frame.OffsetRect(dx, dy);
    // The window shifts with its frame because the next bar in the chain is placed from it.
    below.window.OffsetRect(dx, dy);
    Bar(parent).childLink = child;
    below.parentLink = parent;
    moves.push_back({child, corner});
}

void MagneticBars::Unlink(int code)
{
    // The former parent and child are not joined to each other.
    MagneticBar& bar = Bar(code);
    if (IsLinkCode(bar.parentLink))
        Bar(bar.parentLink).childLink = kLinkNone;
    if (IsLinkCode(bar.childLink))
        Bar(bar.childLink).parentLink = kLinkNone;
    bar.parentLink = kLinkNone;
    bar.childLink = kLinkNone;
}
