#pragma once

// Drawing shared by panels, tools and the status bar: outlines, bitmaps with
// a transparent key colour, toolkit bitmaps (scaled and tiled) and text
// without a background.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

#include <QString>

class CDC;
class QImage;

// A rectangle's outline with a pen of that style, width and colour, mixed by
// rop2; the context's pen, brush and mix mode are restored afterwards.
void DrawRectOutline(CDC* dc, int left, int top, int right, int bottom, int penStyle, int penWidth,
                     COLORREF color, int rop2);
// The bitmap at (x, y), leaving the destination as it was wherever the
// bitmap has the key colour.
BOOL DrawTransparentBitmap(int x, int y, CDC* dc, const QImage& bitmap, COLORREF key);
// The whole bitmap scaled into the destination rectangle, only pixels inside
// clip (when given) changing; the toolkit's display mode is restored after.
BOOL DrawKitBitmap(const KitBitmapHandle* bitmap, CDC* dc, RECT destination, const RECT* clip);
// The bitmap repeated from the area's top-left corner in whole tiles until the
// area is covered; the last tiles of a row or column reach past it.
void PaintKitBitmapTiled(CDC* dc, const KitBitmapHandle* bitmap, const RECT* area);
// Text at (x, y) in the colour, over whatever is there.
BOOL DrawTransparentText(CDC* dc, int x, int y, const QString& text, COLORREF color);
