/*
 * Checks the helpers that map file names to format numbers, read a module's version and order
 * integer records. The name tests go from number to extension and back, then through names that
 * must not match. The version test uses the running program as its module, and the sort test hands
 * the comparison to qsort with values at both ends of the integer range.
 */
#include "model/formats/FileHelpers.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

TEST(GetFileTypeIndex, EveryExtensionInEitherCase)
{
    // Numbers start at 1, so 0 and kFileTypeCount + 1 lie outside and must give a null extension.
    for (int index = 1; index <= kFileTypeCount; ++index) {
        const std::string ext = FileTypeExtension(index);
        std::string lower = ext;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return char(std::tolower(c)); });
        EXPECT_EQ(GetFileTypeIndex(("picture" + ext).c_str()), index) << ext;
        EXPECT_EQ(GetFileTypeIndex(("picture" + lower).c_str()), index) << lower;
        // A folder and name outside ASCII must not disturb the match on the extension.
        EXPECT_EQ(GetFileTypeIndex(QString::fromStdString("/home/ユーザー/絵" + lower)), index) << lower;
    }
    EXPECT_STREQ(FileTypeExtension(1), ".KPT");
    EXPECT_STREQ(FileTypeExtension(31), ".K3D");
    EXPECT_EQ(FileTypeExtension(0), nullptr);
    EXPECT_EQ(FileTypeExtension(32), nullptr);
}

TEST(GetFileTypeIndex, OtherNamesAnswerMinusOne)
{
    const struct {
        const char* name;
        int index;
    } cases[] = {
        {"picture.kpt", 1}, {"A.Gif", 30}, {"scene.k3d", 31}, {".BMP", 2},
        {"photo.jpeg", -1},               // the last four characters are "jpeg"
        {"x.jp", -1},  {"bmp", -1}, {"", -1}, {"notes.txt", -1}, {"image.png ", -1},
        {"/work/my.png.folder/readme", -1},  // dots in folder names do not count
        {"/work/v1.2/shot.tif", 9},
        {"C:\\a.b\\c.PcX", 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFileTypeIndex(c.name), c.index) << c.name;
    }
    EXPECT_EQ(GetFileTypeIndex(static_cast<const char*>(nullptr)), -1);
}

TEST(GetFileVersionString, FourNumbersForAnExistingModule)
{
    QString version;
    ASSERT_TRUE(GetFileVersionString(QCoreApplication::applicationFilePath(), &version));
    EXPECT_TRUE(version.startsWith(QString::fromLatin1(MERPHOTO_VERSION))) << version.toStdString();
    EXPECT_EQ(version.count(u'.'), 3) << version.toStdString();
    QTemporaryDir dir;
    // A missing file and a folder both have to be refused.
    EXPECT_FALSE(GetFileVersionString(dir.path() + "/missing.bin", &version));
    EXPECT_FALSE(GetFileVersionString(dir.path(), &version));
}

TEST(CompareBySecondInt, SortsAscendingBySecondFieldWithoutOverflow)
{
    // The lowest value is written as a subtraction because 2147483648 does not fit an int. A
    // comparison that subtracted the fields would overflow on these records.
    std::int32_t records[][2] = {{1, 5}, {2, -2147483647 - 1}, {3, 2147483647}, {4, 0}};
    std::qsort(records, 4, sizeof records[0], CompareBySecondInt);
    EXPECT_EQ(records[0][0], 2);
    EXPECT_EQ(records[1][0], 4);
    EXPECT_EQ(records[2][0], 1);
    EXPECT_EQ(records[3][0], 3);
}

} // namespace
