#pragma once

// The selection file (".rgn"): the header string, the selection's canvas
// offset, and its 8-bit mask as a PNG block. It does not hold the document
// size, so a selection can be loaded into a document of any size.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

#include <QString>

class CArchive;
class CRegion;

// Saves the selection (bLoading FALSE) or loads one and applies it with the
// combine mode (REGION_NEW .. REGION_INTERSECT). FALSE when the save could
// not encode the mask, or the file is not a selection file or is damaged;
// the selection is then unchanged and a message has been shown (none for a
// foreign header).
BOOL SerializeFile(CRegion& region, CArchive& ar, BOOL bLoading, int mode);
// Header string, offset and image, in the archive's direction. Loading:
// FALSE when the header does not match (nothing after it read).
BOOL SerializeHeader(CRegion& region, CArchive& ar, KitBitmapHandle* mask, POINT* offset);
// The image's length and bytes; returns the length (0: nothing encoded or
// nothing stored). Loading decodes the block into mask, which stays
// unallocated when it does not decode.
DWORD SerializeMask(CArchive& ar, KitBitmapHandle* mask);

// The file as a whole: the save replaces an existing file only when all of
// it was written; FALSE (the old file kept) otherwise. Loading: FALSE when
// the file cannot be opened or SerializeFile fails.
BOOL SaveSelectionFile(CRegion& region, const QString& path);
BOOL LoadSelectionFile(CRegion& region, const QString& path, int mode);
