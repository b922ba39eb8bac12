#include "model/formats/ScrambleTag.h"

namespace {

// Only the first 8 bytes are used; the rest keeps the constant's size that
// the records were designed around.
constexpr unsigned char kTagMask[16] = {0xA7, 0x3D, 0x5E, 0xC1, 0x92, 0x6B, 0xF4, 0x18,
                                        0x2C, 0xD9, 0x47, 0x8E, 0x63, 0xB0, 0x15, 0xFA};
constexpr int kTagLength = 8;

} // namespace

BOOL ScrambleTag8(QByteArray& tag)
{
    if (tag.size() != kTagLength)
        return FALSE;
    for (int i = 0; i < kTagLength; ++i)
        tag[i] = char(static_cast<unsigned char>(tag[i]) ^ kTagMask[i]);
    return TRUE;
}

BOOL ScrambleTag8(QString& tag)
{
    if (tag.size() != kTagLength)
        return FALSE;
    for (int i = 0; i < kTagLength; ++i)
        tag[i] = QChar(char16_t((tag[i].unicode() & 0xFF) ^ kTagMask[i]));
    return TRUE;
}
