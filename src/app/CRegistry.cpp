/*
 * Translates registry-style requests into profile reads and writes: the path is mapped to a
 * profile key, and a stored value is handed out as bytes with its type. Paths that have no mapping
 * fail before a value is read or written.
 */
#include "app/CRegistry.h"

#include "platform/Profile.h"

#include <cstring>

namespace {

void CopyBytes(CRegistryValue& out, const void* data, size_t size)
{
    std::memcpy(out.Allocate(DWORD(size)), data, size);
}

} // namespace

BOOL CRegistry::QueryValue(const QString& subkey, const QString& name, CRegistryValue& out) const
{
    out.Free();
    const std::optional<QString> key = ProfileKeyFromRegistryPath(subkey);
    if (m_root != RegistryRoot::CurrentUser || !key)
        return FALSE;
    const std::optional<ProfileValue> value = QueryProfileValue(*key, name);
    if (!value)
        return FALSE;
    switch (value->type) {
    case REG_SZ:
        // The constructor sets the type too, so this case can return without SetType().
        out = CRegistryValue(value->text);
        return TRUE;
    case REG_DWORD: {
        // Lowest byte first, whatever the machine: 258 becomes 2, 1, 0, 0.
        const BYTE bytes[4] = {BYTE(value->number), BYTE(value->number >> 8), BYTE(value->number >> 16),
                               BYTE(value->number >> 24)};
        CopyBytes(out, bytes, sizeof bytes);
        break;
    }
    default:
        CopyBytes(out, value->bytes.constData(), size_t(value->bytes.size()));
        break;
    }
    // Allocate() leaves the type alone, so it is set here.
    out.SetType(value->type);
    return TRUE;
}

BOOL CRegistry::SetString(const QString& subkey, const QString& name, const QString& text)
{
    const std::optional<QString> key = ProfileKeyFromRegistryPath(subkey);
    if (m_root != RegistryRoot::CurrentUser || !key)
        return FALSE;
    ProfileValue value;
    value.type = REG_SZ;
    value.text = text;
    return SetProfileValue(*key, name, value);
}
