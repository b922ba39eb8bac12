#pragma once

// The profile keeps the capture keys as Windows virtual-key codes and
// modifier bits (1 Alt, 2 Ctrl, 4 Shift); the X server speaks key symbols
// and modifier masks.

#include <cstdint>

// The key symbol of a code the options can hold (0-9, A-Z, F1-F12, Esc);
// 0 for any other code.
std::uint32_t VirtualKeyToKeySym(int virtualKey);

// The X modifier mask of the profile's modifier bits; other bits are ignored.
std::uint16_t ModifierBitsToMask(int modifiers);
