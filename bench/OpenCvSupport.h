#pragma once

// OpenCV is a comparator only: benchmarks that use it compile their OpenCV part
// when the build found it (MERPHOTO_BENCH_OPENCV).

#if defined(MERPHOTO_HAVE_OPENCV) && __has_include(<opencv2/imgproc.hpp>)
#define MERPHOTO_BENCH_OPENCV 1
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-enum-enum-conversion"
#if defined(__clang__)
#pragma GCC diagnostic ignored "-Wdeprecated-anon-enum-enum-conversion"
#endif
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#pragma GCC diagnostic pop

#include <cstring>

#include "kit/KitBitmapHandle.h"

// A 24-bit bitmap's pixels as an OpenCV image of their own: OpenCV wraps only
// writable rows, and the benchmarks' pictures are shared read-only.
inline cv::Mat CopyToMat(const KitBitmapHandle& bitmap)
{
    cv::Mat copy(bitmap.Height, bitmap.Width, CV_8UC3);
    for (int y = 0; y < bitmap.Height; ++y)
        std::memcpy(copy.ptr(y), bitmap.Row(y), std::size_t(bitmap.Width) * 3);
    return copy;
}
#endif
