#pragma once

// Truncated non-negative quotients below 2^12, as int(n / d) gives them,
// from one division per divisor instead of one per numerator. n times the
// rounded reciprocal lies within 2^-39 of the correctly rounded quotient,
// so both truncate alike unless an integer lies that close; only then (a
// guard of 2^-20 either side) is the real division done.

class TruncatedQuotient {
public:
    explicit TruncatedQuotient(double divisor) : m_divisor(divisor), m_reciprocal(1.0 / divisor) {}

    int operator()(double numerator) const
    {
        const double q = numerator * m_reciprocal;
        const int t = int(q);
        const double fraction = q - t;
        if (fraction < kGuard || fraction > 1.0 - kGuard)
            return int(numerator / m_divisor);
        return t;
    }

private:
    static constexpr double kGuard = 1.0 / (1 << 20);
    double m_divisor;
    double m_reciprocal;
};
