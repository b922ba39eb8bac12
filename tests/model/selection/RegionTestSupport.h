#pragma once

// A selection bound to a stand-in document, and masks written as rows of
// text for the selection tests.

#include "model/selection/CRegion.h"
#include "model/selection/RegionHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace regiontest {

class FakeHost : public RegionHost {
public:
    CSize size{8, 8};
    int colorMode = 0;
    bool floating = false;       // a floating selection waits to be merged
    int drops = 0;
    const KitBitmapHandle* gate = nullptr;
    int waitDepth = 0;

    CSize DocumentSize() const override { return size; }
    int ColorMode() const override { return colorMode; }
    BOOL DropFloatingSelection() override
    {
        ++drops;
        const bool had = floating;
        floating = false;
        return had;
    }
    void SetStrokeGate(const KitBitmapHandle* g) override { gate = g; }
    void BeginWaitCursor() override { ++waitDepth; }
    void EndWaitCursor() override { --waitDepth; }
};

using Rows = std::vector<std::vector<int>>;

inline Rows MaskRows(const KitBitmapHandle& mask)
{
    Rows rows(std::size_t(mask.Height));
    for (int y = 0; y < mask.Height; ++y)
        rows[std::size_t(y)].assign(mask.Row(y), mask.Row(y) + mask.Width);
    return rows;
}

// '#' 255, '.' 0, one string per row.
inline Rows Picture(const std::vector<std::string>& lines)
{
    Rows rows;
    for (const std::string& line : lines) {
        rows.emplace_back();
        for (char c : line)
            rows.back().push_back(c == '#' ? 255 : 0);
    }
    return rows;
}

inline void MakeMask(KitBitmapHandle* mask, const Rows& rows)
{
    KitAllocateBitmap(mask, rows.empty() ? 0 : int(rows[0].size()), int(rows.size()), 8);
    for (int y = 0; y < mask->Height; ++y)
        for (int x = 0; x < mask->Width; ++x)
            mask->Row(y)[x] = BYTE(rows[std::size_t(y)][std::size_t(x)]);
}

// Frees its bitmap at the end of a test.
struct OwnedMask {
    KitBitmapHandle bitmap{};
    OwnedMask() = default;
    explicit OwnedMask(const Rows& rows) { MakeMask(&bitmap, rows); }
    ~OwnedMask() { KitFreeBitmap(&bitmap); }
    OwnedMask(const OwnedMask&) = delete;
    OwnedMask& operator=(const OwnedMask&) = delete;
};

// A selection attached to a stand-in document of the host's size.
struct RegionFixture : testing::Test {
    FakeHost host;
    CRegion region;

    void Bind(int width, int height, int colorMode = 0)
    {
        host.size = CSize(width, height);
        host.colorMode = colorMode;
        region.Attach(&host);
    }
    void SetUp() override { Bind(8, 8); }

    Rows Mask() const { return MaskRows(*region.GetMask()); }
    Rows Gate() const { return MaskRows(*region.GetGateMask()); }

    // The gate mask describes the mask, the bounds follow the mask and every
    // pixel inside the outline is selected.
    void ExpectConsistent() const
    {
        ASSERT_TRUE(region.HasSelection());
        EXPECT_EQ(host.waitDepth, 0);
        const KitBitmapHandle& mask = *region.GetMask();
        const CPoint at = region.GetOffset();
        EXPECT_EQ(region.GetBounds(), CRect(at.x, at.y, at.x + mask.Width, at.y + mask.Height));
        const KitBitmapHandle& gate = *region.GetGateMask();
        for (int y = 0; y < gate.Height; ++y)
            for (int x = 0; x < gate.Width; ++x) {
                const bool inMask = x >= at.x && x < at.x + mask.Width && y >= at.y && y < at.y + mask.Height;
                const int v = inMask ? mask.Row(y - at.y)[x - at.x] : 0;
                ASSERT_EQ(gate.Row(y)[x], v) << x << "," << y;
                ASSERT_EQ(region.PtInRegion(x, y), v > 0) << x << "," << y;
            }
    }
};

} // namespace regiontest
