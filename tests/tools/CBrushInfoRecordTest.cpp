/*
 * Checks how a CBrushInfo preset is stored in an archive and read back. Store turns a preset into
 * bytes and Load reads such bytes into another preset, so the tests can compare the bytes by
 * offset, the presets field by field, or a second store with the first. The damage tests start
 * from a good record, change one part through WithNumber or WithFirstBlock, and expect Load to
 * throw and leave its target alone. The offsets hold only for the preset MakeStandard builds,
 * because the numbers start right behind a name of variable length.
 */
#include "tools/CBrushInfo.h"

#include "BrushTestSupport.h"
#include "kit/KitFile.h"
#include "model/formats/ScrambleTag.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using archivetest::Load;
using archivetest::Store;
using brushtest::SamePixels;

// Pointers to the image members, so that one loop can compare or inspect the same image in
// different presets through preset.*image.
const KitBitmapHandle CBrushInfo::*const kImages[] = {&CBrushInfo::m_bmThumbA, &CBrushInfo::m_bmTipA,
                                                      &CBrushInfo::m_bmThumbB, &CBrushInfo::m_bmTipB};

// Compares the stored fields one by one, then the pixels of the four images. A mismatch does not
// stop the comparison, so one run reports each field that differs.
void ExpectSamePreset(const CBrushInfo& a, const CBrushInfo& b)
{
    EXPECT_EQ(a.m_strName, b.m_strName);
    EXPECT_EQ(a.m_nSize, b.m_nSize);
    EXPECT_EQ(a.m_nHardness, b.m_nHardness);
    EXPECT_EQ(a.m_nType, b.m_nType);
    EXPECT_EQ(a.m_nRoundness, b.m_nRoundness);
    EXPECT_EQ(a.m_nAngle, b.m_nAngle);
    // Exact equality is meant, although this is a float: the record holds its four bytes
    // unchanged, so nothing is rounded on the way.
    EXPECT_EQ(a.m_fSpacing, b.m_fSpacing);
    EXPECT_EQ(a.m_bSpacing, b.m_bSpacing);
    for (auto image : kImages) {
        EXPECT_TRUE(SamePixels(a.*image, b.*image));
    }
}

// A standard preset with every field away from its default.
void MakeStandard(CBrushInfo& preset)
{
    // Size 30, hardness 50, roundness 60, angle 45. The four values differ from each other, so two
    // fields swapped in the record would show.
    brushtest::SetFields(preset, 30, 50, 60, 45);
    preset.m_strName = QStringLiteral("ﾌﾞﾗｼ 30");
    preset.m_fSpacing = 0.37f;
    preset.m_bSpacing = FALSE;
    ASSERT_TRUE(preset.CreateStandardImages(36, 36));
}

// Reads four bytes at any offset, aligned or not. There is no bounds check, so offset + 4 must lie
// within bytes.
qint32 Int32At(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// Offsets in the record of a preset named "ﾌﾞﾗｼ 30" (7 bytes in code page 932).
constexpr qsizetype kNumbers = 1 + 7;
// 8 + 28 = 36, behind the length byte, the name and seven numbers of four bytes each.
constexpr qsizetype kFirstTag = kNumbers + 7 * 4;
// 36 + 1 + 8 = 45: the tag has its own length byte and eight characters. The first block's
// four-byte length stands here.
constexpr qsizetype kFirstBlock = kFirstTag + 1 + 8;

TEST(BrushRecordTest, LayoutIsNameNumbersAndScrambledTagsBeforePngBlocks)
{
    CBrushInfo preset;
    MakeStandard(preset);
    const QByteArray bytes = Store(preset);
    EXPECT_EQ(BYTE(bytes[0]), 7);
    // In record order: size, hardness, spacing, spacing flag, angle, roundness, type. WithNumber
    // uses the same indices.
    const qint32 expected[] = {30, 50, 0, FALSE, 45, 60, 0};  // spacing is checked by its bits below
    for (int i = 0; i < 7; ++i) {
        if (i != 2) {
            EXPECT_EQ(Int32At(bytes, kNumbers + 4 * i), expected[i]) << "number " << i;
        }
    }
    const float spacing = 0.37f;
    // Number 2 starts 2 * 4 = 8 bytes behind kNumbers. Comparing raw bytes shows that the float is
    // neither rounded nor converted to an integer.
    EXPECT_EQ(bytes.mid(kNumbers + 8, 4), QByteArray(reinterpret_cast<const char*>(&spacing), 4));

    QByteArray tag("ThumbSec");
    ScrambleTag8(tag);
    EXPECT_EQ(BYTE(bytes[kFirstTag]), 8);
    EXPECT_EQ(bytes.mid(kFirstTag + 1, 8), tag);
    // Walks the blocks by their own lengths, since the size of a PNG is not known beforehand. The
    // second tag stands between block 1 and block 2 and is stepped over with its length byte, 9
    // bytes in all.
    qsizetype at = kFirstBlock;
    for (int block = 0; block < 4; ++block) {
        if (block == 2) {
            QByteArray imageTag("ImageSec");
            ScrambleTag8(imageTag);
            EXPECT_EQ(bytes.mid(at, 9), char(8) + imageTag);
            at += 9;
        }
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + at);
        EXPECT_TRUE(bytes.mid(at + 4, 8).startsWith("\x89PNG")) << "block " << block;
        // The stored length does not count its own four bytes, hence the extra 4.
        at += 4 + qsizetype(length);
    }
    // Ending exactly at the size proves that nothing follows the fourth block and that each length
    // was right.
    EXPECT_EQ(at, bytes.size());
}

class BrushRoundTripTest : public testing::TestWithParam<const char*> {};

// Stored, read back and stored again: the same fields, the same pixels and
// the same bytes, for a standard brush, an image brush and a preset whose
// images were never made (its blocks are empty and read back empty).
TEST_P(BrushRoundTripTest, ReadsBackFieldForFieldAndByteForByte)
{
    // Made a std::string so that == compares the text; on const char* it would compare addresses.
    const std::string kind = GetParam();
    CBrushInfo preset;
    if (kind == "Standard") {
        MakeStandard(preset);
    } else if (kind == "Image") {
        MakeStandard(preset);
        preset.m_nType = 1;
        preset.m_nSize = 40;
        // An empty path rebuilds from the preset's own tip, so MakeStandard has to run first to
        // provide one. No picture file is needed.
        ASSERT_TRUE(preset.CreateImageBrush(QString(), 36, 36));
    } else {
        brushtest::SetFields(preset, 5, 100, 100, 0);
    }
    const QByteArray first = Store(preset);
    CBrushInfo read;
    Load(read, first);
    ExpectSamePreset(preset, read);
    for (auto image : kImages) {
        // A preset without images must read back with null bits, and the other two kinds with real
        // ones; equal pixels alone would not tell these apart as clearly.
        EXPECT_EQ((read.*image).Bits() == nullptr, kind == "NoImages");
    }
    // Also covers what ExpectSamePreset does not look at, such as the tags and the block lengths.
    EXPECT_EQ(Store(read), first);
}

// The parameter becomes part of the test name, so each string must be unique and hold only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Records, BrushRoundTripTest, testing::Values("Standard", "Image", "NoImages"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(BrushRecordTest, ALibraryListCreatesPresetsByClassName)
{
    std::vector<std::unique_ptr<CBrushInfo>> presets;
    presets.push_back(std::make_unique<CBrushInfo>());
    MakeStandard(*presets.back());
    QByteArray bytes;
    {
        // The inner scope ends the archive first and the buffer after it, so writing is over
        // before bytes is examined.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        CArchive ar(&buffer, CArchive::store);
        ar.WriteObjectList(presets);
    }
    EXPECT_TRUE(bytes.contains("CBrushInfo"));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    const auto read = ar.ReadObjectList<CBrushInfo>({RUNTIME_CLASS(CBrushInfo)});
    ASSERT_EQ(read.size(), 1u);
    ExpectSamePreset(*presets.front(), *read.front());
}

TEST(BrushRecordTest, TagsAreReadButNotChecked)
{
    CBrushInfo preset;
    MakeStandard(preset);
    QByteArray bytes = Store(preset);
    // Eight characters replace eight, so the length byte stays right and the blocks behind keep
    // their offsets. Only the tag's text is wrong.
    bytes.replace(kFirstTag + 1, 8, "Whatever");
    CBrushInfo read;
    Load(read, bytes);
    ExpectSamePreset(preset, read);
}

// A PNG block of the given picture, as a record would hold it.
QByteArray PngOf(int width, int height, int bits)
{
    KitBitmapHandle bitmap;
    InitBitmapHandle(&bitmap);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(KitAllocateBitmap(&bitmap, width, height, bits), 1);
    // Runs over the bytes of a row, not its pixels, so that 24-bit rows are filled to their end
    // too. The values wrap at 256: x = 7, y = 0 gives 280, stored as 24.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < bitmap.BytesPerLine; ++x)
            bitmap.Row(y)[x] = BYTE(x * 40 + y);
    QByteArray block;
    EXPECT_EQ(KitSaveBitmapToMemory(&bitmap, &block, KIT_FORMAT_PNG, 0, 2), KIT_SUCCESS);
    KitFreeBitmap(&bitmap);
    return block;
}

// The first block swapped for another.
QByteArray WithFirstBlock(QByteArray record, const QByteArray& block)
{
    // The old length tells how much to cut out. The new block comes with its own length, so the
    // rest of the record still follows correctly and only the block's content can cause a refusal.
    const quint32 length = qFromLittleEndian<quint32>(record.constData() + kFirstBlock);
    QByteArray framed(4, '\0');
    qToLittleEndian<quint32>(quint32(block.size()), framed.data());
    record.replace(kFirstBlock, 4 + qsizetype(length), framed + block);
    return record;
}

// Overwrites one of the seven numbers in place. The record is a copy, so the caller's bytes stay
// as they were, and the length does not change.
QByteArray WithNumber(QByteArray record, int index, qint32 value)
{
    qToLittleEndian<qint32>(value, record.data() + kNumbers + 4 * index);
    return record;
}

// One way to spoil a good record: damage receives the whole record and returns the changed one.
// The name ends up in the test name.
struct DamageCase {
    const char* name;
    std::function<QByteArray(const QByteArray&)> damage;
};

// Each entry changes a single thing, so a refusal can be traced to it. 301 and 101 lie one above
// the largest size and roundness, and the huge numbers show that a value is refused before
// anything is built from it.
const DamageCase kDamageCases[] = {
    {"SizeZero", [](const QByteArray& r) { return WithNumber(r, 0, 0); }},
    {"SizeAboveTheRange", [](const QByteArray& r) { return WithNumber(r, 0, 301); }},
    {"SizeHuge", [](const QByteArray& r) { return WithNumber(r, 0, 1'000'000'000); }},
    {"AngleNegative", [](const QByteArray& r) { return WithNumber(r, 4, -1); }},
    {"AngleHuge", [](const QByteArray& r) { return WithNumber(r, 4, 2'000'000'000); }},
    {"Roundness101", [](const QByteArray& r) { return WithNumber(r, 5, 101); }},
    {"TypeTwo", [](const QByteArray& r) { return WithNumber(r, 6, 2); }},
    {"BlockLengthPastTheEnd",
     [](QByteArray r) {
         // Nearly 2^32, far more than the record holds. Read as a signed number it would be -16,
         // so neither reading gives a usable length.
         qToLittleEndian<quint32>(0xFFFFFFF0u, r.data() + kFirstBlock);
         return r;
     }},
    {"BlockNotPng", [](const QByteArray& r) { return WithFirstBlock(r, QByteArray(64, 'x')); }},
    {"PngBodyGarbled",
     [](const QByteArray& r) {
         // A PNG opens with an 8-byte signature and a 25-byte header chunk and closes with a
         // 12-byte end chunk. The loop leaves those intact, so the block looks like a PNG until
         // its data is decoded.
         QByteArray png = PngOf(36, 36, 8);
         for (qsizetype i = 40; i < png.size() - 12; ++i)
             png[i] = char(png[i] ^ 0x5A);
         return WithFirstBlock(r, png);
     }},
    // Well formed, but wider than any tip or thumbnail a preset makes.
    {"PngLargerThanAnyBrushImage", [](const QByteArray& r) { return WithFirstBlock(r, PngOf(2049, 2, 8)); }},
    {"ColourPng", [](const QByteArray& r) { return WithFirstBlock(r, PngOf(36, 36, 24)); }},
};

class BrushDamageTest : public testing::TestWithParam<DamageCase> {};

// A damaged record throws the archive error the library reader reports,
// and the preset it was read into keeps what it had.
TEST_P(BrushDamageTest, IsRefusedAndTheTargetKeepsItsState)
{
    CBrushInfo source;
    MakeStandard(source);
    const QByteArray damaged = GetParam().damage(Store(source));
    // original gets the same fields and images as target and is never loaded into, so it serves as
    // the state to compare with. Its size, hardness, roundness and angle all differ from the
    // source's, so a field taken over before the throw would show.
    CBrushInfo target, original;
    brushtest::SetFields(target, 10, 100, 100, 0);
    brushtest::SetFields(original, 10, 100, 100, 0);
    ASSERT_TRUE(target.CreateStandardImages(36, 36));
    ASSERT_TRUE(original.CreateStandardImages(36, 36));
    EXPECT_THROW(Load(target, damaged), CArchiveException);
    ExpectSamePreset(target, original);
}

INSTANTIATE_TEST_SUITE_P(Records, BrushDamageTest, testing::ValuesIn(kDamageCases),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(BrushRecordTest, EveryTruncationIsRefused)
{
    CBrushInfo source;
    MakeStandard(source);
    const QByteArray whole = Store(source);
    // Tries each proper prefix, from the empty record to the one lacking just its last byte, with
    // a fresh target every time.
    for (qsizetype length = 0; length < whole.size(); ++length) {
        CBrushInfo target;
        EXPECT_THROW(Load(target, whole.left(length)), CArchiveException) << length;
    }
}

TEST(BrushRecordTest, AHardnessOutsideItsRangeIsKept)
{
    CBrushInfo source;
    MakeStandard(source);
    CBrushInfo read;
    // Number 1 is the hardness and number 5 the roundness. Both calls keep the record's length, so
    // they can be nested.
    Load(read, WithNumber(WithNumber(Store(source), 1, 101), 5, 100));
    EXPECT_EQ(read.m_nHardness, 101);
    ASSERT_TRUE(read.CreateStandardImages(36, 36));
    const KitBitmapHandle& tip = read.m_bmTipA;
    ASSERT_EQ(CSize(tip.Width, tip.Height), CSize(30, 30));
    // BoundsWhere finds no pixel other than 0, so its rectangle is empty: all 30 x 30 pixels are
    // full paint.
    EXPECT_EQ(brushtest::BoundsWhere(tip, CRect(0, 0, 30, 30), [](int v) { return v != 0; }), CRect())
        << "a full square tip";
}

} // namespace
