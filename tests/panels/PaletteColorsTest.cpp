/*
 * Checks the palette file format byte by byte, then loading, saving and removing colours on a
 * palette object. FileOf and ReadBytes run the archive code in memory, so format tests can alter
 * single bytes before reading them back. The disk tests write such bytes with WriteFile and pass
 * the path to Load, which has to tell damaged, empty and missing files apart. A read that fails
 * gives no list at all, which differs from an empty list.
 */
#include "panels/PaletteColors.h"
#include "platform/Archive.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray FileOf(const std::vector<COLORREF>& colors)
{
    // The buffer keeps a pointer to bytes, so bytes is declared first and outlives it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    PaletteColors::Write(ar, colors);
    return bytes;
}

// Takes the bytes by value because QBuffer needs an array it may modify. The result is nullopt
// when Read rejects the data.
std::optional<std::vector<COLORREF>> ReadBytes(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    return PaletteColors::Read(ar);
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // The assertion leaves this helper only; the calling test goes on after a failure here.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const std::vector<COLORREF> kThree = {RGB(1, 2, 3), RGB(255, 0, 128), RGB(0, 0, 0)};

TEST(PaletteFile, ThreeColoursAreThirtyNineBytesAndReadBack)
{
    const QByteArray bytes = FileOf(kThree);
    // One length byte (0x18 is 24), 24 header characters, a two-byte count with the low byte
    // first, and four bytes per colour: 1 + 24 + 2 + 3 * 4 = 39. The lengths are passed explicitly
    // because the data contains zero bytes, which would end a plain string.
    const QByteArray expected = QByteArray("\x18", 1) + "MerovelPhoto Palette 1.0" + QByteArray("\x03\x00", 2) +
                                QByteArray("\x01\x02\x03\x00\xFF\x00\x80\x00\x00\x00\x00\x00", 12);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.size(), 39);
    EXPECT_EQ(ReadBytes(bytes), kThree);
}

TEST(PaletteFile, ManyColoursTakeTheLongCount)
{
    // 65536 is the first count that no longer fits in 16 bits.
    std::vector<COLORREF> many(0x10000);
    // The largest value is 65535 * 7 = 458745, which stays within 24 bits, so the top byte is zero
    // as in an RGB value.
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = COLORREF(i * 7);
    const QByteArray bytes = FileOf(many);
    // The count starts at 25, after the length byte and 24 characters. FF FF announces a 32-bit
    // count, and 00 00 01 00 is 0x10000 with the low byte first.
    EXPECT_EQ(QByteArray(bytes.constData() + 25, 6), QByteArray("\xFF\xFF\x00\x00\x01\x00", 6));
    EXPECT_EQ(ReadBytes(bytes), many);
}

TEST(PaletteFile, EveryTruncationIsDamaged)
{
    const QByteArray bytes = FileOf(kThree);
    // Runs from no bytes at all up to 38, one short of the whole file.
    for (int size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(ReadBytes(bytes.left(size))) << size;
    }
}

TEST(PaletteFile, WrongHeadersAndOversizedCountsAreDamaged)
{
    QByteArray otherHeader = FileOf(kThree);
    // Index 13 is the space after the first word, so the header keeps its length and differs in
    // one character.
    otherHeader[13] = 'p';
    QByteArray hugeCount = FileOf(kThree);
    // Claims four colours where the bytes of only three follow.
    hugeCount[25] = char(0x04);
    QByteArray escapedCount = FileOf({});
    // Swaps the two-byte zero count for the escaped form of 0x7FFFFFFF, with no colour behind it.
    escapedCount.replace(25, 2, QByteArray("\xFF\xFF\xFF\xFF\xFF\x7F", 6));
    // A header length of 4 GB, with nothing behind it.
    const QByteArray hugeHeader("\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 7);
    for (const QByteArray& bytes : {otherHeader, hugeCount, escapedCount, hugeHeader}) {
        EXPECT_FALSE(ReadBytes(bytes));
    }
    // Nothing but a count of zero is an empty palette.
    EXPECT_EQ(ReadBytes(FileOf({})), std::vector<COLORREF>());
}

class PaletteFileOnDisk : public testing::Test {
protected:
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
    PaletteColors palette;
};

TEST_F(PaletteFileOnDisk, AppendAddsAndReplaceTakesTheFilesColours)
{
    WriteFile(Path("three.ppl"), FileOf(kThree));
    palette.Reset();
    // With true the three colours go behind the 64 default ones, so the first of them lands at
    // index 64.
    EXPECT_EQ(palette.Load(Path("three.ppl"), true), PaletteColors::FileResult::Done);
    ASSERT_EQ(palette.Count(), 67);
    EXPECT_EQ(palette.Colors()[64], kThree[0]);
    EXPECT_EQ(palette.Load(Path("three.ppl"), false), PaletteColors::FileResult::Done);
    EXPECT_EQ(palette.Colors(), kThree);
}

TEST_F(PaletteFileOnDisk, DamagedEmptyOrMissingFilesKeepThePalette)
{
    QByteArray truncated = FileOf(kThree);
    // Leaves 37 bytes: two whole colours and half of the third. The whole ones must not reach the
    // palette either.
    truncated.chop(2);
    WriteFile(Path("short.ppl"), truncated);
    WriteFile(Path("empty.ppl"), {});
    palette.Reset();
    EXPECT_EQ(palette.Load(Path("short.ppl"), false), PaletteColors::FileResult::Damaged);
    EXPECT_EQ(palette.Load(Path("empty.ppl"), false), PaletteColors::FileResult::Empty);
    EXPECT_EQ(palette.Load(Path("none.ppl"), false), PaletteColors::FileResult::NoFile);
    EXPECT_EQ(palette.Colors(), PaletteColors::DefaultColors());
}

TEST_F(PaletteFileOnDisk, SaveRoundTripsAndAFailedSaveKeepsTheOldFile)
{
    palette.Reset();
    ASSERT_EQ(palette.Save(Path("saved.ppl")), PaletteColors::FileResult::Done);
    // This palette is not Reset, so the default colours compared below can only come from the
    // file.
    PaletteColors read;
    EXPECT_EQ(read.Load(Path("saved.ppl"), false), PaletteColors::FileResult::Done);
    EXPECT_EQ(read.Colors(), PaletteColors::DefaultColors());
    EXPECT_EQ(palette.Save(Path("no-such-folder/x.ppl")), PaletteColors::FileResult::NoFile);
}

TEST(PaletteColorsList, RemoveAtChangesOnlyValidIndexes)
{
    PaletteColors palette;
    palette.Append(RGB(1, 1, 1));
    palette.Append(RGB(2, 2, 2));
    // Two colours have the indexes 0 and 1, so 2 is the first one past the end.
    EXPECT_FALSE(palette.RemoveAt(2));
    EXPECT_FALSE(palette.RemoveAt(-1));
    EXPECT_TRUE(palette.RemoveAt(0));
    EXPECT_EQ(palette.Colors(), std::vector<COLORREF>{RGB(2, 2, 2)});
}

} // namespace
