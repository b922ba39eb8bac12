#pragma once

// The filter of File > Open: 24 entries, "All Formats" first; the profile
// keeps the chosen entry's index ("File Path"/"OpenFileFilter").

#include <QString>
#include <QStringList>

#include <span>

struct OpenFilterEntry {
    const char* description;
    const char* patterns;  // ";"-separated
};

extern const OpenFilterEntry kOpenFilterEntries[24];
// The picture types a brush picture or a fill pattern is read from, without
// an "All Formats" entry.
extern const OpenFilterEntry kPictureFilterEntries[12];

// The filter as one string: "description|patterns|...||".
QString OpenFileFilterString();
// The entries as a file dialog lists them ("description (patterns)"), with
// each pattern in upper and lower case, since Linux names are case-sensitive.
QStringList FileDialogFilters(std::span<const OpenFilterEntry> entries);
QStringList OpenFileDialogFilters();
