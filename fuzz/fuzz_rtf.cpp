// Feeds arbitrary bytes to the RTF reader of text layers; what it reads
// must write RTF that reads back to the same RTF.

#include "text/rtf/RtfReader.h"
#include "text/rtf/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Faces are matched against the installed fonts, which needs the application.
QGuiApplication& Application()
{
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Application();
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument first;
    if (!rtf::ReadRtf(input, &first))
        return 0;
    const QString face = QStringLiteral("ＭＳ Ｐゴシック");
    const QByteArray written = rtf::WriteRtf(first, face);
    QTextDocument second;
    if (!rtf::ReadRtf(written, &second) || rtf::WriteRtf(second, face) != written)
        std::abort();
    return 0;
}
