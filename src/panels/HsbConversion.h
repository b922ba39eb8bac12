#pragma once

// Hue, saturation and brightness against red, green and blue, as the colour
// picker works them: hue in whole degrees 0 ... 360, the rest 0 ... 255. The
// arithmetic is done in double precision and truncated, so a round trip may
// move a value by one.

void HSBtoRGB(int h, int s, int v, int* r, int* g, int* b);
void RGBtoHSB(int r, int g, int b, int* h, int* s, int* v);
