#include "app/CPlugInManager.h"

#include "app/PlugInRun.h"
#include "app/merovel_plugin.h"
#include "platform/Cp932.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace {

// The library of one call: loaded by its absolute path only (no search of
// the library path), its symbols kept to itself, released at the end.
class PlugInLibrary {
public:
    explicit PlugInLibrary(const QString& path)
    {
        const QFileInfo file(path);
        if (file.isAbsolute() && file.isFile())
            m_handle = dlopen(QFile::encodeName(file.absoluteFilePath()).constData(), RTLD_NOW | RTLD_LOCAL);
    }
    ~PlugInLibrary()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    PlugInLibrary(const PlugInLibrary&) = delete;
    PlugInLibrary& operator=(const PlugInLibrary&) = delete;

    MerovelPluginMain Entry() const
    {
        return m_handle ? reinterpret_cast<MerovelPluginMain>(dlsym(m_handle, "PluginMain")) : nullptr;
    }

private:
    void* m_handle = nullptr;
};

enum class Interface { None, V10, V11 };

// The plug-in's description, its strings cut inside their fields whatever
// it wrote there.
Interface Describe(MerovelPluginMain entry, MerovelPluginInfo* info)
{
    std::memset(info, 0, sizeof *info);
    entry(MEROVEL_DESCRIBE, info, nullptr);
    info->szInfo[sizeof info->szInfo - 1] = 0;
    info->szCategory[sizeof info->szCategory - 1] = 0;
    info->szName[sizeof info->szName - 1] = 0;
    if (std::strcmp(info->szInfo, MEROVEL_PLUGIN_VERSION_10) == 0)
        return Interface::V10;
    if (std::strcmp(info->szInfo, MEROVEL_PLUGIN_VERSION_11) == 0)
        return Interface::V11;
    return Interface::None;
}

// Another user able to change the file or its folder could make the
// program run code of theirs.
bool WritableByOthers(const QFileInfo& file)
{
    return file.permissions() & QFileDevice::WriteOther;
}

} // namespace

BOOL CPlugInManager::LoadPlugIns(const QString& folder)
{
    m_records.clear();
    m_categories.clear();
    const QFileInfo place(folder);
    if (!place.isDir() || WritableByOthers(place))
        return FALSE;
    const QDir dir(place.absoluteFilePath());
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.so")}, QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        const QByteArray path = QFile::encodeName(file.absoluteFilePath());
        // The path must fit its field with the terminator; a cut one would
        // name another file.
        if (path.size() >= int(sizeof(MerovelPluginInfo::szPath)) || WritableByOthers(file))
            continue;
        PlugInLibrary library(file.absoluteFilePath());
        const MerovelPluginMain entry = library.Entry();
        MerovelPluginInfo info;
        if (!entry || Describe(entry, &info) == Interface::None)
            continue;
        PlugInRecord record;
        record.path = file.absoluteFilePath();
        record.category = FromCp932(QByteArray(info.szCategory));
        record.name = FromCp932(QByteArray(info.szName));
        m_records.push_back(record);
    }
    SortAndNumber();
    return TRUE;
}

// By category, then by name, both without regard to case, so one category
// always comes together (a key of the two run together can interleave
// them); equal keys keep the folder's order. Each run of exactly equal
// categories is one submenu.
void CPlugInManager::SortAndNumber()
{
    std::stable_sort(m_records.begin(), m_records.end(), [](const PlugInRecord& a, const PlugInRecord& b) {
        const int category = a.category.compare(b.category, Qt::CaseInsensitive);
        return category != 0 ? category < 0 : a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    const size_t count = std::min<size_t>(m_records.size(), kLastEffectId - kFirstEffectId + 1);
    m_records.resize(count);
    for (size_t i = 0; i < count; ++i) {
        PlugInRecord& record = m_records[i];
        record.infoId = kFirstInfoId + UINT(i);
        if (record.category.isEmpty())
            continue;
        record.effectId = kFirstEffectId + UINT(i);
        if (m_categories.empty() || m_categories.back().name != record.category)
            m_categories.push_back({record.category, {}});
        m_categories.back().records.push_back(i);
    }
}

// The plug-in the command id names (from its menu's first id), loaded for
// the call; FALSE when there is none or its library does not load.
BOOL CPlugInManager::CallPlugIn(UINT firstId, UINT id, const std::function<void(MerovelPluginMain)>& call) const
{
    const size_t index = id - firstId;
    if (id < firstId || index >= m_records.size())
        return FALSE;
    PlugInLibrary library(m_records[index].path);
    const MerovelPluginMain entry = library.Entry();
    if (!entry)
        return FALSE;
    call(entry);
    return TRUE;
}

BOOL CPlugInManager::RunFilter(IActiveDocumentWindow& window, UINT id)
{
    return CallPlugIn(kFirstEffectId, id, [&window](MerovelPluginMain entry) {
        MerovelPluginInfo info;
        const Interface version = Describe(entry, &info);
        if (version != Interface::None)
            RunPlugIn(window, entry, version == Interface::V11);
    });
}

BOOL CPlugInManager::ShowAbout(UINT id)
{
    return CallPlugIn(kFirstInfoId, id, [](MerovelPluginMain entry) { entry(MEROVEL_ABOUT, nullptr, nullptr); });
}
