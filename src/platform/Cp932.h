#pragma once

// Code page 932 at file boundaries: text stored in files is in the Japanese
// Windows code page, text in memory is a QString.

#include <QByteArray>
#include <QString>

// Characters the code page cannot hold become '?', so a name always saves.
QByteArray ToCp932(const QString& text);

// Bytes that are not valid code page 932 become U+FFFD, one per bad byte, so
// a damaged name still reads and keeps its length visible.
QString FromCp932(const QByteArray& bytes);

// The same for another code page by its iconv name ("CP1252", ...).
QString FromCodePage(const QByteArray& bytes, const char* codePage);
