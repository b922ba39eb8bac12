#pragma once

// Reads and writes values anywhere in the current user's branch of the
// settings store, by registry paths such as
// "SOFTWARE\Quelbrandt\MEROVEL30\System" (keys outside the program's own
// store do not exist here).

#include "app/CRegistryValue.h"
#include "platform/WinTypes.h"

#include <QString>

enum class RegistryRoot { CurrentUser };

class CRegistry {
public:
    explicit CRegistry(RegistryRoot root = RegistryRoot::CurrentUser) : m_root(root) {}
    virtual ~CRegistry() = default;

    // FALSE, with out emptied, when the key or the value is missing.
    BOOL QueryValue(const QString& subkey, const QString& name, CRegistryValue& out) const;
    // Creates the key when it is missing.
    BOOL SetString(const QString& subkey, const QString& name, const QString& value);

private:
    RegistryRoot m_root;
};
