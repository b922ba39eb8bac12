#pragma once

// The companion viewer's folders ("Viewer Section"): at most five, most
// recent first, each with its trailing separator, kept in the profile as
// "Count" and "Folder1".."Folder5".

#include <QString>
#include <QStringList>

class ViewerFolders {
public:
    static constexpr int kMaxFolders = 5;

    // The list as stored; a count outside 0..5 is held inside it. An empty
    // list becomes the root folder alone, written back.
    static QStringList Load();
    // The folder goes to the top (compared without regard to case); the
    // list keeps five and is written back. The new list is returned.
    static QStringList Add(const QString& folder);
    // The argument the viewer is started with: the folder without its
    // trailing separator, except for a root folder, which stays as it is.
    static QString LaunchArgument(const QString& folder);
    // The folder of a file's path with its trailing separator.
    static QString FolderOf(const QString& path);
};
