#pragma once

// The largest single block allocated while one is alive, from the
// sanitizers' allocation hooks; a build without a sanitizer has no hooks,
// and then Available() is false.

#include <cstddef>

namespace merphoto::test {

class LargestAllocation {
public:
    LargestAllocation();
    ~LargestAllocation();
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    static bool Available();
    std::size_t Bytes() const;
};

} // namespace merphoto::test
