#pragma once

// The palette page's colours in grid order and their file (".ppl"): the
// header string "MerovelPhoto Palette 1.0", the colour count (16 bits, or
// 0xFFFF and 32 bits) and one COLORREF per colour. Reading is bounded by
// the bytes the file holds, and a damaged file changes nothing.

#include "platform/WinTypes.h"

#include <QString>

#include <optional>
#include <vector>

class CArchive;

class PaletteColors {
public:
    // How a palette file went.
    enum class FileResult {
        Done,
        Empty,      // a file of no bytes: nothing read, nothing changed
        NoFile,     // it could not be opened (or, saving, created)
        Damaged,    // a wrong header or a short file (saving: the write failed)
    };

    // The 64 colours of a new palette.
    static const std::vector<COLORREF>& DefaultColors();

    const std::vector<COLORREF>& Colors() const { return m_colors; }
    int Count() const { return int(m_colors.size()); }
    void Reset() { m_colors = DefaultColors(); }
    void Append(COLORREF colour) { m_colors.push_back(colour); }
    // FALSE for an index outside the palette.
    BOOL RemoveAt(int index);

    // The colours of a palette file; nothing for a wrong header or a file
    // that ends early (the archive is not used further then).
    static std::optional<std::vector<COLORREF>> Read(CArchive& ar);
    static void Write(CArchive& ar, const std::vector<COLORREF>& colors);

    // append: the file's colours follow the current ones; otherwise they
    // replace them. Either happens only when the whole file was read.
    FileResult Load(const QString& path, bool append);
    // Replaces the file only when the whole palette was written.
    FileResult Save(const QString& path) const;

private:
    std::vector<COLORREF> m_colors;
};
