#pragma once

// File-type numbers of file names, the program's version text, and a sort
// order for (key, value) integer records.

#include "platform/WinTypes.h"

#include <QString>

// 1-based index of the name's last four characters (".KPT" 1 ... ".K3D" 31),
// compared without regard to ASCII case; -1 for any other name.
int GetFileTypeIndex(const char* fileName);
int GetFileTypeIndex(const QString& fileName);
// The four extensions of the table, in index order (index 1 first).
constexpr int kFileTypeCount = 31;
const char* FileTypeExtension(int index);

// The message for a picture beyond the program's size limit: its text names the limit.
QString ImageTooLargeText();
// The message for a picture too large for the format it is saved in.
QString TooLargeForFormatText();

// "major.minor.patch.build" of the program when modulePath names an existing
// file; FALSE otherwise.
BOOL GetFileVersionString(const QString& modulePath, QString* out);

// qsort order of records of two 32-bit integers: ascending second field.
int CompareBySecondInt(const void* a, const void* b);
