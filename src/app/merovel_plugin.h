/*
 * The interface between MerPhoto and its effect plug-ins.
 *
 * A plug-in is a shared library in the plug-in folder that exports
 *
 *     int32_t PluginMain(int32_t command, void* info, void* data);
 *
 * with C linkage. The host loads it afresh for every call and releases it
 * afterwards, so a plug-in keeps no state between commands of different
 * runs. The commands:
 *
 *   MEROVEL_DESCRIBE (0)  info: a MerovelPluginInfo to fill; data: NULL.
 *   MEROVEL_DATA     (1)  data: the MerovelPluginData of the coming run.
 *   MEROVEL_RESULT   (2)  interface 1.1 only, after MEROVEL_RUN answered 1
 *                         or 2: put the result into the data block (it
 *                         may point words pImage and pMask at new bitmaps
 *                         and move rcLayer); answer nonzero to have it
 *                         taken, 0 to give nothing.
 *   MEROVEL_RUN      (3)  run (show a dialog of your own if you need one).
 *                         1: take the result and record an undo step;
 *                         2: take it without an undo step, or put back the
 *                         floating selection as it was; anything else:
 *                         nothing is taken.
 *   MEROVEL_ABOUT    (4)  show your about box.
 *
 * Interface 1.0 changes the pixels of pImage and pMask in place and must
 * keep their size, depth, row length and pixel memory. Interface 1.1 may
 * answer new bitmaps of its own through the block; they stay the
 * plug-in's: the host copies them before it releases the library, and the
 * plug-in frees them when it is unloaded. The host checks every answer
 * (sizes, depths, rectangles) and takes nothing it cannot use.
 *
 * Strings are in code page 932 (Shift-JIS), zero-terminated inside their
 * fields.
 */
#ifndef MEROVEL_PLUGIN_H
#define MEROVEL_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MEROVEL_PLUGIN_VERSION_10 "Merovel Plugin 1.0"
#define MEROVEL_PLUGIN_VERSION_11 "Merovel Plugin 1.1"

enum {
    MEROVEL_DESCRIBE = 0,
    MEROVEL_DATA = 1,
    MEROVEL_RESULT = 2,
    MEROVEL_RUN = 3,
    MEROVEL_ABOUT = 4
};

/* 1530 bytes, filled by MEROVEL_DESCRIBE. szInfo begins with the version. */
typedef struct MerovelPluginInfo {
    char szInfo[765];
    char szCategory[255]; /* the effects submenu that lists the plug-in */
    char szName[255];     /* its menu item */
    char szPath[255];     /* written by the host: the library's full path */
} MerovelPluginInfo;

/* A bitmap as the host keeps it: rows top first, 24 bits blue, green,
 * red or 8 bits of coverage (0 clear to 255 opaque), each row padded to a
 * multiple of 4 bytes. */
typedef struct MerovelBitmap {
    uint8_t* Data;
    int32_t Width;
    int32_t Height;
    int32_t BitsPerPixel;
    int32_t BytesPerLine;
    int32_t Allocated;
    uintptr_t PaintPalette;
    int32_t ViewPerspective; /* 0: row 0 is the top row */
    int32_t XResolution;
    int32_t YResolution;
    int32_t PaletteCount;
    uint8_t Palette[256][4];
} MerovelBitmap;

typedef struct MerovelRect {
    int32_t left, top, right, bottom;
} MerovelRect;

/* The run's data, filled by the host before MEROVEL_DATA. */
typedef struct MerovelPluginData {
    MerovelBitmap* pImage;     /* copy of the current layer's 24-bit image */
    MerovelBitmap* pMask;      /* copy of its 8-bit coverage */
    MerovelBitmap* pSelection; /* the selection's 8-bit mask, or NULL */
    MerovelBitmap* pWork24;    /* the layer's image inside the selection's bounds, or NULL */
    MerovelBitmap* pWork8;     /* the layer's coverage inside them, or NULL */
    int32_t nDocWidth;
    int32_t nDocHeight;
    int32_t nReserved7;
    int32_t nReserved8;
    MerovelRect rcLayer;       /* the layer in document pixels */
    MerovelRect rcSelection;   /* the selection's bounds, all 0 without one */
    uint32_t crForeground;     /* 0x00BBGGRR */
    uint32_t crBackground;
    int32_t nFillKind;         /* 0 white, 1 colour, 2 transparent */
    int32_t nReserved20;
    void* hWndView;            /* the view, for a plug-in's own dialog parent */
} MerovelPluginData;

typedef int32_t (*MerovelPluginMain)(int32_t command, void* info, void* data);

#ifdef __cplusplus
}
#endif

#endif
