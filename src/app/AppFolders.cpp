/*
 * Derives the preset and plug-in folders from the program's folder by joining text, without
 * looking at the disk.
 */
#include "app/AppFolders.h"

AppFolders AppFoldersFor(const QString& programDir)
{
    AppFolders folders;
    folders.program = programDir.endsWith(u'/') ? programDir : programDir + u'/';
    QString base = folders.program;
    // "C:/App/RELEASE_JPN/" becomes "C:/App/", still with its separator, so the names below can be
    // appended directly. folders.program keeps the full path.
    base.remove(QStringLiteral("/RELEASE_JPN"));
    base.remove(QStringLiteral("\\RELEASE_JPN"));
    folders.brushes = base + QStringLiteral("Presets/Brushs/");
    folders.gradations = base + QStringLiteral("Presets/Gradation/");
    folders.palettes = base + QStringLiteral("Presets/Palettes/");
    folders.plugins = base + QStringLiteral("Plugins");
    return folders;
}
