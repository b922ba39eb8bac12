#include "platform/Cp932.h"

#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <string>

#include <QList>

namespace {

// One iconv descriptor per direction and thread: opening one costs far more
// than converting a layer name, and a descriptor must not be shared between
// threads.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != invalidHandle())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsOpen() const { return m_cd != invalidHandle(); }

    // Converts as much as it can and advances in and out past what was done;
    // returns false when it stopped at a character it could not convert.
    bool Step(char*& in, size_t& inLeft, char*& out, size_t& outLeft)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return iconv(m_cd, &in, &inLeft, &out, &outLeft) != size_t(-1);
    }

private:
    static iconv_t invalidHandle() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t m_cd;
};

// The in-memory side is UTF-32 in the host's byte order.
constexpr const char* kUtf32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-32LE" : "UTF-32BE";

Converter& Encoder()
{
    thread_local Converter converter("CP932", kUtf32);
    return converter;
}

Converter& Decoder(const char* codePage)
{
    thread_local std::map<std::string, std::unique_ptr<Converter>> converters;
    std::unique_ptr<Converter>& converter = converters[codePage];
    if (!converter)
        converter = std::make_unique<Converter>(kUtf32, codePage);
    return *converter;
}

} // namespace

QByteArray ToCp932(const QString& text)
{
    Converter& converter = Encoder();
    if (!converter.IsOpen())
        return text.toLatin1();
    // toUcs4 already turns unpaired surrogates into U+FFFD, so every input
    // unit is one whole character; none takes more than two bytes.
    QList<uint> ucs4 = text.toUcs4();
    QByteArray result(ucs4.size() * 2, Qt::Uninitialized);
    char* in = reinterpret_cast<char*>(ucs4.data());
    size_t inLeft = size_t(ucs4.size()) * sizeof(uint);
    char* out = result.data();
    size_t outLeft = size_t(result.size());
    while (inLeft > 0 && outLeft > 0) {
        if (converter.Step(in, inLeft, out, outLeft))
            break;
        *out++ = '?';
        --outLeft;
        in += sizeof(uint);
        inLeft -= sizeof(uint);
    }
    result.truncate(out - result.data());
    return result;
}

QString FromCp932(const QByteArray& bytes)
{
    return FromCodePage(bytes, "CP932");
}

QString FromCodePage(const QByteArray& bytes, const char* codePage)
{
    Converter& converter = Decoder(codePage);
    if (!converter.IsOpen())
        return QString::fromLatin1(bytes);
    // Every byte gives at most one character, so this buffer always suffices.
    QList<char32_t> ucs4(bytes.size());
    QByteArray input = bytes;
    char* in = input.data();
    size_t inLeft = size_t(input.size());
    char* out = reinterpret_cast<char*>(ucs4.data());
    size_t outLeft = size_t(ucs4.size()) * sizeof(char32_t);
    while (inLeft > 0) {
        if (converter.Step(in, inLeft, out, outLeft))
            break;
        // A byte that starts no valid character (or a lead byte cut off at
        // the end) stands for one replacement; decoding resumes after it.
        const char32_t replacement = 0xFFFD;
        memcpy(out, &replacement, sizeof replacement);
        out += sizeof replacement;
        outLeft -= sizeof replacement;
        ++in;
        --inLeft;
    }
    const qsizetype count = (out - reinterpret_cast<char*>(ucs4.data())) / qsizetype(sizeof(char32_t));
    return QString::fromUcs4(ucs4.constData(), count);
}
