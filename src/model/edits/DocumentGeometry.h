#pragma once

// Document-wide geometry: the canvas size around an anchor, the image size,
// flips and turns of the canvas or of the current layer, and crops to a
// rectangle or to the crop tool's turned frame. Each operation carries the
// layers, the mask channel, the stroke buffer, the display cache and the
// selection to the new geometry together, and records its undo step in the
// history when one is given.
//
// Operations that change every layer put a transformed copy of each user
// layer at the top of the list and exclude the old one, which stays for
// undo; the canvas size and the current-layer operations change layers in
// place.

#include "platform/WinTypes.h"

class CPhotoDoc;
class CRgn;
class CUndoManager;
struct CropFrame;

namespace docgeometry {

// The crop tool's frame: its eight handles, clockwise, the corners at 0, 2,
// 4 and 6, and its upright side lengths at the frame's angle.
struct CropHandles {
    POINT points[8] = {};
    int first = 0;
    int second = 0;
};

// Anchor 0..8: the cell of a 3 x 3 grid where the old canvas stays.
BOOL ResizeCanvas(CPhotoDoc& doc, int width, int height, int anchor, CUndoManager* history);
// resample: smooth scaling when non-zero. FALSE, unchanged, for an empty size.
BOOL ResizeImage(CPhotoDoc& doc, SIZE size, int resolution, int resample, CUndoManager* history);
// kind 0 top to bottom, 1 left to right. zoom: the view's, for the redraw.
BOOL FlipCanvas(CPhotoDoc& doc, double zoom, int kind, CUndoManager* history);
// The current layer only; kind 2 turns it by 180 degrees.
BOOL FlipLayer(CPhotoDoc& doc, double zoom, int kind, CUndoManager* history);
// angle in hundredths of a degree (9000 = 90 degrees, clockwise on screen).
BOOL RotateCanvas(CPhotoDoc& doc, double zoom, int angle, CUndoManager* history);
// The current layer about the canvas centre.
BOOL RotateLayer(CPhotoDoc& doc, double zoom, int angle, CUndoManager* history);
// A rectangle reaching outside the canvas enlarges it; one that misses the
// canvas is refused with a message. n goes to the layers' crops unchanged.
BOOL CropToRect(CPhotoDoc& doc, const RECT& rect, int n, CUndoManager* history);
// The crop tool's frame; angle in radians. Upright frames (whole multiples
// of 90 degrees) crop to a rectangle, others through PolygonCrop.
BOOL Crop(CPhotoDoc& doc, double angle, const CropHandles& handles, int n, CUndoManager* history);
// Crops to a turned frame: the new canvas has the frame's side lengths.
BOOL PolygonCrop(CPhotoDoc& doc, CRgn* region, double angle, const CropFrame& frame, int n, CUndoManager* history);

} // namespace docgeometry
