#pragma once

// The section tags of the native document and the brush preset records are
// stored scrambled: each of the 8 characters exclusive-or the byte at the
// same index of a fixed mask. The operation is its own inverse.

#include <QByteArray>
#include <QString>

#include "platform/WinTypes.h"

// Changes only a tag of exactly 8 characters (FALSE and unchanged
// otherwise). Characters are taken as single bytes (their low 8 bits).
BOOL ScrambleTag8(QString& tag);
// The same on raw bytes, which is how the tags are written: a scrambled
// byte may be 0 or a code page lead byte, so it never passes the code page.
BOOL ScrambleTag8(QByteArray& tag);
