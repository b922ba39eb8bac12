/*
 * Keeps the list of named gradients and moves it to and from a file as a header string followed by
 * the objects. Read and Write handle the file and its folders, Load and Store the archive content,
 * and those two must keep the same order. Edits to the list set the modified flag.
 */
#include "tools/GradationStyles.h"

#include "platform/Archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Written by Store and compared by Load, so changing it makes existing files unreadable.
constexpr char kHeader[] = "Merovel Photo Gradation Version 2.0";

// The folder and its parent as far as they are made here, deepest first, so
// that a failed write can take them away again.
std::vector<QString> MakeFolders(const QString& folder)
{
    std::vector<QString> made;
    const QString parent = QFileInfo(folder).absolutePath();
    // Parent first, because mkdir makes a single level.
    for (const QString& dir : {parent, folder}) {
        if (QDir(dir).exists())
            continue;
        if (!QDir().mkdir(dir))
            break;
        made.insert(made.begin(), dir);
    }
    return made;
}

bool WriteFile(const QString& path, const GradationStyles& styles)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // keeps the earlier file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    try {
        CArchive ar(&file, CArchive::store);
        styles.Store(ar);
        ar.Flush();
    } catch (const CException&) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

BOOL GradationStyles::Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FALSE;
    // Answered before Load, whose header check would make an empty file a failure.
    if (file.size() == 0)
        return TRUE;
    CArchive ar(&file, CArchive::load);
    return Load(ar);
}

void GradationStyles::Write(const QString& path) const
{
    const std::vector<QString> made = MakeFolders(QFileInfo(path).absolutePath());
    if (WriteFile(path, *this))
        return;
    // The child goes before its parent, as rmdir removes only empty folders.
    for (const QString& dir : made)
        QDir().rmdir(dir);
}

void GradationStyles::Store(CArchive& ar) const
{
    ar.WriteStringBytes(QByteArrayView(kHeader));
    ar.WriteObjectList(m_styles);
}

// Taken whole or not at all, so a damaged file never leaves half a list.
BOOL GradationStyles::Load(CArchive& ar)
{
    try {
        if (ar.ReadStringBytes() != QByteArrayView(kHeader))
            return FALSE;
        // The assignment happens only once the whole list is read; an exception leaves the old
        // styles.
        m_styles = ar.ReadObjectList<CGradation>({RUNTIME_CLASS(CGradation)});
        return TRUE;
    } catch (const CException&) {
        return FALSE;
    }
}

int GradationStyles::Find(const QString& name) const
{
    for (size_t i = 0; i < m_styles.size(); ++i) {
        if (m_styles[i]->Name().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void GradationStyles::Append(const CGradation& style)
{
    m_styles.push_back(std::make_unique<CGradation>(style));
    m_bModified = TRUE;
}

// Assigns into the existing object, so references from At stay valid. The index must be in range.
void GradationStyles::Replace(int index, const CGradation& style)
{
    *m_styles[size_t(index)] = style;
    m_bModified = TRUE;
}

// Destroys the style and moves later ones down by one index.
void GradationStyles::Remove(int index)
{
    m_styles.erase(m_styles.begin() + index);
    m_bModified = TRUE;
}
