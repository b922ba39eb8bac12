#pragma once

// What saving needs of the windows around a document: the save file
// dialog, the export option dialogs, the recent-file list and the wait
// cursor. The dialogs library installs the real one; tests script it.

#include "kit/KitBitmapHandle.h"
#include "model/formats/ExportWriters.h"
#include "platform/WinTypes.h"

#include <QString>

struct SaveFileRequest {
    // "description|pattern|...||", the form the file dialog's filter takes.
    QString filter;
    QString defaultExt;
    QString initialFolder;
    QString initialFile;  // a name, or a whole path
    int filterIndex = 1;  // 1-based
};

struct SaveFileChoice {
    QString path;
    int filterIndex = 1;
};

// The export option dialog a format shows.
enum class ExportOptions { None, Bmp, Jpeg, Gif, Tga, Tiff };

struct ExportOptionsRequest {
    ExportOptions kind = ExportOptions::None;
    QString path;
    KitBitmapHandle* bitmap = nullptr;  // the 24-bit export bitmap, converted in place
    int colorMode = 0;
    const RGBQUAD* palette = nullptr;
    const KitBitmapHandle* coverage = nullptr;  // the mask channel, may be empty
    BOOL channelInUse = FALSE;
    SaveWriter writer;  // empty: the toolkit's own
};

class IDocumentSaveHost {
public:
    virtual ~IDocumentSaveHost() = default;

    // The modal save dialog; false when cancelled.
    virtual bool RunSaveDialog(const SaveFileRequest& request, SaveFileChoice* choice) = 0;
    // The format's option dialog, which converts and writes the file: 1
    // after a successful write, IDCANCEL when cancelled, the toolkit's
    // (negative) error code when the write failed.
    virtual int RunExportOptions(const ExportOptionsRequest& request) = 0;
    virtual void AddToRecentFileList(const QString& path) = 0;
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
};
