/*
 * Keeps the tools' integer settings in a map whose allowed section and key pairs, defaults and
 * write-back rules all come from one table. Load fills the map from the profile by way of Set, Get
 * and Set then work in memory only, and Save writes the map's values out again. A setting
 * therefore has to have a row in the table before it can be stored at all.
 */
#include "app/ToolSettings.h"

#include "platform/Profile.h"

#include <iterator>

namespace {

constexpr const char* kBrush = "Tool Section\\Brush Tool\\";
constexpr const char* kAirbrush = "Tool Section\\Airbrush Tool\\";
constexpr const char* kPencil = "Tool Section\\Pencil Tool\\";
constexpr const char* kMagic = "Tool Section\\Magic Tool\\";
constexpr const char* kPour = "Tool Section\\Pour Tool\\";
constexpr const char* kRegion = "Tool Section\\Region Tool\\";
constexpr const char* kStamp = "Tool Section\\StampBrush Tool\\";

} // namespace

// The section and key texts serve both as profile names and as lookup keys, compared exactly.
// Changing the spelling of one loses the value already stored under it and makes lookups with the
// old text miss.
const ToolSettingRow kToolSettingRows[] = {
    {kBrush, "Brush Index", 7, true, false},
    {kBrush, "Merge Mode", 100, true, false},
    {kBrush, "Opacity", 100, true, false},
    {kAirbrush, "Merge Mode", 100, true, false},
    {kAirbrush, "Opacity", 100, true, false},
    {"Tool Section\\Eraser Tool\\", "Opacity", 100, true, false},
    {"Tool Section\\Smudge Tool\\", "Opacity", 100, true, false},
    {"Tool Section\\Smudge Tool\\", "Brush Index", 6, false, false},
    {"Tool Section\\Dodge Tool\\", "Opacity", 100, true, false},
    {"Tool Section\\Burn Tool\\", "Opacity", 100, true, false},
    {"Tool Section\\Blur Tool\\", "Opacity", 100, true, false},
    {"Tool Section\\Sharpen Tool\\", "Opacity", 100, true, false},
    {kPencil, "Merge Mode", 100, true, false},
    {kPencil, "Opacity", 100, true, false},
    {kMagic, "Value", 0, true, false},
    {kMagic, "All Layers", 0, true, true},
    {kMagic, "Contiguous", 1, true, true},
    {kPour, "Merge Mode", 100, true, false},
    {kPour, "Opacity", 100, true, false},
    {kPour, "Value", 32, true, false},
    {kPour, "All Layers", 0, true, true},
    {kPour, "Contiguous", 1, true, true},
    {kRegion, "Rectagle Feather Value", 0, true, false},
    {kRegion, "Ellipse Feather Value", 0, true, false},
    {kRegion, "Free Feather Value", 0, true, false},
    {kRegion, "Poly Feather Value", 0, true, false},
    {kRegion, "Ellipse Anti-Aliasing", 1, true, false},
    {kRegion, "Free Anti-Aliasing", 1, true, false},
    {kRegion, "Poly Anti-Aliasing", 1, true, false},
    {kStamp, "Merge Mode", 100, true, false},
    {kStamp, "Opacity", 100, true, false},
    {"Tool Section\\Type Tool\\", "Type Tool Type", 0, true, false},
    // The option bar writes the sample size itself when it changes.
    {"EyeDropper Tool Section", "Sample Size", 0, false, false},
};
// The header declares the array without its size, so code outside this file needs the count to
// walk it.
const size_t kToolSettingRowCount = std::size(kToolSettingRows);

const ToolSettingRow* ToolSettings::Find(const QString& section, const QString& key)
{
    for (const ToolSettingRow& row : kToolSettingRows) {
        if (section == QLatin1String(row.section) && key == QLatin1String(row.key))
            return &row;
    }
    return nullptr;
}

void ToolSettings::Load()
{
    for (const ToolSettingRow& row : kToolSettingRows) {
        const QString section = QString::fromLatin1(row.section);
        const QString key = QString::fromLatin1(row.key);
        // Going through Set normalises switches on the way in: a stored 5 for "Contiguous" becomes
        // 1.
        Set(section, key, GetProfileInt(section, key, row.defaultValue));
    }
}

void ToolSettings::Save() const
{
    for (const ToolSettingRow& row : kToolSettingRows) {
        // Such a row is still read by Load; a change made through Set lasts only as long as this
        // object.
        if (!row.written)
            continue;
        const QString section = QString::fromLatin1(row.section);
        const QString key = QString::fromLatin1(row.key);
        // Get supplies the default for a row never set, so a Save without a Load writes defaults.
        WriteProfileInt(section, key, Get(section, key));
    }
}

int ToolSettings::Get(const QString& section, const QString& key) const
{
    const auto it = m_values.find({section, key});
    if (it != m_values.end())
        return it->second;
    const ToolSettingRow* row = Find(section, key);
    return row ? row->defaultValue : 0;
}

void ToolSettings::Set(const QString& section, const QString& key, int value)
{
    const ToolSettingRow* row = Find(section, key);
    if (!row)
        return;
    // A pair without a row was dropped above, so the map never holds a key that Save would not
    // visit.
    m_values[{section, key}] = row->boolean ? (value != 0 ? 1 : 0) : value;
}
