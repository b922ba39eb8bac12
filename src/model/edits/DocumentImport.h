#pragma once

// How a document comes into being: a native file, an image file of another
// format imported as one layer, a new blank image, or a new image from a
// bitmap (capture, scanning, paste as new). Every successful path leaves the
// canvas size, the display cache, the stroke buffer and the mask channel of
// that size, at least one user layer, and a current and target layer.

#include <functional>
#include <memory>

#include <QString>

#include "kit/KitBitmapHandle.h"
#include "model/layers/C3DTextLayer.h"
#include "platform/WinTypes.h"

class CPhotoDoc;

// The application's request for the next new or opened document.
struct DocumentRequest {
    BOOL m_bNewFromValues = TRUE;      // FALSE: build from m_pNewBitmap
    int m_nNewWidth = 0;
    int m_nNewHeight = 0;
    int m_nNewResolution = 72;
    int m_nNewBackground = 0;          // 0 white, 1 background colour, 2 transparent
    const KitBitmapHandle* m_pNewBitmap = nullptr;
    QString m_strNewTitle;
    int m_nOpenFrame = 1;              // the GIF page chosen in the open dialog, first = 1
};

// The colour mode an imported bitmap of that depth gives (1, 2, 4, 8 bits
// look at the bitmap), or -1 when the depth leaves the mode as it was.
int ColorModeForDepth(int bits, const KitBitmapHandle& bitmap);

// Dispatch by file type: the native reader, the 3-D text import, or an
// import through the toolkit. FALSE (with the message shown) when the file
// does not open; a file that cannot be read at all raises CFileException.
BOOL OnOpenDocument(CPhotoDoc& doc, const QString& path, const DocumentRequest& request);
// Builds from the request, then marks it used: the next request builds from
// values again with no title.
BOOL OnNewDocument(CPhotoDoc& doc, DocumentRequest& request);

// With an empty path finishes a native file just read; otherwise imports the
// file (page is used for GIF files only) as a single layer first.
BOOL SetUpOpenedDocument(CPhotoDoc& doc, const QString& path, int page = 1);
// The file into image (24 bits at the end) and, for files with alpha, the
// alpha into alpha; sets the colour mode, file depth, palette, size and
// resolution (72 when the file gives none). Progress goes to the document's
// progress sink by rows; a sink that is also an ICancelProgress can stop it.
BOOL LoadBitmapFile(CPhotoDoc& doc, const QString& path, KitBitmapHandle* image, KitBitmapHandle* alpha,
                    int page = 1);
// The reader of 3-D text files, which lives above the model: the file's
// text rendered into a new layer of the text image's size, or nullptr when
// the file does not open (the reader has told the user).
using Text3DFileReader = std::function<std::unique_ptr<C3DTextLayer>(const QString& path)>;
// Installed once at start-up; without one, 3-D text files are an
// unsupported format.
void SetText3DFileReader(Text3DFileReader reader);
// A document of the size of the file's text image holding its 3-D text layer.
BOOL Open3DTextFile(CPhotoDoc& doc, const QString& path);

BOOL CreateNewImage(CPhotoDoc& doc, int width, int height, int resolution, int background);
BOOL CreateFromBitmap(CPhotoDoc& doc, const KitBitmapHandle* bitmap, int width, int height, int resolution,
                      int fillKind);
