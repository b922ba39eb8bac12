#pragma once

// Image files through the toolkit: information, loading (whole or with a
// callback per band of rows and a page of a multi-page file), saving by format
// code, and PNG blocks in memory for the native document.
// Every call returns 1 on success and a KIT_ERROR_ code otherwise.

#include "kit/KitBitmapHandle.h"
#include "kit/KitFormats.h"
#include "platform/WinTypes.h"

#include <QByteArray>
#include <QString>

#include <cstddef>

enum KitFileResult : int {
    KIT_SUCCESS = 1,
    KIT_ERROR_FILE_FORMAT = -9,   // a type nothing here reads or writes, or content no coder accepts
    KIT_ERROR_FILE_OPEN = -10,    // the file cannot be read, or is too large to read
    KIT_ERROR_FILE_WRITE = -11,   // the file cannot be written
    KIT_ERROR_INVALID = -13,      // a bad argument: no bitmap, an unknown depth, a missing page
    KIT_ERROR_TOO_LARGE = -14,    // the declared size is over the limits, or the format's writer refuses it
    KIT_ERROR_ABORTED = -21,      // the row callback asked to stop
};

// Row-callback flags.
constexpr int KIT_ROWS_FIRST_PASS = 1;
constexpr int KIT_ROWS_FIRST_ROW = 4;

// Save option flag: interlaced GIF or PNG.
constexpr int KIT_SAVE_INTERLACE = 16;
constexpr COLORREF KIT_NO_TRANSPARENT_COLOR = 0xFFFFFFFFu;

struct KitFileInfo {
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 0;     // as stored: 1, 2, 4, 8, 24 or 32 (with alpha)
    int Order = 1;            // 1: blue, green, red
    int PaletteSize = 0;      // entries in Palette; 0 for true colour
    int ViewPerspective = 0;  // 0: rows are delivered top first
    int Orientation = 0;      // the file's own orientation tag, 0 when none; the rows are
                              // delivered top first, turned as it says (a JPEG's are not)
    int PageCount = 0;
    int Format = 0;           // the save code of the format read, 0 when nothing writes it
    int TypeIndex = 0;        // the file-type table entry whose coder read it
    int XResolution = 72;     // dots per inch; 72 when the file gives none
    int YResolution = 72;
    RGBQUAD Palette[256] = {};
};

struct KitSaveOptions {
    int Flags = 0;                                    // KIT_SAVE_INTERLACE
    int Passes = 0;                                   // progressive JPEG in that many passes (2 to 8,
                                                      // brought into range) when above 0
    COLORREF TransparentColor = KIT_NO_TRANSPARENT_COLOR;  // GIF
    const RGBQUAD* Palette = nullptr;                 // colours of an indexed bitmap; none:
    int PaletteSize = 0;                              // the bitmap's own, else grey levels
    int XResolution = 0;                              // dots per inch, 0: the bitmap's
    int YResolution = 0;
};

// Called after each band of rows is in the bitmap; rows points at the first.
// Any result other than 1 stops the load.
using KitRowCallback = int (*)(const KitFileInfo* info, KitBitmapHandle* bitmap, BYTE* rows, int flags,
                               int firstRow, int rowCount, void* data);

// Information on page (1-based) of the file, without decoding its pixels.
int KitGetFileInfo(const QString& path, KitFileInfo* info, int page = 1);
// bits 0 keeps the stored depth, or 1, 2, 4, 8, 24, 32. The palette of an
// indexed result is in the bitmap (and in info); the resolution too.
int KitLoadFile(const QString& path, KitBitmapHandle* bitmap, int bits, KitFileInfo* info = nullptr);
int KitLoadFileRows(const QString& path, KitBitmapHandle* bitmap, int bits, KitRowCallback callback,
                    void* callbackData, int page, KitFileInfo* info = nullptr);
int KitLoadBitmapFromMemory(const void* data, std::size_t size, KitBitmapHandle* bitmap, int bits,
                            KitFileInfo* info = nullptr);

// bits 0 writes the bitmap's own depth; quality is the JPEG factor, 2 (best) to 255.
// The file is replaced only when the whole write succeeded.
int KitSaveFile(const QString& path, const KitBitmapHandle* bitmap, int format, int bits, int quality,
                const KitSaveOptions* options = nullptr);
int KitSaveBitmapToMemory(const KitBitmapHandle* bitmap, QByteArray* out, int format = KIT_FORMAT_PNG,
                          int bits = 0, int quality = 0, const KitSaveOptions* options = nullptr);
