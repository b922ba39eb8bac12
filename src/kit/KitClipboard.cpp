/*
 * Exchanges bitmaps with the system clipboard through QImage. Copying widens the source to 32 bits
 * with KitChangeColorResolution, then flips the fourth byte into alpha; pasting takes an ARGB32
 * image and flips alpha back. Resolutions are converted between dots per inch and Qt's dots per
 * metre on the way. Both directions, and the query for an image, get the clipboard from one helper
 * that can answer null.
 */
#include "kit/KitClipboard.h"

#include "kit/KitColorResolution.h"
#include "kit/KitPixelAccess.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cmath>

namespace {

constexpr double kInchesPerMetre = 1 / 0.0254;

QClipboard* Clipboard()
{
    // The cast fails for a missing application object or a plain QCoreApplication, so callers get
    // null and must check it.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

int DotsPerInch(int dotsPerMetre)
{
    // 3780 dots per metre give 96; an image that states no resolution counts as 72.
    return dotsPerMetre > 0 ? int(std::lround(dotsPerMetre / kInchesPerMetre)) : 72;
}

// 32-bit bitmaps as ARGB with the transparency byte turned into alpha; the
// rest opaque from their 24-bit colours.
QImage ToImage(const KitBitmapHandle& bitmap)
{
    KitBitmapHandle wide;
    InitBitmapHandle(&wide);
    // Widening fills the fourth byte with 255 for sources without one, which would invert to fully
    // transparent, so only a 32-bit source's byte is used.
    const bool withAlpha = bitmap.BitsPerPixel == 32;
    if (KitChangeColorResolution(&bitmap, &wide, 32, KIT_CRF_BYTEORDER_BGR, nullptr, 0) != 1)
        return QImage();
    QImage image(wide.Width, wide.Height, QImage::Format_ARGB32);
    for (int y = 0; y < wide.Height && !image.isNull(); ++y) {
        const BYTE* p = wide.Row(y);
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < wide.Width; ++x, p += 4)
            out[x] = qRgba(p[2], p[1], p[0], withAlpha ? 255 - p[3] : 255);
    }
    KitFreeBitmap(&wide);
    image.setDotsPerMeterX(int(std::lround(bitmap.XResolution * kInchesPerMetre)));
    image.setDotsPerMeterY(int(std::lround(bitmap.YResolution * kInchesPerMetre)));
    return image;
}

} // namespace

BOOL KitClipboardHasImage()
{
    QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasImage() ? TRUE : FALSE;
}

int KitPasteFromClipboard(KitBitmapHandle* bitmap)
{
    if (!bitmap)
        return KIT_ERROR_BAD_BITMAP;
    QClipboard* clipboard = Clipboard();
    if (!clipboard)
        return KIT_ERROR_NO_IMAGE;
    const QImage image = clipboard->image().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return KIT_ERROR_NO_IMAGE;
    KitBitmapHandle fresh;
    InitBitmapHandle(&fresh);
    if (!KitAllocateBitmap(&fresh, image.width(), image.height(), 32))
        return KIT_ERROR_NO_MEMORY;
    for (int y = 0; y < fresh.Height; ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        BYTE* p = fresh.Row(y);
        for (int x = 0; x < fresh.Width; ++x, p += 4) {
            p[0] = BYTE(qBlue(in[x]));
            p[1] = BYTE(qGreen(in[x]));
            p[2] = BYTE(qRed(in[x]));
            p[3] = BYTE(255 - qAlpha(in[x]));
        }
    }
    fresh.XResolution = DotsPerInch(image.dotsPerMeterX());
    fresh.YResolution = DotsPerInch(image.dotsPerMeterY());
    // Taken over from the old bitmap, so it must be read before that is freed. Every failure
    // returns earlier and leaves the caller's bitmap as it was.
    fresh.PaintPalette = bitmap->PaintPalette;
    KitFreeBitmap(bitmap);
    *bitmap = fresh;
    return 1;
}

int KitCopyToClipboard(const KitBitmapHandle* bitmap)
{
    if (!kitpx::IsUsable(bitmap))
        return KIT_ERROR_BAD_BITMAP;
    QClipboard* clipboard = Clipboard();
    if (!clipboard)
        return KIT_ERROR_BAD_ARGUMENT;
    const QImage image = ToImage(*bitmap);
    // A null image is an error only if the bitmap has an area; an empty one still goes to
    // setImage.
    if (image.isNull() && bitmap->Width > 0 && bitmap->Height > 0)
        return KIT_ERROR_NO_MEMORY;
    clipboard->setImage(image);
    return 1;
}
