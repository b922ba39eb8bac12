#include "kit/KitHeaderCheck.h"

#include <cstdint>
#include <cstring>

namespace kitheader {
namespace {

std::uint64_t Big32(const QByteArray& bytes, int at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
    return (std::uint64_t(p[0]) << 24) | (std::uint64_t(p[1]) << 16) | (std::uint64_t(p[2]) << 8) | p[3];
}

// The X window dump: a header of its stated size, the colours, then the rows
// (a plane of rows per bit of depth unless the pixels are packed whole).
bool XwdOverstates(const QByteArray& bytes)
{
    constexpr int kHeader = 100, kColour = 12, kPacked = 2;
    if (bytes.size() < kHeader)
        return false;
    const auto field = [&bytes](int index) { return Big32(bytes, 4 * index); };
    const std::uint64_t planes = field(2) == kPacked ? 1 : field(3);
    std::uint64_t rows = 0, total = 0;
    return __builtin_mul_overflow(field(12), field(5), &rows) || __builtin_mul_overflow(rows, planes, &rows) ||
           __builtin_add_overflow(rows, field(0) + kColour * field(19), &total) ||
           total > std::uint64_t(bytes.size());
}

struct Check {
    const char* coder;
    bool (*overstates)(const QByteArray&);
};

constexpr Check kChecks[] = {
    {"XWD", XwdOverstates},
};

} // namespace

bool StatesMoreThanFile(const char* coder, const QByteArray& bytes)
{
    for (const Check& check : kChecks)
        if (std::strcmp(check.coder, coder) == 0)
            return check.overstates(bytes);
    return false;
}

} // namespace kitheader
