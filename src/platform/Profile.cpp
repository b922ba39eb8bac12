/*
 * Keeps typed settings in one process-wide QSettings object and gives it the manners of a registry
 * branch. Calls that touch the store hold its mutex, mostly through WithSettings, which opens the
 * settings on first use. Keys become slash-separated paths in their stored spelling, and values
 * pass between ProfileValue and QVariant on the way in and out. The section calls are thin layers
 * over QueryProfileValue and SetProfileValue below the "MerPhoto" group. Writes stay in memory
 * until QSettings syncs, FlushProfile runs, the storage is switched or the application object
 * ends.
 */
#include "platform/Profile.h"

#include "platform/Numbers.h"
#include "platform/ProfileFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

#include <memory>

namespace {

const QString kOrganization = QStringLiteral("Quelbrandt");
const QString kApplication = QStringLiteral("MEROVEL30");
const QString kProfileGroup = QStringLiteral("MerPhoto");
const QString kRegistryRoot = QStringLiteral("Software\\Quelbrandt\\MEROVEL30");

QSettings::Format RegistryFormat()
{
    // Registered once only, because each registration takes up another of the few custom formats
    // QSettings has.
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("reg"), merphoto::ReadProfileFile, merphoto::WriteProfileFile);
    return format;
}

void ReleaseStore();

struct Store {
    // Registering the format first lets Qt's format table outlive the store.
    Store() { RegistryFormat(); }
    // Without an application object nothing may be torn down safely this
    // late; the process is ending anyway.
    ~Store() { (void)settings.release(); }

    // The caller holds the mutex. The settings open with the path in force at that moment, and the
    // reference is good until Release().
    QSettings& Settings()
    {
        if (!settings) {
            settings = path.isEmpty()
                           ? std::make_unique<QSettings>(RegistryFormat(), QSettings::UserScope, kOrganization, kApplication)
                           : std::make_unique<QSettings>(path, RegistryFormat());
        }
        // Checked on each access, not just on opening, since the store may be used before the
        // application object exists.
        if (!releaseRegistered && QCoreApplication::instance()) {
            // Save pending writes while Qt is still whole.
            qAddPostRoutine(ReleaseStore);
            releaseRegistered = true;
        }
        return *settings;
    }

    // Needs the mutex held too. The next Settings() call opens a new object, which is how a
    // changed path takes effect; releaseRegistered stays set so that the post routine is not added
    // twice.
    void Release()
    {
        if (settings)
            settings->sync();
        settings.reset();
    }

    QMutex mutex;
    std::unique_ptr<QSettings> settings;
    QString path;
    bool releaseRegistered = false;
};

Store& TheStore()
{
    static Store store;
    return store;
}

void ReleaseStore()
{
    Store& store = TheStore();
    QMutexLocker lock(&store.mutex);
    store.Release();
    // Qt runs a post routine once, so a later application object needs a new registration.
    store.releaseRegistered = false;
}

// Holds the mutex for the whole of f, so a lookup and the change that follows it are one step for
// other threads. The mutex is not recursive: f must not call a profile function that locks again,
// or the thread deadlocks.
template <class F>
auto WithSettings(F&& f)
{
    Store& store = TheStore();
    QMutexLocker lock(&store.mutex);
    return f(store.Settings());
}

// Backslashes and slashes both separate names; empty names (a trailing
// backslash) drop out.
QString GroupPath(const QString& key)
{
    return QString(key).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts).join(u'/');
}

QString Join(const QString& group, const QString& name)
{
    return group.isEmpty() ? name : group + u'/' + name;
}

// Lists direct children only. The group is closed again before returning because the QSettings
// object is shared and the other functions build their paths from its root.
QStringList ChildNames(QSettings& s, const QString& group, bool groups)
{
    if (!group.isEmpty())
        s.beginGroup(group);
    QStringList names = groups ? s.childGroups() : s.childKeys();
    if (!group.isEmpty())
        s.endGroup();
    return names;
}

// Registry names compare without regard to case (QSettings ignores the
// case-insensitive format flag on this platform): the stored spelling of a
// child of group, or name itself when there is none.
QString StoredName(QSettings& s, const QString& group, const QString& name, bool isGroup)
{
    for (const QString& stored : ChildNames(s, group, isGroup)) {
        if (stored.compare(name, Qt::CaseInsensitive) == 0)
            return stored;
    }
    return name;
}

// Walks down one name at a time, since each level can only be listed once its parent's spelling is
// known. With "MerPhoto/Tool Section" stored, "merphoto\tool section\" gives that spelling; names
// not found keep the caller's.
QString ResolveGroup(QSettings& s, const QString& key)
{
    QString resolved;
    for (const QString& part : GroupPath(key).split(u'/', Qt::SkipEmptyParts))
        resolved = Join(resolved, StoredName(s, resolved, part, true));
    return resolved;
}

// An exact match spares the listing of every level and wins when two spellings are stored.
// Otherwise writing "opacity" over a stored "Opacity" changes that value instead of adding a
// second one.
QString ResolveValue(QSettings& s, const QString& key, const QString& name)
{
    const QString exact = Join(GroupPath(key), name);
    if (s.contains(exact))
        return exact;
    const QString group = ResolveGroup(s, key);
    return Join(group, StoredName(s, group, name, false));
}

QString SectionKey(const QString& section)
{
    return kProfileGroup + u'\\' + section;
}

ProfileValue FromVariant(const QVariant& v)
{
    ProfileValue value;
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        value.type = REG_BINARY;
        value.bytes = v.toByteArray();
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        value.type = REG_DWORD;
        // Keeps the low 32 bits, so -1 becomes 4294967295 and true becomes 1.
        value.number = DWORD(v.toLongLong());
        break;
    default:
        value.type = REG_SZ;
        value.text = v.toString();
        break;
    }
    return value;
}

QVariant ToVariant(const ProfileValue& value)
{
    switch (value.type) {
    case REG_BINARY:
        return value.bytes;
    case REG_DWORD:
        // The explicit uint gives the variant a type that FromVariant and the file writer both
        // recognise as a number.
        return QVariant::fromValue<uint>(value.number);
    default:
        return value.text;
    }
}

} // namespace

std::optional<ProfileValue> QueryProfileValue(const QString& key, const QString& name)
{
    return WithSettings([&](QSettings& s) -> std::optional<ProfileValue> {
        const QVariant v = s.value(ResolveValue(s, key, name));
        if (!v.isValid())
            return std::nullopt;
        return FromVariant(v);
    });
}

BOOL SetProfileValue(const QString& key, const QString& name, const ProfileValue& value)
{
    if (name.isEmpty() || (value.type != REG_SZ && value.type != REG_DWORD && value.type != REG_BINARY))
        return FALSE;
    return WithSettings([&](QSettings& s) {
        s.setValue(ResolveValue(s, key, name), ToVariant(value));
        // Tells whether QSettings can write to the location, not that the value has reached the
        // file.
        return s.isWritable() ? TRUE : FALSE;
    });
}

BOOL DeleteProfileValue(const QString& key, const QString& name)
{
    return WithSettings([&](QSettings& s) {
        const QString path = ResolveValue(s, key, name);
        if (name.isEmpty() || !s.contains(path))
            return FALSE;
        s.remove(path);
        return TRUE;
    });
}

BOOL DeleteProfileKey(const QString& key)
{
    if (GroupPath(key).isEmpty())
        return FALSE; // never the whole store
    return WithSettings([&](QSettings& s) {
        // TRUE follows even when there was no such key.
        s.remove(ResolveGroup(s, key));
        return TRUE;
    });
}

QStringList EnumProfileSubkeys(const QString& key)
{
    return WithSettings([&](QSettings& s) { return ChildNames(s, ResolveGroup(s, key), true); });
}

QStringList EnumProfileValueNames(const QString& key)
{
    return WithSettings([&](QSettings& s) { return ChildNames(s, ResolveGroup(s, key), false); });
}

std::optional<QString> ProfileKeyFromRegistryPath(const QString& registryPath)
{
    const QString path = GroupPath(registryPath);
    const QString root = GroupPath(kRegistryRoot);
    if (path.compare(root, Qt::CaseInsensitive) == 0)
        return QString();
    // The separator test keeps out a sibling key whose name merely begins with the root's last
    // name. The size test must come first, or at() could read past the end.
    if (path.size() > root.size() && path.at(root.size()) == u'/' && path.startsWith(root, Qt::CaseInsensitive))
        return path.mid(root.size() + 1).replace(u'/', u'\\');
    return std::nullopt;
}

int GetProfileInt(const QString& section, const QString& entry, int defaultValue)
{
    const std::optional<ProfileValue> v = QueryProfileValue(SectionKey(section), entry);
    // Only a missing, binary or empty value gives the default; text without a leading number reads
    // as 0.
    if (!v || v->type == REG_BINARY || (v->type == REG_SZ && v->text.isEmpty()))
        return defaultValue;
    // The cast undoes the one in WriteProfileInt: -1 is stored as 4294967295 and comes back as -1.
    return v->type == REG_DWORD ? int(v->number) : StrToInt(v->text);
}

QString GetProfileString(const QString& section, const QString& entry, const QString& defaultValue)
{
    const std::optional<ProfileValue> v = QueryProfileValue(SectionKey(section), entry);
    if (!v || v->type == REG_BINARY)
        return defaultValue;
    // The number is read as unsigned, so an entry written as the int -1 gives "4294967295" here.
    // Unlike in GetProfileInt, an empty string is returned as it is.
    return v->type == REG_DWORD ? QString::number(v->number) : v->text;
}

BOOL GetProfileBinary(const QString& section, const QString& entry, QByteArray* data)
{
    const std::optional<ProfileValue> v = QueryProfileValue(SectionKey(section), entry);
    const bool ok = v && v->type == REG_BINARY;
    // data may be null when the caller only wants to know whether a binary value exists.
    if (data)
        *data = ok ? v->bytes : QByteArray();
    return ok ? TRUE : FALSE;
}

BOOL WriteProfileInt(const QString& section, const QString& entry, int value)
{
    ProfileValue v;
    v.type = REG_DWORD;
    v.number = DWORD(value);
    return SetProfileValue(SectionKey(section), entry, v);
}

BOOL WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    ProfileValue v;
    v.type = REG_SZ;
    v.text = value;
    return SetProfileValue(SectionKey(section), entry, v);
}

BOOL WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& data)
{
    ProfileValue v;
    v.type = REG_BINARY;
    v.bytes = data;
    return SetProfileValue(SectionKey(section), entry, v);
}

void SetProfileStorage(const QString& path)
{
    Store& store = TheStore();
    QMutexLocker lock(&store.mutex);
    // Must come before the path changes, so that pending writes go to the old file. The new file
    // is opened by the next access, not here.
    store.Release();
    const QFileInfo info(path);
    store.path = !path.isEmpty() && info.isDir() ? info.absoluteFilePath() + u'/' + kApplication + QStringLiteral(".reg") : path;
}

QString ProfileStoragePath()
{
    // Opens the store if need be; the file itself may not exist yet.
    return WithSettings([](QSettings& s) { return s.fileName(); });
}

void FlushProfile()
{
    WithSettings([](QSettings& s) { s.sync(); });
}
