#pragma once

// A device context drawing straight into a bitmap's rows: 24-bit bitmaps as
// Format_BGR888, 8-bit ones as Format_Grayscale8 (a colour's low byte is the
// value), 1-bit ones as Format_Mono. The rows are wrapped, not copied, so
// the bitmap must outlive the context and keep its pixels while it exists.

#include "kit/KitBitmapHandle.h"
#include "platform/CDC.h"

#include <QImage>

class KitBitmapDC : public CDC {
public:
    // The surface for a bitmap; a null image for depths no context draws on.
    // A const bitmap's surface is read-only: drawing on it copies the rows.
    static QImage WrapRows(const KitBitmapHandle& bitmap);
    static QImage WrapRows(KitBitmapHandle& bitmap);

    explicit KitBitmapDC(const QImage& surface);
    ~KitBitmapDC() override;

private:
    QImage m_surface;
};

// nullptr for no bitmap, an unallocated one, or a depth other than 1, 8 and 24.
CDC* KitCreateBitmapDC(KitBitmapHandle* bitmap);
// Releases a context made by KitCreateBitmapDC; nullptr is ignored.
void KitDeleteBitmapDC(CDC* dc);
