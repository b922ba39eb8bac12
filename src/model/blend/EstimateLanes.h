#pragma once

// Lanes for the blend formulas' templates, in the compiler's generic
// vectors: single precision for the estimates, double for the formulas
// worked exactly as the kernels work them. The formulas are instantiated
// for the baseline instruction set, so everything here is always inlined:
// only whole inlining into the row loops keeps wide vectors from crossing
// between code built for different processors. Internal to each row-loop
// file that includes it, before its instruction-set pragma.

namespace compositor {
namespace {

template <class E, int N>
struct VectorLanes {
    typedef E F __attribute__((vector_size(sizeof(E) * N)));

    F v;
    [[gnu::always_inline]] VectorLanes(E f) : v(F{} + f) {}     // NOLINT: the formulas' constants broadcast
    [[gnu::always_inline]] VectorLanes(const F& x) : v(x) {}  // NOLINT

    [[gnu::always_inline]] friend VectorLanes operator+(const VectorLanes& a, const VectorLanes& b)
    {
        return a.v + b.v;
    }
    [[gnu::always_inline]] friend VectorLanes operator-(const VectorLanes& a, const VectorLanes& b)
    {
        return a.v - b.v;
    }
    [[gnu::always_inline]] friend VectorLanes operator*(const VectorLanes& a, const VectorLanes& b)
    {
        return a.v * b.v;
    }
};

template <int N>
using EstimateLanes = VectorLanes<float, N>;
template <int N>
using ExactLanes = VectorLanes<double, N>;

} // namespace
} // namespace compositor
