/*
 * Keeps a short list of paths in memory, which reaches the profile only through WriteList().
 */
#include "app/CRecentFileList.h"

#include "platform/Profile.h"

#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("Recent File List");

QString EntryName(int index) { return QStringLiteral("File%1").arg(index + 1); }

} // namespace

void CRecentFileList::ReadList()
{
    m_entries.clear();
    for (int i = 0; i < kSize; ++i) {
        const QString path = GetProfileString(kSection, EntryName(i));
        // Empty slots are skipped, so File1 and File3 alone become entries 0 and 1.
        if (!path.isEmpty())
            m_entries << path;
    }
}

void CRecentFileList::WriteList() const
{
    // Slots past the end are deleted, or a shortened list would bring old paths back at the next
    // ReadList().
    for (int i = 0; i < kSize; ++i) {
        if (i < m_entries.size())
            WriteProfileString(kSection, EntryName(i), m_entries[i]);
        else
            DeleteProfileValue(QStringLiteral("MerPhoto\\") + kSection, EntryName(i));
    }
}

void CRecentFileList::Add(const QString& path)
{
    // Made absolute first, since removeAll() compares whole strings.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_entries.removeAll(absolute);
    m_entries.prepend(absolute);
    while (m_entries.size() > kSize)
        m_entries.removeLast();
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < m_entries.size())
        m_entries.removeAt(index);
}
