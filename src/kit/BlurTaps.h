#pragma once

// The inner loop of the Gaussian blur: bytes filtered by integer taps, each
// tap reading its own line (rows of a column pass, shifted copies of a row). One version per instruction
// set; the blur picks the widest the processor has.

namespace blur {

struct TapKernel {
    const int* centre = nullptr;  // taps K[-half] .. K[half - 1] around it take part
    int half = 0;
    int total = 0;                // T, the sum of the taps that take part
};

// T <= this: the quotient needs no correction (see DivideBiased).
constexpr int kMaxBiasedTotal = 8192;
// T <= this: the corrected quotient is exact in single precision.
constexpr int kMaxVectorTotal = 65536;

// out[i] = sum over d = -half .. half - 1 of K[d] * lines[d + half][i] / T:
// lines holds 2 * half pointers, one a tap.
void ConvolveSse2(const TapKernel& kernel, const unsigned char* const* lines, unsigned char* out, int count);
void ConvolveAvx2(const TapKernel& kernel, const unsigned char* const* lines, unsigned char* out, int count);

} // namespace blur
