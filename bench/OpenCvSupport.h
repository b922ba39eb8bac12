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
#endif
