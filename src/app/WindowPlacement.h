#pragma once

// The main window's saved placement ("Settings"/"WindowPlacement"): the show
// command and the normal rectangle relative to the work area, as the text
// "show,top,left,bottom,right".

#include "platform/WinTypes.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;

struct WindowPlacementText {
    static constexpr const char* kSection = "Settings";
    static constexpr const char* kEntry = "WindowPlacement";
    static constexpr const char* kDefault = "3,220,220,912,1180";
};

struct SavedPlacement {
    int showCmd = SW_SHOWNORMAL;
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// Reads the five numbers as "%d,%d,%d,%d,%d" does; nothing when fewer than
// five are there. An empty text reads the default.
std::optional<SavedPlacement> ParseWindowPlacement(const QString& text);
QString FormatWindowPlacement(const SavedPlacement& placement);

struct PlacedWindow {
    int showCmd = SW_SHOWNORMAL;
    QRect normal;  // screen coordinates
};

// Where the saved placement puts the window: a minimised window comes back
// maximised; the corner is moved into the work area and kept at least one
// icon inside the screen, so a window saved on a screen that has gone stays
// reachable.
PlacedWindow PlaceWindow(const SavedPlacement& saved, const QRect& workArea, const QSize& screen, const QSize& icon);

// The record saved for a window whose normal rectangle is at that place.
SavedPlacement PlacementToSave(int showCmd, const QRect& normal, const QRect& workArea);
