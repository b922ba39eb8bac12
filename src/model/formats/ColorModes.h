#pragma once

// The document's colour modes, as its file stores them: 0 RGB, 1 256
// colours, 2 grey, 3 16 colours, 4 four colours, 5 two colours.

// The modes whose pixels are entries of the document's palette.
constexpr bool IsIndexedColorMode(int colorMode)
{
    return colorMode == 1 || colorMode == 3 || colorMode == 4 || colorMode == 5;
}
