/*
 * Exercises the preset list in two halves: selecting, deleting and moving presets in memory, and
 * storing the list as a library and loading it back. The file tests build a list, save it or take
 * its bytes, alter the file or the bytes, load the result into a second list and compare the two.
 * Damaged input has to leave the target list untouched, which the tests check by count and, in
 * places, by object identity. Message boxes are caught by a hook, so a test can also tell a silent
 * fallback from a reported failure.
 */
#include "tools/BrushPresetList.h"

#include "BrushTestSupport.h"
#include "platform/Archive.h"
#include "platform/MessageBoxHook.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <csignal>
#include <tuple>

#include <sys/resource.h>

namespace {

using brushtest::SamePixels;
using Mode = BrushPresetList::LibraryMode;
using Result = BrushPresetList::FileResult;

// Pointers to members let ExpectSameList compare all four bitmaps of a preset in one loop.
const KitBitmapHandle CBrushInfo::*const kImages[] = {&CBrushInfo::m_bmThumbA, &CBrushInfo::m_bmTipA,
                                                      &CBrushInfo::m_bmThumbB, &CBrushInfo::m_bmTipB};

// Gathers the scalar fields into one tuple so that a single comparison covers them. The bitmaps
// are left out because they have to be compared by pixels.
auto Fields(const CBrushInfo& b)
{
    return std::make_tuple(b.m_strName, b.m_nSize, b.m_nHardness, b.m_nType, b.m_nRoundness, b.m_nAngle,
                           b.m_fSpacing, b.m_bSpacing);
}

// Element i of a is matched with element i + offset of b. Only the count of a drives the loop, so
// extra presets in b go unnoticed and callers check the counts themselves. The ASSERT leaves this
// helper only, not the calling test.
void ExpectSameList(const BrushPresetList& a, const BrushPresetList& b, int offset = 0)
{
    for (int i = 0; i < a.GetCount(); ++i) {
        const CBrushInfo* x = a.GetAt(i);
        const CBrushInfo* y = b.GetAt(i + offset);
        ASSERT_TRUE(y) << i;
        EXPECT_EQ(Fields(*x), Fields(*y)) << i;
        for (auto image : kImages) {
            EXPECT_TRUE(SamePixels(x->*image, y->*image)) << i;
        }
    }
}

// A file that cannot be opened gives the same empty array as a file of no bytes.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Has to return void because ASSERT_TRUE returns without a value. The file is closed, and so
// flushed, when the QFile goes out of scope.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray LibraryBytes(const BrushPresetList& list)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    // One SerializeLibrary serves both directions and is not const, hence the cast; the archive's
    // store flag decides that it writes.
    const_cast<BrushPresetList&>(list).SerializeLibrary(ar, Mode::Replace);
    return bytes;
}

// The bytes come by value because QBuffer needs an array it may modify, while callers pass
// constants and temporaries.
BOOL LoadBytes(BrushPresetList& list, QByteArray bytes, Mode mode)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    return list.SerializeLibrary(ar, mode);
}

std::unique_ptr<CBrushInfo> Standard(const QString& name, int size, int hardness, int roundness, int angle)
{
    auto preset = std::make_unique<CBrushInfo>();
    // SetFields comes first because it also writes the name and the spacing. The values set after
    // it, 0.4 and FALSE, differ from the 0.25 and TRUE of the default presets, so a load that lost
    // them would show.
    brushtest::SetFields(*preset, size, hardness, roundness, angle);
    preset->m_strName = name;
    preset->m_fSpacing = 0.4f;
    preset->m_bSpacing = FALSE;
    EXPECT_TRUE(preset->CreateStandardImages(36, 36));
    return preset;
}

// Gives each file test its own temporary folder, deleted with the fixture, and a message box hook
// that is in place for the whole test.
class BrushLibrary : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // Two small presets: the library whose every prefix the truncation test reads.
    void MakeSmall(BrushPresetList& list)
    {
        list.AddBrush(Standard(QStringLiteral("ﾌﾞﾗｼ"), 2, 100, 100, 0));
        list.AddBrush(Standard(QStringLiteral("B"), 3, 0, 50, 30));
    }

    QTemporaryDir dir;
    MessageBoxHook boxes;
};

TEST(BrushPresets, TheDefaultsAreTenStandardBrushesInTheirOrder)
{
    struct Row {
        const char* name;
        int size;
        int hardness;
    };
    // "10 Pixels Brush" and "15 Pixels Brush" each occur twice with different hardness, so a name
    // does not identify a preset and the rows are checked by position.
    const Row expected[] = {{"1 Pixel Brush", 1, 100},   {"2 Pixels Brush", 2, 100},  {"3 Pixels Brush", 3, 100},
                            {"10 Pixels Brush", 10, 100}, {"15 Pixels Brush", 15, 100}, {"5 Pixels Brush", 5, 50},
                            {"10 Pixels Brush", 10, 50},  {"15 Pixels Brush", 15, 0},   {"30 Pixels Brush", 30, 50},
                            {"50 Pixels Brush", 50, 50}};
    BrushPresetList list;
    list.ResetToDefaults();
    ASSERT_EQ(list.GetCount(), 10);
    for (int i = 0; i < 10; ++i) {
        const CBrushInfo* b = list.GetAt(i);
        EXPECT_EQ(b->m_strName, QString::fromLatin1(expected[i].name)) << i;
        // Type 0, roundness 100, angle 0 and the spacing pair are common to all ten, so the table
        // holds only what varies.
        EXPECT_EQ(std::make_tuple(b->m_nSize, b->m_nHardness, b->m_nType, b->m_nRoundness, b->m_nAngle, b->m_fSpacing,
                                  b->m_bSpacing),
                  std::make_tuple(expected[i].size, expected[i].hardness, 0, 100, 0, 0.25f, TRUE))
            << i;
        EXPECT_EQ(b->m_bmThumbA.Width, 36);
        EXPECT_EQ(b->m_bmThumbB.Height, 36);
    }
    // Before any selection the first preset stands in for the current one.
    EXPECT_EQ(list.GetCurrentIndex(), -1);
    EXPECT_EQ(list.GetCurrentBrush(), list.GetAt(0));
}

TEST(BrushPresets, SelectingClampsAndDeletingKeepsTheIndexOrTakesTheNewLast)
{
    // Plain TESTs have no fixture, so the hook that catches the refusal message is created here.
    MessageBoxHook boxes;
    BrushPresetList list;
    list.ResetToDefaults();
    // SelectBrush returns the index it settled on: 42 is cut to 9, the last of ten, and -3 is
    // raised to 0.
    EXPECT_EQ(list.SelectBrush(42), 9);
    EXPECT_EQ(list.SelectBrush(-3), 0);

    list.SelectBrush(3);
    // The pointer is taken before the deletion. Preset 4 then slides to index 3, and comparing
    // addresses shows that it is the same object and not a copy.
    CBrushInfo* next = list.GetAt(4);
    ASSERT_TRUE(list.DeleteCurrentBrush());
    EXPECT_EQ(list.GetCurrentIndex(), 3);
    EXPECT_EQ(list.GetCurrentBrush(), next);

    // Nine presets are left, so 8 is the last. Deleting it leaves no successor at that index, and
    // the selection falls back to 7.
    list.SelectBrush(8);
    ASSERT_TRUE(list.DeleteCurrentBrush());
    EXPECT_EQ(list.GetCount(), 8);
    EXPECT_EQ(list.GetCurrentIndex(), 7);

    while (list.GetCount() > 1) {
        ASSERT_TRUE(list.DeleteCurrentBrush());
    }
    // Has to be checked before the next call, since refusing to delete the only preset is what
    // brings up the message.
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_FALSE(list.DeleteCurrentBrush());
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("1つ以上のﾌﾞﾗｼを登録する必要があります。"));
}

TEST(BrushPresets, DeletingBeforeAnySelectionRemovesTheFirst)
{
    MessageBoxHook boxes;
    BrushPresetList list;
    list.ResetToDefaults();
    // Nothing is selected and the index is still -1. The deletion takes preset 0, the former
    // second moves up, and the index becomes a real 0.
    CBrushInfo* second = list.GetAt(1);
    ASSERT_TRUE(list.DeleteCurrentBrush());
    EXPECT_EQ(list.GetAt(0), second);
    EXPECT_EQ(list.GetCurrentIndex(), 0);
}

TEST(BrushPresets, MovingAPresetKeepsTheCurrentOne)
{
    BrushPresetList list;
    list.ResetToDefaults();
    CBrushInfo* first = list.GetAt(0);
    CBrushInfo* current = list.GetAt(5);
    list.SelectBrush(5);
    // The target is the final position. Taking out preset 0 shifts presets 1 to 7 down by one, so
    // the current one goes from 5 to 4 while the moved one lands at 7.
    ASSERT_TRUE(list.MoveBrush(0, 7));
    EXPECT_EQ(list.GetAt(7), first);
    EXPECT_EQ(list.GetCurrentBrush(), current);
    EXPECT_EQ(list.GetCurrentIndex(), 4);
    // Here the current preset itself is moved, and the index has to follow it.
    ASSERT_TRUE(list.MoveBrush(4, 0));
    EXPECT_EQ(list.GetAt(0), current);
    EXPECT_EQ(list.GetCurrentIndex(), 0);
    // With ten presets 9 is the last valid target. A move onto its own place is refused as well.
    EXPECT_FALSE(list.MoveBrush(0, 10));
    EXPECT_FALSE(list.MoveBrush(2, 2));
}

TEST_F(BrushLibrary, ReplacingWithASavedLibraryGivesTheSamePresetsAndAppendingASecondCopy)
{
    const QString picture = PathOf(QStringLiteral("picture.png"));
    // Neither square nor symmetrical: black covers only the left half of row 5.
    QImage image(40, 20, QImage::Format_RGB888);
    image.fill(Qt::white);
    for (int x = 0; x < 20; ++x)
        image.setPixelColor(x, 5, Qt::black);
    ASSERT_TRUE(image.save(picture));

    BrushPresetList saved;
    saved.ResetToDefaults();
    saved.AddBrush(Standard(QStringLiteral("丸い筆 ﾌﾞﾗｼ"), 44, 30, 40, 120));
    auto imageBrush = std::make_unique<CBrushInfo>();
    brushtest::SetFields(*imageBrush, 30, 100, 100, 0);
    // Must follow SetFields, which resets the type to 0.
    imageBrush->m_nType = 1;
    imageBrush->m_strName = QStringLiteral("画像ﾌﾞﾗｼ");
    ASSERT_TRUE(imageBrush->CreateImageBrush(picture, 36, 36));
    saved.AddBrush(std::move(imageBrush));
    const QString path = PathOf(QStringLiteral("mine.PBL"));
    ASSERT_EQ(saved.SaveLibrary(path), Result::Done);
    // The first byte is the length of the text after it: 0x16 is 22 characters.
    EXPECT_TRUE(Bytes(path).startsWith(QByteArray("\x16MerovelPhoto Brush 1.0")));

    BrushPresetList read;
    // This preset has to vanish: after Replace the count is 12, the ten defaults and two added
    // ones, not 13.
    read.AddBrush(Standard(QStringLiteral("old"), 5, 50, 100, 0));
    ASSERT_EQ(read.LoadLibrary(path, Mode::Replace), Result::Done);
    ASSERT_EQ(read.GetCount(), 12);
    ExpectSameList(saved, read);

    ASSERT_EQ(read.LoadLibrary(path, Mode::Append), Result::Done);
    ASSERT_EQ(read.GetCount(), 24);
    // The offset of 12 skips the first copy, so the appended presets 12 to 23 are compared with
    // the saved 0 to 11.
    ExpectSameList(saved, read, 12);
}

TEST_F(BrushLibrary, EveryTruncationOfALibraryIsRefusedAndLeavesTheListAsItWas)
{
    BrushPresetList small;
    MakeSmall(small);
    const QByteArray whole = LibraryBytes(small);
    BrushPresetList list;
    list.AddBrush(Standard(QStringLiteral("kept"), 4, 100, 100, 0));
    CBrushInfo* kept = list.GetAt(0);
    // Stops one short of the full size, so each proper prefix is tried, from no bytes up to all
    // but the last. Append mode makes a partly read library visible as a count above 1.
    for (qsizetype length = 0; length < whole.size(); ++length) {
        EXPECT_FALSE(LoadBytes(list, whole.left(length), Mode::Append)) << length;
        ASSERT_EQ(list.GetCount(), 1) << length;
        EXPECT_EQ(list.GetAt(0), kept);
    }
    // The complete bytes must load, otherwise the refusals above would prove nothing.
    EXPECT_TRUE(LoadBytes(list, whole, Mode::Replace));
    ExpectSameList(small, list);
}

TEST_F(BrushLibrary, AHeaderOneCharacterOffOrAnotherClassIsRefused)
{
    BrushPresetList small;
    MakeSmall(small);
    QByteArray wrongHeader = LibraryBytes(small);
    // Index 0 is the length byte, so index 5 is the "v" of the name. The length stays right and
    // only the text differs.
    wrongHeader[5] = 'p';
    // The header, one element, and a new-class tag naming a class that is not a brush.
    QByteArray otherClass("\x16MerovelPhoto Brush 1.0\x01\x00\xff\xff\x01\x00\x06\x00" "CLayer", 33);
    for (const QByteArray& bytes : {wrongHeader, otherClass}) {
        BrushPresetList list;
        list.ResetToDefaults();
        EXPECT_FALSE(LoadBytes(list, bytes, Mode::Append));
        EXPECT_EQ(list.GetCount(), 10);
    }
}

TEST_F(BrushLibrary, ALibraryOfNoPresetsNeverEmptiesTheList)
{
    BrushPresetList none;
    const QString path = PathOf(QStringLiteral("none.PBL"));
    ASSERT_EQ(none.SaveLibrary(path), Result::Done);
    // The length is given because the two zero bytes of the count would otherwise end the string:
    // 23 header bytes and 2 for the count make 25.
    EXPECT_EQ(Bytes(path), QByteArray("\x16MerovelPhoto Brush 1.0\x00\x00", 25));

    BrushPresetList list;
    list.ResetToDefaults();
    // Replacing with nothing would leave an empty list, so it is reported as damage, while
    // appending nothing succeeds and changes nothing.
    EXPECT_EQ(list.LoadLibrary(path, Mode::Replace), Result::Damaged);
    EXPECT_EQ(list.GetCount(), 10);
    EXPECT_EQ(list.LoadLibrary(path, Mode::Append), Result::Done);
    EXPECT_EQ(list.GetCount(), 10);

    // As "Current.PBL" it counts as missing.
    ASSERT_TRUE(QFile::copy(path, PathOf(QStringLiteral("Current.PBL"))));
    BrushPresetList current;
    current.LoadCurrentLibrary(dir.path());
    EXPECT_EQ(current.GetCount(), 10);
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(BrushLibrary, FilesOfNoBytesHoldNothingAndMissingFilesCannotBeOpened)
{
    const QString empty = PathOf(QStringLiteral("empty.PBL"));
    WriteBytes(empty, QByteArray());
    BrushPresetList list;
    list.ResetToDefaults();
    EXPECT_EQ(list.LoadLibrary(empty, Mode::Replace), Result::Empty);
    EXPECT_EQ(list.LoadLibrary(PathOf(QStringLiteral("absent.PBL")), Mode::Replace), Result::CannotOpen);
    EXPECT_EQ(list.GetCount(), 10);
}

TEST_F(BrushLibrary, CurrentLibraryComesBackNextRunWhateverTheCaseOfItsName)
{
    BrushPresetList saved;
    MakeSmall(saved);
    // Neither folder level exists yet, so saving has to create both.
    const QString folder = PathOf(QStringLiteral("Presets/Brushs/"));
    saved.SaveCurrentLibrary(folder);
    ASSERT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("Current.PBL"))));
    // The saved file is renamed to lower case, so on a case-sensitive file system the exact name
    // "Current.PBL" is gone and has to be matched without regard to case.
    ASSERT_TRUE(QFile::rename(QDir(folder).filePath(QStringLiteral("Current.PBL")),
                              QDir(folder).filePath(QStringLiteral("current.pbl"))));

    BrushPresetList next;
    next.LoadCurrentLibrary(folder);
    ASSERT_EQ(next.GetCount(), 2);
    ExpectSameList(saved, next);
    EXPECT_EQ(BrushPresetList::CurrentLibraryPath(folder), QDir(folder).filePath(QStringLiteral("current.pbl")));
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(BrushLibrary, ADamagedOrMissingCurrentLibraryGivesTheDefaults)
{
    BrushPresetList first;
    first.LoadCurrentLibrary(dir.path());
    EXPECT_EQ(first.GetCount(), 10);
    EXPECT_EQ(boxes.Count(), 0u);

    // A valid header followed by a count of 5 and no presets. Unlike a missing file, this one is
    // reported, exactly once.
    WriteBytes(PathOf(QStringLiteral("Current.PBL")), QByteArray("\x16MerovelPhoto Brush 1.0\x05\x00", 25));
    BrushPresetList damaged;
    damaged.LoadCurrentLibrary(dir.path());
    EXPECT_EQ(damaged.GetCount(), 10);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("ﾌﾞﾗｼﾃｰﾌﾞﾙﾌｧｲﾙは破損しています。"));
    EXPECT_EQ(boxes.Last().caption, QStringLiteral("MerPhoto"));
    // The mask separates the icon from the button bits held in the same value.
    EXPECT_EQ(boxes.Last().type & MB_ICONMASK, MB_ICONSTOP);
}

TEST_F(BrushLibrary, AFailedSaveKeepsThePreviousCurrentLibrary)
{
    BrushPresetList good;
    MakeSmall(good);
    good.SaveCurrentLibrary(dir.path());
    const QString path = PathOf(QStringLiteral("Current.PBL"));
    const QByteArray before = Bytes(path);

    // A full disc: no file of this process may grow past the old library,
    // so the larger one fails part-way.
    BrushPresetList larger;
    larger.ResetToDefaults();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which would end the process by default. Ignored, it
    // lets the write fail with an error that the save can handle.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without privileges.
    full.rlim_cur = rlim_t(before.size());
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    larger.SaveCurrentLibrary(dir.path());
    // Limit and signal handler are restored before the checks, as a failing ASSERT would leave the
    // test and pass the limit on to those after it.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("ﾌﾞﾗｼﾃｰﾌﾞﾙﾌｧｲﾙは破損しています。"));
    EXPECT_EQ(Bytes(path), before);
    // The folder may hold nothing else, so a partly written file left behind by the failed save
    // would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Current.PBL")});
}

} // namespace
