#pragma once

// The swatch grid of the palette edit: 16 rows of 16 cells of 20 x 20
// pixels, entry i in row i / 16 and column i % 16. Entries below the
// mode's count show their colour, the others a crossed grey cell. A press
// selects an entry; a double click opens the colour picker and, for a new
// colour, changes the entry and tells the owner.

#include <functional>

#include <QWidget>

#include "platform/WinTypes.h"

namespace imageops {

class CPaletteTableButton : public QWidget {
public:
    static constexpr int kId = 1498;
    static constexpr int kCell = 20;
    static constexpr int kSide = 324;

    explicit CPaletteTableButton(QWidget* parent = nullptr);

    // The owner's two notices: an entry was selected or changed (with its
    // colour), and an entry's colour was changed.
    std::function<void(int entry, COLORREF colour)> onSelect;
    std::function<void(int entry, COLORREF colour)> onColorChanged;

    // Takes the first entries of palette, as many as the mode has.
    void SetPalette(const RGBQUAD* palette, int mode);
    // Selects an entry below the count and tells the owner.
    void Select(int entry);
    // The entry whose swatch holds the point, -1 for none.
    int HitTest(int x, int y) const;
    COLORREF GetColor(int entry) const;
    void InvalidateCell(int entry);
    int GetCount() const { return m_nCount; }
    int GetSelected() const { return m_nSelected; }
    const RGBQUAD* GetEntries() const { return m_Entries; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The swatch of a cell: the cell moved by (2, 2) and shrunk by 2 on every side.
    static CRect SwatchRect(int entry);
    void ChangeColor(int entry);

    RGBQUAD m_Entries[256] = {};
    int m_nCount = 256;
    int m_nSelected = -1;
};

} // namespace imageops
