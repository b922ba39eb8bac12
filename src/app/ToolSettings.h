#pragma once

// The tools' remembered settings ("Tool Section\...\"), all integers, read at
// start-up and written back when the main window closes. The tools read and
// change them here.

#include <QByteArray>
#include <QString>

#include <map>
#include <utility>

struct ToolSettingRow {
    const char* section;
    const char* key;
    int defaultValue;
    bool written;   // read-only rows are never written back
    bool boolean;   // kept as 0 or 1
};

extern const ToolSettingRow kToolSettingRows[];
extern const size_t kToolSettingRowCount;

// Settings kept as a block of bytes (a profile binary value), written back
// when they hold any.
struct ToolSettingBytesRow {
    const char* section;
    const char* key;
};
extern const ToolSettingBytesRow kToolSettingBytesRows[];

class ToolSettings {
public:
    void Load();
    void Save() const;

    // The value of a row of the table (its default before Load); 0 for a
    // key the table does not have.
    int Get(const QString& section, const QString& key) const;
    void Set(const QString& section, const QString& key, int value);
    // Empty for a block never set or read, and for a key of no bytes row.
    QByteArray GetBytes(const QString& section, const QString& key) const;
    void SetBytes(const QString& section, const QString& key, const QByteArray& bytes);

private:
    using Key = std::pair<QString, QString>;
    static const ToolSettingRow* Find(const QString& section, const QString& key);
    static bool IsBytesRow(const QString& section, const QString& key);

    std::map<Key, int> m_values;
    std::map<Key, QByteArray> m_bytes;
};
