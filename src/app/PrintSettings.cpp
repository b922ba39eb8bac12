/*
 * Reads the print settings from the application's profile, each with a default for a missing key:
 * centred, fitted to the paper, 100 percent and no offset. The switches are integers, where
 * nonzero means on; the measures are text.
 */
#include "app/PrintSettings.h"

#include "platform/Numbers.h"
#include "platform/Profile.h"

void PrintSettings::Load()
{
    const QString section = QStringLiteral("PrintOption Section");
    center = GetProfileInt(section, QStringLiteral("Center Position"), 1) != 0;
    fitToPaper = GetProfileInt(section, QStringLiteral("Fit To Paper"), 1) != 0;
    zoom = StrToDouble(GetProfileString(section, QStringLiteral("Zoom Factor"), QStringLiteral("100.00")));
    startX = StrToDouble(GetProfileString(section, QStringLiteral("StartX"), QStringLiteral("0.00")));
    startY = StrToDouble(GetProfileString(section, QStringLiteral("StartY"), QStringLiteral("0.00")));
}
