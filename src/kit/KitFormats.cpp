#include "kit/KitFormats.h"

#include <QString>

#include <array>
#include <cstring>

namespace kitformats {
namespace {

// Windows BMP is written with the version 3 header every reader knows; an OS/2
// 2.x reader accepts that header too (its own is a longer form of it).
constexpr std::array<WriteFormat, 24> kWriteFormats{{
    {KIT_FORMAT_BMP, "BMP3", nullptr, true, true},
    {KIT_FORMAT_BMP_RLE, "BMP3", "RLE", true, true},
    {KIT_FORMAT_OS2_BMP1, "BMP2", nullptr, true, true},
    {KIT_FORMAT_OS2_BMP2, "BMP3", nullptr, true, true},
    {KIT_FORMAT_JPEG, "JPEG", nullptr, false, false, true},
    {KIT_FORMAT_JPEG_PROGRESSIVE, "JPEG", nullptr, false, false, true},
    {KIT_FORMAT_GIF, "GIF", nullptr, true, true},
    {KIT_FORMAT_TGA, "TGA", nullptr, true, true},
    {KIT_FORMAT_TGA_RLE, "TGA", "RLE", true, true},
    {KIT_FORMAT_TIF, "TIFF", nullptr, true, true},
    {KIT_FORMAT_TIF_LZW, "TIFF", "LZW", true, true},
    {KIT_FORMAT_PNG, "PNG", nullptr, true, true},
    // Every PCX reader takes run-length rows (encoding 1); encoding 0 is not defined.
    {KIT_FORMAT_PCX, "PCX", "RLE", true, true},
    {KIT_FORMAT_DCX, "DCX", "RLE", true, true},
    // The PSD coder cannot read back the indexed files it writes.
    {KIT_FORMAT_PSD, "PSD", nullptr, true, false},
    {KIT_FORMAT_ICO, "ICO", nullptr, true, false},
    {KIT_FORMAT_CUR, "CUR", nullptr, true, false},
    {KIT_FORMAT_SGI, "SGI", nullptr, true, false},
    {KIT_FORMAT_XWD, "XWD", nullptr, true, false},
    {KIT_FORMAT_RAS, "SUN", nullptr, true, true},
    {KIT_FORMAT_PCT, "PICT", nullptr, true, false},
    // Metafiles and FlashPix: no writer without a vector coder or an outside
    // program, so these saves fail and the caller reports it. PostScript has
    // no coder here either: the toolkit writes it itself (KitEpsWriter).
    {KIT_FORMAT_WMF, nullptr, nullptr, false, false},
    {KIT_FORMAT_EPS, nullptr, nullptr, false, false},
    {KIT_FORMAT_FPX, nullptr, nullptr, false, false},
}};

// The file-type table. Entries without a coder are refused: the native and 3-D
// text files (read elsewhere), FlashPix and EMF (no coder), the clipboard file,
// the CAD formats (no coder), CGM and PLT and EPS (they would run an outside
// program), and WMF (a vector coder that draws with fonts).
constexpr std::array<ReadFormat, 31> kReadFormats{{
    {1, "KPT", nullptr, 0},
    {2, "BMP", "BMP", KIT_FORMAT_BMP},
    {3, "PNG", "PNG", KIT_FORMAT_PNG},
    {4, "PCD", "PCD", 0},
    {5, "PCX", "PCX", KIT_FORMAT_PCX},
    {6, "TGA", "TGA", KIT_FORMAT_TGA},
    {7, "JPG", "JPEG", KIT_FORMAT_JPEG},
    {8, "PSD", "PSD", KIT_FORMAT_PSD},
    {9, "TIF", "TIFF", KIT_FORMAT_TIF},
    {10, "WMF", nullptr, 0},
    {11, "ICO", "ICO", KIT_FORMAT_ICO},
    {12, "CUR", "CUR", KIT_FORMAT_CUR},
    {13, "DCX", "DCX", KIT_FORMAT_DCX},
    {14, "FPX", nullptr, 0},
    {15, "DIC", "DCM", 0},
    {16, "EMF", nullptr, 0},
    {17, "DXF", nullptr, 0},
    {18, "CLP", nullptr, 0},
    {19, "XWD", "XWD", KIT_FORMAT_XWD},
    {20, "DRW", nullptr, 0},
    {21, "CGM", nullptr, 0},
    {22, "PLT", nullptr, 0},
    {23, "DWG", nullptr, 0},
    {24, "DGN", nullptr, 0},
    {25, "EPS", nullptr, 0},
    {26, "RAS", "SUN", KIT_FORMAT_RAS},
    {27, "WPG", "WPG", 0},
    {28, "PCT", "PICT", KIT_FORMAT_PCT},
    {29, "SGI", "SGI", KIT_FORMAT_SGI},
    {30, "GIF", "GIF", KIT_FORMAT_GIF},
    {31, "K3D", nullptr, 0},
}};

struct Signature {
    int TypeIndex;
    int Offset;
    const char* Bytes;
    int Length;
};

// Only signatures that no other format of the table starts with.
constexpr std::array<Signature, 12> kSignatures{{
    {3, 0, "\x89PNG\r\n\x1a\n", 8},
    {7, 0, "\xff\xd8\xff", 3},
    {30, 0, "GIF87a", 6},
    {30, 0, "GIF89a", 6},
    {9, 0, "II*\0", 4},
    {9, 0, "MM\0*", 4},
    {8, 0, "8BPS", 4},
    {13, 0, "\xb1\x68\xde\x3a", 4},
    {29, 0, "\x01\xda", 2},
    {26, 0, "\x59\xa6\x6a\x95", 4},
    {15, 128, "DICM", 4},
    {27, 0, "\xff" "WPC", 4},
}};

bool Matches(const QByteArray& head, const Signature& s)
{
    return head.size() >= s.Offset + s.Length
        && std::memcmp(head.constData() + s.Offset, s.Bytes, std::size_t(s.Length)) == 0;
}

// "BM" alone is too short a signature; the info header size must be one of the known ones.
bool IsBmp(const QByteArray& head)
{
    if (head.size() < 18 || head[0] != 'B' || head[1] != 'M')
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(head.constData()) + 14;
    const unsigned size = p[0] | (p[1] << 8) | (p[2] << 16) | (unsigned(p[3]) << 24);
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 64 || size == 108 || size == 124;
}

} // namespace

const WriteFormat* FindWriteFormat(int code)
{
    for (const WriteFormat& f : kWriteFormats)
        if (f.Code == code)
            return &f;
    return nullptr;
}

bool HasWriter(const WriteFormat* format)
{
    return format && (format->Coder || format->Code == KIT_FORMAT_EPS);
}

const ReadFormat* FindReadFormat(int typeIndex)
{
    if (typeIndex < 1 || typeIndex > int(kReadFormats.size()))
        return nullptr;
    return &kReadFormats[std::size_t(typeIndex - 1)];
}

const ReadFormat* FindReadFormatForPath(const QString& path)
{
    if (path.size() < 4 || path[path.size() - 4] != u'.')
        return nullptr;
    const QString ext = path.right(3).toUpper();
    for (const ReadFormat& f : kReadFormats)
        if (ext == QLatin1String(f.Extension))
            return &f;
    return nullptr;
}

const ReadFormat* SniffRasterFormat(const QByteArray& head)
{
    if (IsBmp(head))
        return FindReadFormat(2);
    for (const Signature& s : kSignatures)
        if (Matches(head, s))
            return FindReadFormat(s.TypeIndex);
    return nullptr;
}

const ReadFormat* ChooseReader(const ReadFormat* named, const QByteArray& head)
{
    const ReadFormat* sniffed = SniffRasterFormat(head);
    if (sniffed && sniffed->Coder)
        return sniffed;
    return named && named->Coder ? named : nullptr;
}

bool IsAllowedCoder(const std::string& coder)
{
    for (const ReadFormat& f : kReadFormats)
        if (f.Coder && coder == f.Coder)
            return true;
    for (const WriteFormat& f : kWriteFormats)
        if (f.Coder && coder == f.Coder)
            return true;
    return false;
}

} // namespace kitformats
