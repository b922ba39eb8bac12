#pragma once

// Progressive JPEG files written here with the JPEG library and a scan script
// of our own, so the number of passes a user chooses is the number the file
// has; the codec library knows only one fixed progression.

#include "kit/KitBitmapHandle.h"

#include <QByteArray>

namespace kitjpeg {

constexpr int kMinPasses = 2;
constexpr int kMaxPasses = 8;

struct ProgressiveJpeg {
    int Quality = 75;   // the JPEG library's 1 (smallest) to 100 (best)
    int Passes = 3;     // brought into kMinPasses..kMaxPasses
    bool Grey = false;  // one grey component from an 8-bit grey bitmap, else colour
};

// The bitmap (1, 2, 4, 8, 24 or 32 bits; indices through its palette or grey
// levels) as a progressive JPEG file with a JFIF header carrying its
// resolution. KIT_SUCCESS; KIT_ERROR_TOO_LARGE beyond the format's sides,
// KIT_ERROR_FILE_FORMAT when the library refuses it.
int EncodeProgressive(const KitBitmapHandle& bitmap, const ProgressiveJpeg& settings, QByteArray* out);

} // namespace kitjpeg
