#pragma once

// The editor's own window messages, numbered from WM_USER like a window
// procedure sees them. Several numbers are reused by unrelated windows; the
// receiver decides the meaning. Unless noted, a message is sent (a direct
// call on the user-interface thread).

#include "platform/WinTypes.h"

constexpr UINT WM_USER = 0x0400;

// Floating frame -> main window: the frame was resized (wParam 236) or moved
// (wParam 237); lParam the frame.
constexpr UINT UM_FRAME_MOVED = WM_USER + 1;
constexpr WPARAM UM_FRAME_MOVED_SIZE = 236;
constexpr WPARAM UM_FRAME_MOVED_MOVE = 237;
// Tab strip -> page: the page became active (also when its active tab is
// clicked again) / stopped being active. Both parameters 0.
constexpr UINT UM_PAGE_ACTIVATE = WM_USER + 2;
constexpr UINT UM_PAGE_DEACTIVATE = WM_USER + 3;
// Tab strip's option button -> active page: open the page menu at
// lParam = MAKELONG(screen left, screen bottom); also the brush page's menu.
constexpr UINT UM_PAGE_MENU = WM_USER + 4;
// Tab strip -> page: the page became active while its bar is restored collapsed.
constexpr UINT UM_PAGE_RESTORE_COLLAPSED = WM_USER + 5;
// Layer list -> layers panel: select a layer; show or hide a layer.
constexpr UINT UM_LAYER_SELECT = WM_USER + 6;
constexpr UINT UM_LAYER_SHOW = WM_USER + 7;
// Layer list -> layers panel: a dragged row is over / was dropped on the
// panel's buttons.
constexpr UINT UM_LAYER_DRAG_OVER = WM_USER + 8;
constexpr UINT UM_LAYER_DROP = WM_USER + 9;
// Press-and-hold button -> tool dialog (wParam the button id): open the
// group's flyout after 300 ms; hide all flyouts (both parameters 0).
constexpr UINT UM_FLYOUT_OPEN = WM_USER + 10;
constexpr UINT UM_FLYOUT_HIDE_ALL = WM_USER + 11;
// Press-and-hold button -> tool dialog, forwarded to the flyout panel: the
// pointer moved while the flyout is open / was released;
// lParam = MAKELONG(screen x, screen y).
constexpr UINT UM_FLYOUT_TRACK = WM_USER + 12;
constexpr UINT UM_FLYOUT_RELEASE = WM_USER + 13;
// Flyout panel -> tool dialog: choose a sub-tool; wParam the group button id,
// lParam MAKELONG(bitmap, sub-tool id).
constexpr UINT UM_FLYOUT_CHOOSE = WM_USER + 14;
// Layer list and undo -> layers panel: reorder; wParam nonzero records an
// undo step, lParam MAKELONG(from, to) in user-layer indexes.
constexpr UINT UM_LAYER_MOVE = WM_USER + 15;
// Brush shape control -> brush dialog: angle or roundness changed (no parameters).
constexpr UINT UM_BRUSH_SHAPE_CHANGED = WM_USER + 16;
// Colour channel slider -> colour page: slider moved (channel, value).
constexpr UINT UM_CHANNEL_SLIDER = WM_USER + 17;
// Layer list or view -> layers panel: properties of a plain, text or 3-D text
// layer; wParam the user-layer index, lParam the layer.
constexpr UINT UM_LAYER_PROPERTIES = WM_USER + 18;
constexpr UINT UM_TEXT_LAYER_PROPERTIES = WM_USER + 19;
constexpr UINT UM_3DTEXT_LAYER_PROPERTIES = WM_USER + 21;
// Slider and popup slider -> owner: value changed while dragging or typed /
// drag ended; wParam the position, lParam the slider.
constexpr UINT UM_SLIDER_CHANGED = WM_USER + 20;
constexpr UINT UM_SLIDER_RELEASED = WM_USER + 25;
// Display cache's render thread (posted) and move tool -> view: a render has
// finished, refresh the navigator. Both parameters 0.
constexpr UINT UM_RENDER_DONE = WM_USER + 23;
// Press-and-hold button -> parent, wParam the button id: may a press act?
// Answer 0 refuse, 1 click only, 2 click and track.
constexpr UINT UM_BUTTON_QUERY_PRESS = WM_USER + 24;
// Palette grid -> palette page: a dragged swatch over / dropped on the delete
// button; lParam MAKELONG(x, y) in grid client pixels.
constexpr UINT UM_SWATCH_DRAG_OVER = WM_USER + 26;
constexpr UINT UM_SWATCH_DROP = WM_USER + 27;
// Brush list -> brush page: a preset dragged over / dropped at a point;
// lParam MAKELONG(x, y) in list client pixels.
constexpr UINT UM_PRESET_DRAG_OVER = WM_USER + 28;
constexpr UINT UM_PRESET_DROP = WM_USER + 29;
// Main window -> tool dialog: a key press without Shift, Ctrl or Alt (tool
// shortcut); wParam the virtual-key code, lParam the key data.
constexpr UINT UM_TOOL_KEY = WM_USER + 30;
// Bar's close box -> main window: close the bar; wParam the bar,
// lParam MAKELONG(parent link code, child link code).
constexpr UINT UM_BAR_CLOSE = WM_USER + 31;
// Correction dialogs -> view: preview; wParam the adjusted image, lParam its
// mask, both owned by the dialog.
constexpr UINT UM_PREVIEW_BITMAPS = WM_USER + 32;
// Palette table -> palette edit dialog: an entry's colour changed / an entry
// was selected or changed; wParam the entry, lParam its COLORREF.
constexpr UINT UM_PALETTE_ENTRY_CHANGED = WM_USER + 32;
constexpr UINT UM_PALETTE_ENTRY_SELECTED = WM_USER + 33;
// 3-D preview control -> its owner: the model was turned or changed by a drag
// step; wParam 0, lParam the control.
constexpr UINT UM_3D_PREVIEW_CHANGED = WM_USER + 1000;
// Gradient stop strips -> gradient editor, plain numbers: the selected stop
// of the opacity / colour strip is being dragged; a stop of the opacity /
// colour strip was selected, added or deleted.
constexpr UINT UM_OPACITY_STOP_MOVED = 2015;
constexpr UINT UM_COLOR_STOP_MOVED = 2016;
constexpr UINT UM_OPACITY_STOP_SELECTED = 2017;
constexpr UINT UM_COLOR_STOP_SELECTED = 2018;

// Packing of two 16-bit values into a message parameter.
constexpr DWORD MAKELONG(unsigned low, unsigned high)
{
    return DWORD(WORD(low)) | (DWORD(WORD(high)) << 16);
}
constexpr WORD LOWORD(std::uintptr_t value) { return WORD(value & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t value) { return WORD((value >> 16) & 0xFFFF); }
