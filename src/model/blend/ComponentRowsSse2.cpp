// The baseline instruction set of the processors we run on.
// The lanes' arithmetic may run for every lane and be selected afterwards:
// results never depend on floating-point exception flags.
#if !defined(__clang__)
#pragma GCC optimize("no-trapping-math")
#endif

#include "model/blend/ComponentRowsImpl.h"

namespace compositor {
namespace {

// Table reads and the interleave one lane at a time; rounding by adding
// and taking away 1.5 * 2^52.
struct ScalarIsa {
    static double Nearest(double q) { return (q + 6755399441055744.0) - 6755399441055744.0; }
    static double MulSub(double a, double b, double c) { return c - a * b; }
    static void Bytes(const BYTE* table, const int* index, int* out)
    {
        for (int p = 0; p < kBatch; ++p)
            out[p] = table[index[p]];
    }
    static void Quotients(const double* table, double, const int* index, double* out)
    {
        for (int p = 0; p < kBatch; ++p)
            out[p] = table[index[p]];
    }
    static void Interleave(const BYTE (&planes)[3][kBatch], BYTE* pixels, int n)
    {
        for (int p = 0; p < n; ++p)
            for (int c = 0; c < 3; ++c)
                pixels[3 * p + c] = planes[2 - c][p];
    }
};

} // namespace

ComponentRowFn ComponentRowSse2(blend::Component which) { return ComponentRowFor<ScalarIsa>(which); }

} // namespace compositor
