/*
 * Checks how CPlugInManager turns a folder of libraries into sorted records, categories and
 * command numbers, and how the main frame makes menus from them. Each test copies sample plug-ins
 * into a temporary folder, so it can add bad files or change permissions freely. A record's
 * position after sorting decides its commands: 0xD000 plus the index runs the effect and 0xD800
 * plus the index shows its information.
 */
#include "MainFrameFixture.h"
#include "PlugInSupport.h"

#include "app/CPlugInManager.h"
#include "platform/Commands.h"
#include "platform/Profile.h"

#include <QMenu>
#include <QMenuBar>

using namespace shelltest;

namespace {

// Six samples but five records: newer20 is left out when the folder is read, so the counts further
// down are 5.
const QStringList kAll = {"invert10", "keep10", "cancel10", "grow11", "wrong11", "newer20"};

QStringList Names(const CPlugInManager& manager)
{
    QStringList names;
    for (const auto& record : manager.Records())
        names << record.category + u'/' + record.name;
    return names;
}

TEST(PlugInManager, ReadsTheFolderOnceSortedByCategoryThenName)
{
    PlugInFolder folder(kAll);
    CPlugInManager manager;
    ASSERT_TRUE(manager.LoadPlugIns(folder.Folder()));
    // The unknown version is left out; categories differing in case only
    // sort together but are two submenus.
    EXPECT_EQ(Names(manager), (QStringList{"Resize/Grow", "Resize/Wrong", "sample/Cancel", "Sample/Invert", "Sample/Keep"}));
    ASSERT_EQ(manager.Categories().size(), 3u);
    EXPECT_EQ(manager.Categories()[2].name, QStringLiteral("Sample"));
    // The numbers are indexes into Records(): Resize has 0 and 1, sample has 2 and Sample has 3
    // and 4.
    EXPECT_EQ(manager.Categories()[2].records, (std::vector<size_t>{3, 4}));
    EXPECT_EQ(manager.Records()[0].effectId, 0xD000u);
    EXPECT_EQ(manager.Records()[4].infoId, 0xD804u);
    EXPECT_EQ(manager.Records()[3].path, folder.Path(QStringLiteral("invert10")));
}

TEST(PlugInManager, SkipsWhatItMustNotLoad)
{
    PlugInFolder folder({"invert10", "keep10"});
    // Adding the write permission for others is enough to have this library skipped, though its
    // contents are the same as in the test above.
    QFile::setPermissions(folder.Path(QStringLiteral("keep10")),
                          QFile::permissions(folder.Path(QStringLiteral("keep10"))) | QFileDevice::WriteOther);
    QFile::link(folder.Path(QStringLiteral("invert10")), folder.Folder() + QStringLiteral("/link.so"));
    QFile text(folder.Folder() + QStringLiteral("/notes.so"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library");
    text.close();
    CPlugInManager manager;
    ASSERT_TRUE(manager.LoadPlugIns(folder.Folder()));
    EXPECT_EQ(Names(manager), QStringList{"Sample/Invert"}) << "no file others may change, no link, no non-library";
    FakeDocumentWindow window;
    // Only one record was loaded, at index 0, so 0xD001 would be index 1 and is turned down
    // instead of reading past the end.
    EXPECT_FALSE(manager.RunFilter(window, 0xD001)) << "no such plug-in";
    EXPECT_FALSE(manager.ShowAbout(0xD805));
    EXPECT_TRUE(manager.ShowAbout(0xD800));

    CPlugInManager none;
    EXPECT_FALSE(none.LoadPlugIns(folder.Folder() + QStringLiteral("/missing")));
    EXPECT_TRUE(none.Records().empty());
}

class PlugInMenuTest : public MainFrameFixture {
protected:
    void SetUp() override
    {
        // The folder has to be in the profile before the base SetUp, which brings up the frame
        // that reads it and builds the menus.
        WriteProfileString(QStringLiteral("File Path"), QStringLiteral("PluginPath"), folder.Folder());
        MainFrameFixture::SetUp();
    }
    PlugInFolder folder{kAll};
};

TEST_F(PlugInMenuTest, TheEffectsMenuHasOneSubmenuPerCategory)
{
    const QList<QAction*> popups = frame->menuBar()->actions();
    ASSERT_GT(popups.size(), 4);
    EXPECT_EQ(popups[4]->text(), QStringLiteral("効果(&E)"));
    QStringList submenus;
    for (QAction* action : popups[4]->menu()->actions())
        submenus << action->text();
    EXPECT_EQ(submenus, (QStringList{"Resize", "sample", "Sample"}));
    const QList<QAction*> sample = popups[4]->menu()->actions()[2]->menu()->actions();
    ASSERT_EQ(sample.size(), 2);
    EXPECT_EQ(sample[0]->text(), QStringLiteral("Invert"));
    // Invert is the first entry in its submenu but record 3 over all, so its command is 0xD000 +
    // 3.
    EXPECT_EQ(GetCommandId(sample[0]), 0xD003u);

    QMenu* help = popups.last()->menu();
    QAction* info = help->actions().last();
    EXPECT_EQ(info->text(), QStringLiteral("ﾌﾟﾗｸﾞｲﾝ情報..."));
    EXPECT_EQ(info->menu()->actions().size(), 5);

    // Running an effect needs a document window to work on; showing a plug-in's information does
    // not.
    EXPECT_FALSE(Update(0xD003).enabled) << "no document window";
    EXPECT_TRUE(Update(0xD800).enabled);
}

} // namespace
