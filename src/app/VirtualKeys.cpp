/*
 * Translates stored key codes and modifier bits by range arithmetic into the values X uses, with
 * no connection to the server needed.
 */
#include "app/VirtualKeys.h"

#include "platform/VirtualKey.h"

#include <xcb/xproto.h>

namespace {

// Key symbols of the X protocol's Latin-1 and function-key sets.
constexpr std::uint32_t kKeySymDigit0 = 0x0030;
constexpr std::uint32_t kKeySymLowerA = 0x0061;  // letter keys carry the lower-case symbol unshifted
constexpr std::uint32_t kKeySymF1 = 0xffbe;
constexpr std::uint32_t kKeySymEscape = 0xff1b;

} // namespace

std::uint32_t VirtualKeyToKeySym(int virtualKey)
{
    if (virtualKey >= '0' && virtualKey <= '9')
        return kKeySymDigit0 + std::uint32_t(virtualKey - '0');
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return kKeySymLowerA + std::uint32_t(virtualKey - 'A');
    // F1 to F12 are consecutive in both sets, so F12 gives 0xffbe + 11 = 0xffc9.
    if (virtualKey >= int(VK_F1) && virtualKey < int(VK_F1) + 12)
        return kKeySymF1 + std::uint32_t(virtualKey - int(VK_F1));
    return virtualKey == int(VK_ESCAPE) ? kKeySymEscape : 0;
}

std::uint16_t ModifierBitsToMask(int modifiers)
{
    // Alt is taken to be Mod1, the usual X mapping; bits 3 (Alt and Ctrl) give Mod1 | Control.
    std::uint16_t mask = 0;
    if (modifiers & 1)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & 2)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & 4)
        mask |= XCB_MOD_MASK_SHIFT;
    return mask;
}
