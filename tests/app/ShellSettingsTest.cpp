// The shell's profile-backed settings: tool settings, the new-image
// proposal, the recent files, the registry access and the folders.

#include "app/AppFolders.h"
#include "app/CRecentFileList.h"
#include "app/CRegistry.h"
#include "app/NewImageSettings.h"
#include "app/OpenFileFilter.h"
#include "app/ToolSettings.h"
#include "model/formats/FileHelpers.h"
#include "platform/Profile.h"
#include "platform/ProfileSandbox.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The closing backslash is part of the section name, so tests and settings must spell it alike to
// meet in the profile.
const QString kBrush = QStringLiteral("Tool Section\\Brush Tool\\");
const QString kSmudge = QStringLiteral("Tool Section\\Smudge Tool\\");
const QString kMagic = QStringLiteral("Tool Section\\Magic Tool\\");
const QString kNewFile = QStringLiteral("New File");

TEST(ToolSettings, ReadsDefaultsAndStoredValuesAndWritesBackOnlyWrittenRows)
{
    ProfileSandbox sandbox;
    // Stored before Load: one ordinary value and one switch with a value beyond 0 and 1.
    WriteProfileInt(kBrush, QStringLiteral("Opacity"), 40);
    WriteProfileInt(kMagic, QStringLiteral("All Layers"), 7);
    ToolSettings settings;
    settings.Load();
    // Nothing is stored for these rows, so defaults appear. They belong to the section as well as
    // the name: the brush index is 7 for one tool and 6 for the other.
    EXPECT_EQ(settings.Get(kBrush, QStringLiteral("Brush Index")), 7);
    EXPECT_EQ(settings.Get(kSmudge, QStringLiteral("Brush Index")), 6);
    EXPECT_EQ(settings.Get(QStringLiteral("Tool Section\\Pour Tool\\"), QStringLiteral("Value")), 32);
    EXPECT_EQ(settings.Get(QStringLiteral("Tool Section\\Region Tool\\"), QStringLiteral("Poly Anti-Aliasing")), 1);
    EXPECT_EQ(settings.Get(kBrush, QStringLiteral("Opacity")), 40);
    EXPECT_EQ(settings.Get(kMagic, QStringLiteral("All Layers")), 1) << "switches are held as 0 or 1";

    settings.Set(kBrush, QStringLiteral("Merge Mode"), 105);
    settings.Set(kSmudge, QStringLiteral("Brush Index"), 12);
    settings.Save();
    EXPECT_EQ(GetProfileInt(kBrush, QStringLiteral("Merge Mode"), 0), 105);
    // The 7 stored at the start has become 1, as Save writes the value held in memory.
    EXPECT_EQ(GetProfileInt(kMagic, QStringLiteral("All Layers"), 0), 1);
    // This row was neither stored nor set, yet Save writes its default. The fallback of -1 tells
    // the saved 0 from a missing key. The key is spelled as the profile has it.
    EXPECT_EQ(GetProfileInt(QStringLiteral("Tool Section\\Region Tool\\"), QStringLiteral("Rectagle Feather Value"), -1), 0);
    EXPECT_EQ(GetProfileInt(kSmudge, QStringLiteral("Brush Index"), -1), -1) << "the smudge brush index is read only";
}

TEST(NewImageSettings, ProposalFromTheLastAnswer)
{
    ProfileSandbox sandbox;
    // The key exists but is empty, which must count as no answer: the width becomes 500, while the
    // height of 321 is used as stored.
    WriteProfileString(kNewFile, QStringLiteral("LastImageWidth"), QString());
    WriteProfileString(kNewFile, QStringLiteral("LastImageHeight"), QStringLiteral("321"));
    WriteProfileString(kNewFile, QStringLiteral("LastImageResolution"), QString());
    // 5 is no valid unit, and the proposal falls back to 1.
    WriteProfileInt(kNewFile, QStringLiteral("LastImgageResolutionUnit"), 5);
    WriteProfileInt(kNewFile, QStringLiteral("LastImageBackgroundType"), 2);
    // The first argument is one less than the number in the title: 2 gives Photo3, and 0 gives
    // Photo1.
    const NewImageSettings s = ReadNewImageSettings(2, nullptr);
    EXPECT_EQ(s.width, 500);
    EXPECT_EQ(s.height, 321);
    EXPECT_EQ(s.resolution, 72) << "an empty resolution would reach every size computation as 0";
    EXPECT_EQ(s.resolutionUnit, 1);
    EXPECT_EQ(s.background, 2);
    EXPECT_EQ(s.title, QStringLiteral("Photo3"));
}

TEST(NewImageSettings, ProposalFromTheClipboardImage)
{
    ProfileSandbox sandbox;
    WriteProfileString(kNewFile, QStringLiteral("LastImageWidth"), QStringLiteral("800"));
    WriteProfileInt(kNewFile, QStringLiteral("LastImageWidthUnit"), 2);
    // Just the fields are set and no pixels are allocated, so there is nothing to free; the
    // proposal needs the sizes alone.
    KitBitmapHandle image;
    image.Width = 64;
    image.Height = 48;
    image.XResolution = 0;
    // The image wins over the stored answer: 64 instead of 800, and unit 0 instead of the stored
    // 2. Its resolution of 0 is replaced by 72.
    const NewImageSettings s = ReadNewImageSettings(0, &image);
    EXPECT_EQ(s.width, 64);
    EXPECT_EQ(s.height, 48);
    EXPECT_EQ(s.resolution, 72);
    EXPECT_EQ(s.widthUnit, 0);
    EXPECT_EQ(s.resolutionUnit, 1);
    EXPECT_EQ(s.title, QStringLiteral("Photo1"));
}

TEST(NewImageSettings, TheAnswerIsProposedNextTime)
{
    ProfileSandbox sandbox;
    NewImageSettings answer;
    answer.width = 640;
    answer.height = 480;
    answer.resolution = 300;
    answer.widthUnit = 1;
    answer.heightUnit = 2;
    answer.resolutionUnit = 0;
    answer.background = 1;
    // Numbers such as the resolution are stored as text, and reading them back must give each
    // field unchanged.
    WriteNewImageSettings(answer);
    EXPECT_EQ(GetProfileString(kNewFile, QStringLiteral("LastImageResolution")), QStringLiteral("300"));
    const NewImageSettings next = ReadNewImageSettings(0, nullptr);
    EXPECT_EQ(next.width, 640);
    EXPECT_EQ(next.height, 480);
    EXPECT_EQ(next.resolution, 300);
    EXPECT_EQ(next.widthUnit, 1);
    EXPECT_EQ(next.heightUnit, 2);
    EXPECT_EQ(next.resolutionUnit, 0);
    EXPECT_EQ(next.background, 1);
}

TEST(RecentFileList, KeepsFourNewestFirstWithoutDuplicates)
{
    ProfileSandbox sandbox;
    CRecentFileList list;
    // After five names the list is 5, 4, 3, 2, since the oldest drops out. Adding 3 again moves it
    // to the front instead of repeating it, giving 3, 5, 4, 2.
    for (const char* name : {"/a/1.kpt", "/a/2.kpt", "/a/3.kpt", "/a/4.kpt", "/a/5.kpt", "/a/3.kpt"})
        list.Add(QString::fromLatin1(name));
    const QStringList expected{"/a/3.kpt", "/a/5.kpt", "/a/4.kpt", "/a/2.kpt"};
    EXPECT_EQ(list.Entries(), expected);
    list.WriteList();
    list.Remove(0);
    // The first write filled four entries and now three remain. This write has to erase File4 as
    // well, or the last path would survive there and be listed again.
    list.WriteList();
    CRecentFileList reread;
    reread.ReadList();
    EXPECT_EQ(reread.Entries(), (QStringList{"/a/5.kpt", "/a/4.kpt", "/a/2.kpt"}));
    EXPECT_EQ(GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File4"), QStringLiteral("gone")),
              QStringLiteral("gone"));
}

TEST(Registry, StringsRoundTripAndOtherTypesAreNoString)
{
    ProfileSandbox sandbox;
    // The last part of the key names the profile section: the number stored under System further
    // down is found through this full path.
    const QString key = QStringLiteral("SOFTWARE\\Quelbrandt\\MEROVEL30\\System");
    CRegistry registry;
    ASSERT_TRUE(registry.SetString(key, QStringLiteral("MerViewer"), QStringLiteral("/opt/ビューア")));
    CRegistryValue value;
    ASSERT_TRUE(registry.QueryValue(key, QStringLiteral("MerViewer"), value));
    QString text;
    EXPECT_TRUE(value.GetString(text));
    EXPECT_EQ(text, QStringLiteral("/opt/ビューア"));
    // The size counts UTF-8 bytes and the closing zero, not characters: 5 for "/opt/", 3 for each
    // of the four kana and 1 more make 18.
    EXPECT_EQ(value.GetSize(), DWORD(QStringLiteral("/opt/ビューア").toUtf8().size() + 1));

    ProfileValue number;
    number.type = REG_DWORD;
    number.number = 0x01020304;
    ASSERT_TRUE(SetProfileValue(QStringLiteral("System"), QStringLiteral("Count"), number));
    ASSERT_TRUE(registry.QueryValue(key, QStringLiteral("Count"), value));
    EXPECT_EQ(value.GetType(), REG_DWORD);
    EXPECT_EQ(value.GetSize(), 4u);
    // The number is laid out with its lowest byte first, so 0x01020304 begins with 0x04.
    EXPECT_EQ(value.GetData()[0], 0x04);
    EXPECT_FALSE(value.GetString(text));

    EXPECT_FALSE(registry.QueryValue(key, QStringLiteral("Missing"), value));
    // A failed query empties the value, so the four bytes of the previous result cannot be
    // mistaken for an answer.
    EXPECT_EQ(value.GetSize(), 0u);
    // A key outside the program's own branch is refused for reading and for writing.
    EXPECT_FALSE(registry.QueryValue(QStringLiteral("SOFTWARE\\Other\\Key"), QStringLiteral("MerViewer"), value));
    EXPECT_FALSE(registry.SetString(QStringLiteral("SOFTWARE\\Other\\Key"), QStringLiteral("x"), QStringLiteral("y")));
}

TEST(Registry, ExpandableStringsAndLinksReadAsText)
{
    CRegistryValue expandable(QStringLiteral("$HOME/x"), true);
    QString text;
    EXPECT_EQ(expandable.GetType(), REG_EXPAND_SZ);
    EXPECT_TRUE(expandable.GetString(text));
    // The variable is returned as written; GetString does not expand it.
    EXPECT_EQ(text, QStringLiteral("$HOME/x"));
    CRegistryValue link;
    // Two of the three bytes are filled, so the text must end at the byte left untouched.
    std::memcpy(link.Allocate(3), "ab", 2);  // no terminating zero of its own
    link.SetType(REG_LINK);
    EXPECT_TRUE(link.GetString(text));
    EXPECT_EQ(text, QStringLiteral("ab"));
}

TEST(AppFolders, PresetFoldersLeaveTheReleaseFolderOut)
{
    // The last folder is dropped for the presets and plugins, which lie beside it, while the
    // program folder keeps it and gains a closing slash. The plugin path has none, so code that
    // appends a file name must add one.
    const AppFolders folders = AppFoldersFor(QStringLiteral("/opt/merphoto/RELEASE_JPN"));
    EXPECT_EQ(folders.program, QStringLiteral("/opt/merphoto/RELEASE_JPN/"));
    EXPECT_EQ(folders.brushes, QStringLiteral("/opt/merphoto/Presets/Brushs/"));
    EXPECT_EQ(folders.gradations, QStringLiteral("/opt/merphoto/Presets/Gradation/"));
    EXPECT_EQ(folders.palettes, QStringLiteral("/opt/merphoto/Presets/Palettes/"));
    EXPECT_EQ(folders.plugins, QStringLiteral("/opt/merphoto/Plugins"));
}

TEST(OpenFileFilter, EveryOfferedPatternIsAKnownFileType)
{
    const QString filter = OpenFileFilterString();
    EXPECT_TRUE(filter.startsWith(QStringLiteral("All Formats   (*.*)  |*.KPT;")));
    EXPECT_TRUE(filter.endsWith(QStringLiteral("K3D Files  (*.K3D)|*.K3D||")));
    // The first entry joins the patterns of all formats with semicolons. Dropping the star from
    // "*.KPT" and putting x in front gives "x.KPT", a name the type lookup can judge.
    for (const QString& pattern : QString::fromLatin1(kOpenFilterEntries[0].patterns).split(u';')) {
        const QString name = QStringLiteral("x") + pattern.mid(1);
        EXPECT_GE(GetFileTypeIndex(name), 1) << name.toStdString();
        // The lookup must ignore case, since file names often carry lower-case endings.
        EXPECT_GE(GetFileTypeIndex(name.toLower()), 1) << name.toStdString();
    }
    EXPECT_EQ(GetFileTypeIndex(QStringLiteral("x.KPT")), 1);
}

} // namespace
