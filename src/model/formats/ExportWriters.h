#pragma once

// The flat-image writers of the export: each converts the 24-bit export
// bitmap in place for the document's colour mode and writes it through the
// toolkit (which replaces the file only after the whole write succeeded).
// Each returns the writer's result, 1 on success.

#include "kit/KitBitmapHandle.h"
#include "kit/KitFile.h"
#include "platform/WinTypes.h"

#include <QString>

#include <functional>

// The toolkit's file writer, or a stand-in with the same arguments.
using SaveWriter = std::function<int(const QString& path, const KitBitmapHandle* bitmap, int format, int bits,
                                     int quality, const KitSaveOptions* options)>;

int SaveBmpFile(KitBitmapHandle* image, const QString& path, int colourMode, const RGBQUAD* palette,
                const SaveWriter& write = KitSaveFile);
int SavePcxFile(KitBitmapHandle* image, const QString& path, int colourMode, const RGBQUAD* palette,
                const SaveWriter& write = KitSaveFile);
int SavePngFile(KitBitmapHandle* image, const QString& path, int colourMode, const RGBQUAD* palette,
                const SaveWriter& write = KitSaveFile);
int SavePsdFile(KitBitmapHandle* image, const QString& path, int colourMode, const RGBQUAD* palette,
                const SaveWriter& write = KitSaveFile);
int SaveMetafile(KitBitmapHandle* image, const QString& path, int colourMode, const RGBQUAD* palette,
                 const SaveWriter& write = KitSaveFile);
int SaveGifFile(KitBitmapHandle* image, const QString& path, int colourMode, const RGBQUAD* palette,
                const SaveWriter& write = KitSaveFile);
int SaveJpegFile(KitBitmapHandle* image, const QString& path, const SaveWriter& write = KitSaveFile);
// coverage: the mask channel (canvas size, 8 bits); RGB documents get
// alpha = 255 - coverage, full alpha when there is no channel bitmap.
int SaveTgaFile(KitBitmapHandle* image, const KitBitmapHandle* coverage, const QString& path, int colourMode,
                const RGBQUAD* palette, const SaveWriter& write = KitSaveFile);
int SaveTiffFile(KitBitmapHandle* image, const KitBitmapHandle* coverage, const QString& path, int colourMode,
                 const RGBQUAD* palette, const SaveWriter& write = KitSaveFile);

// The bitmap becomes 32-bit with alpha = 255 - coverage; the coverage is
// left as it was. Without a coverage bitmap the alpha is 255 throughout.
int AddChannelAlpha(KitBitmapHandle* image, const KitBitmapHandle* coverage);
