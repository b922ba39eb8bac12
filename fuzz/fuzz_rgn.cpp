// Feeds arbitrary bytes to the selection file reader, in every combine mode,
// over a document that already has a selection.

#include "model/selection/CRegion.h"
#include "model/selection/RegionFile.h"
#include "model/selection/RegionHost.h"
#include "platform/Archive.h"
#include "platform/MessageBox.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {

// Stands in for a document with fixed answers: a 64 by 48 canvas, no floating selection to drop,
// and a stroke gate that is ignored.
class Canvas : public RegionHost {
public:
    CSize DocumentSize() const override { return CSize(64, 48); }
    int ColorMode() const override { return 0; }
    BOOL DropFloatingSelection() override { return FALSE; }
    void SetStrokeGate(const KitBitmapHandle*) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The comma expression installs the handler once per process, on the first input. It answers
    // IDOK at once, so no message can stop the run.
    static const bool silent = (SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; }), true);
    (void)silent;
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (int mode = REGION_NEW; mode <= REGION_INTERSECT; ++mode) {
        // Declared before the region that is attached to it, so the canvas is destroyed after it.
        Canvas canvas;
        CRegion region;
        region.Attach(&canvas);
        // Gives the combine modes an existing selection to work on, well inside the 64 by 48
        // canvas.
        region.CreateRect(4, 4, 40, 30, 0.0, REGION_NEW);
        // A new buffer for each mode starts reading at the first byte again.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CArchive ar(&buffer, CArchive::load);
        // A selection that loads must also save.
        if (SerializeFile(region, ar, TRUE, mode) && region.HasSelection()) {
            QByteArray out;
            QBuffer sink(&out);
            sink.open(QIODevice::WriteOnly);
            CArchive store(&sink, CArchive::store);
            SerializeFile(region, store, FALSE, REGION_NEW);
        }
    }
    return 0;
}
