#pragma once

// What File > New proposes in the new-image dialog and what it remembers of
// the answer (profile section "New File").

#include "kit/KitBitmapHandle.h"

#include <QString>

struct NewImageSettings {
    int width = 500;
    int height = 500;
    int resolution = 72;
    int widthUnit = 0;
    int heightUnit = 0;
    int resolutionUnit = 1;
    int background = 0;  // 0 white, 1 background colour, 2 transparent
    QString title;
};

// The proposal: the clipboard image's size and resolution when one is given,
// otherwise the last answer; the title "Photo%d" with openDocuments + 1. A
// resolution of 0 or less (an empty text, an image without one) becomes 72,
// since every later size computation divides by it.
NewImageSettings ReadNewImageSettings(int openDocuments, const KitBitmapHandle* clipboardImage);
void WriteNewImageSettings(const NewImageSettings& settings);
