#pragma once

// Bitmaps and fixture files for the codec tests. Fixtures of formats that the
// toolkit cannot write are made with the codec library directly.

#include "kit/KitFile.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace kittest {

// Owns a bitmap for the length of a test.
struct Bitmap {
    Bitmap() { InitBitmapHandle(&handle); }
    ~Bitmap() { KitFreeBitmap(&handle); }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    KitBitmapHandle handle;
    KitBitmapHandle* operator->() { return &handle; }
    KitBitmapHandle* get() { return &handle; }
};

// Blue, green and red vary across the picture, so a swapped channel or a shifted row shows.
void FillPattern(KitBitmapHandle* bitmap, int width, int height, int bits);
// An index bitmap whose pixels use every one of count palette entries.
void FillIndexes(KitBitmapHandle* bitmap, int width, int height, int bits, int count);
std::vector<RGBQUAD> DistinctPalette(int count);
// The colour of pixel (x, y) as blue, green, red, whatever the depth.
RGBQUAD PixelColour(const KitBitmapHandle* bitmap, const RGBQUAD* palette, int x, int y);
// The largest channel difference over the picture (alpha included for two 32-bit bitmaps).
int MaxDifference(const KitBitmapHandle* a, const RGBQUAD* paletteA, const KitBitmapHandle* b,
                  const RGBQUAD* paletteB);

bool WriteBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path);
// A file the codec library writes itself, of the pattern at the given size.
bool WriteWithLibrary(const QString& path, const char* coder, int width, int height);
// An animated GIF of a 70 x 70 canvas; frame n is filled with red n * 100,
// green 255 - n * 100, blue 50, and frames after the first are 30 x 30 at the top left.
bool WriteAnimation(const QString& path, int frames);
// A black RGB PNG of the given size with valid checksums; without pixels, only
// the header and an empty data chunk.
QByteArray PngFile(int width, int height, bool withPixels);
void PutBig32(QByteArray* out, quint32 v);

} // namespace kittest
