#pragma once

// The folders the application keeps: the program's own folder (with its
// trailing separator, as found) and the preset folders below it, without the
// release-build part of the path.

#include <QString>

struct AppFolders {
    QString program;
    QString brushes;
    QString gradations;
    QString palettes;
    QString plugins;
};

// programDir: the program's folder, with or without a trailing separator.
AppFolders AppFoldersFor(const QString& programDir);
