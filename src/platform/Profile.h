#pragma once

// The program's settings store, standing in for the per-user registry key
// "Software\Quelbrandt\MEROVEL30". The profile calls read and write the
// sections of the application's own branch, "MerPhoto" below that key;
// sections are written as in the registry ("Tool Section\Brush Tool\"),
// where a trailing backslash names the same section as without it.
// Values keep their registry type (string, DWORD or binary) across runs.
// All calls may be made from any thread.

#include "platform/WinTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Registry value types the store keeps apart.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

// The missing key gives the default. A string value reads its leading number
// as the C library does (an empty string gives the default); a binary value
// gives the default.
int GetProfileInt(const QString& section, const QString& entry, int defaultValue);
// A DWORD value reads as its decimal text; a binary value gives the default.
QString GetProfileString(const QString& section, const QString& entry, const QString& defaultValue = QString());
// FALSE, with data emptied, when the value is missing or is not binary.
BOOL GetProfileBinary(const QString& section, const QString& entry, QByteArray* data);

BOOL WriteProfileInt(const QString& section, const QString& entry, int value);
BOOL WriteProfileString(const QString& section, const QString& entry, const QString& value);
BOOL WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& data);

// One typed value, for callers that read the store as a registry.
struct ProfileValue {
    DWORD type = REG_NONE;
    QString text;      // REG_SZ
    DWORD number = 0;  // REG_DWORD
    QByteArray bytes;  // REG_BINARY
};

// Registry-style access anywhere below the store's root. A key is a path of
// backslash-separated names relative to "Software\Quelbrandt\MEROVEL30"
// (the profile sections are below "MerPhoto").
std::optional<ProfileValue> QueryProfileValue(const QString& key, const QString& name);
BOOL SetProfileValue(const QString& key, const QString& name, const ProfileValue& value);
BOOL DeleteProfileValue(const QString& key, const QString& name);
// Removes the key with all its values and subkeys.
BOOL DeleteProfileKey(const QString& key);
QStringList EnumProfileSubkeys(const QString& key);
QStringList EnumProfileValueNames(const QString& key);

// The store key of a registry path below the current user's branch, such as
// "SOFTWARE\Quelbrandt\MEROVEL30\System" -> "System" (the prefix is compared
// without regard to case); nothing for a path outside the store.
std::optional<QString> ProfileKeyFromRegistryPath(const QString& registryPath);

// Points the whole store at a file (or, for an existing folder, at
// "MEROVEL30.reg" inside it); an empty path returns to the user's default
// store. Pending writes to the previous store are saved first.
void SetProfileStorage(const QString& path);
// The file the store currently reads and writes.
QString ProfileStoragePath();
// Saves pending writes now (they are also saved on exit).
void FlushProfile();
