#include "platform/SysColors.h"

#include <iterator>

namespace {

constexpr COLORREF kFace = RGB(212, 208, 200);
constexpr COLORREF kSelection = RGB(10, 36, 106);

constexpr COLORREF kScheme[] = {
    kFace,                // scroll bar
    RGB(58, 110, 165),    // desktop
    kSelection,           // active caption
    RGB(128, 128, 128),   // inactive caption
    kFace,                // menu
    RGB(255, 255, 255),   // window
    RGB(0, 0, 0),         // window frame
    RGB(0, 0, 0),         // menu text
    RGB(0, 0, 0),         // window text
    RGB(255, 255, 255),   // caption text
    kFace,                // active border
    kFace,                // inactive border
    RGB(128, 128, 128),   // application workspace
    kSelection,           // highlight
    RGB(255, 255, 255),   // highlight text
    kFace,                // button face
    RGB(128, 128, 128),   // button shadow
    RGB(128, 128, 128),   // grey text
    RGB(0, 0, 0),         // button text
    kFace,                // inactive caption text
    RGB(255, 255, 255),   // button highlight
    RGB(64, 64, 64),      // 3-D dark shadow
    kFace,                // 3-D light
    RGB(0, 0, 0),         // tooltip text
    RGB(255, 255, 225),   // tooltip background
    0,                    // no colour has index 25
    RGB(0, 0, 128),       // hot-tracked item
    RGB(166, 202, 240),   // gradient of the active caption
    RGB(192, 192, 192),   // gradient of the inactive caption
    kSelection,           // menu highlight
    kFace,                // menu bar
};

} // namespace

COLORREF GetSysColor(int index)
{
    if (index < 0 || index >= int(std::size(kScheme)))
        return 0;
    return kScheme[index];
}
