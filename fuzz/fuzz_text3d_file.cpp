// Feeds arbitrary bytes to the 3-D text file reader as the block that ends
// a ".k3d" file, and draws what it accepts into a small layer, so that the
// settings a file gives (angles, scales, lengths of any value) reach the
// renderer too.

#include "model/layers/C3DTextLayer.h"
#include "platform/MessageBox.h"
#include "text/gl3d/CText3D.h"
#include "text/gl3d/Text3DFile.h"
#include "text/gl3d/Text3DRender.h"

#include <QByteArray>
#include <QGuiApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool silent = (SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; }), true);
    (void)silent;
    // The glyphs come from the font database, which needs the application.
    static int argc = 1;
    static char name[] = "fuzz_text3d_file";
    static char* argv[] = {name, nullptr};
    static const auto* app = (qputenv("QT_QPA_PLATFORM", "offscreen"), new QGuiApplication(argc, argv));
    (void)app;
    const QByteArray block(reinterpret_cast<const char*>(data), qsizetype(std::min<std::size_t>(size, 512)));
    Text3DFileContent content;
    if (!Parse3DTextBlock(block, &content))
        return 0;
    C3DTextLayer layer;
    const int width = std::min(content.width, 48), height = std::min(content.height, 32);
    if (layer.Create(width, height, 0, 0))
        RenderText3DLayer(*content.model, layer, width, height, false);
    return 0;
}
