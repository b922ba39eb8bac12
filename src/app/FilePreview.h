#pragma once

// The open dialog's picture of a file: its thumbnail fitted on grey, its
// size and colour depth, and for a GIF its number of frames. Made without
// windows or message boxes, so a worker thread can make it.

#include <QImage>
#include <QSize>
#include <QString>

struct FilePreview {
    QImage image;    // null when the file shows no preview
    QString info;    // "width x height, depth", empty when unknown
    int pageCount = 0;
};

// The page count of a GIF (at least 1 when the file reads), 0 otherwise.
int GifPageCount(const QString& path);
// frame is the 1-based GIF page shown; other types ignore it.
FilePreview RenderFilePreview(const QString& path, int frame, QSize size);
