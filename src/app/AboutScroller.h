#pragma once

// The About box's credits, scrolling up one pixel per tick: each line's last
// character names its style, and a line enters when the one before has
// moved up by its own height. After the last line the table starts again.

#include <QColor>
#include <QString>

#include <array>

struct AboutLineStyle {
    int pixelHeight;
    int weight;  // QFont weight
    QColor colour;
};

class AboutScroller {
public:
    static constexpr int kLineCount = 45;

    // The line's text without its style character, and its style.
    static QString LineText(int index);
    static AboutLineStyle LineStyle(int index);

    // One tick: a new line may start, then everything moves up one pixel.
    void Tick();

    int CurrentLine() const { return m_nLine; }
    // How far the current line has moved up into the area, in pixels.
    int Offset() const { return m_nOffset; }
    // Set when the last tick started a new line (the area is cleared then).
    bool NewLine() const { return m_bNewLine; }

private:
    int m_nNext = 0;
    int m_nLine = -1;
    int m_nCounter = 1;
    int m_nOffset = 0;
    int m_nHeight = 12;
    bool m_bNewLine = true;
};
