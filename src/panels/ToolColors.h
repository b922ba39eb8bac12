#pragma once

// The foreground and background colours that tools, dialogs and plug-ins
// paint with (red in the low byte), kept by the tool palette and saved
// under its profile section. Every change is reported to the listeners, so
// the palette's and the colour page's swatches follow it.

#include "model/document/IPaintColors.h"

#include <QString>

#include <functional>
#include <map>

class ToolColors : public IPaintColors {
public:
    enum Which { Foreground = 1, Background = 2, Both = Foreground | Background };
    using Listener = std::function<void(Which changed)>;

    COLORREF GetForegroundColor() const override { return m_foreground; }
    COLORREF GetBackgroundColor() const override { return m_background; }
    void SetForegroundColor(COLORREF colour) override;
    void SetBackgroundColor(COLORREF colour) override;
    COLORREF Get(Which which) const { return which == Background ? m_background : m_foreground; }
    void Set(Which which, COLORREF colour);
    // Black on white.
    void Reset();
    void Swap();

    // A listener stays until removed by the id this gives.
    int AddListener(Listener listener);
    void RemoveListener(int id) { m_listeners.erase(id); }

    // "ForegroundColor" (black) and "BackgroundColor" (white).
    void Load(const QString& section);
    void Save(const QString& section) const;

private:
    void Changed(Which which);

    COLORREF m_foreground = RGB(0, 0, 0);
    COLORREF m_background = RGB(255, 255, 255);
    std::map<int, Listener> m_listeners;
    int m_nextListener = 1;
};
