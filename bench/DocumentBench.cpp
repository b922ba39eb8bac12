// Saving and reopening a 10-layer 4096 x 4096 document in the native format,
// beside ImageMagick writing and reading the same layers (coverage as
// alpha) as a deflate-compressed multi-page TIFF. Counters: megabytes of
// layer pixels per second, and the growth of the resident set over the
// round (peak minus the resident set at its start).

#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "platform/MessageBox.h"
#include "ProcessMemory.h"

// Magick++ pulls <assert.h> in inside its own namespace; include it first so assert stays global.
#include <cassert>
#include <Magick++.h>
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <list>
#include <string>
#include <vector>

namespace {

using benchmemory::ResetPeak;
using benchmemory::StatusKb;

constexpr int kSide = 4096;
constexpr int kLayers = 10;
constexpr double kLayerBytes = double(kSide) * kSide * 4;  // colour and coverage

// A photo-like layer: smooth gradients with noise in the low bits, and a
// coverage that fades out toward one corner.
void PaintLayer(CLayer& layer, int index)
{
    layer.Create(kSide, kSide, FILL_TRANSPARENT, 0);
    std::uint32_t seed = 12345u + std::uint32_t(index);
    for (int y = 0; y < kSide; ++y) {
        BYTE* row = layer.Image()->Row(y);
        BYTE* mask = layer.Mask()->Row(y);
        for (int x = 0; x < kSide; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 29);
            row[x * 3] = BYTE((x / 16 + index * 20 + noise) & 255);
            row[x * 3 + 1] = BYTE((y / 16 + noise) & 255);
            row[x * 3 + 2] = BYTE(((x + y) / 32 + noise) & 255);
            mask[x] = BYTE(255 - std::min(255, (x + y) / 32));
        }
    }
    layer.SetName(QString::fromLatin1("layer %1").arg(index));
}

CPhotoDoc& Document()
{
    static CPhotoDoc* doc = [] {
        auto* d = new CPhotoDoc;
        DocumentEdit edit(*d);
        edit.SetCanvasSize(kSide, kSide);
        edit.SetResolution(72);
        edit.MaskChannel().CreateMask(kSide, kSide);
        for (int i = 0; i < kLayers; ++i) {
            auto* layer = new CLayer;
            PaintLayer(*layer, i);
            d->AddLayer(layer, -1);
        }
        return d;
    }();
    return *doc;
}

void Report(benchmark::State& state, long startKb)
{
    state.counters["layer_MB/s"] =
        benchmark::Counter(kLayerBytes * kLayers * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["peak_growth_MB"] = double(StatusKb("VmHWM") - startKb) / 1024.0;
}

void BM_NativeSave(benchmark::State& state)
{
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    CPhotoDoc& doc = Document();
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.kpt");
    const long start = ResetPeak();
    for (auto _ : state)
        if (!doc.SaveNativeFile(path))
            state.SkipWithError("save failed");
    Report(state, start);
    state.counters["file_MB"] = double(QFile(path).size()) / 1e6;
}
BENCHMARK(BM_NativeSave)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NativeReopen(benchmark::State& state)
{
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.kpt");
    Document().SaveNativeFile(path);
    const long start = ResetPeak();
    for (auto _ : state) {
        CPhotoDoc doc;
        if (!doc.ReadNativeFile(path) || doc.GetLayerCount() != kLayers)
            state.SkipWithError("reopen failed");
    }
    Report(state, start);
}
BENCHMARK(BM_NativeReopen)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The system policy caps the codec library at 256 MiB of memory and 512 MiB
// of maps, too little for ten full pages held at once, and a process can only
// lower those caps. So this program gives the library a policy of its own
// before anything starts it; the kit still sets its limits on top.
const bool g_ownMagickPolicy = [] {
    static QTemporaryDir dir;
    QFile policy(dir.filePath("policy.xml"));
    if (!dir.isValid() || !policy.open(QIODevice::WriteOnly))
        return false;
    policy.write("<policymap>"
                 "<policy domain=\"resource\" name=\"memory\" value=\"8GiB\"/>"
                 "<policy domain=\"resource\" name=\"map\" value=\"8GiB\"/>"
                 "</policymap>");
    qputenv("MAGICK_CONFIGURE_PATH", dir.path().toLocal8Bit());
    return true;
}();

// Raises what the kit lowered for hostile files, for the comparator's pages.
void InitializeMagickForPages()
{
    Magick::InitializeMagick(nullptr);
    Magick::ResourceLimits::memory(MagickCore::MagickSizeType(8) << 30);
    Magick::ResourceLimits::map(MagickCore::MagickSizeType(8) << 30);
}

std::list<Magick::Image> MagickPages()
{
    std::list<Magick::Image> pages;
    std::vector<BYTE> packed(std::size_t(kSide) * kSide * 4);
    for (const CLayer* layer : Document().GetLayers()) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                BYTE* p = &packed[(std::size_t(y) * kSide + x) * 4];
                std::memcpy(p, layer->GetImage()->Row(y) + x * 3, 3);
                p[3] = layer->GetMask()->Row(y)[x];
            }
        pages.emplace_back(kSide, kSide, "BGRA", Magick::CharPixel, packed.data());
        pages.back().compressType(Magick::ZipCompression);
    }
    return pages;
}

void BM_MagickTiffWrite(benchmark::State& state)
{
    InitializeMagickForPages();
    std::list<Magick::Image> pages = MagickPages();
    QTemporaryDir dir;
    const std::string path = "TIFF:" + dir.filePath("bench.tif").toStdString();
    const long start = ResetPeak();
    for (auto _ : state)
        Magick::writeImages(pages.begin(), pages.end(), path, true);
    Report(state, start);
}
BENCHMARK(BM_MagickTiffWrite)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MagickTiffRead(benchmark::State& state)
{
    InitializeMagickForPages();
    QTemporaryDir dir;
    const std::string path = "TIFF:" + dir.filePath("bench.tif").toStdString();
    {
        std::list<Magick::Image> pages = MagickPages();
        Magick::writeImages(pages.begin(), pages.end(), path, true);
    }
    const long start = ResetPeak();
    for (auto _ : state) {
        std::list<Magick::Image> read;
        Magick::readImages(&read, path);
        if (read.size() != std::size_t(kLayers))
            state.SkipWithError("read failed");
    }
    Report(state, start);
}
BENCHMARK(BM_MagickTiffRead)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
