#pragma once

// The separable modes' row loop from single-precision estimates, for one
// instruction set: included by its row-loop file after ISA_TARGET_BEGIN and
// after the file's `Isa`, the vector set of IsaLanes.h this loop uses.
// Everything here has internal linkage.
//
// Sixteen pixels at a time, each channel's quotient by oa is estimated from
// the mode's own formula. The estimate lies within a known distance of the
// double quotient the kernel computes; wherever an integer lies closer than
// that (a guard band), the lane is recomputed by the kernel's double
// arithmetic, so every byte is the kernel's. Blocks over an opaque target
// need no division and are worked in double throughout.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "model/blend/BlendKernels.h"
#include "model/blend/Compositor.h"
#include "model/blend/SeparableRows.h"

namespace compositor {
namespace {

constexpr int kBlock = 16;

// Quotients are estimated scaled by 2^13: below 256 the scaled value
// converts to an integer exactly, whose low bits are the fraction.
constexpr int kFractionBits = 13;
constexpr float kScale = float(1 << kFractionBits);
constexpr int kFractionMask = (1 << kFractionBits) - 1;

// The estimate's error: single-precision formulas err by a few units in
// the last place of 255, and numerators that cancel carry that error into
// the quotient divided by oa. The guards, in units of 2^-13, hold about
// three times the bound.
constexpr float kSumGuard = 4.0f;      // 2^-11, for weighted sums of the bytes
constexpr float kWideGuard = 8.0f;     // 2^-10, for the other formulas
constexpr float kGuardByOa = 8.0f;     // 2^-10 / oa, added where a formula cancels

using F = Isa::F;
using I = Isa::I;
using M = Isa::M;
using Lanes = EstimateLanes<Isa::kLanes>;
constexpr int kParts = kBlock / Isa::kLanes;

inline F Raw(const Lanes& a) { return F(a.v); }
inline Lanes Wrap(F x) { return typename Lanes::F(x); }

// A block's channel bytes, zero-extended into lanes: channel c of the
// pixel's three bytes, part by part.
struct BlockChannels {
    I lane[3][kParts];
};

// The instruction set's own loads and stores of the lanes where it has
// them, else by way of its split into three planes and merge back.
template <class Set = Isa>
inline BlockChannels LoadChannels(const BYTE* pixels)
{
    BlockChannels ch;
    if constexpr (requires { Set::LoadChannels(pixels, ch.lane); }) {
        Set::LoadChannels(pixels, ch.lane);
    } else {
        __m128i planes[3];
        Set::Split(pixels, planes);
        for (int c = 0; c < 3; ++c)
            for (int part = 0; part < kParts; ++part)
                ch.lane[c][part] = Set::Widen(planes[c], part);
    }
    return ch;
}

// Lanes hold 0..255.
template <class Set = Isa>
inline void StoreChannels(const BlockChannels& ch, BYTE* pixels)
{
    if constexpr (requires { Set::StoreChannels(ch.lane, pixels); }) {
        Set::StoreChannels(ch.lane, pixels);
    } else {
        __m128i planes[3];
        for (int c = 0; c < 3; ++c)
            planes[c] = Set::PackBytes(ch.lane[c]);
        Set::Merge(planes, pixels);
    }
}

// c / 255 as the division rounds it, for coverage bytes c: the product by
// the rounded reciprocal, corrected once by its exact remainder, gives the
// correctly rounded quotient for each of the 256 bytes (the tests see
// every one).
inline F TargetAlphas(F coverage)
{
    const F r = Isa::Set(1.0f / 255.0f);
    const F q = Isa::Mul(coverage, r);
    return Isa::Fma(Isa::Fnma(q, Isa::Set(255.0f), coverage), r, q);
}

// 1 / x within 2^-22 relative: the approximation and one Newton step.
inline F Reciprocal(F x)
{
    const F r = Isa::Approximate(x);
    return Isa::Mul(r, Isa::Fnma(x, r, Isa::Set(2.0f)));
}

// The dodge and burn quotients of bytes: below 256 the single-precision
// quotient of these integers never reaches the next integer, so its
// truncation is the integer division's.
inline Lanes DodgeTerms(const Lanes& s, const Lanes& d)
{
    const F q = Isa::Div(Raw(Lanes(256.0f) * d), Raw(Lanes(256.0f) - s));
    return Wrap(Isa::Min(Isa::Set(255.0f), Isa::TruncateToZero(q)));
}
inline Lanes BurnTerms(const Lanes& s, const Lanes& d)
{
    const F q = Isa::Div(Raw(Lanes(256.0f) * (Lanes(255.0f) - d)), Raw(s + 1.0f));
    return Wrap(Isa::Sub(Isa::Set(255.0f), Isa::Min(Isa::Set(255.0f), Isa::TruncateToZero(q))));
}

// The alphas of one part of a block.
struct Alphas {
    F sa, da, oa;
    F scaled;  // 2^13 / oa, within 2^-22 relative
    I guard;   // in units of 2^-13
    M source;  // lanes whose byte is the source's, exactly
    M target;  // lanes whose byte is the target's, exactly
    M onClear; // lanes onto a clear target that take the row's table
};

// Where da is 0 these modes' numerators reduce to s sa, exactly, over an
// oa of sa: the byte is the source's. The others take a clear target's
// bytes from the row's table.
template <class Op>
constexpr bool kSourceOnClearTarget = !(std::is_same_v<Op, blend::Screen> || std::is_same_v<Op, blend::Overlay> ||
                                        std::is_same_v<Op, blend::HardLight> || std::is_same_v<Op, blend::SoftLight>);

// Normal's byte is also the source's where sa is 1: oa is then 1 and the
// numerator s.
template <class Op>
inline M SourceIsExact(F sa, F da)
{
    const M clearTarget = Isa::Equal(da, Isa::Set(0.0f));
    if constexpr (std::is_same_v<Op, blend::Normal>)
        return Isa::Or(clearTarget, Isa::Equal(sa, Isa::Set(1.0f)));
    else if constexpr (kSourceOnClearTarget<Op>)
        return clearTarget;
    else
        return Isa::None();
}

// Each mode's formula in single precision, scaled; the guard grows as oa
// shrinks where the formula cancels terms of similar size.
template <class Op>
struct Estimator {
    static constexpr bool kGuardByOa = Op::kCancels;
    static constexpr float kGuard = kWideGuard;
    const Alphas& a;
    explicit Estimator(const Alphas& alphas) : a(alphas) {}
    static M KeepsTarget(F, F) { return Isa::None(); }
    F Scaled(F s, F d) const
    {
        const Lanes S = Wrap(s), D = Wrap(d), SA = Wrap(a.sa), DA = Wrap(a.da);
        if constexpr (Op::kUsesTerms)
            return Isa::Mul(Raw(Op::FromTerms(S, D, DodgeTerms(S, D), BurnTerms(S, D), SA, DA)), a.scaled);
        else
            return Isa::Mul(Raw(Op::Numerator(S, D, SA, DA)), a.scaled);
    }
};

// The simple modes' quotients as sums of the two bytes and their product
// under per-pixel weights, each weight already divided by oa: the terms
// stay within 255 (510 for the product in Exclusion), so their rounding
// errors stay small whatever oa is.
struct Weights {
    F source;   // sa / oa
    F target;   // da / oa
    F under;    // (1 - sa) da / oa, the target's weight under the source
    F over;     // (1 - da) sa / oa, the source's weight under the target
    F product;  // sa da / 255 / oa
    explicit Weights(const Alphas& a)
        : source(Isa::Mul(a.sa, a.scaled)), target(Isa::Mul(a.da, a.scaled)),
          under(Isa::Mul(Isa::Sub(Isa::Set(1.0f), a.sa), target)),
          over(Isa::Mul(Isa::Sub(Isa::Set(1.0f), a.da), source)),
          product(Isa::Mul(Isa::Mul(a.sa, target), Isa::Set(1.0f / 255.0f)))
    {
    }
    F Over(F s, F d) const { return Isa::Fma(d, under, Isa::Mul(s, source)); }     // source over target
    F Under(F s, F d) const { return Isa::Fma(s, over, Isa::Mul(d, target)); }     // target over source
    F Sum(F s, F d) const { return Isa::Fma(s, source, Isa::Mul(d, target)); }     // s sa + d da
    F Product(F s, F d) const { return Isa::Mul(Isa::Mul(s, d), product); }
    static M KeepsTarget(F, F) { return Isa::None(); }
};

// Normal's exact lanes come out of its weights: 1 and 0 give the source's
// byte, 0 and 1 the target's, exactly, and their guard is 0. The weights
// are never negative, so neither is the quotient.
template <>
struct Estimator<blend::Normal> : Weights {
    static constexpr bool kGuardByOa = false;
    static constexpr float kGuard = kSumGuard;
    static constexpr bool kExactByWeights = true;
    explicit Estimator(const Alphas& a) : Weights(a)
    {
        const F one = Isa::Set(kScale), zero = Isa::Set(0.0f);
        source = Isa::Select(a.source, one, Isa::Select(a.target, zero, source));
        under = Isa::Select(a.source, zero, Isa::Select(a.target, one, under));
    }
    F Scaled(F s, F d) const { return Over(s, d); }
};

template <class Op>
constexpr bool kExactByWeights = requires { Estimator<Op>::kExactByWeights; };

template <>
struct Estimator<blend::Multiply> : Weights {
    static constexpr bool kGuardByOa = false;
    static constexpr float kGuard = kWideGuard;
    using Weights::Weights;
    F Scaled(F s, F d) const { return Isa::Add(Product(s, d), Isa::Fma(s, over, Isa::Mul(d, under))); }
};
// 255 - (255 - S)(255 - D) k expanded: k is 1/255 rounded to single, so
// the expansion keeps the constant 255 - 255 255 k, which small oa magnify.
template <>
struct Estimator<blend::Screen> : Weights {
    static constexpr bool kGuardByOa = false;
    static constexpr float kGuard = kWideGuard;
    static constexpr double kOffset = 255.0 - 255.0 * 255.0 * double(blend::k);
    F offset;
    explicit Estimator(const Alphas& a) : Weights(a), offset(Isa::Mul(Isa::Set(float(kOffset)), a.scaled)) {}
    F Scaled(F s, F d) const
    {
        return Isa::Add(offset, Isa::Fnma(s, Isa::Mul(d, product), Isa::Mul(Isa::Set(255.0f * blend::k), Sum(s, d))));
    }
};
template <>
struct Estimator<blend::Exclusion> : Weights {
    static constexpr bool kGuardByOa = false;
    static constexpr float kGuard = kWideGuard;
    using Weights::Weights;
    F Scaled(F s, F d) const { return Isa::Fnma(Isa::Set(2.0f), Product(s, d), Sum(s, d)); }
};
template <>
struct Estimator<blend::Difference> : Weights {
    static constexpr bool kGuardByOa = false;
    static constexpr float kGuard = kSumGuard;
    using Weights::Weights;
    F Scaled(F s, F d) const { return Isa::Fnma(d, target, Isa::Mul(s, source)); }
};
// Normal with the roles of source and target chosen per channel. Where
// the target wins over an opaque target the numerator is d and oa 1.
template <bool Darken>
struct Estimator<blend::DarkenLightenOp<Darken>> : Weights {
    static constexpr bool kGuardByOa = false;
    static constexpr float kGuard = kSumGuard;
    M opaqueTarget;
    explicit Estimator(const Alphas& a) : Weights(a), opaqueTarget(Isa::Equal(a.da, Isa::Set(1.0f))) {}
    // Lanes where the source's form wins; equal bytes take the target's.
    static M SourceOver(F s, F d) { return Darken ? Isa::Less(s, d) : Isa::Less(d, s); }
    M KeepsTarget(F s, F d) const { return Isa::AndNot(SourceOver(s, d), opaqueTarget); }
    F Scaled(F s, F d) const
    {
        const M over = SourceOver(s, d);
        return Isa::Fma(s, Isa::Select(over, source, this->over), Isa::Mul(d, Isa::Select(over, under, target)));
    }
};

// SourceAlpha of one part's coverage bytes.
inline F SourceAlphas(__m128i sourceMask, int part, float opacity)
{
    return Isa::Mul(Isa::Mul(Isa::FromBytes(sourceMask, part), Isa::Set(opacity)), Isa::Set(1.0f / 255.0f));
}

template <class Op>
Alphas AlphasOf(__m128i sourceMask, __m128i targetMask, int part, const SeparableRow& r)
{
    Alphas a;
    a.sa = SourceAlphas(sourceMask, part, r.opacity);
    a.da = TargetAlphas(Isa::FromBytes(targetMask, part));
    a.oa = Isa::ResultAlpha(a.sa, a.da);
    // Clear lanes (oa = 0) keep the target; they divide by 1 so that every
    // estimate stays finite, and are redone.
    const M clear = Isa::Equal(a.oa, Isa::Set(0.0f));
    const F reciprocal = Reciprocal(Isa::Add(a.oa, Isa::Select(clear, Isa::Set(1.0f), Isa::Set(0.0f))));
    a.scaled = Isa::Mul(reciprocal, Isa::Set(kScale));
    const F guard = Estimator<Op>::kGuardByOa
                        ? Isa::Fma(Isa::Set(kGuardByOa), reciprocal, Isa::Set(Estimator<Op>::kGuard))
                        : Isa::Set(Estimator<Op>::kGuard);
    // A clear lane's guard covers every fraction.
    a.guard = Isa::Convert(Isa::Select(clear, Isa::Set(kScale), guard));
    a.source = Isa::AndNot(clear, SourceIsExact<Op>(a.sa, a.da));
    a.onClear = kSourceOnClearTarget<Op> ? Isa::None() : Isa::AndNot(clear, Isa::Equal(a.da, Isa::Set(0.0f)));
    // Modes that skip clear source pixels keep the target exactly where sa is 0.
    a.target = r.skipClear ? Isa::AndNot(clear, Isa::Equal(a.sa, Isa::Set(0.0f))) : Isa::None();
    if constexpr (kExactByWeights<Op>)
        a.guard = Isa::ISelect(Isa::Or(a.source, a.target), Isa::SetInt(0), a.guard);
    return a;
}

// Overlay onto a clear target: the quotient is s + e T, with e = 255 k - 1
// (k is 1/255 rounded up) and T = s - k d (255 / sa - s), and for sa of at
// least 2^-15 the double kernel lies within 3e-9 of that (e T is then
// beyond it for |T| over 0.05). So the byte is s where T is clearly above
// 0 and s - 1 (0 for s = 0) where it is clearly below; the margin also
// covers T's own single-precision error.
inline M OverlayOnClear(const Alphas& a, F s, F d, F* q)
{
    const M lanes = Isa::AndNot(Isa::Less(a.sa, Isa::Set(0x1p-15f)), a.onClear);
    const F kd = Isa::Mul(d, Isa::Set(blend::k));
    const F spread = Isa::Mul(a.scaled, Isa::Set(255.0f / kScale));  // 255 / sa, as oa is sa here
    const F t = Isa::Fnma(kd, Isa::Sub(spread, s), s);
    const F margin = Isa::Fma(Isa::Fma(kd, spread, s), Isa::Set(1e-6f), Isa::Set(0.2f));
    const M up = Isa::AndNot(Isa::Less(t, margin), lanes);
    const M down = Isa::AndNot(Isa::Less(Isa::Sub(Isa::Set(0.0f), margin), t), lanes);
    const F below = Isa::Max(Isa::Sub(s, Isa::Set(1.0f)), Isa::Set(0.0f));
    *q = Isa::Select(up, Isa::Mul(s, Isa::Set(kScale)), Isa::Select(down, Isa::Mul(below, Isa::Set(kScale)), *q));
    return Isa::Or(up, down);
}

// The byte (the truncated quotient, or its magnitude) and the lanes where
// an integer lies within the guard of the estimate.
template <class Op>
I Byte(const Estimator<Op>& estimator, const Alphas& a, F s, F d, unsigned* doubtful)
{
    F q = estimator.Scaled(s, d);
    M decided = Isa::None();
    if constexpr (!kExactByWeights<Op>) {
        const F scale = Isa::Set(kScale);
        q = Isa::Select(a.source, Isa::Mul(s, scale), q);
        const M keeps = Isa::Or(a.target, estimator.KeepsTarget(s, d));
        q = Isa::Select(keeps, Isa::Mul(d, scale), q);
        decided = Isa::Or(a.source, keeps);
        // Lanes onto a clear target are rare outside the first layer.
        if constexpr (std::is_same_v<Op, blend::Overlay>)
            if (Isa::Bits(a.onClear))
                decided = Isa::Or(decided, OverlayOnClear(a, s, d, &q));
        // Quotients just below 0 (k is not quite 1/255) truncate to 0: at 0
        // the lane falls inside the guard and is redone.
        q = Op::finish == blend::Finish::Magnitude ? Isa::AbsoluteValue(q) : Isa::Max(q, Isa::Set(0.0f));
    }
    const I units = Isa::Convert(q);
    // (fraction + guard) mod 1 below twice the guard: within the guard of an integer.
    const I shifted = Isa::IAnd(Isa::IAdd(units, a.guard), Isa::SetInt(kFractionMask));
    const M near = Isa::IGreater(Isa::IAdd(a.guard, a.guard), shifted);
    *doubtful = Isa::Bits(Isa::AndNot(decided, near));
    return Isa::IShiftRight(units, kFractionBits);
}

// The alphas of a block's pixels, kept for the lanes to redo.
struct BlockAlphas {
    float sa[kBlock], da[kBlock], oa[kBlock];

    void Keep(const Alphas& a, int first)
    {
        std::memcpy(sa + first, &a.sa, sizeof a.sa);
        std::memcpy(da + first, &a.da, sizeof a.da);
        std::memcpy(oa + first, &a.oa, sizeof a.oa);
    }
};

// The doubtful lanes of a block redone as the kernel does them, from the
// block's pixels (the target's not yet written) and their alphas.
template <class Op>
void Redo(std::uint64_t lanes, const BlockAlphas& alphas, const BYTE* source, const BYTE* target, BlockChannels& out)
{
    alignas(64) int bytes[3][kBlock];
    static_assert(sizeof bytes == sizeof out.lane);
    std::memcpy(bytes, out.lane, sizeof bytes);
    for (; lanes; lanes &= lanes - 1) {
        const int bit = __builtin_ctzll(lanes), c = bit / kBlock, p = bit % kBlock;
        const BYTE s = source[3 * p + c], d = target[3 * p + c];
        const float oa = alphas.oa[p];
        bytes[c][p] = oa == 0.0f ? d : Op::Channel(s, d, alphas.sa[p], alphas.da[p], oa);
    }
    std::memcpy(out.lane, bytes, sizeof bytes);
}

// Onto an opaque target oa is 1 whatever sa is (sa + 1 - sa is 1 in
// double), so the kernel's quotient is its numerator. Worked in double
// lanes in the formula's own order, it is the kernel's, with no estimate
// to doubt.
using Exact = ExactLanes<Isa::kLanes>;
typedef int Ints __attribute__((vector_size(4 * Isa::kLanes)));

inline Exact ToExact(F x) { return __builtin_convertvector(x, typename Exact::F); }

template <blend::Finish Finish>
I ExactFinish(const Exact& q)
{
    Ints t = __builtin_convertvector(q.v, Ints);
    // Truncation keeps the side of 255 (the quotients stay far below the
    // integers' range).
    if constexpr (Finish == blend::Finish::Clamp255)
        t = t > 255 ? 255 : t;
    if constexpr (Finish == blend::Finish::Magnitude)
        t = t < 0 ? -t : t;
    return I(t & 0xFF);
}

// Darken's and Lighten's choice of the source's form as lanes of 1 and 0:
// a sum of the two forms by these weights is the chosen form exactly, and
// a comparison of double lanes would come out lane by lane.
template <class Op>
Exact SourceOverLanes(F s, F d)
{
    const M over = Estimator<Op>::SourceOver(s, d);
    return ToExact(Isa::Select(over, Isa::Set(1.0f), Isa::Set(0.0f)));
}

template <class Op>
Exact ExactNumerator(F s, F d, const Exact& sa, const Exact& da)
{
    const Exact S = ToExact(s), D = ToExact(d);
    if constexpr (requires { Op::kDarken; }) {
        const Exact over = SourceOverLanes<Op>(s, d);
        return over * Op::SourceOver(S, D, sa, da) + (1.0 - over) * Op::TargetOver(S, D, sa, da);
    } else if constexpr (Op::kUsesTerms) {
        const Lanes ls = Wrap(s), ld = Wrap(d);
        return Op::FromTerms(S, D, ToExact(Raw(DodgeTerms(ls, ld))), ToExact(Raw(BurnTerms(ls, ld))), sa, da);
    } else {
        return Op::Numerator(S, D, sa, da);
    }
}

// Over an opaque target Normal's numerator, and that of the modes made of
// its form (Darken and Lighten where the source wins, dodge and burn with
// their term for the source byte), is d + (x - d) sa exactly in double, a
// value from 0 to 255 (sa is at most 1): the kernel's byte is its floor.
// One fused multiply-add rounds it once; where that rounding reached the
// integer from below, the remainder by the integer, also rounded once,
// keeps the true value's sign and says so.
inline I FloorOfBlend(F x, F d, F sa)
{
    const F step = Isa::Sub(x, d);
    const I t = Isa::Convert(Isa::Fma(step, sa, d));
    const F rest = Isa::Fma(step, sa, Isa::Sub(d, Isa::ToFloat(t)));
    return Isa::ISelect(Isa::Less(rest, Isa::Set(0.0f)), Isa::IAdd(t, Isa::SetInt(-1)), t);
}

template <class Op>
I OpaqueTargetByte(I sourceByte, I targetByte, F sa)
{
    const F s = Isa::ToFloat(sourceByte), d = Isa::ToFloat(targetByte);
    if constexpr (requires { Op::kDarken; }) {
        // Where the target wins its numerator is 0 s sa + d, and oa 1.
        return Isa::ISelect(Estimator<Op>::SourceOver(s, d), FloorOfBlend(s, d, sa), targetByte);
    } else if constexpr (std::is_same_v<Op, blend::ColorDodge>) {
        return FloorOfBlend(Raw(DodgeTerms(Wrap(s), Wrap(d))), d, sa);
    } else if constexpr (std::is_same_v<Op, blend::ColorBurn>) {
        return FloorOfBlend(Raw(BurnTerms(Wrap(s), Wrap(d))), d, sa);
    } else if constexpr (std::is_same_v<Op, blend::Normal>) {
        return FloorOfBlend(s, d, sa);
    } else {
        return ExactFinish<Op::finish>(ExactNumerator<Op>(s, d, ToExact(sa), 1.0));
    }
}

// The coverage stays 255.
template <class Op>
void OpaqueTargetBlock(const SeparableRow& r, __m128i sm, const BlockChannels& s, const BlockChannels& d,
                       BlockChannels& out)
{
    for (int part = 0; part < kParts; ++part) {
        const F sa = SourceAlphas(sm, part, r.opacity);
        for (int c = 0; c < 3; ++c)
            out.lane[c][part] = OpaqueTargetByte<Op>(s.lane[c][part], d.lane[c][part], sa);
    }
}

inline bool AllOpaque(__m128i mask) { return _mm_movemask_epi8(_mm_cmpeq_epi8(mask, _mm_set1_epi8(-1))) == 0xFFFF; }

// The row's clear-target bytes for a part's channel bytes, by source
// coverage and channel byte.
inline I ClearTargetBytes(const SeparableRow& r, __m128i sourceMask, int part, I bytes)
{
    return Isa::Gather(r.clearTarget, Isa::IAdd(Isa::IShiftLeft(Isa::Widen(sourceMask, part), 8), bytes));
}

// Blocks with one side clear throughout: oa is then the other side's
// alpha exactly (sa + 0 - 0, or 0 + da - 0, in double), and lanes where it
// is 0 keep the target. Onto a clear target (the first layer of every
// flatten) most modes give the source's byte, and the row's table has the
// others' where it has one. The rest, and a clear source (a layer's
// transparent areas) in the modes that do not keep the target there, have
// quotients next to integers, where nearly every estimate would be
// doubtful: they are worked in double lanes and divided by oa instead.
template <class Op, bool ClearSource>
void OneSideClearBlock(const SeparableRow& r, __m128i sm, __m128i tm, const BlockChannels& s, const BlockChannels& d,
                       BlockChannels& out, __m128i* coverage)
{
    I bytes[kParts];
    for (int part = 0; part < kParts; ++part) {
        const F oa = ClearSource ? TargetAlphas(Isa::FromBytes(tm, part)) : SourceAlphas(sm, part, r.opacity);
        bytes[part] = Isa::Convert(Isa::Mul(oa, Isa::Set(255.0f)));
        const M clear = Isa::Equal(oa, Isa::Set(0.0f));
        const Exact exactOa = ToExact(oa), sa = ClearSource ? 0.0 : exactOa, da = ClearSource ? exactOa : 0.0;
        const bool fromTable = !ClearSource && !kSourceOnClearTarget<Op> && r.clearTarget;
        for (int c = 0; c < 3; ++c) {
            const I kept = d.lane[c][part];
            I result = s.lane[c][part];
            if (fromTable)
                result = ClearTargetBytes(r, sm, part, result);
            else if (ClearSource || !kSourceOnClearTarget<Op>)
                result = ExactFinish<Op::finish>(
                    ExactNumerator<Op>(Isa::ToFloat(result), Isa::ToFloat(kept), sa, da).v / exactOa.v);
            out.lane[c][part] = Isa::ISelect(clear, kept, result);
        }
    }
    *coverage = Isa::PackBytes(bytes);
}

template <class Op>
void Block(const SeparableRow& r, const BYTE* source, const BYTE* sourceMask, BYTE* target, BYTE* targetMask)
{
    const __m128i sm = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sourceMask));
    const bool clearSource = _mm_testz_si128(sm, sm);
    if (r.skipClear && clearSource)
        return;
    const __m128i tm = _mm_loadu_si128(reinterpret_cast<const __m128i*>(targetMask));
    const BlockChannels s = LoadChannels(source), d = LoadChannels(target);
    BlockChannels out;
    if (AllOpaque(tm)) {
        OpaqueTargetBlock<Op>(r, sm, s, d, out);
        StoreChannels(out, target);
        return;
    }
    if (_mm_testz_si128(tm, tm) || clearSource) {
        __m128i coverage;
        if (clearSource)
            OneSideClearBlock<Op, true>(r, sm, tm, s, d, out, &coverage);
        else
            OneSideClearBlock<Op, false>(r, sm, tm, s, d, out, &coverage);
        StoreChannels(out, target);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(targetMask), coverage);
        return;
    }
    I coverage[kParts];
    std::uint64_t doubtful = 0;
    BlockAlphas alphas;
    for (int part = 0; part < kParts; ++part) {
        const Alphas a = AlphasOf<Op>(sm, tm, part, r);
        const int first = Isa::kLanes * part;
        coverage[part] = Isa::Convert(Isa::Mul(a.oa, Isa::Set(255.0f)));
        const Estimator<Op> estimator(a);
        const bool fromTable = r.clearTarget && Isa::Bits(a.onClear);
        std::uint64_t partDoubtful = 0;
        for (int c = 0; c < 3; ++c) {
            unsigned lanes;
            const I sc = s.lane[c][part];
            I byte = Byte<Op>(estimator, a, Isa::ToFloat(sc), Isa::ToFloat(d.lane[c][part]), &lanes);
            if (fromTable) {
                byte = Isa::ISelect(a.onClear, ClearTargetBytes(r, sm, part, sc), byte);
                lanes &= ~Isa::Bits(a.onClear);
            }
            out.lane[c][part] = byte;
            partDoubtful |= std::uint64_t(lanes) << (kBlock * c + first);
        }
        if (partDoubtful) {
            alphas.Keep(a, first);
            doubtful |= partDoubtful;
        }
    }
    if (doubtful)
        Redo<Op>(doubtful, alphas, source, target, out);
    StoreChannels(out, target);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(targetMask), Isa::PackBytes(coverage));
}

template <class Op>
__attribute__((flatten)) void RunEstimated(const SeparableRow& r)
{
    int x = 0;
    for (; x + kBlock <= r.width; x += kBlock) {
        _mm_prefetch(reinterpret_cast<const char*>(r.source + 3 * x + 768), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(r.target + 3 * x + 768), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(r.sourceMask + x + 256), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(r.targetMask + x + 256), _MM_HINT_T0);
        Block<Op>(r, r.source + 3 * x, r.sourceMask + x, r.target + 3 * x, r.targetMask + x);
    }
    const int n = r.width - x;
    if (n == 0)
        return;
    // The last few pixels go through a full block of copies.
    BYTE source[3 * kBlock] = {}, sourceMask[kBlock] = {}, target[3 * kBlock] = {}, targetMask[kBlock] = {};
    std::memcpy(source, r.source + 3 * x, std::size_t(3 * n));
    std::memcpy(sourceMask, r.sourceMask + x, std::size_t(n));
    std::memcpy(target, r.target + 3 * x, std::size_t(3 * n));
    std::memcpy(targetMask, r.targetMask + x, std::size_t(n));
    Block<Op>(r, source, sourceMask, target, targetMask);
    std::memcpy(r.target + 3 * x, target, std::size_t(3 * n));
    std::memcpy(r.targetMask + x, targetMask, std::size_t(n));
}

SeparableRowFn EstimatedRowFor(int mode)
{
    return blend::WithSeparableOp(mode, []<class Op>() { return &RunEstimated<Op>; }, SeparableRowFn(nullptr));
}

} // namespace
} // namespace compositor
