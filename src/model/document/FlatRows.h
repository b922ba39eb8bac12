#pragma once

// The document's stack flattened over white, the look of the native file's
// preview and of flat exports, a band of rows at a time: read from the
// display cache's composite where that holds the canvas as it is, else
// flattened band by band, so no second picture of the canvas's size is made.
//
// Threads: bands may be asked for from several threads at once; the layers
// and the display cache must not change meanwhile (the caller holds an
// open DocumentEdit, which has stopped the render).

#include <cstddef>

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

class CPhotoDoc;

class FlatRows {
public:
    explicit FlatRows(const CPhotoDoc& doc) : m_doc(doc) {}

    // count rows from first, each width x 3 bytes, blue first or red
    // first, stride bytes apart from out on. False when a band's memory
    // cannot be had.
    bool Fill(int first, int count, BYTE* out, std::ptrdiff_t stride, bool redFirst) const;
    // The whole canvas into a 24-bit bitmap of its size.
    bool FillBitmap(KitBitmapHandle* bitmap) const;

private:
    const CPhotoDoc& m_doc;
};
