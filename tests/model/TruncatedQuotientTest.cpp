#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "model/BlendKernels.h"
#include "model/Compositor.h"
#include "model/TruncatedQuotient.h"

namespace {

// Quotients by every result alpha the compositors divide by, with
// numerators on, just below and just above each whole multiple of the
// divisor: exactly where a product with the reciprocal can truncate to
// the other side.
TEST(TruncatedQuotient, TruncatesAsTheDivisionForEveryResultAlpha)
{
    for (int percent : {100, 37}) {
        const float opacity = compositor::OpacityFactor(percent);
        long mismatches = 0;
        for (int sc = 1; sc < 256; ++sc)
            for (int tc = 0; tc < 256; ++tc) {
                const double oa = blend::ResultAlpha(compositor::SourceAlpha(sc, opacity), compositor::TargetAlpha(tc));
                const TruncatedQuotient quotient(oa);
                for (int m = 0; m < 256; ++m) {
                    const double on = m * oa;
                    for (double n : {on, std::nextafter(on, 0.0), std::nextafter(on, 1e9), on + 0.5 * oa})
                        mismatches += quotient(n) != int(n / oa);
                }
            }
        EXPECT_EQ(mismatches, 0) << "opacity " << percent;
    }
}

} // namespace
