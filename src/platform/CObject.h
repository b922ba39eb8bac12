#pragma once

// Run-time classes for objects that files store by class name and schema.
// A serialisable class says DECLARE_SERIAL(cls) in its body and
// IMPLEMENT_SERIAL(cls, base, schema) in its source file; that registers the
// class under its name so that a reader can create it from the name a file
// gives.

#include <QByteArrayView>

#include "platform/WinTypes.h"

class CArchive;
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // Adds a class to the registry; returns true so that it can initialise
    // a static. Two classes of one name are a programming error.
    static bool Register(const CRuntimeClass* cls);

    // The registered class of this name and schema. Throws CArchiveException
    // badClass for a name no class registers and badSchema for another schema.
    static const CRuntimeClass* Load(QByteArrayView name, UINT schema);
};

class CObject {
public:
    virtual ~CObject() = default;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    // Writes or reads the object's own record, without any class tag.
    virtual void Serialize(CArchive& ar);
    bool IsKindOf(const CRuntimeClass* cls) const;

    static const CRuntimeClass classCObject;
};

#define RUNTIME_CLASS(cls) (&cls::class##cls)

#define DECLARE_SERIAL(cls)                                   \
public:                                                       \
    static const CRuntimeClass class##cls;                    \
    static CObject* CreateObject();                           \
    const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_SERIAL(cls, base, schema)                                              \
    CObject* cls::CreateObject() { return new cls; }                                     \
    constinit const CRuntimeClass cls::class##cls = {#cls, UINT(schema), &cls::CreateObject, \
                                                     RUNTIME_CLASS(base)};               \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }     \
    [[maybe_unused]] static const bool cls##Registered = CRuntimeClass::Register(RUNTIME_CLASS(cls));
