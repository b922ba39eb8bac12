#include "support/LargestAllocation.h"

#include <atomic>

// Weak, so that a build without a sanitizer links and finds it missing.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*))
    __attribute__((weak));

namespace merphoto::test {
namespace {

std::atomic<bool> g_watching{false};
std::atomic<std::size_t> g_largest{0};

void OnMalloc(const volatile void*, std::size_t size)
{
    if (!g_watching.load(std::memory_order_relaxed))
        return;
    std::size_t seen = g_largest.load(std::memory_order_relaxed);
    while (size > seen && !g_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}

void OnFree(const volatile void*) {}

// The hooks cannot be taken out again, so they stay for the process.
bool Installed()
{
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks && __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return installed;
}

} // namespace

LargestAllocation::LargestAllocation()
{
    g_largest = 0;
    g_watching = Installed();
}

LargestAllocation::~LargestAllocation()
{
    g_watching = false;
}

bool LargestAllocation::Available()
{
    return Installed();
}

std::size_t LargestAllocation::Bytes() const
{
    return g_largest;
}

} // namespace merphoto::test
