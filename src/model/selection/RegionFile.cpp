/*
 * Writes and reads a selection through one CArchive in a fixed order: header string, x, y, PNG
 * length, PNG bytes. StoreHeader and the loading half of SerializeHeader must keep to that order
 * together, as must WriteMask and ReadMask. The file functions open the file and wrap it in an
 * archive, and SerializeFile then picks the direction. A loaded mask stays in a local owner until
 * it has decoded and been placed, and only then is it combined into the region.
 */
#include "model/selection/RegionFile.h"

#include "kit/KitBitmapOps.h"
#include "kit/KitPixelAccess.h"
#include "kit/KitFile.h"
#include "model/selection/CRegion.h"
#include "model/formats/NativeFormat.h"
#include "platform/Archive.h"
#include "platform/MessageBox.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <vector>

namespace {

// Releases a bitmap however the load ends.
struct OwnedBitmap {
    KitBitmapHandle bitmap;
    ~OwnedBitmap() { KitFreeBitmap(&bitmap); }
};

bool IsUsableMask(const KitBitmapHandle& mask)
{
    return mask.Allocated && mask.Bits() && mask.Width > 0 && mask.Height > 0;
}

// Selection masks are 8-bit grey levels; images of any other kind (palette
// or 1-bit PNGs of older writers) are read as the grey of their colours.
bool ToGreyMask(KitBitmapHandle* mask)
{
    // With a palette the bytes are indices rather than levels, so 8 bits alone are not enough to
    // skip the conversion.
    if (mask->BitsPerPixel == 8 && mask->PaletteCount == 0)
        return true;
    OwnedBitmap grey;
    if (KitAllocateBitmap(&grey.bitmap, mask->Width, mask->Height, 8) != KIT_SUCCESS)
        return false;
    std::vector<BYTE> bgr(std::size_t(mask->Width) * 3);
    for (int y = 0; y < mask->Height; ++y) {
        kitpx::ReadRowBgr(*mask, y, bgr.data());
        BYTE* out = grey.bitmap.Row(y);
        for (int x = 0; x < mask->Width; ++x)
            out[x] = BYTE(kitpx::Luminance(bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x]));
    }
    KitFreeBitmap(mask);
    *mask = grey.bitmap;
    // The pixels now belong to mask; without this reset the destructor of grey would free them
    // too.
    InitBitmapHandle(&grey.bitmap);
    return true;
}

DWORD WriteMask(CArchive& ar, const KitBitmapHandle* mask)
{
    OwnedBitmap copy;
    QByteArray block;
    // A null mask, which SaveSelection passes when nothing is selected, ends here like a failed
    // encoding: message, 0, and no length written.
    if (!mask || KitCopyBitmap(&copy.bitmap, mask) != KIT_SUCCESS ||
        KitSaveBitmapToMemory(&copy.bitmap, &block, KIT_FORMAT_PNG, 0, 0) != KIT_SUCCESS || block.isEmpty()) {
        AfxMessageBox(QStringLiteral("選択領域の保存中にﾒﾓﾘｴﾗｰが発生しました。"), MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    ar << UINT(block.size());
    ar.Write(block.constData(), size_t(block.size()));
    return DWORD(block.size());
}

DWORD ReadMask(CArchive& ar, KitBitmapHandle* mask)
{
    UINT length = 0;
    ar >> length;
    if (length == 0)
        return 0;
    const QByteArray block = ar.ReadBytes(length);
    OwnedBitmap decoded;
    if (KitLoadBitmapFromMemory(block.constData(), size_t(block.size()), &decoded.bitmap, 0) == KIT_SUCCESS &&
        IsUsableMask(decoded.bitmap) && ToGreyMask(&decoded.bitmap)) {
        KitFreeBitmap(mask);
        *mask = decoded.bitmap;
        InitBitmapHandle(&decoded.bitmap);
    }
    // The length comes back even when decoding failed, so callers must look at mask to learn
    // whether there is an image.
    return length;
}

bool MeetsCanvas(POINT at, const KitBitmapHandle& mask, CSize canvas)
{
    // The offset may be any int a file holds, hence the 64-bit sums. A mask 10 wide at x = -10
    // gives 0 and misses the canvas; at -9 one column touches it.
    return qint64(at.x) + mask.Width > 0 && qint64(at.y) + mask.Height > 0 && at.x < canvas.cx && at.y < canvas.cy;
}

// Where the loaded selection goes: its own place while it touches the
// canvas, the middle of the canvas otherwise.
POINT PlaceOnCanvas(POINT at, const KitBitmapHandle& mask, CSize canvas)
{
    if (MeetsCanvas(at, mask, canvas))
        return at;
    AfxMessageBox(QStringLiteral("選択領域を読み込みます。"), MB_OK | MB_ICONINFORMATION);
    // Halves are cut towards zero: a mask 31 wide on a canvas of 100 lands at 34, one 151 wide at
    // -25.
    return POINT{int((canvas.cx - mask.Width) * 0.5), int((canvas.cy - mask.Height) * 0.5)};
}

BOOL StoreHeader(CRegion& region, CArchive& ar, const KitBitmapHandle* mask, POINT offset)
{
    // A load may have left another file's header in the region, so it is set anew before each
    // save.
    region.SetHeader(CRegion::FileHeader());
    ar << region.GetHeader();
    ar << int(offset.x) << int(offset.y);
    return WriteMask(ar, mask) != 0;
}

BOOL SaveSelection(CRegion& region, CArchive& ar)
{
    return StoreHeader(region, ar, region.HasSelection() ? region.GetMask() : nullptr, region.GetOffset());
}

BOOL LoadSelection(CRegion& region, CArchive& ar, int mode)
{
    OwnedBitmap loaded;
    POINT offset{0, 0};
    try {
        if (!SerializeHeader(region, ar, &loaded.bitmap, &offset))
            return FALSE;
    } catch (const CArchiveException&) {
        // The file ended early: nothing was decoded, so the format error below applies.
    }
    // A block that does not decode would otherwise replace the selection by nothing.
    if (!IsUsableMask(loaded.bitmap)) {
        AfxMessageBox(native::FormatErrorText(), MB_OK);
        return FALSE;
    }
    const POINT at = PlaceOnCanvas(offset, loaded.bitmap, region.GetDocumentSize());
    // The result is not passed on: an intersection that leaves nothing still counts as a
    // successful load.
    region.SetFromMask(&loaded.bitmap, at.x, at.y, mode);
    return TRUE;
}

} // namespace

BOOL SerializeHeader(CRegion& region, CArchive& ar, KitBitmapHandle* mask, POINT* offset)
{
    if (ar.IsStoring())
        return StoreHeader(region, ar, mask, *offset);
    QString header;
    ar >> header;
    region.SetHeader(header);
    if (header != CRegion::FileHeader())
        return FALSE;
    int x = 0, y = 0;
    ar >> x >> y;
    *offset = POINT{x, y};
    SerializeMask(ar, mask);
    return TRUE;
}

DWORD SerializeMask(CArchive& ar, KitBitmapHandle* mask)
{
    return ar.IsStoring() ? WriteMask(ar, mask) : ReadMask(ar, mask);
}

BOOL SerializeFile(CRegion& region, CArchive& ar, BOOL bLoading, int mode)
{
    // bLoading must agree with the archive's own direction, which SerializeHeader goes by. Saving
    // ignores mode.
    return bLoading ? LoadSelection(region, ar, mode) : SaveSelection(region, ar);
}

BOOL SaveSelectionFile(CRegion& region, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FALSE;
    try {
        CArchive ar(&file, CArchive::store);
        if (!SerializeFile(region, ar, FALSE, REGION_NEW))
            return FALSE;  // the old file stays as it was
        // Flushed inside the try, so that an exception raised here returns before the commit and
        // the existing file stays.
        ar.Flush();
    } catch (const CException&) {
        return FALSE;
    }
    return file.commit() ? TRUE : FALSE;
}

BOOL LoadSelectionFile(CRegion& region, const QString& path, int mode)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FALSE;
    CArchive ar(&file, CArchive::load);
    return SerializeFile(region, ar, TRUE, mode);
}
