// The preset's record in a brush library: the name, seven numbers, and two
// scrambled section tags each followed by two bitmaps as PNG blocks. A
// library comes from anywhere, so a record is read whole into temporaries
// and checked before the preset takes any of it.

#include "tools/CBrushInfo.h"

#include "kit/KitFile.h"
#include "model/formats/ScrambleTag.h"
#include "platform/Archive.h"
#include "tools/OwnedBitmap.h"

#include <QtEndian>

namespace {

constexpr char kThumbSection[] = "ThumbSec";
constexpr char kImageSection[] = "ImageSec";

// No stored image is near this: the widest tip, size 300 at hardness 0
// turned by 45 degrees, is about 900 pixels, and a preview thumbnail 250.
constexpr quint32 kMaxStoredSide = 2048;

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype kPngSignatureLength = 8;
constexpr qsizetype kPngHeaderEnd = 24;  // signature, IHDR length and type, width, height

[[noreturn]] void Damaged() { throw CArchiveException(CArchiveException::genericException); }

void WriteTag(CArchive& ar, const char* text)
{
    QByteArray tag(text);
    ScrambleTag8(tag);
    ar.WriteStringBytes(tag);
}

// The writer always writes the two tags; a reader never checked them, so
// libraries with other tag bytes keep loading.
void SkipTag(CArchive& ar) { (void)ar.ReadStringBytes(); }

// Blocks are always PNG; the size its header declares is checked before
// anything is decoded, so a small block cannot ask for a huge bitmap.
void CheckPngBlock(const QByteArray& block)
{
    if (block.size() < kPngHeaderEnd || !block.startsWith(QByteArray(kPngSignature, kPngSignatureLength))
        || block.mid(12, 4) != "IHDR")
        Damaged();
    const quint32 width = qFromBigEndian<quint32>(block.constData() + 16);
    const quint32 height = qFromBigEndian<quint32>(block.constData() + 20);
    if (width == 0 || height == 0 || width > kMaxStoredSide || height > kMaxStoredSide)
        Damaged();
}

// A grey block may decode with a palette of the grey ramp; its indices are
// then the grey levels, and the bitmap is a plain grey one again, so that it
// is written back as it was read. Any other palette is not a brush image.
void MakePlainGrey(KitBitmapHandle* bitmap)
{
    if (bitmap->BitsPerPixel != 8)
        Damaged();
    for (int i = 0; i < bitmap->PaletteCount; ++i) {
        const RGBQUAD& c = bitmap->Palette[i];
        if (c.rgbRed != i || c.rgbGreen != i || c.rgbBlue != i)
            Damaged();
    }
    bitmap->PaletteCount = 0;
}

bool IsInRange(int value, int low, int high) { return value >= low && value <= high; }

// The ranges the brush dialogs keep to. The hardness is left as it is: any
// value outside 0..100 gives a full square tip.
void CheckFields(int size, int type, int roundness, int angle)
{
    if (!IsInRange(size, CBrushInfo::kMinSize, CBrushInfo::kMaxSize) || !IsInRange(type, 0, 1)
        || !IsInRange(roundness, 0, 100) || !IsInRange(angle, 0, 360))
        Damaged();
}

} // namespace

void CBrushInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strName;
        ar << m_nSize << m_nHardness << m_fSpacing << m_bSpacing << m_nAngle << m_nRoundness << m_nType;
        WriteTag(ar, kThumbSection);
        SerializeKitBitmap(ar, &m_bmThumbA);
        SerializeKitBitmap(ar, &m_bmThumbB);
        WriteTag(ar, kImageSection);
        SerializeKitBitmap(ar, &m_bmTipA);
        SerializeKitBitmap(ar, &m_bmTipB);
        return;
    }
    QString name;
    int size = 0, hardness = 0, angle = 0, roundness = 0, type = 0;
    float spacing = 0;
    BOOL spacingOn = FALSE;
    ar >> name;
    ar >> size >> hardness >> spacing >> spacingOn >> angle >> roundness >> type;
    CheckFields(size, type, roundness, angle);
    OwnedBitmap thumbA, thumbB, tipA, tipB;
    SkipTag(ar);
    SerializeKitBitmap(ar, thumbA.get());
    SerializeKitBitmap(ar, thumbB.get());
    SkipTag(ar);
    SerializeKitBitmap(ar, tipA.get());
    SerializeKitBitmap(ar, tipB.get());

    m_strName = name;
    m_nSize = size;
    m_nHardness = hardness;
    m_fSpacing = spacing;
    m_bSpacing = spacingOn;
    m_nAngle = angle;
    m_nRoundness = roundness;
    m_nType = type;
    AdoptImages(thumbA, tipA, thumbB, tipB);
}

UINT CBrushInfo::SerializeKitBitmap(CArchive& ar, KitBitmapHandle* bitmap)
{
    if (ar.IsStoring()) {
        // A preset whose images were never made writes empty blocks, which
        // read back as empty bitmaps, instead of a record no reader accepts.
        QByteArray block;
        if (bitmap->Bits() && bitmap->Width > 0 && bitmap->Height > 0
            && KitSaveBitmapToMemory(bitmap, &block, KIT_FORMAT_PNG, 0, 2) != KIT_SUCCESS)
            Damaged();
        ar << UINT(block.size());
        ar.Write(block.constData(), size_t(block.size()));
        return UINT(block.size());
    }
    UINT length = 0;
    ar >> length;
    OwnedBitmap decoded;
    if (length > 0) {
        const QByteArray block = ar.ReadBytes(length);
        CheckPngBlock(block);
        if (KitLoadBitmapFromMemory(block.constData(), size_t(block.size()), decoded.get(), 0) != KIT_SUCCESS)
            Damaged();
        MakePlainGrey(decoded.get());
    }
    decoded.SwapWith(*bitmap);
    return length;
}
