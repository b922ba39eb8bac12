/*
 * Checks the profile store, a registry-like tree of typed values kept in a text file. The
 * GetProfile and WriteProfile calls address sections below the application's own branch, MerPhoto,
 * while the calls that take a key address the tree from its root, and the tests use one view to
 * verify the other. A ProfileSandbox gives each fixture test its own store and puts the previous
 * one back afterwards. Tests that care about the file itself go through Reopen or write the file
 * by hand before loading it.
 */
#include "platform/Profile.h"
#include "platform/ProfileSandbox.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Ends in a backslash on purpose, as section names may; the store treats the name the same with or
// without it.
const QString kBrush = QStringLiteral("Tool Section\\Brush Tool\\");

QString ReadFile(const QString& path)
{
    QFile file(path);
    // Opened without text mode, so line ends reach the checks as they are in the file. A file that
    // cannot be opened gives a null string.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    // The file is closed, and its bytes flushed, when this object goes out of scope, so the
    // content is complete once the function returns.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Saves the store and reads the file afresh, as the next run of the program
// would. The file is read under a new name, because Qt keeps what it wrote
// to a file it knows and would not read it again.
void Reopen(const ProfileSandbox& sandbox)
{
    // Counts across all tests of the run. QFile::copy does not overwrite, so each copy needs a
    // name not used before.
    static int copies = 0;
    // Has to come before the copy, or values not yet saved would be missing from it.
    FlushProfile();
    const QString copy = sandbox.FilePath() + QStringLiteral(".%1").arg(++copies);
    // Copies from the current store and not from the sandbox's first file, so a second call within
    // a test carries on from the copy made by the first.
    ASSERT_TRUE(QFile::copy(ProfileStoragePath(), copy));
    SetProfileStorage(copy);
}

class Profile : public testing::Test {
protected:
    ProfileSandbox m_sandbox;
};

TEST_F(Profile, EachTypeSurvivesTheFileAndKeepsItsType)
{
    // Holds the characters that could upset a line-based, quoted file format: quotes, backslashes,
    // an at sign, a tab and a line break, along with half-width katakana.
    const QString text = QStringLiteral("\"引用\" C:\\a\\ @at\tTab\nLine ﾊﾝｶｸ");
    // The explicit length is needed because the first byte is zero; measured as a C string the
    // array would be empty.
    const QByteArray bytes("\x00\xff\x01\x7f", 4);
    ASSERT_TRUE(WriteProfileInt(kBrush, QStringLiteral("Opacity"), -5));
    ASSERT_TRUE(WriteProfileString(kBrush, QStringLiteral("Name"), text));
    // Text that looks like a number must come back as REG_SZ, not turn into a REG_DWORD on the way
    // through the file.
    ASSERT_TRUE(WriteProfileString(kBrush, QStringLiteral("Number Text"), QStringLiteral("12")));
    ASSERT_TRUE(WriteProfileBinary(kBrush, QStringLiteral("State"), bytes));
    ASSERT_TRUE(WriteProfileBinary(kBrush, QStringLiteral("Empty"), QByteArray()));
    Reopen(m_sandbox);

    EXPECT_EQ(GetProfileInt(kBrush, QStringLiteral("Opacity"), 0), -5);
    EXPECT_EQ(GetProfileString(kBrush, QStringLiteral("Name")), text);
    QByteArray read;
    EXPECT_TRUE(GetProfileBinary(kBrush, QStringLiteral("State"), &read));
    EXPECT_EQ(read, bytes);
    EXPECT_TRUE(GetProfileBinary(kBrush, QStringLiteral("Empty"), &read));
    EXPECT_TRUE(read.isEmpty());

    // QueryProfileValue starts at the root of the store, so the branch that GetProfileInt and the
    // others imply has to be written out.
    const QString key = QStringLiteral("MerPhoto\\") + kBrush;
    const struct {
        const char* name;
        DWORD type;
    } types[] = {{"Opacity", REG_DWORD}, {"Name", REG_SZ}, {"Number Text", REG_SZ}, {"State", REG_BINARY}};
    for (const auto& t : types) {
        SCOPED_TRACE(t.name);
        const auto value = QueryProfileValue(key, QString::fromLatin1(t.name));
        // The value is tested before it is dereferenced, so a missing one ends the test with the
        // name from the trace.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->type, t.type);
    }
    // The number is kept as an unsigned 32-bit value: -5 becomes 0x100000000 - 5 = 0xFFFFFFFB.
    EXPECT_EQ(QueryProfileValue(key, QStringLiteral("Opacity"))->number, 0xFFFFFFFBu);
}

TEST_F(Profile, MissingKeysGiveTheCallersDefault)
{
    EXPECT_EQ(GetProfileInt(QStringLiteral("Undo Section"), QStringLiteral("UndoLimit"), 20), 20);
    EXPECT_EQ(GetProfileString(QStringLiteral("New File"), QStringLiteral("LastImageWidth"), QStringLiteral("500")),
              QStringLiteral("500"));
    EXPECT_TRUE(GetProfileString(QStringLiteral("File Path"), QStringLiteral("Open")).isNull());
    // Filled beforehand to show that a failed read empties the buffer, so callers never see old
    // bytes.
    QByteArray data("stale");
    EXPECT_FALSE(GetProfileBinary(QStringLiteral("ToolBarState\\MainToolBar\\"), QStringLiteral("State"), &data));
    EXPECT_TRUE(data.isEmpty());
    EXPECT_FALSE(QueryProfileValue(QStringLiteral("MerPhoto\\Undo Section"), QStringLiteral("UndoLimit")));
}

TEST_F(Profile, ReadingAcrossTypes)
{
    const QString s = QStringLiteral("Settings");
    WriteProfileString(s, QStringLiteral("Lead"), QStringLiteral("  -12abc"));
    WriteProfileString(s, QStringLiteral("Letters"), QStringLiteral("abc"));
    WriteProfileString(s, QStringLiteral("Empty"), QString());
    WriteProfileInt(s, QStringLiteral("Dword"), 100);
    WriteProfileBinary(s, QStringLiteral("Blob"), QByteArray("\x01\x02", 2));

    // A string is read as a number by its leading part, so "  -12abc" gives -12 and "abc" gives 0.
    // Only an empty string or a binary value falls back to the caller's 9.
    EXPECT_EQ(GetProfileInt(s, QStringLiteral("Lead"), 9), -12);
    EXPECT_EQ(GetProfileInt(s, QStringLiteral("Letters"), 9), 0);
    EXPECT_EQ(GetProfileInt(s, QStringLiteral("Empty"), 9), 9);
    EXPECT_EQ(GetProfileInt(s, QStringLiteral("Blob"), 9), 9);
    // The conversion works for numbers read as text, but binary values give the default, and
    // GetProfileBinary refuses both other types.
    EXPECT_EQ(GetProfileString(s, QStringLiteral("Dword"), QStringLiteral("x")), QStringLiteral("100"));
    EXPECT_EQ(GetProfileString(s, QStringLiteral("Blob"), QStringLiteral("x")), QStringLiteral("x"));
    QByteArray data;
    EXPECT_FALSE(GetProfileBinary(s, QStringLiteral("Lead"), &data));
    EXPECT_FALSE(GetProfileBinary(s, QStringLiteral("Dword"), &data));
}

TEST_F(Profile, SectionNamesAsTheRegistryReadsThem)
{
    WriteProfileInt(QStringLiteral("Tool Section\\Pour Tool\\"), QStringLiteral("Value"), 32);
    WriteProfileInt(QStringLiteral("Tool Section\\Type Tool"), QStringLiteral("Size"), 12);
    Reopen(m_sandbox);

    // A trailing backslash names the same section; case does not matter.
    EXPECT_EQ(GetProfileInt(QStringLiteral("Tool Section\\Pour Tool"), QStringLiteral("Value"), 0), 32);
    EXPECT_EQ(GetProfileInt(QStringLiteral("Tool Section\\Type Tool\\"), QStringLiteral("Size"), 0), 12);
    EXPECT_EQ(GetProfileInt(QStringLiteral("tool section\\POUR TOOL\\"), QStringLiteral("value"), 0), 32);
    // The backslash nests: the tools are subkeys of "Tool Section".
    QStringList tools = EnumProfileSubkeys(QStringLiteral("MerPhoto\\Tool Section"));
    // Sorted so that the comparison does not depend on the order in which subkeys are listed.
    tools.sort();
    EXPECT_EQ(tools, QStringList({QStringLiteral("Pour Tool"), QStringLiteral("Type Tool")}));
    EXPECT_EQ(EnumProfileSubkeys(QStringLiteral("MerPhoto")), QStringList{QStringLiteral("Tool Section")});
    EXPECT_EQ(EnumProfileValueNames(QStringLiteral("MerPhoto\\Tool Section\\Pour Tool\\")),
              QStringList{QStringLiteral("Value")});

    // Reads the sandbox's first file, the one Reopen saved before switching to the copy. The
    // section heading has lost its trailing backslash, and 32 appears as eight hex digits,
    // 00000020.
    const QString file = ReadFile(m_sandbox.FilePath());
    EXPECT_TRUE(file.contains(QStringLiteral("[MerPhoto\\Tool Section\\Pour Tool]\n\"Value\"=dword:00000020\n")))
        << file.toStdString();
}

TEST_F(Profile, DamagedLinesCostOnlyThemselves)
{
    WriteFile(m_sandbox.FilePath(),
              "[MerPhoto\\Settings]\n"
              "\"Good\"=dword:0000002a\n"
              "\"Unclosed\"=\"abc\n"
              "\"Trailing\"=\"abc\" junk\n"
              "\"LongDword\"=dword:123456789\n"
              "\"BadHex\"=hex:1,zz\n"
              "no quotes=1\n"
              "\"\"=dword:00000001\n"
              "\"Text\"=\"ok \\\"quoted\\\"\"\r\n"
              "\"Bytes\"=hex:de,ad\n");
    // Setting the storage after the write makes the store load the lines just written.
    SetProfileStorage(m_sandbox.FilePath());
    // Good, Text and Bytes survive. Text also ends in CR LF while the other lines end in LF alone,
    // so both line ends have to be accepted.
    EXPECT_EQ(EnumProfileValueNames(QStringLiteral("MerPhoto\\Settings")).size(), 3);
    EXPECT_TRUE(EnumProfileValueNames(QStringLiteral("MerPhoto")).isEmpty()); // the nameless value is gone
    // 0x2a is 42.
    EXPECT_EQ(GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Good"), 0), 42);
    EXPECT_EQ(GetProfileString(QStringLiteral("Settings"), QStringLiteral("Text")), QStringLiteral("ok \"quoted\""));
    QByteArray bytes;
    EXPECT_TRUE(GetProfileBinary(QStringLiteral("Settings"), QStringLiteral("Bytes"), &bytes));
    EXPECT_EQ(bytes, QByteArray("\xde\xad", 2));
}

TEST_F(Profile, RegistryPathsBelowTheStore)
{
    // Matching ignores case and goes by whole path parts: MEROVEL300 begins with MEROVEL30 but is
    // a different key. The store's own root maps to an empty key, which is a valid result and
    // differs from no result.
    const struct {
        const char* path;
        const char* key; // nullptr: outside the store
    } cases[] = {
        {"SOFTWARE\\Quelbrandt\\MEROVEL30\\System", "System"},
        {"Software\\quelbrandt\\merovel30\\MerPhoto\\Settings\\", "MerPhoto\\Settings"},
        {"Software\\Quelbrandt\\MEROVEL30", ""},
        {"Software\\Quelbrandt\\MEROVEL300\\System", nullptr},
        {"Software\\Quelbrandt", nullptr},
        {"Software\\Other\\MEROVEL30", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto key = ProfileKeyFromRegistryPath(QString::fromLatin1(c.path));
        ASSERT_EQ(key.has_value(), c.key != nullptr);
        if (key) {
            EXPECT_EQ(*key, QString::fromLatin1(c.key));
        }
    }
}

TEST_F(Profile, KeysOutsideTheProfileSectionsAndDeletion)
{
    ProfileValue folder;
    folder.type = REG_SZ;
    folder.text = QStringLiteral("C:\\Tools\\");
    ASSERT_TRUE(SetProfileValue(QStringLiteral("System"), QStringLiteral("MerViewer"), folder));
    ProfileValue unsupported;
    unsupported.type = 7;
    // A type the store does not support is refused with false.
    EXPECT_FALSE(SetProfileValue(QStringLiteral("System"), QStringLiteral("Multi"), unsupported));
    Reopen(m_sandbox);

    const auto read = QueryProfileValue(QStringLiteral("System"), QStringLiteral("MerViewer"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->type, REG_SZ);
    EXPECT_EQ(read->text, folder.text);
    // The application's own branch is a sibling, not a parent.
    EXPECT_TRUE(GetProfileString(QStringLiteral("System"), QStringLiteral("MerViewer")).isNull());

    EXPECT_TRUE(DeleteProfileValue(QStringLiteral("System"), QStringLiteral("MerViewer")));
    // The second call finds nothing left to delete and says so.
    EXPECT_FALSE(DeleteProfileValue(QStringLiteral("System"), QStringLiteral("MerViewer")));
    WriteProfileInt(QStringLiteral("Tool Section\\Brush Tool"), QStringLiteral("Size"), 3);
    // Deleting a key takes its subkeys along: the value sits one level down, in Brush Tool, and
    // the read below gets its default of -1.
    EXPECT_TRUE(DeleteProfileKey(QStringLiteral("MerPhoto\\Tool Section")));
    EXPECT_EQ(GetProfileInt(QStringLiteral("Tool Section\\Brush Tool"), QStringLiteral("Size"), -1), -1);
    // A lone backslash names no key below the root, and deleting the whole store this way is
    // refused.
    EXPECT_FALSE(DeleteProfileKey(QStringLiteral("\\")));
}

TEST(ProfileSandbox, RestoresThePreviousStore)
{
    const QString before = ProfileStoragePath();
    QString inside;
    {
        ProfileSandbox sandbox;
        // Noted while the sandbox is alive, to compare with the path after it has gone.
        inside = ProfileStoragePath();
        EXPECT_EQ(inside, sandbox.FilePath());
        WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Sandboxed"), QStringLiteral("yes"));
    }
    EXPECT_EQ(ProfileStoragePath(), before);
    EXPECT_NE(inside, before);
    // Reading from the restored store shows that the write above went to the sandbox only.
    EXPECT_TRUE(GetProfileString(QStringLiteral("Settings"), QStringLiteral("Sandboxed")).isNull());
}

TEST(ProfileStorage, AFolderHoldsTheDefaultFileName)
{
    // Declared before the sandbox so that it is destroyed after it: the store moves back before
    // the folder is removed.
    QTemporaryDir dir;
    ProfileSandbox sandbox; // restores the store afterwards
    SetProfileStorage(dir.path());
    EXPECT_EQ(ProfileStoragePath(), dir.filePath(QStringLiteral("MEROVEL30.reg")));
    WriteProfileInt(QStringLiteral("Ruler Section"), QStringLiteral("Ruler Unit"), 3);
    // Saves now, so that the file can be looked for while the store still points at the folder.
    FlushProfile();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("MEROVEL30.reg"))));
}

} // namespace
