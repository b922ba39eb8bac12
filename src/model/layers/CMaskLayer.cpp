/*
 * Keeps one 8-bit channel in the mask slot of a layer that has no image, changes it along with the
 * canvas and draws it as a checkerboard overlay. Edits such as cropping build a new bitmap, copy
 * the part to keep and hand it to InstallChannel, which puts the channel back at the origin.
 * Others, such as scaling, work on the bitmap in place and then record its new size. HasChannel
 * guards copying and drawing, whose loops trust the recorded size.
 */
#include "model/layers/CMaskLayer.h"

#include <algorithm>

#include "kit/KitBitmapOps.h"
#include "kit/KitResize.h"
#include "kit/KitRotate.h"
#include "model/blend/GreyBlendTables.h"
#include "model/layers/LayerBitmaps.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(CMaskLayer, CLayer, 1)

using layerbits::NewBitmap;

namespace {

// As for layers: a hair above 2.55, so 100 % gives 255 and a full channel
// shows pure white cells and the pure tint.
constexpr double kPercentToByte = 2.5500000000000003;

CRect ClampTo(const RECT* rect, int width, int height)
{
    CRect r(0, 0, width, height);
    if (rect)
        r &= CRect(*rect);
    return r;
}

} // namespace

bool CMaskLayer::HasChannel() const
{
    return GetMask() && GetMask()->BitsPerPixel == 8 && GetMask()->Width == GetWidth() && GetMask()->Height == GetHeight();
}

// Takes ownership of mask and frees the old channel, so whatever is to be kept must be copied out
// of it first.
void CMaskLayer::InstallChannel(KitBitmapHandle* mask, int width, int height)
{
    InstallBitmaps(nullptr, mask);
    SetPosition(0, 0);
    SetSize(width, height);
}

BOOL CMaskLayer::CreateMask(int width, int height)
{
    FreeBitmaps();
    KitBitmapHandle* mask = NewBitmap(width, height, 8);
    if (!mask)
        return FALSE;
    InstallChannel(mask, width, height);
    SetVisible(true);
    SetOpacity(100);
    return TRUE;
}

// The old channel is freed before imageMask is read, so imageMask must not be this layer's own
// mask. A bitmap of another depth gives FALSE and leaves the channel empty.
BOOL CMaskLayer::CreateFromImageMask(const KitBitmapHandle* imageMask)
{
    FreeBitmaps();
    if (imageMask->BitsPerPixel != 8)
        return FALSE;
    KitBitmapHandle* mask = NewBitmap(imageMask->Width, imageMask->Height, 8);
    if (!mask)
        return FALSE;
    // A file's mask is opaque where it is 0; the channel counts the other way.
    for (int r = 0; r < mask->Height; ++r)
        for (int c = 0; c < mask->Width; ++c)
            mask->Row(r)[c] = BYTE(255 - imageMask->Row(r)[c]);
    InstallChannel(mask, mask->Width, mask->Height);
    SetVisible(true);
    SetOpacity(100);
    return TRUE;
}

BOOL CMaskLayer::ResizeMaskCanvas(int width, int height, int)
{
    // The new bitmap is made first, so a failed allocation keeps the channel.
    KitBitmapHandle* mask = NewBitmap(width, height, 8);
    if (!mask)
        return FALSE;
    if (HasChannel())
        layerbits::CopyBlock(mask, 0, 0, GetMask(), 0, 0, GetWidth(), GetHeight());
    InstallChannel(mask, width, height);
    return TRUE;
}

BOOL CMaskLayer::RotateMask(int angle, int, int, BOOL smooth, int, int)
{
    if (!GetMask())
        return TRUE;
    // Grows to hold the turned channel, as the display it overlays does.
    KitRotateBitmap(Mask(), angle, KIT_ROTATE_RESIZE | (smooth ? KIT_ROTATE_SMOOTH : 0),
                    GetFillKind() == FILL_TRANSPARENT ? 0 : 0xFFFFFF);
    // KIT_ROTATE_RESIZE can change the bitmap's sides; with the old size HasChannel would turn
    // false and the overlay would no longer be drawn.
    SetSize(GetMask()->Width, GetMask()->Height);
    return TRUE;
}

BOOL CMaskLayer::FlipMask(int kind)
{
    if (!GetMask())
        return FALSE;
    switch (kind) {
    case 0: return KitFlipBitmap(Mask()) == 1;
    case 1: return KitMirrorBitmap(Mask()) == 1;
    // Angles are in hundredths of a degree, so this is a half turn, which keeps both sides and
    // needs no new size.
    case 2: return KitRotateBitmap(Mask(), -18000, 0, 0) == 1;
    default: return FALSE;
    }
}

BOOL CMaskLayer::Scale(double fx, double fy, BOOL smooth)
{
    if (GetWidth() == 0 || GetHeight() == 0 || !HasChannel())
        return FALSE;
    // Sizes are rounded but positions truncated: at a factor of 0.5 a width of 101 becomes 51 and
    // an x of 5 becomes 2.
    KitResizeBitmap(Mask(), int(GetWidth() * fx + 0.5), int(GetHeight() * fy + 0.5), smooth ? KIT_RESIZE_SMOOTH : 0);
    SetPosition(int(GetX() * fx), int(GetY() * fy));
    SetSize(GetMask()->Width, GetMask()->Height);
    return TRUE;
}

// The channel ignores the region: it always spans the whole frame. The
// coverage is turned on a copy, so a failure keeps the channel.
BOOL CMaskLayer::CropRotated(CRgn*, double angle, const CropFrame& frame, int)
{
    if (GetWidth() == 0 || GetHeight() == 0)
        return TRUE;
    if (!HasChannel())
        return FALSE;
    KitBitmapHandle* turned = layerbits::CloneBitmap(GetMask());
    // The frame's turn is undone in whole degrees: 0.5 radians is 28 degrees, so the copy is
    // turned by -2800 hundredths.
    if (!turned || KitRotateBitmap(turned, -100 * CropFrame::WholeDegrees(angle),
                                   KIT_ROTATE_RESIZE | KIT_ROTATE_SMOOTH, 0) != 1) {
        layerbits::DeleteBitmap(turned);
        return FALSE;
    }
    const CPoint centre((GetWidth() + 2 * GetX()) / 2, (GetHeight() + 2 * GetY()) / 2);
    const CSize growth((turned->Width - GetWidth()) / 2, (turned->Height - GetHeight()) / 2);
    const CRect crop = frame.TurnedBack(CPoint(0, 0), centre, angle, growth);
    // A negative side and a failed allocation both leave mask null, so turned is freed in one
    // place before FALSE is returned.
    KitBitmapHandle* mask = crop.Width() >= 0 && crop.Height() >= 0 ? NewBitmap(crop.Width(), crop.Height(), 8)
                                                                     : nullptr;
    if (mask)
        layerbits::CopyBlock(mask, 0, 0, turned, crop.left, crop.top, crop.Width(), crop.Height());
    layerbits::DeleteBitmap(turned);
    if (!mask)
        return FALSE;
    InstallChannel(mask, crop.Width(), crop.Height());
    return TRUE;
}

BOOL CMaskLayer::CropToRect(const RECT* rect, int)
{
    if (GetWidth() == 0 || GetHeight() == 0)
        return TRUE;
    const CRect r(*rect);
    if (r.Width() < 0 || r.Height() < 0)
        return FALSE;
    KitBitmapHandle* mask = NewBitmap(r.Width(), r.Height(), 8);
    if (!mask)
        return FALSE;
    // The rectangle may reach beyond the channel. For a 100 x 100 channel and a rectangle -20, 10,
    // 50, 60 the new channel is 70 x 50, and the 50 x 50 part inside lands at 20, 0.
    const CRect inside = r & CRect(0, 0, GetWidth(), GetHeight());
    if (HasChannel() && !inside.IsRectEmpty())
        layerbits::CopyBlock(mask, inside.left - r.left, inside.top - r.top, GetMask(), inside.left, inside.top,
                             inside.Width(), inside.Height());
    InstallChannel(mask, r.Width(), r.Height());
    return TRUE;
}

void CMaskLayer::CopyTo(CLayer* target, const RECT* rect)
{
    if (!target->GetMask())
        return;
    const CRect region = ClampTo(rect, target->GetMask()->Width, target->GetMask()->Height);
    if (region.IsRectEmpty())
        return;
    // Clearing first gives coverage 0 wherever the channel does not reach, and in the whole region
    // when there is no channel.
    layerbits::Fill(target->Mask(), 0, region);
    if (!HasChannel())
        return;
    // Copy the channel's part that lies inside the region, clipped to it.
    const CRect channel = CRect(GetX(), GetY(), GetX() + GetWidth(), GetY() + GetHeight()) - CPoint(target->GetX(), target->GetY());
    // Both are in the target's own pixels: a channel at x 30 over a target at x 10 starts at
    // column 20, where its column 0 is copied.
    const CRect part = region & channel;
    if (part.IsRectEmpty())
        return;
    layerbits::CopyBlock(target->Mask(), part.left, part.top, Mask(), part.left - channel.left,
                         part.top - channel.top, part.Width(), part.Height());
}

void CMaskLayer::DrawOverCheckerboard(KitBitmapHandle* dst, int cellSize, const RECT* rect) const
{
    if (!HasChannel() || dst->BitsPerPixel != 24)
        return;
    // The channel is read at the origin; nothing beyond it is drawn.
    const CRect region = ClampTo(rect, std::min(dst->Width, GetWidth()), std::min(dst->Height, GetHeight()));
    if (region.IsRectEmpty())
        return;
    const BYTE* tint[3];  // blue, green, red
    if (m_bChannelMode) {
        tint[0] = g_GreyBlendTables[GREY_TABLE_119];
        tint[1] = g_GreyBlendTables[GREY_TABLE_227];
        tint[2] = g_GreyBlendTables[GREY_TABLE_255_FIRST];
    } else {
        tint[0] = tint[1] = tint[2] = g_GreyBlendTables[GREY_TABLE_191];
    }
    const BYTE* cell = g_GreyBlendTables[GREY_TABLE_255];
    const int k = int(GetOpacity() * kPercentToByte);
    const int n = std::max(cellSize, 1);
    for (int r = region.top; r < region.bottom; ++r) {
        const BYTE* m = GetMask()->Row(r);
        BYTE* d = dst->Row(r);
        for (int c = region.left; c < region.right; ++c) {
            // At opacity 100, k is 255, and channel values 255 and 0 give 0 and 255. At opacity
            // 50, k is 127 and a value of 255 gives 128. Opacity must not exceed 100, or the sum
            // could go negative and index outside the table row.
            const int a = std::min(255, 510 - k - m[c]);
            BYTE* p = d + c * 3;
            // Cells are counted from the bitmap's origin, not the rectangle's, so a partial redraw
            // lines up with the rest.
            if ((c / n + r / n) % 2 == 0) {
                for (int i = 0; i < 3; ++i)
                    p[i] = cell[p[i] * 256 + a];
            } else {
                for (int i = 0; i < 3; ++i)
                    p[i] = tint[i][p[i] * 256 + a];
            }
        }
    }
}

// DrawOverCheckerboard reads one channel value per pixel, so the channel is first sampled into a
// temporary one of dst's size. That one has opacity 100 and its default mode, whatever this layer
// is set to.
void CMaskLayer::DrawMask(KitBitmapHandle* dst) const
{
    CMaskLayer thumbnail;
    if (!thumbnail.CreateMask(dst->Width, dst->Height))
        return;
    if (HasChannel() && GetWidth() > 0 && GetHeight() > 0) {
        for (int r = 0; r < dst->Height; ++r) {
            // Takes the nearest earlier row: with 600 rows shown in 50, row 10 reads row 120. The
            // product is 64-bit so that it cannot overflow.
            const int sy = int(std::int64_t(r) * GetHeight() / dst->Height);
            for (int c = 0; c < dst->Width; ++c)
                thumbnail.Mask()->Row(r)[c] = GetMask()->Row(sy)[std::int64_t(c) * GetWidth() / dst->Width];
        }
    }
    thumbnail.DrawOverCheckerboard(dst, 4, nullptr);
}

void CMaskLayer::Serialize(CArchive& ar)
{
    // The record is not CLayer's: the bitmap block comes first, there is no name, and the base
    // Serialize is not called. The reading half must keep this order.
    if (ar.IsStoring()) {
        WriteBitmapBlock(ar, GetMask(), 8);
        ar << UINT(GetOpacity()) << UINT(m_bChannelMode) << UINT(m_bInUse) << UINT(IsVisible()) << UINT(GetBlendMode());
        ar << GetX() << GetY() << GetWidth() << GetHeight();
        for (int i = 0; i < 10; ++i)
            ar << UINT(0);
        return;
    }
    FreeBitmaps();
    // Installed at once, so the layer owns the bitmap and the handler below can free it when a
    // later field cannot be read.
    InstallBitmaps(nullptr, ReadBitmapBlock(ar, 8));
    UINT opacity, channelMode, inUse, visible, mode, reserved;
    int x, y, width, height;
    try {
        ar >> opacity >> channelMode >> inUse >> visible >> mode >> x >> y >> width >> height;
        for (int i = 0; i < 10; ++i)
            ar >> reserved;
    } catch (...) {
        FreeBitmaps();
        throw;
    }
    SetOpacity(int(std::min<UINT>(opacity, 100)));
    m_bChannelMode = BOOL(channelMode);
    m_bInUse = BOOL(inUse);
    SetVisible(BOOL(visible));
    SetBlendMode(int(mode));
    SetPosition(x, y);
    // Replaces the size InstallBitmaps took from the bitmap with the recorded one, so that
    // HasChannel can detect a mismatch.
    SetSize(width, height);
    // The overlay reads the channel at canvas positions: its bitmap must be
    // exactly the recorded size. An empty channel may come without one.
    if (!GetMask() && width == 0 && height == 0)
        return;
    if (!HasChannel() || width < 0 || height < 0) {
        FreeBitmaps();
        throw CArchiveException(CArchiveException::genericException);
    }
}
