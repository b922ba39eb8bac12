#pragma once

// The recently used files of the File menu, most recent first, kept in the
// profile as "Recent File List"/"File1".."File4".

#include <QString>
#include <QStringList>

class CRecentFileList {
public:
    static constexpr int kSize = 4;

    void ReadList();
    void WriteList() const;

    // Puts path first; an entry naming the same file moves up instead of
    // appearing twice, and the oldest entry drops out of a full list.
    void Add(const QString& path);
    void Remove(int index);

    const QStringList& Entries() const { return m_entries; }

private:
    QStringList m_entries;
};
