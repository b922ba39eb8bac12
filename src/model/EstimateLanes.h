#pragma once

// Single-precision lanes for the blend formulas' templates, in the
// compiler's generic vectors. The formulas are instantiated for the
// baseline instruction set, so everything here is always inlined: only
// whole inlining into the row loops keeps vectors of 32 or 64 bytes from
// crossing between code built for different processors. Internal to each
// row-loop file that includes it, before its instruction-set pragma.

namespace compositor {
namespace {

template <int N>
struct EstimateLanes {
    typedef float F __attribute__((vector_size(4 * N)));

    F v;
    [[gnu::always_inline]] EstimateLanes(float f) : v(F{} + f) {}  // NOLINT: the formulas' constants broadcast
    [[gnu::always_inline]] EstimateLanes(const F& x) : v(x) {}     // NOLINT

    [[gnu::always_inline]] friend EstimateLanes operator+(const EstimateLanes& a, const EstimateLanes& b)
    {
        return a.v + b.v;
    }
    [[gnu::always_inline]] friend EstimateLanes operator-(const EstimateLanes& a, const EstimateLanes& b)
    {
        return a.v - b.v;
    }
    [[gnu::always_inline]] friend EstimateLanes operator*(const EstimateLanes& a, const EstimateLanes& b)
    {
        return a.v * b.v;
    }
};

} // namespace
} // namespace compositor
