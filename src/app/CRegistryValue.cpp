/*
 * Holds a value as plain bytes, whose meaning depends on the type stored beside them.
 */
#include "app/CRegistryValue.h"

#include <algorithm>
#include <cstring>

CRegistryValue::CRegistryValue(const QString& text, bool expandable)
    : m_type(expandable ? REG_EXPAND_SZ : REG_SZ)
{
    const QByteArray bytes = text.toUtf8();
    // The extra byte is the terminating zero that QByteArray keeps behind its data.
    std::memcpy(Allocate(DWORD(bytes.size() + 1)), bytes.constData(), size_t(bytes.size()) + 1);
}

// The pointer lasts until the next Allocate() or Free(); neither changes the type.
BYTE* CRegistryValue::Allocate(DWORD size)
{
    m_data.assign(size, 0);
    return m_data.data();
}

void CRegistryValue::Free()
{
    m_data.clear();
}

BOOL CRegistryValue::GetString(QString& out) const
{
    if (m_type != REG_SZ && m_type != REG_EXPAND_SZ && m_type != REG_LINK)
        return FALSE;
    // Up to the first zero: a value written by another program may lack it.
    const auto end = std::find(m_data.begin(), m_data.end(), BYTE(0));
    out = QString::fromUtf8(reinterpret_cast<const char*>(m_data.data()), end - m_data.begin());
    return TRUE;
}
