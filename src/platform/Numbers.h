#pragma once

// Number reading and writing for edit boxes and profile texts. Reading follows
// the C library's atoi/strtol/atof (leading blanks, an optional sign, stop at
// the first other character, 0 when nothing is read) but clamps instead of
// overflowing; writing always uses a dot. Neither depends on the process
// locale, which Qt sets from the environment.

#include "platform/WinTypes.h"

#include <QString>
#include <QStringView>

int StrToInt(QStringView text);
// A negative number reads as 0, a too large one as the largest UINT.
UINT StrToUInt(QStringView text);
// Decimal notation with an optional exponent only: "inf", "nan" and hex
// floats read as 0, so no edit box can feed a non-finite value into a
// computation. Overflow clamps to the largest finite double.
double StrToDouble(QStringView text);

// "%d".
QString FormatInt(int value);
// "%.Nf" with N = decimals, rounded as printf rounds.
QString FormatDouble(double value, int decimals = 2);
