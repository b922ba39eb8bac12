/*
 * Checks that gradations, and the style list made of them, survive storing and loading and that
 * damaged input is refused. A shared sample gradation is serialised to bytes in memory or written
 * to a file in a temporary folder, then read back and compared. The byte layout fixed by the first
 * case also gives the offsets that a later case patches, so a change to the record format has to
 * be carried into both. Where a load fails, the list must keep what it held.
 */
#include "tools/GradationStyles.h"

#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

namespace {

// The shape's values differ from one another so that swapped fields show up. A stop is written as
// value first and position second: {0x00FF00, 30} is green at position 30.
CGradation ThreeColours()
{
    CGradation g;
    const std::vector<GradientStop> colors{{0x0000FF, 0}, {0x00FF00, 30}, {0xFF0000, 100}};
    const std::vector<GradientStop> opacities{{40, 0}, {90, 100}};
    g.SetColorStops(colors);
    g.SetOpacityStops(opacities);
    g.Shape() = GradationShape{200, 10, 20, 45, POINT{1, 2}, POINT{3, 4}};
    g.SetName(QStringLiteral("ab"));
    return g;
}

void ExpectSame(const CGradation& a, const CGradation& b)
{
    EXPECT_TRUE(std::ranges::equal(a.ColorStops(), b.ColorStops()));
    EXPECT_TRUE(std::ranges::equal(a.OpacityStops(), b.OpacityStops()));
    EXPECT_EQ(a.Name(), b.Name());
    const GradationShape &x = a.Shape(), &y = b.Shape();
    EXPECT_EQ(std::tie(x.maxSteps, x.centerX, x.centerY, x.angle), std::tie(y.maxSteps, y.centerX, y.centerY, y.angle));
    EXPECT_EQ(std::tie(x.start.x, x.start.y, x.end.x, x.end.y), std::tie(y.start.x, y.start.y, y.end.x, y.end.y));
}

QByteArray Stored(const GradationStyles& styles)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    styles.Store(ar);
    // Without the flush, bytes still waiting in the archive could be absent from the result,
    // because the return value can be taken before the archive is destroyed.
    ar.Flush();
    return bytes;
}

BOOL Loaded(QByteArray bytes, GradationStyles& styles)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    return styles.Load(ar);
}

// Copies the bytes out rather than casting the pointer, as the integers follow a three-byte name
// and so are not aligned.
int IntAt(const QByteArray& bytes, qsizetype offset)
{
    int v = 0;
    std::memcpy(&v, bytes.constData() + offset, sizeof v);
    return v;
}

TEST(GradationTest, RecordHoldsValuesBeforePositionsAndTheEndBeforeTheStart)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        CArchive ar(&buffer, CArchive::store);
        CGradation g = ThreeColours();
        g.Serialize(ar);
        ar.Flush();
    }
    ASSERT_EQ(bytes.size(), 3 + 10 * 4 + 4 * 4 + 6 * 4);
    EXPECT_EQ(bytes.left(3), QByteArray("\x02" "ab", 3));
    // In order: opacity count, angle, colour count, maxSteps, centre, end, start, then opacity
    // values, opacity positions, colours and colour positions. The patch offsets further down
    // count along this list.
    const std::vector<int> ints{2, 45, 3, 200, 10, 20, 3, 4, 1, 2, 40, 90, 0, 100, 0x0000FF, 0x00FF00, 0xFF0000, 0, 30, 100};
    for (size_t i = 0; i < ints.size(); ++i) {
        EXPECT_EQ(IntAt(bytes, 3 + qsizetype(i) * 4), ints[i]) << i;
    }
}

TEST(GradationTest, TransparencyNeedsTwoStopsAndOneBelowFull)
{
    struct Case {
        std::vector<GradientStop> stops;
        BOOL transparent;
    };
    const std::vector<Case> cases{
        {{{50, 0}}, FALSE}, {{{100, 0}, {100, 100}}, FALSE}, {{{100, 0}, {99, 100}}, TRUE}, {{}, FALSE}};
    for (const Case& c : cases) {
        CGradation g;
        g.SetOpacityStops(c.stops);
        EXPECT_EQ(g.HasTransparency(), c.transparent) << c.stops.size();
    }
    EXPECT_FALSE(CGradation::Default(0, 0xFFFFFF).HasTransparency());
}

TEST(GradationTest, StopsAndNamesAreHeldToTheirFields)
{
    CGradation g = ThreeColours();
    const std::vector<GradientStop> seventeen(17, GradientStop{0, 50});
    EXPECT_FALSE(g.SetColorStops(seventeen));
    EXPECT_EQ(g.ColorStops().size(), 3u);
    g.SetName(QString(300, QChar(u'あ')));  // two bytes each in the file
    // 300 characters would take 600 bytes; 127 take 254, the largest even length below 0xFF, which
    // as a length byte announces a 16-bit length instead.
    EXPECT_EQ(g.Name().size(), 127);
    const CGradation d = CGradation::Default(0x112233, 0x445566);
    EXPECT_EQ(d.Name(), QStringLiteral("標準ｽﾀｲﾙ"));
    EXPECT_EQ(d.ColorStops()[0], (GradientStop{0x112233, 0}));
    EXPECT_EQ(d.ColorStops()[1], (GradientStop{0x445566, 100}));
}

TEST(GradationStylesTest, StylesRoundTripThroughTheirFile)
{
    QTemporaryDir dir;
    GradationStyles styles;
    styles.Append(ThreeColours());
    styles.Append(CGradation::Default(0, 0xFFFFFF));
    EXPECT_TRUE(styles.IsModified());
    const QString path = dir.filePath(QStringLiteral("Presets/Gradation/GradStyle.cfg"));
    styles.Write(path);  // makes both folders
    GradationStyles read;
    ASSERT_TRUE(read.Read(path));
    ASSERT_EQ(read.Count(), 2);
    ExpectSame(read.At(0), ThreeColours());
    EXPECT_FALSE(read.IsModified());
    // The lookup ignores case, as the stored name is "ab".
    EXPECT_EQ(read.Find(QStringLiteral("AB")), 0);
    EXPECT_EQ(read.Find(QStringLiteral("none")), -1);
}

TEST(GradationStylesTest, EmptyFileHoldsNoStylesAndForeignOrMissingFilesAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("GradStyle.cfg"));
    GradationStyles styles;
    EXPECT_FALSE(styles.Read(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(styles.Read(path));
    EXPECT_EQ(styles.Count(), 0);

    for (const QByteArray& header : {QByteArray("Merovel Photo Gradation Version 2.0x"),
                                    QByteArray("Merovel Photo Gradation Version 2.")}) {
        QByteArray bytes;
        // Framed like a style file, with a length byte before the header and a zero count after
        // it, so that the header's text decides the refusal.
        bytes.append(char(header.size())).append(header).append("\0\0", 2);
        EXPECT_FALSE(Loaded(bytes, styles)) << header.constData();
    }
}

TEST(GradationStylesTest, CutOrOutOfBoundsFilesLoadNothing)
{
    GradationStyles styles;
    styles.Append(ThreeColours());
    const QByteArray whole = Stored(styles);
    // Starts at 1, since no bytes at all would be a valid empty list. The list that receives the
    // cut data already holds a style, which has to outlive the failed load.
    for (qsizetype n = 1; n < whole.size(); ++n) {
        GradationStyles kept;
        kept.Append(CGradation::Default(0, 0));
        EXPECT_FALSE(Loaded(whole.left(n), kept)) << n;
        EXPECT_EQ(kept.Count(), 1) << n;
    }
    // The record starts after the header, the count and the class tag; the
    // opacity count follows the name "ab".
    const qsizetype nameAt = whole.indexOf(QByteArray("\x02" "ab", 3));
    ASSERT_GT(nameAt, 0);
    struct Patch {
        qsizetype offset;
        int value;
    };
    // Offsets count from the name's length byte: 3 is the opacity count, 11 the colour count, 3 +
    // 40 the first opacity value, and 8 bytes after that its position. 17 stops, a negative count
    // and a value or position of 101 are out of bounds.
    for (const Patch p : {Patch{3, 17}, Patch{3, -1}, Patch{11, 17}, Patch{3 + 10 * 4 + 2 * 4, 101},
                          Patch{3 + 10 * 4, 101}}) {
        QByteArray bad = whole;
        std::memcpy(bad.data() + nameAt + p.offset, &p.value, sizeof p.value);
        GradationStyles read;
        EXPECT_FALSE(Loaded(bad, read)) << p.offset << " " << p.value;
        EXPECT_EQ(read.Count(), 0);
    }
    QByteArray longName = whole;
    longName[nameAt] = char(0xFF);  // a 16-bit length follows
    // The bytes 00 01 give a length of 256, met exactly by 254 letters and the "ab" already there.
    // The record is thus complete, and the name's length is what gets it refused.
    longName.insert(nameAt + 1, QByteArray("\x00\x01", 2) + QByteArray(254, 'n'));
    GradationStyles read;
    EXPECT_FALSE(Loaded(longName, read));
}

TEST(GradationStylesTest, FailedWriteTakesAwayTheFoldersItMade)
{
    QTemporaryDir dir;
    GradationStyles styles;
    styles.Append(ThreeColours());
    const QString parent = dir.filePath(QStringLiteral("Presets"));
    // No file system takes a name this long, so the folders come and go.
    styles.Write(parent + QStringLiteral("/Gradation/") + QString(300, QChar('g')));
    EXPECT_FALSE(QDir(parent).exists());
    EXPECT_TRUE(QDir(dir.path()).exists());
}

} // namespace
