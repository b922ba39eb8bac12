#pragma once

// A brush preset: a named set of brush parameters with the two tips the
// painting tools stamp (tip A soft, tip B hard-edged) and their thumbnails.
// Tips and thumbnails are 8-bit grey; in a tip 0 means full paint and 255
// none. A preset is one record of a brush library.

#include "kit/KitBitmapHandle.h"
#include "platform/CObject.h"
#include "platform/WinTypes.h"

#include <QString>

class CArchive;
class OwnedBitmap;

class CBrushInfo : public CObject {
    DECLARE_SERIAL(CBrushInfo)
public:
    // The sizes the brush dialogs offer; a library record outside them is damaged.
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 300;

    CBrushInfo();
    ~CBrushInfo() override;
    CBrushInfo(const CBrushInfo&) = delete;
    CBrushInfo& operator=(const CBrushInfo&) = delete;

    // Remakes both tips and both thumbnails of a standard brush from size,
    // hardness, roundness and angle. All or nothing: on FALSE the preset
    // keeps every bitmap it had.
    BOOL CreateStandardImages(int thumbWidth, int thumbHeight);
    // Makes the images of an image brush from a picture file scaled to
    // m_nSize; an empty path remakes them from the preset's own tip A. All or
    // nothing, as above.
    BOOL CreateImageBrush(const QString& imagePath, int thumbWidth, int thumbHeight);

    // The size a picture of width x height takes as an image brush of the
    // given size: the longer side equals size, the proportions kept, and
    // neither side below one pixel.
    static CSize ImageBrushSize(int width, int height, int size);

    void Serialize(CArchive& ar) override;
    // One bitmap as a u32 length and a PNG block; an empty bitmap is length 0.
    // Answers the length. A block that does not decode to an 8-bit bitmap
    // of a plausible size throws CArchiveException.
    static UINT SerializeKitBitmap(CArchive& ar, KitBitmapHandle* bitmap);

    QString m_strName;
    int m_nSize = 1;
    int m_nHardness = 100;
    int m_nType = 0;        // 0 standard brush, 1 image brush
    int m_nRoundness = 100;
    int m_nAngle = 0;
    float m_fSpacing = 0.25f;
    BOOL m_bSpacing = TRUE;
    KitBitmapHandle m_bmThumbA;
    KitBitmapHandle m_bmTipA;
    KitBitmapHandle m_bmThumbB;
    KitBitmapHandle m_bmTipB;

private:
    // Takes the four new images in place of the old ones, which the
    // arguments then hold and free.
    void AdoptImages(OwnedBitmap& thumbA, OwnedBitmap& tipA, OwnedBitmap& thumbB, OwnedBitmap& tipB);
};
