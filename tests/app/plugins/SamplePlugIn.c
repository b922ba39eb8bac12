/*
 * A sample effect plug-in, built by the tests in several flavours:
 * SAMPLE_INTERFACE 10 or 11 (or 20, a version the host does not know),
 * SAMPLE_CATEGORY and SAMPLE_NAME, SAMPLE_ANSWER for the run command, and
 * SAMPLE_MODE: 0 inverts the image, 1 (interface 1.1) answers the inverted
 * image grown by 2 pixels on every side, 2 (interface 1.1) answers a
 * rectangle that does not fit its bitmap.
 */
#include "merovel_plugin.h"

#include <stdlib.h>
#include <string.h>

#define STRINGIFY2(x) #x
#define STRINGIFY(x) STRINGIFY2(x)

static MerovelPluginData* g_data;
static MerovelBitmap g_image, g_mask;

static void Invert(MerovelBitmap* image)
{
    for (int32_t y = 0; y < image->Height; ++y) {
        uint8_t* row = image->Data + (size_t)y * (size_t)image->BytesPerLine;
        for (int32_t x = 0; x < image->Width * 3; ++x)
            row[x] = (uint8_t)(255 - row[x]);
    }
}

static int Allocate(MerovelBitmap* bitmap, int32_t width, int32_t height, int32_t bits)
{
    memset(bitmap, 0, sizeof *bitmap);
    bitmap->Width = width;
    bitmap->Height = height;
    bitmap->BitsPerPixel = bits;
    bitmap->BytesPerLine = (width * bits / 8 + 3) & ~3;
    bitmap->Data = calloc((size_t)bitmap->BytesPerLine, (size_t)height);
    return bitmap->Data != NULL;
}

/* The grown image: the old one inverted in the middle, its coverage kept,
 * a clear border around it. */
static int32_t Grow(MerovelPluginData* data)
{
    const MerovelBitmap* image = data->pImage;
    const MerovelBitmap* mask = data->pMask;
    if (!Allocate(&g_image, image->Width + 4, image->Height + 4, 24) ||
        !Allocate(&g_mask, mask->Width + 4, mask->Height + 4, 8))
        return 0;
    for (int32_t y = 0; y < image->Height; ++y) {
        memcpy(g_image.Data + (size_t)(y + 2) * g_image.BytesPerLine + 6,
               image->Data + (size_t)y * image->BytesPerLine, (size_t)image->Width * 3);
        memcpy(g_mask.Data + (size_t)(y + 2) * g_mask.BytesPerLine + 2, mask->Data + (size_t)y * mask->BytesPerLine,
               (size_t)mask->Width);
    }
    Invert(&g_image);
    data->pImage = &g_image;
    data->pMask = &g_mask;
    data->rcLayer.left -= 2;
    data->rcLayer.top -= 2;
    data->rcLayer.right += 2;
    data->rcLayer.bottom += 2;
    if (SAMPLE_MODE == 2)
        data->rcLayer.right += 7;
    return 1;
}

__attribute__((destructor)) static void Release(void)
{
    free(g_image.Data);
    free(g_mask.Data);
}

int32_t PluginMain(int32_t command, void* info, void* data)
{
    switch (command) {
    case MEROVEL_DESCRIBE: {
        MerovelPluginInfo* out = (MerovelPluginInfo*)info;
        strcpy(out->szInfo, SAMPLE_INTERFACE == 10   ? MEROVEL_PLUGIN_VERSION_10
                            : SAMPLE_INTERFACE == 11 ? MEROVEL_PLUGIN_VERSION_11
                                                     : "Merovel Plugin 2.0");
        strcpy(out->szCategory, STRINGIFY(SAMPLE_CATEGORY));
        strcpy(out->szName, STRINGIFY(SAMPLE_NAME));
        return 0;
    }
    case MEROVEL_DATA:
        g_data = (MerovelPluginData*)data;
        return 0;
    case MEROVEL_RUN:
        if (g_data && SAMPLE_MODE == 0)
            Invert(g_data->pImage);
        return SAMPLE_ANSWER;
    case MEROVEL_RESULT:
        return Grow((MerovelPluginData*)data);
    default:
        return 0;
    }
}
