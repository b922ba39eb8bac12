#pragma once

// Separable Gaussian blur of 8-bit masks and 24-bit images, and the line
// helpers it shares with the selection's morphology.

#include "kit/KitBitmapHandle.h"

// Blurs in place: columns with radiusY first, then rows with radiusX. A zero
// radius skips its pass; bitmaps that are neither 8 nor 24 bits stay as they are.
void GaussianBlurBitmap(KitBitmapHandle* bitmap, double radiusX, double radiusY);

// Taps K[-half] .. K[half] with K[0] = 255; answers the centre tap, or nullptr
// when the kernel would be too large. Free with FreeGaussianBlurKernel.
int* GaussianBlurKernel(double sigma, int* half);
void FreeGaussianBlurKernel(int* centre, int half);

// The sigma at which the Gaussian falls to 1/255 of its peak at the radius.
double GaussianSigmaForRadius(double radius);

// Per pixel, 1 + bytesPerPixel integers: the pixels left in its run of equal
// pixels (counting itself) and the run's byte values.
void RunLengthsOfRow(const BYTE* pixels, int* out, int count, int bytesPerPixel);

// Copy count pixels of a column downward, or of a row rightward, between the
// bitmap and a packed buffer. Other depths and ranges outside the bitmap copy nothing.
void GetBitmapColumn(const KitBitmapHandle* bitmap, int x, int firstRow, int count, BYTE* buffer);
void PutBitmapColumn(KitBitmapHandle* bitmap, int x, int firstRow, int count, const BYTE* buffer);
void GetBitmapRow(const KitBitmapHandle* bitmap, int firstColumn, int y, int count, BYTE* buffer);
void PutBitmapRow(KitBitmapHandle* bitmap, int firstColumn, int y, int count, const BYTE* buffer);
