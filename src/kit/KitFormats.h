#pragma once

// The file formats the toolkit knows: the save format codes callers pass to
// KitSaveFile, and for each entry of the program's file-type table the coder
// that reads it. A coder is always named from this table, never guessed.

#include <QByteArray>
#include <QString>

#include <string>

// Save format codes. The numbered ones are the codes the export and the option
// dialogs pass; the codes from 200 up are this toolkit's own for formats those
// callers name only by their writer.
enum KitFormat : int {
    KIT_FORMAT_GIF = 2,
    KIT_FORMAT_TIF = 3,
    KIT_FORMAT_TGA = 4,
    KIT_FORMAT_BMP = 6,
    KIT_FORMAT_JPEG = 10,
    KIT_FORMAT_OS2_BMP1 = 14,
    KIT_FORMAT_WMF = 15,
    KIT_FORMAT_EPS = 16,
    KIT_FORMAT_TIF_LZW = 17,
    KIT_FORMAT_RAS = 55,
    KIT_FORMAT_PCT = 56,
    KIT_FORMAT_OS2_BMP2 = 74,
    KIT_FORMAT_PNG = 75,
    KIT_FORMAT_FPX = 80,
    KIT_FORMAT_BMP_RLE = 84,
    KIT_FORMAT_ICO = 91,
    KIT_FORMAT_CUR = 92,
    KIT_FORMAT_XWD = 133,
    KIT_FORMAT_SGI = 142,
    KIT_FORMAT_PCX = 200,
    KIT_FORMAT_PSD = 201,
    KIT_FORMAT_TGA_RLE = 202,
    KIT_FORMAT_DCX = 203,
    KIT_FORMAT_JPEG_PROGRESSIVE = 204,
};

namespace kitformats {

// How one save format code is written.
struct WriteFormat {
    int Code;
    const char* Coder;        // nullptr: nothing here writes it
    const char* Compression;  // "RLE", "LZW" or nullptr
    bool Lossless;            // pixels come back unchanged
    bool Palette;             // keeps an indexed image's palette
    bool Grey = Palette;      // keeps an 8-bit grey image grey
};

// One entry of the file-type table (1-based index, extension without the dot).
struct ReadFormat {
    int TypeIndex;
    const char* Extension;
    const char* Coder;        // nullptr: nothing here reads it
    int Format;               // the save code of the same format, 0 when none
};

const WriteFormat* FindWriteFormat(int code);
// Whether the format is written: by its coder, or by the toolkit itself (PostScript).
bool HasWriter(const WriteFormat* format);
const ReadFormat* FindReadFormat(int typeIndex);
// The table entry of a path's last four characters ("photo.JPG" -> JPG), or nullptr.
const ReadFormat* FindReadFormatForPath(const QString& path);

// The readable type whose signature the content starts with, or nullptr.
// Only formats with an unmistakable signature are recognised.
const ReadFormat* SniffRasterFormat(const QByteArray& head);

// The coder that decodes content named by the given table entry: the entry's
// own, unless the signature says another raster format of the table.
const ReadFormat* ChooseReader(const ReadFormat* named, const QByteArray& head);

// Whether either table names the coder; the security policy allows only these.
bool IsAllowedCoder(const std::string& coder);

} // namespace kitformats
