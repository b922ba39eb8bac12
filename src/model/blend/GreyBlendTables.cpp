#include "model/blend/GreyBlendTables.h"

#include <memory>

namespace {

std::unique_ptr<GreyBlendTables> BuildTables()
{
    static constexpr int greys[kGreyBlendTableCount] = {119, 227, 255, 191, 255};
    auto tables = std::make_unique<GreyBlendTables>();
    for (int t = 0; t < kGreyBlendTableCount; ++t)
        for (int v = 0; v < 256; ++v)
            for (int a = 0; a < 256; ++a)
                tables->table[t][v * 256 + a] = BYTE((greys[t] * (255 - a) + v * a) / 255);
    return tables;
}

} // namespace

const GreyBlendTables& GetGreyBlendTables()
{
    // A function-local static is initialised exactly once even when two
    // threads (the interface and the render worker) arrive together.
    static const std::unique_ptr<GreyBlendTables> tables = BuildTables();
    return *tables;
}
