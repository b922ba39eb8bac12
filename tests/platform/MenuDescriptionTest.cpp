/*
 * Checks how menu descriptions in JSON become a tree of MenuEntry values, and how an entry becomes
 * a QAction. Load reads the real description of menu 128, whose contents and accelerators are
 * checked, while Parse is given small texts written here, both sound and damaged. A refused text
 * must yield no menu and an error that names the reason. The table of damaged texts drives one
 * parameterized test, so a new kind of damage needs only a new row.
 */
#include "platform/MenuDescription.h"

#include "platform/CommandIds.h"
#include "platform/Commands.h"

#include <QAction>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

TEST(MenuDescription, MainMenuHasTheFileMenuWithExit)
{
    QString error;
    const auto menu = MenuDescription::Load(128, &error);
    ASSERT_TRUE(menu) << error.toStdString();
    EXPECT_EQ(menu->ResourceId(), 128u);
    ASSERT_FALSE(menu->Popups().empty());
    const MenuEntry& file = menu->Popups()[0];
    EXPECT_EQ(file.kind, MenuEntry::Kind::Popup);
    EXPECT_EQ(file.text, QStringLiteral("ﾌｧｲﾙ(&F)"));
    ASSERT_FALSE(file.items.empty());
    const MenuEntry& exit = file.items.back();
    EXPECT_EQ(exit.kind, MenuEntry::Kind::Command);
    EXPECT_EQ(exit.id, ID_APP_EXIT);
    EXPECT_EQ(exit.idName, QStringLiteral("ID_APP_EXIT"));
    EXPECT_EQ(exit.text, QStringLiteral("終了(&X)\tAlt+F4"));
    EXPECT_EQ(exit.keys, QList<QKeySequence>{QKeySequence(Qt::ALT | Qt::Key_F4)});
}

namespace {

// Walks the tree depth first and gathers the commands at every level, leaving out separators and
// the popups themselves. The pointers refer into the menu's own vectors, so the menu must outlive
// the list.
void CollectCommands(const std::vector<MenuEntry>& entries, std::vector<const MenuEntry*>* out)
{
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::Popup)
            CollectCommands(entry.items, out);
        else if (entry.kind == MenuEntry::Kind::Command)
            out->push_back(&entry);
    }
}

} // namespace

// An accelerator shown or bound twice would name one key for two commands.
TEST(MenuDescription, NoTwoMainMenuItemsShareAnAccelerator)
{
    const auto menu = MenuDescription::Load(128);
    ASSERT_TRUE(menu);
    std::vector<const MenuEntry*> commands;
    CollectCommands(menu->Popups(), &commands);
    std::map<QString, UINT> shown;
    std::map<QString, UINT> bound;
    for (const MenuEntry* item : commands) {
        // The shown accelerator is whatever follows the tab: in "Copy\tCtrl+C" the tab is at 4, so
        // mid(5) gives "Ctrl+C". Items without a tab show none and are skipped.
        const qsizetype tab = item->text.indexOf(u'\t');
        if (tab >= 0) {
            // emplace leaves an existing entry alone, so on a clash the iterator still points at
            // the first item with that accelerator and the message can name both.
            const auto [at, fresh] = shown.emplace(item->text.mid(tab + 1), item->id);
            EXPECT_TRUE(fresh) << item->id << " and " << at->second << " show " << at->first.toStdString();
        }
        for (const QKeySequence& key : item->keys) {
            // Keys are compared in the text form QKeySequence gives them, so two spellings of one
            // key in the file still collide here.
            const auto [at, fresh] = bound.emplace(key.toString(), item->id);
            EXPECT_TRUE(fresh) << item->id << " and " << at->second << " bind " << at->first.toStdString();
        }
    }
    // at() throws if no item shows Ctrl+A, which fails the test as well.
    EXPECT_EQ(shown.at(QStringLiteral("Ctrl+A")), 32792u) << "Select All";
}

TEST(MenuDescription, ReadsSeparatorsNestedPopupsAndSeveralKeys)
{
    // Menu 5 stands first so that the parser has to choose by resource number and not by position.
    // In the raw string \t is a backslash and a letter; the JSON parser turns it into the tab.
    const QByteArray json = R"({"menus": [
        {"resource": 5, "popups": [{"text": "other", "items": []}]},
        {"resource": 234, "popups": [{"text": "Layer", "items": [
            {"text": "Copy\tCtrl+C", "command": "ID_EDIT_COPY", "id": 57634, "keys": ["Ctrl+C", "Ctrl+Ins"]},
            {"separator": true},
            {"text": "Rotate", "items": [{"text": "&90°", "id": 32939}]}
        ]}]}
    ]})";
    QString error;
    const auto menu = MenuDescription::Parse(json, 234, &error);
    ASSERT_TRUE(menu) << error.toStdString();
    ASSERT_EQ(menu->Popups().size(), 1u);
    const auto& items = menu->Popups()[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].keys.size(), 2);
    EXPECT_EQ(items[0].keys[1], QKeySequence(Qt::CTRL | Qt::Key_Insert));
    EXPECT_EQ(items[1].kind, MenuEntry::Kind::Separator);
    EXPECT_EQ(items[2].kind, MenuEntry::Kind::Popup);
    ASSERT_EQ(items[2].items.size(), 1u);
    EXPECT_EQ(items[2].items[0].id, 32939u);
    EXPECT_TRUE(items[2].items[0].keys.isEmpty());
}

struct BadMenu {
    // Also serves as the test's name suffix, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    const char* json;
    const char* reason; // a part of the error text
};

class MenuDescriptionErrors : public testing::TestWithParam<BadMenu> {};

TEST_P(MenuDescriptionErrors, AreRefusedWithAReason)
{
    QString error;
    // Menu 128 is asked for in each case, which is why a file describing only menu 129 is refused
    // too.
    EXPECT_FALSE(MenuDescription::Parse(GetParam().json, 128, &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().reason))) << error.toStdString();
}

// Joins adjacent literals, so the argument must itself be a string literal. It lands in the item
// list of the single popup "F", which keeps the text around the damaged item well formed.
#define MENU_128(items) R"({"menus": [{"resource": 128, "popups": [{"text": "F", "items": [)" items "]}]}]}"

// Ids are tried just outside their range, at 0 and 65536, and as a fraction and a string. The
// wrong-number case pairs ID_APP_EXIT with 57664, one below its real value.
INSTANTIATE_TEST_SUITE_P(
    Damaged, MenuDescriptionErrors,
    testing::Values(BadMenu{"NotJson", "{\"menus\": [", "offset"},
                    BadMenu{"NoSuchMenu", R"({"menus": [{"resource": 129, "popups": []}]})", "menu 128: not described"},
                    BadMenu{"EmptyFile", "", "offset"},
                    BadMenu{"ResourceZero", R"({"menus": [{"resource": 0, "popups": []}]})", "\"resource\""},
                    BadMenu{"IdZero", MENU_128(R"({"text": "x", "id": 0})"), "item 1: \"id\""},
                    BadMenu{"IdTooLarge", MENU_128(R"({"text": "x", "id": 65536})"), "\"id\""},
                    BadMenu{"IdFraction", MENU_128(R"({"text": "x", "id": 1.5})"), "\"id\""},
                    BadMenu{"IdAsText", MENU_128(R"({"text": "x", "id": "57665"})"), "\"id\""},
                    BadMenu{"FrameworkNameWithWrongNumber", MENU_128(R"({"text": "x", "command": "ID_APP_EXIT", "id": 57664})"),
                            "ID_APP_EXIT is 57665, not 57664"},
                    BadMenu{"NoText", MENU_128(R"({"id": 57665})"), "\"text\""},
                    BadMenu{"BadKey", MENU_128(R"({"text": "x", "id": 1, "keys": ["Ctrl+Nonsense"]})"), "bad key"},
                    BadMenu{"KeysNotAList", MENU_128(R"({"text": "x", "id": 1, "keys": "Ctrl+O"})"), "\"keys\""},
                    BadMenu{"ItemsNotAList", MENU_128(R"({"text": "x", "items": 3})"), "\"items\""},
                    BadMenu{"EntryNotObject", MENU_128("7"), "object"},
                    BadMenu{"CommandOnMenuBar", R"({"menus": [{"resource": 128, "popups": [{"text": "x", "id": 1}]}]})",
                            "popups only"}),
    [](const testing::TestParamInfo<BadMenu>& info) { return std::string(info.param.name); });

TEST(MenuDescription, CreateActionCarriesIdTextAndShortcuts)
{
    MenuEntry item;
    item.text = QStringLiteral("開く(&O)...\tCtrl+O");
    item.id = ID_FILE_OPEN;
    item.keys = {QKeySequence(Qt::CTRL | Qt::Key_O)};
    QObject owner;
    // The action becomes a child of owner and is deleted with it at the end of the test, so
    // nothing here deletes it.
    QAction* action = MenuDescription::CreateAction(item, &owner);
    EXPECT_EQ(action->parent(), &owner);
    EXPECT_EQ(GetCommandId(action), ID_FILE_OPEN);
    EXPECT_EQ(action->text(), item.text);
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
}
