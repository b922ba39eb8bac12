#pragma once

// Included by one source file per instruction set: everything here has
// internal linkage, so the versions for different processors never mix.

#include "kit/BlurTaps.h"

namespace blur {
namespace {

// Symmetric taps are added in 16 bits before weighing, and pairs of terms
// share one multiply-add: four taps per 32-bit lane and operation.
template <typename V>
class Convolver {
public:
    using I = typename V::I;
    using F = typename V::F;

    explicit Convolver(const TapKernel& k)
        : m_k(k), m_reciprocalUp(__builtin_nextafterf(1.0f / float(k.total), 2.0f))
    {
    }

    void Run(const unsigned char* const* lines, unsigned char* out, int count) const
    {
        const unsigned char* const* centre = lines + m_k.half;
        if (count < V::kBytes) {
            for (int i = 0; i < count; ++i)
                out[i] = Scalar(centre, i);
            return;
        }
        if (m_k.total <= kMaxBiasedTotal)
            Loop<true>(centre, out, count);
        else
            Loop<false>(centre, out, count);
    }

private:
    struct Wide {
        I lo, hi;
    };

    unsigned char Scalar(const unsigned char* const* centre, int i) const
    {
        long long sum = 0;
        for (int d = -m_k.half; d < m_k.half; ++d)
            sum += (long long)m_k.centre[d] * centre[d][i];
        return (unsigned char)(sum / m_k.total);
    }

    template <bool biased>
    void Loop(const unsigned char* const* centre, unsigned char* out, int count) const
    {
        int i = 0;
        for (; i + V::kBytes <= count; i += V::kBytes)
            Chunk<biased>(centre, i, out + i);
        // The last chunk overlaps the one before: the same inputs give the same bytes.
        if (i < count)
            Chunk<biased>(centre, count - V::kBytes, out + count - V::kBytes);
    }

    static Wide Load(const unsigned char* p)
    {
        const I v = V::Load(p), zero = V::Zero();
        return {V::UnpackLo8(v, zero), V::UnpackHi8(v, zero)};
    }
    static Wide LoadPair(const unsigned char* a0, const unsigned char* b0)
    {
        const Wide a = Load(a0), b = Load(b0);
        return {V::Add16(a.lo, b.lo), V::Add16(a.hi, b.hi)};
    }
    static void Accumulate(I acc[4], const Wide& a, const Wide& b, int wa, int wb)
    {
        const I w = V::Set1(int((unsigned)wa | ((unsigned)wb << 16)));
        acc[0] = V::Add32(acc[0], V::Madd(V::UnpackLo16(a.lo, b.lo), w));
        acc[1] = V::Add32(acc[1], V::Madd(V::UnpackHi16(a.lo, b.lo), w));
        acc[2] = V::Add32(acc[2], V::Madd(V::UnpackLo16(a.hi, b.hi), w));
        acc[3] = V::Add32(acc[3], V::Madd(V::UnpackHi16(a.hi, b.hi), w));
    }

    // sum times 1/T rounded up lies in [sum / T, sum / T * (1 + 2^-23)] before
    // its own rounding: never below a whole quotient, and for T up to
    // kMaxBiasedTotal never up to the next one, so truncating is exact.
    I DivideBiased(I sum) const { return V::Truncate(V::Mul(V::ToFloat(sum), V::Set1F(m_reciprocalUp))); }
    // Larger T: a quotient off by at most one, put right by the remainder.
    I DivideCorrected(I sum) const
    {
        const F t = V::Set1F(float(m_k.total));
        const F n = V::ToFloat(sum);
        const I q = V::Truncate(V::Mul(n, V::Set1F(1.0f / float(m_k.total))));
        const F rest = V::Sub(n, V::Mul(V::ToFloat(q), t));
        return V::Add32(V::Sub32(q, V::CmpGe(rest, t)), V::CmpLt(rest, V::Set1F(0.0f)));
    }

    // The terms are the centre, the pairs d and -d for d = 1 .. h - 1 and
    // the last tap, -h, two to each multiply-add. Small radii round their
    // last tap to 0, and then it is left out: the centre goes with the first
    // pair, and an odd term out with itself at weight 0.
    template <bool biased>
    [[gnu::always_inline]] inline void Chunk(const unsigned char* const* c, int i, unsigned char* out) const
    {
        const int h = m_k.half;
        const int* k = m_k.centre;
        I acc[4] = {V::Zero(), V::Zero(), V::Zero(), V::Zero()};
        const Wide centre = Load(c[0] + i);
        int d = 1;
        if (k[-h] != 0) {
            Accumulate(acc, centre, Load(c[-h] + i), k[0], k[-h]);
        } else if (h > 1) {
            Accumulate(acc, centre, LoadPair(c[-1] + i, c[1] + i), k[0], k[1]);
            d = 2;
        } else {
            Accumulate(acc, centre, centre, k[0], 0);
        }
        for (; d + 1 < h; d += 2)
            Accumulate(acc, LoadPair(c[-d] + i, c[d] + i), LoadPair(c[-d - 1] + i, c[d + 1] + i), k[d], k[d + 1]);
        if (d < h) {
            const Wide last = LoadPair(c[-d] + i, c[d] + i);
            Accumulate(acc, last, last, k[d], 0);
        }
        I q[4];
        for (int j = 0; j < 4; ++j)
            q[j] = biased ? DivideBiased(acc[j]) : DivideCorrected(acc[j]);
        V::Store(out, V::Packus16(V::Packs32(q[0], q[1]), V::Packs32(q[2], q[3])));
    }

    const TapKernel& m_k;
    float m_reciprocalUp;
};

} // namespace
} // namespace blur
