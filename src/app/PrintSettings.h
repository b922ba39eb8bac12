#pragma once

// The print settings the main frame keeps for the whole run ("PrintOption
// Section"): the image's start in millimetres from the printable area's
// corner, centring, zoom in percent and fitting to the paper.

#include "platform/WinTypes.h"

struct PrintSettings {
    double startX = 0.0;
    double startY = 0.0;
    BOOL center = TRUE;
    double zoom = 100.0;
    BOOL fitToPaper = TRUE;

    void Load();
};
