/*
 * Keeps the registry that maps class names to run-time classes, and answers questions about
 * inheritance. Classes enter through Register during static initialisation; a reader then calls
 * Load and CreateObject.
 */
#include "platform/CObject.h"

#include <map>

#include <QByteArray>

#include "platform/ArchiveException.h"

namespace {

// Function-local so that registrations from static initialisers in any
// translation unit find it constructed.
std::map<QByteArray, const CRuntimeClass*>& Registry()
{
    static std::map<QByteArray, const CRuntimeClass*> registry;
    return registry;
}

} // namespace

// CObject itself cannot be created and has no schema a file could name.
constinit const CRuntimeClass CObject::classCObject = {"CObject", 0xFFFF, nullptr, nullptr};

CObject* CRuntimeClass::CreateObject() const
{
    // Null for a class without a factory, such as CObject; otherwise the caller receives a new
    // object.
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // Starts at the class itself, so a class counts as derived from itself.
    for (const CRuntimeClass* cls = this; cls; cls = cls->m_pBaseClass) {
        if (cls == base)
            return true;
    }
    return false;
}

bool CRuntimeClass::Register(const CRuntimeClass* cls)
{
    // The insertion stays outside the assertion, which release builds drop. A duplicate name
    // leaves the first entry in place.
    [[maybe_unused]] const bool added = Registry().emplace(QByteArray(cls->m_lpszClassName), cls).second;
    Q_ASSERT_X(added, "CRuntimeClass::Register", cls->m_lpszClassName);
    return true;
}

const CRuntimeClass* CRuntimeClass::Load(QByteArrayView name, UINT schema)
{
    const auto found = Registry().find(name.toByteArray());
    if (found == Registry().end())
        throw CArchiveException(CArchiveException::badClass);
    // Schemas must match exactly; older ones are not accepted either.
    if (found->second->m_wSchema != schema)
        throw CArchiveException(CArchiveException::badSchema);
    return found->second;
}

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* cls) const
{
    return GetRuntimeClass()->IsDerivedFrom(cls);
}
