#pragma once

// PNG files and blocks are read through Qt's decoder rather than the codec
// library: the library's size limits come from the system's policy, which may
// be lower than the program's, and the native document keeps every layer,
// mask and selection as PNG blocks that must reopen up to the program's limit.

#include "kit/KitFile.h"

#include <QByteArray>

namespace kitpng {

// Size, stored depth, palette and resolution from the header alone.
int ReadPngInfo(const QByteArray& bytes, KitFileInfo* info);
// Decodes the whole picture at the asked depth (0: as stored, or 1, 2, 4, 8,
// 24, 32); info receives the description.
int ReadPng(const QByteArray& bytes, int bits, KitBitmapHandle* bitmap, KitFileInfo* info);

} // namespace kitpng
