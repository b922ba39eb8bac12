#pragma once

// The largest image the program handles, one bound for every reader, writer,
// the codec library's resource policy, the model and the size dialogs: the
// largest canvas a user can ask for in the new-image and canvas-size dialogs.

#include <cstdint>

constexpr int KIT_MAX_IMAGE_SIDE = 30000;
constexpr std::int64_t KIT_MAX_IMAGE_PIXELS = std::int64_t(KIT_MAX_IMAGE_SIDE) * KIT_MAX_IMAGE_SIDE;

// True when a width x height image is within the program's limit (0 x 0 is).
constexpr bool KitSizeWithinLimit(std::int64_t width, std::int64_t height)
{
    return width >= 0 && height >= 0 && width <= KIT_MAX_IMAGE_SIDE && height <= KIT_MAX_IMAGE_SIDE;
}
