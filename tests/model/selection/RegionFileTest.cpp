/*
 * Checks saving a selection to a region file and loading it back. A file is a length-prefixed
 * header, the x and y offset, the image's byte count and a PNG of the mask. The helpers build such
 * files by hand, so the layout is tested apart from the code that writes it, and damaged variants
 * are easy to make. Tests drive a CRegion from the fixture, then compare its mask, gate and
 * offset, and look at which message boxes came up.
 */
#include "model/selection/RegionFile.h"

#include "model/selection/RegionTestSupport.h"
#include "kit/KitBitmapOps.h"
#include "kit/KitColorResolution.h"
#include "kit/KitFile.h"
#include "kit/KitLimits.h"
#include "platform/Archive.h"
#include "platform/MessageBoxHook.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>
#include <functional>

namespace {

using namespace regiontest;

const char kHeader[] = "Region Data File Ver\t1.0";

// The bytes are taken while the archive is still open, so they hold what has reached the buffer
// when SerializeFile returns.
QByteArray SaveToBytes(CRegion& region, BOOL* result)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    *result = SerializeFile(region, ar, FALSE, REGION_NEW);
    return buffer.data();
}

BOOL LoadFromBytes(CRegion& region, const QByteArray& bytes, int mode)
{
    // QBuffer needs a non-const array, hence the copy.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    return SerializeFile(region, ar, TRUE, mode);
}

// A file of the layout by hand: header, offset, and the image block as given.
QByteArray FileBytes(const char* header, int x, int y, const QByteArray& image)
{
    QByteArray bytes;
    // One length byte is enough for the header's 24 characters. The offset then starts at byte 25,
    // the image size at 33 and the image at 37.
    bytes.append(char(std::strlen(header)));
    bytes.append(header);
    // Written as little-endian whatever the host's byte order.
    for (const qint32 value : {qint32(x), qint32(y), qint32(image.size())}) {
        char le[4];
        qToLittleEndian(value, le);
        bytes.append(le, 4);
    }
    return bytes + image;
}

QByteArray PngOf(const Rows& rows)
{
    OwnedMask mask(rows);
    QByteArray png;
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(KitSaveBitmapToMemory(&mask.bitmap, &png, KIT_FORMAT_PNG, 0, 0), KIT_SUCCESS);
    return png;
}

struct RegionFile : RegionFixture {
    // Catches the message boxes, so that tests can count them and read the last one's text and
    // type.
    MessageBoxHook boxes;

    void Select(const Rows& rows, int x, int y)
    {
        // The mask is released on return, so the region must not depend on it afterwards. A failed
        // ASSERT here ends only Select, and the test carries on.
        OwnedMask mask(rows);
        ASSERT_TRUE(region.SetFromMask(&mask.bitmap, x, y, REGION_NEW));
    }
};

TEST_F(RegionFile, WritesTheLayoutAndReadsItBack)
{
    const Rows shape = Picture({"##.", ".##"});
    Select(shape, -1, 7);  // partly off the canvas, so the offset is kept as it is
    BOOL saved = FALSE;
    const QByteArray bytes = SaveToBytes(region, &saved);
    ASSERT_TRUE(saved);
    // Mask and offset are read back from the region, so the file is compared with what the region
    // actually holds.
    const Rows stored = Mask();
    const CPoint at = region.GetOffset();
    EXPECT_EQ(bytes, FileBytes(kHeader, at.x, at.y, PngOf(stored)));

    // Without this the checks below could pass on the old selection even if loading did nothing.
    region.Deselect();
    ASSERT_TRUE(LoadFromBytes(region, bytes, REGION_NEW));
    ExpectConsistent();
    EXPECT_EQ(region.GetOffset(), at);
    EXPECT_EQ(Mask(), stored);
    EXPECT_EQ(boxes.Count(), 0u);
}

struct ModeCase {
    const char* name;
    int mode;
    std::vector<std::string> expected;  // the gate mask over the 8 x 8 canvas, first 4 rows
};

class RegionFileModes : public RegionFile, public testing::WithParamInterface<ModeCase> {};

// The current selection covers columns 0..3, the file columns 2..5, of rows 0..1.
TEST_P(RegionFileModes, CombinesWithTheCurrentSelection)
{
    const QByteArray file = FileBytes(kHeader, 2, 0, PngOf(Picture({"####", "####"})));
    Select(Picture({"####", "####"}), 0, 0);
    ASSERT_TRUE(LoadFromBytes(region, file, GetParam().mode));
    Rows gate = Gate();
    // Only as many rows as the case lists are compared.
    gate.resize(GetParam().expected.size());
    EXPECT_EQ(gate, Picture(GetParam().expected));
}

// With columns 0 to 3 selected and 2 to 5 in the file, New gives 2 to 5, Add 0 to 5, Subtract 0 to
// 1 and Intersect 2 to 3. Subtract takes the file away from the current selection, not the other
// way round.
INSTANTIATE_TEST_SUITE_P(
    All, RegionFileModes,
    testing::Values(ModeCase{"New", REGION_NEW, {"..####..", "..####..", "........"}},
                    ModeCase{"Add", REGION_ADD, {"######..", "######..", "........"}},
                    ModeCase{"Subtract", REGION_SUBTRACT, {"##......", "##......", "........"}},
                    ModeCase{"Intersect", REGION_INTERSECT, {"..##....", "..##....", "........"}}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(RegionFile, SelectionOffTheCanvasIsCentredWithANote)
{
    // At (500, 500) the selection lies wholly outside this 100 x 100 canvas. The load still
    // succeeds, and the box is information, not an error.
    Bind(100, 100);
    const QByteArray file = FileBytes(kHeader, 500, 500, PngOf(Picture({"###", "###"})));
    ASSERT_TRUE(LoadFromBytes(region, file, REGION_NEW));
    EXPECT_EQ(region.GetOffset(), CPoint(48, 49));  // trunc(97 / 2), trunc(98 / 2)
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("選択領域を読み込みます。"));
    EXPECT_EQ(boxes.Last().type & MB_ICONMASK, MB_ICONINFORMATION);
}

struct BadFile {
    const char* name;
    QByteArray bytes;
    // False only for a header of another version, which is refused without a box.
    bool message;  // the format error is shown
};

class RegionFileBad : public RegionFile, public testing::WithParamInterface<BadFile> {};

TEST_P(RegionFileBad, KeepsTheSelection)
{
    Select(Picture({"##", "##"}), 3, 3);
    const Rows before = Gate();
    // REGION_NEW would replace the selection on success, so an unchanged gate and offset show that
    // nothing is applied before the whole file has been read.
    EXPECT_FALSE(LoadFromBytes(region, GetParam().bytes, REGION_NEW));
    EXPECT_EQ(Gate(), before);
    EXPECT_EQ(region.GetOffset(), CPoint(3, 3));
    ASSERT_EQ(boxes.Count(), GetParam().message ? 1u : 0u);
    if (GetParam().message) {
        EXPECT_EQ(boxes.Last().text, QStringLiteral("ﾌｧｲﾙ形式に誤りがあります。"));
    }
}

// A cut of zero or more keeps that many bytes from the start; a negative one drops that many from
// the end.
QByteArray Truncated(int cut)
{
    const QByteArray whole = FileBytes(kHeader, 1, 1, PngOf(Picture({"#"})));
    return whole.left(cut < 0 ? whole.size() + cut : cut);
}

// The cuts follow the layout: 10 falls inside the header, 30 inside the y value at bytes 29 to 32,
// and -5 inside the PNG. The last case keeps 33 bytes, up to the image size, and puts 2147483647
// there with no data behind it. A change of header length moves these positions.
INSTANTIATE_TEST_SUITE_P(
    All, RegionFileBad,
    testing::Values(BadFile{"ForeignHeader", FileBytes("Region Data File Ver\t2.0", 0, 0, PngOf({{255}})), false},
                    BadFile{"ImageDoesNotDecode", FileBytes(kHeader, 0, 0, QByteArray("\x89PNG garbage", 12)), true},
                    BadFile{"NoImage", FileBytes(kHeader, 0, 0, QByteArray()), true},
                    BadFile{"EmptyFile", QByteArray(), true},
                    BadFile{"CutInHeader", Truncated(10), true},
                    BadFile{"CutInOffset", Truncated(30), true},
                    BadFile{"CutInImage", Truncated(-5), true},
                    BadFile{"LengthPastTheEnd", FileBytes(kHeader, 0, 0, QByteArray()).left(33) + "\xff\xff\xff\x7f", true}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// The program writes selections as wide as its canvases, up to 30000 a side; they reopen.
TEST_F(RegionFile, SelectionWiderThanTheCodecPolicyReopens)
{
    KitBitmapHandle wide;
    InitBitmapHandle(&wide);
    // A single row reaches the width limit with little memory. White marks each pixel as selected.
    ASSERT_EQ(KitAllocateBitmap(&wide, KIT_MAX_IMAGE_SIDE, 1, 8), 1);
    KitFillBitmap(&wide, RGB(255, 255, 255));
    QByteArray png;
    ASSERT_EQ(KitSaveBitmapToMemory(&wide, &png, KIT_FORMAT_PNG, 0, 0), KIT_SUCCESS);
    KitFreeBitmap(&wide);
    ASSERT_TRUE(LoadFromBytes(region, FileBytes(kHeader, 0, 0, png), REGION_NEW));
    EXPECT_TRUE(region.HasSelection());
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(RegionFile, SaveWithoutSelectionFailsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sel.rgn");
    Select(Picture({"#"}), 2, 2);
    // The first save leaves a good file, which the failed one must not touch.
    ASSERT_TRUE(SaveSelectionFile(region, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // Closed so that the second save is free to write and the same QFile can be opened again
    // below.
    file.close();

    region.Deselect();
    EXPECT_FALSE(SaveSelectionFile(region, path));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("選択領域の保存中にﾒﾓﾘｴﾗｰが発生しました。"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);

    // The kept file must also still load, bringing back the selection that was dropped.
    EXPECT_TRUE(LoadSelectionFile(region, path, REGION_NEW));
    EXPECT_EQ(region.GetOffset(), CPoint(2, 2));
}

// Masks of older writers: palette images are read as grey levels.
TEST_F(RegionFile, PaletteImageIsReadAsGrey)
{
    // Four bits can hold indices of 0 to 15 only, so a 255 at the right end has to come from the
    // palette and not from the raw index. The middle value is not compared.
    OwnedMask grey(Rows{{0, 128, 255}});
    KitBitmapHandle indexed{};
    ASSERT_EQ(KitChangeColorResolution(&grey.bitmap, &indexed, 4, 0, nullptr, 0), KIT_SUCCESS);
    QByteArray png;
    ASSERT_EQ(KitSaveBitmapToMemory(&indexed, &png, KIT_FORMAT_PNG, 0, 0), KIT_SUCCESS);
    KitFreeBitmap(&indexed);
    ASSERT_TRUE(LoadFromBytes(region, FileBytes(kHeader, 0, 0, png), REGION_NEW));
    const Rows mask = Mask();
    ASSERT_EQ(mask.size(), 1u);
    EXPECT_EQ(mask[0].front(), 0);
    EXPECT_EQ(mask[0].back(), 255);
}

} // namespace

namespace {

struct RgnSeed {
    const char* name;
    // Makes the selection on the region it is given. Each seed starts with REGION_NEW, which
    // clears what the seed before it left.
    std::function<void(CRegion&)> select;
};

// The fuzz target's seed corpus. With MERPHOTO_WRITE_RGN_SEEDS set to a
// folder (fuzz/corpus/rgn), the seeds are written there.
TEST_F(RegionFile, SeedsLoadBackAsSaved)
{
    // Large enough for the second part of two_parts, which reaches (60, 44).
    Bind(64, 48);
    const RgnSeed seeds[] = {
        {"rect", [](CRegion& r) { r.CreateRect(2, 3, 10, 9, 0.0, REGION_NEW); }},
        {"feathered_ellipse", [](CRegion& r) { r.CreateEllipse(5, 5, 30, 20, TRUE, 2.0, REGION_NEW); }},
        {"off_the_edge", [](CRegion& r) { r.CreateRect(-4, -6, 8, 5, 0.0, REGION_NEW); }},
        {"two_parts",
         [](CRegion& r) {
             r.CreateRect(0, 0, 4, 4, 0.0, REGION_NEW);
             r.CreateRect(40, 30, 60, 44, 0.0, REGION_ADD);
         }},
    };
    // Empty when the variable is not set, and then the loop only checks the round trip and writes
    // no files.
    const QByteArray target = qgetenv("MERPHOTO_WRITE_RGN_SEEDS");
    for (const RgnSeed& seed : seeds) {
        seed.select(region);
        BOOL saved = FALSE;
        const QByteArray bytes = SaveToBytes(region, &saved);
        ASSERT_TRUE(saved) << seed.name;
        // Taken before Deselect, as they are the reference for the reloaded selection.
        const Rows mask = Mask();
        const CPoint at = region.GetOffset();
        region.Deselect();
        ASSERT_TRUE(LoadFromBytes(region, bytes, REGION_NEW)) << seed.name;
        EXPECT_EQ(Mask(), mask) << seed.name;
        EXPECT_EQ(region.GetOffset(), at) << seed.name;
        if (target.isEmpty())
            continue;
        QFile out(QDir(QString::fromLocal8Bit(target)).filePath(QString::fromLatin1(seed.name) + ".rgn"));
        // Opening for writing truncates, so an older seed of the same name is replaced.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << seed.name;
        out.write(bytes);
    }
    // The off_the_edge seed still overlaps the canvas, so loading it must not bring up the
    // centring note.
    EXPECT_EQ(boxes.Count(), 0u);
}

} // namespace
