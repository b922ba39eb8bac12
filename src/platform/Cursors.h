#pragma once

#include <QCursor>

#include "platform/WinTypes.h"

// System cursor ids.
constexpr UINT IDC_ARROW = 32512;
constexpr UINT IDC_IBEAM = 32513;
constexpr UINT IDC_WAIT = 32514;
constexpr UINT IDC_CROSS = 32515;
constexpr UINT IDC_UPARROW = 32516;
constexpr UINT IDC_SIZENWSE = 32642;
constexpr UINT IDC_SIZENESW = 32643;
constexpr UINT IDC_SIZEWE = 32644;
constexpr UINT IDC_SIZENS = 32645;
constexpr UINT IDC_SIZEALL = 32646;
constexpr UINT IDC_NO = 32648;
constexpr UINT IDC_HAND = 32649;
constexpr UINT IDC_APPSTARTING = 32650;

// The cursor for a resource id: a system id gives the matching shape; any
// other id is read from ":/cursors/<id>.png", whose text keys "HotSpotX"
// and "HotSpotY" give the hot spot (the image centre when absent). A
// missing image gives the arrow. *found tells whether the id was known.
QCursor LoadCursorById(UINT id, bool* found = nullptr);
