/*
 * Keeps the palette's colours and moves them to and from an archive. Load parses the whole file
 * through Read into a separate vector and touches m_colors only on success; Save writes through a
 * QSaveFile, so an existing file is replaced only at commit. Read and Write must agree on the
 * order of header, count and colours.
 */
#include "panels/PaletteColors.h"

#include "platform/Archive.h"

#include <QFile>
#include <QSaveFile>

namespace {

const QByteArray kHeader = QByteArrayLiteral("MerovelPhoto Palette 1.0");

} // namespace

const std::vector<COLORREF>& PaletteColors::DefaultColors()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    static const std::vector<COLORREF> colors = {
        RGB(255, 0, 0), RGB(255, 255, 0), RGB(0, 255, 0), RGB(0, 255, 255),
        RGB(0, 0, 255), RGB(255, 0, 255), RGB(255, 255, 255), RGB(230, 230, 230),
        RGB(217, 217, 217), RGB(204, 204, 204), RGB(191, 191, 191), RGB(179, 179, 179),
        RGB(166, 166, 166), RGB(153, 153, 153), RGB(140, 140, 140), RGB(128, 128, 128),
        RGB(223, 0, 41), RGB(249, 244, 0), RGB(0, 159, 98), RGB(0, 178, 235),
        RGB(61, 17, 123), RGB(226, 0, 127), RGB(115, 115, 115), RGB(102, 102, 102),
        RGB(89, 89, 89), RGB(77, 77, 77), RGB(64, 64, 64), RGB(51, 51, 51),
        RGB(38, 38, 38), RGB(26, 26, 26), RGB(13, 13, 13), RGB(0, 0, 0),
        RGB(243, 158, 119), RGB(246, 181, 128), RGB(249, 205, 138), RGB(255, 249, 157),
        RGB(199, 225, 158), RGB(168, 213, 157), RGB(137, 202, 157), RGB(140, 204, 201),
        RGB(141, 207, 244), RGB(148, 170, 214), RGB(149, 149, 198), RGB(150, 129, 183),
        RGB(174, 136, 184), RGB(199, 144, 186), RGB(244, 160, 189), RGB(244, 159, 155),
        RGB(234, 107, 72), RGB(240, 148, 80), RGB(245, 183, 87), RGB(253, 246, 102),
        RGB(169, 212, 109), RGB(120, 196, 112), RGB(47, 180, 114), RGB(60, 184, 181),
        RGB(63, 187, 239), RGB(95, 138, 197), RGB(102, 110, 176), RGB(106, 79, 154),
        RGB(142, 86, 155), RGB(175, 93, 156), RGB(237, 107, 158), RGB(236, 107, 118),
    };
    return colors;
}

BOOL PaletteColors::RemoveAt(int index)
{
    if (index < 0 || index >= Count())
        return FALSE;
    m_colors.erase(m_colors.begin() + index);
    return TRUE;
}

std::optional<std::vector<COLORREF>> PaletteColors::Read(CArchive& ar)
{
    try {
        // The header is compared as bytes: a damaged one need not be text.
        if (ar.ReadStringBytes() != kHeader)
            return std::nullopt;
        const DWORD count = ar.ReadCount();
        // The count comes from the file, so it is checked against the bytes left before the vector
        // is allocated. The 64-bit product cannot wrap: 0x40000000 colours of 4 bytes would come
        // to 0 in 32 bits.
        ar.CheckBytesLeft(quint64(count) * sizeof(DWORD));
        std::vector<COLORREF> colors(count);
        for (COLORREF& colour : colors) {
            UINT value = 0;
            ar >> value;
            colour = value;
        }
        return colors;
    } catch (const CArchiveException&) {
        // A file that ends early comes here, and the partly filled vector is dropped.
        return std::nullopt;
    }
}

void PaletteColors::Write(CArchive& ar, const std::vector<COLORREF>& colors)
{
    ar.WriteStringBytes(kHeader);
    ar.WriteCount(DWORD(colors.size()));
    for (COLORREF colour : colors)
        ar << UINT(colour);
}

PaletteColors::FileResult PaletteColors::Load(const QString& path, bool append)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::NoFile;
    // Told apart first, because a missing header would otherwise count as damage.
    if (file.size() == 0)
        return FileResult::Empty;
    CArchive ar(&file, CArchive::load);
    std::optional<std::vector<COLORREF>> read = Read(ar);
    if (!read)
        return FileResult::Damaged;
    if (!append)
        m_colors.clear();
    m_colors.insert(m_colors.end(), read->begin(), read->end());
    return FileResult::Done;
}

PaletteColors::FileResult PaletteColors::Save(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileResult::NoFile;
    try {
        CArchive ar(&file, CArchive::store);
        Write(ar, m_colors);
        // Flushed inside the try so that a failed write of buffered bytes is caught before the
        // commit.
        ar.Flush();
    } catch (const CException&) {
        file.cancelWriting();
        return FileResult::Damaged;
    }
    // A commit that fails leaves the old file in place and is reported like a failed write.
    return file.commit() ? FileResult::Done : FileResult::Damaged;
}
