// The preview's composition runs on every refresh and zoom step of a
// correction dialog, over the whole canvas.

#include "kit/KitBitmapHandle.h"
#include "model/dialogs/PreviewComposition.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Times one composition of an image through an 8-bit mask onto a larger display bitmap, in which
// the image sits ten pixels in from each edge. The argument is the display's width and the height
// follows at 3:4, so 1024 gives a 1024 x 768 display and a 1004 x 748 image.
void BM_PreviewComposeOverChecker(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = width * 3 / 4;
    KitBitmapHandle display, image, mask;
    for (KitBitmapHandle* b : {&display, &image, &mask})
        InitBitmapHandle(b);
    KitAllocateBitmap(&display, width, height, 24);
    KitAllocateBitmap(&image, width - 20, height - 20, 24);
    KitAllocateBitmap(&mask, width - 20, height - 20, 8);
    for (int y = 0; y < mask.Height; ++y) {
        std::memset(image.Row(y), y & 255, size_t(image.BytesPerLine));
        // Coverage climbs by three a row and wraps: row 85 gets 255 and row 86 gets 2.
        std::memset(mask.Row(y), (y * 3) & 255, size_t(mask.BytesPerLine));
    }
    const RECT place{10, 10, width - 10, height - 10};
    for (auto _ : state)
        benchmark::DoNotOptimize(preview::ComposeOverChecker(&display, image, mask, place, 128, 16));
    state.SetItemsProcessed(state.iterations() * int64_t(width) * height);
    for (KitBitmapHandle* b : {&display, &image, &mask})
        KitFreeBitmap(b);
}
BENCHMARK(BM_PreviewComposeOverChecker)->Arg(256)->Arg(1024);

} // namespace
