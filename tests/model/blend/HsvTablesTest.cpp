#include <gtest/gtest.h>

#include "model/blend/BlendKernels.h"
#include "model/blend/HsvTables.h"

namespace {

// Every byte triple, both ways: the tables must give the conversions' own
// results, hue 255 (left alone by HSVToRGB) included.
TEST(HsvTables, EqualTheConversionsForEveryTriple)
{
    const HsvTables& tables = HsvTables::Get();
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            for (int c = 0; c < 256; ++c) {
                int r0 = a, r1 = b, r2 = c, t0 = a, t1 = b, t2 = c;
                RGBToHSV(&r0, &r1, &r2);
                tables.ToHsv(&t0, &t1, &t2);
                ASSERT_TRUE(r0 == t0 && r1 == t1 && r2 == t2) << "to HSV " << a << " " << b << " " << c;
                r0 = t0 = a, r1 = t1 = b, r2 = t2 = c;
                HSVToRGB(&r0, &r1, &r2);
                tables.ToRgb(&t0, &t1, &t2);
                ASSERT_TRUE(r0 == t0 && r1 == t1 && r2 == t2) << "to RGB " << a << " " << b << " " << c;
            }
}

} // namespace
