/*
 * Keeps a short most-recent-first folder list in the profile. Load and Add both read the stored
 * list afresh and hold no copy between calls, so the profile is the only state.
 */
#include "app/ViewerFolders.h"

#include "platform/Profile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("Viewer Section");

QString FolderKey(int index)
{
    return QStringLiteral("Folder%1").arg(index + 1);
}

void Store(const QStringList& folders)
{
    // Entries past the new size are not erased from the profile; the count written after the loop
    // is what keeps ReadStored from reading them.
    for (int i = 0; i < folders.size(); ++i)
        WriteProfileString(kSection, FolderKey(i), folders[i]);
    WriteProfileInt(kSection, QStringLiteral("Count"), int(folders.size()));
}

// A count outside 0..5 would name items no command serves.
QStringList ReadStored()
{
    const int count = std::clamp(GetProfileInt(kSection, QStringLiteral("Count"), 0), 0, ViewerFolders::kMaxFolders);
    QStringList folders;
    for (int i = 0; i < count; ++i)
        folders << GetProfileString(kSection, FolderKey(i), QDir::rootPath());
    return folders;
}

} // namespace

QStringList ViewerFolders::Load()
{
    QStringList folders = ReadStored();
    if (folders.isEmpty()) {
        folders << QDir::rootPath();
        Store(folders);
    }
    return folders;
}

QStringList ViewerFolders::Add(const QString& folder)
{
    QStringList folders = ReadStored();
    const auto same = [&folder](const QString& entry) { return entry.compare(folder, Qt::CaseInsensitive) == 0; };
    const auto found = std::find_if(folders.begin(), folders.end(), same);
    // Removing the old entry first makes a repeated folder move up instead of appearing twice, and
    // the newly given spelling replaces the old one.
    if (found != folders.end())
        folders.erase(found);
    folders.prepend(folder);
    while (folders.size() > kMaxFolders)
        folders.removeLast();
    Store(folders);
    return folders;
}

QString ViewerFolders::LaunchArgument(const QString& folder)
{
    QString argument = folder;
    // The size test keeps a lone "/" whole, while "/home/a/" becomes "/home/a".
    while (argument.size() > 1 && argument.endsWith(u'/'))
        argument.chop(1);
    return argument;
}

QString ViewerFolders::FolderOf(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // The root's path already ends in a separator, so adding one would give "//".
    return folder.endsWith(u'/') ? folder : folder + u'/';
}
