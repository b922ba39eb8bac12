#pragma once

// Command ids of the framework's standard commands that the editor's menus,
// accelerators and handlers use. The editor's own commands keep their plain
// numbers in the menu description and beside their handlers.

#include "platform/WinTypes.h"

constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_CLOSE = 57602;
constexpr UINT ID_FILE_SAVE = 57603;
constexpr UINT ID_FILE_SAVE_AS = 57604;
constexpr UINT ID_FILE_PRINT_SETUP = 57606;
constexpr UINT ID_FILE_PRINT = 57607;
constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;
// The recent-file list: four entries from here.
constexpr UINT ID_FILE_MRU_FILE1 = 57616;
constexpr UINT ID_EDIT_CLEAR = 57632;
constexpr UINT ID_EDIT_COPY = 57634;
constexpr UINT ID_EDIT_CUT = 57635;
constexpr UINT ID_EDIT_PASTE = 57637;
constexpr UINT ID_EDIT_UNDO = 57643;
constexpr UINT ID_EDIT_REDO = 57644;
constexpr UINT ID_WINDOW_NEW = 57648;
constexpr UINT ID_WINDOW_ARRANGE = 57649;
constexpr UINT ID_WINDOW_CASCADE = 57650;
constexpr UINT ID_WINDOW_TILE_HORZ = 57651;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_VIEW_TOOLBAR = 59392;
constexpr UINT ID_VIEW_STATUS_BAR = 59393;

struct CommandIdName {
    const char* name;
    UINT id;
};

// The names above as the menu description spells them, so it can check them.
inline constexpr CommandIdName kFrameworkCommandIds[] = {
    {"ID_FILE_NEW", ID_FILE_NEW},
    {"ID_FILE_OPEN", ID_FILE_OPEN},
    {"ID_FILE_CLOSE", ID_FILE_CLOSE},
    {"ID_FILE_SAVE", ID_FILE_SAVE},
    {"ID_FILE_SAVE_AS", ID_FILE_SAVE_AS},
    {"ID_FILE_PRINT_SETUP", ID_FILE_PRINT_SETUP},
    {"ID_FILE_PRINT", ID_FILE_PRINT},
    {"ID_FILE_PRINT_DIRECT", ID_FILE_PRINT_DIRECT},
    {"ID_FILE_PRINT_PREVIEW", ID_FILE_PRINT_PREVIEW},
    {"ID_FILE_MRU_FILE1", ID_FILE_MRU_FILE1},
    {"ID_EDIT_CLEAR", ID_EDIT_CLEAR},
    {"ID_EDIT_COPY", ID_EDIT_COPY},
    {"ID_EDIT_CUT", ID_EDIT_CUT},
    {"ID_EDIT_PASTE", ID_EDIT_PASTE},
    {"ID_EDIT_UNDO", ID_EDIT_UNDO},
    {"ID_EDIT_REDO", ID_EDIT_REDO},
    {"ID_WINDOW_NEW", ID_WINDOW_NEW},
    {"ID_WINDOW_ARRANGE", ID_WINDOW_ARRANGE},
    {"ID_WINDOW_CASCADE", ID_WINDOW_CASCADE},
    {"ID_WINDOW_TILE_HORZ", ID_WINDOW_TILE_HORZ},
    {"ID_APP_ABOUT", ID_APP_ABOUT},
    {"ID_APP_EXIT", ID_APP_EXIT},
    {"ID_VIEW_TOOLBAR", ID_VIEW_TOOLBAR},
    {"ID_VIEW_STATUS_BAR", ID_VIEW_STATUS_BAR},
};
