#pragma once

// The main window's status bar: pane 0 stretches and shows messages; panes 1
// to 5 are drawn by the bar itself, each with the icon of its id before its
// text (layer position, layer size, pointer, colour, opacity).

#include "platform/WinTypes.h"

#include <QStatusBar>

#include <array>

class QLabel;
class QPainter;

struct StatusPaneInfo {
    UINT id;  // also the bitmap of its icon
    int width;
};

inline constexpr std::array<StatusPaneInfo, 5> kStatusPanes = {{
    {389, 90}, {390, 90}, {393, 90}, {392, 120}, {391, 80},
}};

class CCustomStatusBar : public QStatusBar {
public:
    static constexpr int kPaneCount = 6;

    explicit CCustomStatusBar(QWidget* parent = nullptr);

    // Pane 0 is the message pane; 1 to 5 the drawn ones. Setting a text
    // redraws the pane.
    void SetPaneText(int pane, const QString& text);
    QString GetPaneText(int pane) const;
    UINT GetPaneId(int pane) const;

    // Draws one drawn pane: its icon (light grey 192, 192, 192 left out) at
    // the top-left corner and its text 18 pixels to the right.
    static void DrawItem(QPainter& painter, const QRect& rect, UINT id, const QString& text);

private:
    class Pane;

    QLabel* m_message;
    std::array<Pane*, 5> m_panes{};
};
