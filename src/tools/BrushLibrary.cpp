// The brush library files of the preset list. A library comes from anywhere:
// it may create nothing but brush presets, every count and length is held to
// the bytes left (the archive sees to that), and a read is taken whole or not
// at all.

#include "tools/BrushPresetList.h"

#include "platform/Archive.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <iterator>

namespace {

constexpr char kHeader[] = "MerovelPhoto Brush 1.0";
const QString kCurrentLibrary = QStringLiteral("Current.PBL");

} // namespace

BOOL BrushPresetList::SerializeLibrary(CArchive& ar, LibraryMode mode)
{
    if (ar.IsStoring()) {
        StoreLibrary(ar);
        return TRUE;
    }
    try {
        if (ar.ReadStringBytes() != QByteArrayView(kHeader))
            return FALSE;
        std::vector<std::unique_ptr<CBrushInfo>> read =
            ar.ReadObjectList<CBrushInfo>({RUNTIME_CLASS(CBrushInfo)});
        // An empty list would leave no brush to paint with.
        if (mode == LibraryMode::Replace) {
            if (read.empty())
                return FALSE;
            m_presets.clear();
        }
        m_presets.insert(m_presets.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
        return TRUE;
    } catch (const CException&) {
        return FALSE;
    }
}

void BrushPresetList::StoreLibrary(CArchive& ar) const
{
    ar.WriteStringBytes(QByteArrayView(kHeader));
    ar.WriteObjectList(m_presets);
}

BrushPresetList::FileResult BrushPresetList::LoadLibrary(const QString& path, LibraryMode mode)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::CannotOpen;
    if (file.size() == 0)
        return FileResult::Empty;
    CArchive ar(&file, CArchive::load);
    return SerializeLibrary(ar, mode) ? FileResult::Done : FileResult::Damaged;
}

BrushPresetList::FileResult BrushPresetList::SaveLibrary(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileResult::CannotOpen;
    try {
        CArchive ar(&file, CArchive::store);
        StoreLibrary(ar);
        ar.Flush();
    } catch (const CException&) {
        file.cancelWriting();
        return FileResult::Damaged;
    }
    return file.commit() ? FileResult::Done : FileResult::Damaged;
}

QString BrushPresetList::CurrentLibraryPath(const QString& folder)
{
    const QDir dir(folder);
    if (dir.exists(kCurrentLibrary))
        return dir.filePath(kCurrentLibrary);
    // The folder may come from a system whose file names ignore case.
    for (const QString& name : dir.entryList(QDir::Files)) {
        if (name.compare(kCurrentLibrary, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    return dir.filePath(kCurrentLibrary);
}

void BrushPresetList::LoadCurrentLibrary(const QString& folder)
{
    FreeAll();
    const FileResult result = LoadLibrary(CurrentLibraryPath(folder), LibraryMode::Append);
    if (result == FileResult::Damaged)
        ReportLibraryError(IDS_BRUSH_LIBRARY_DAMAGED);
    if (result != FileResult::Done || m_presets.empty())
        ResetToDefaults();
}

void BrushPresetList::SaveCurrentLibrary(const QString& folder) const
{
    QDir().mkpath(folder);
    if (SaveLibrary(CurrentLibraryPath(folder)) == FileResult::Damaged)
        ReportLibraryError(IDS_BRUSH_LIBRARY_DAMAGED);
}
