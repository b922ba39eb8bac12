#pragma once

// One registry value as read or about to be written: its bytes, size and
// type. Strings are kept as UTF-8 with their terminating zero.

#include "platform/Profile.h"
#include "platform/WinTypes.h"

#include <QString>

#include <vector>

constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_LINK = 6;

class CRegistryValue {
public:
    CRegistryValue() = default;
    // A string value (type REG_SZ, or REG_EXPAND_SZ when expandable).
    explicit CRegistryValue(const QString& text, bool expandable = false);

    // Room for size bytes; any previous data goes first.
    BYTE* Allocate(DWORD size);
    void Free();
    void SetType(DWORD type) { m_type = type; }

    DWORD GetType() const { return m_type; }
    DWORD GetSize() const { return DWORD(m_data.size()); }
    const BYTE* GetData() const { return m_data.data(); }

    // Succeeds for the string types (REG_SZ, REG_EXPAND_SZ, REG_LINK) only.
    BOOL GetString(QString& out) const;

private:
    std::vector<BYTE> m_data;
    DWORD m_type = REG_NONE;
};
