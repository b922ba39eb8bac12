/*
 * Tests the preference pages one at a time and then the whole sheet as the command opens it. A
 * page is given its starting members, filled by OnInitDialog, operated through its controls, and
 * hands its results over in OnOK. The command tests run the sheet in the main frame and follow
 * each accepted value to the frame, the profile and the open document windows. Edit fields and
 * combo boxes are changed from code, so the signals of a real user are sent along where a page
 * listens for them.
 */
#include "MainFrameFixture.h"

#include "app/CFolderDialog.h"
#include "app/CPreferencePageGuide.h"
#include "app/CPreferencePagePlugIn.h"
#include "app/CPreferencePageUndo.h"
#include "app/CPreferenceSheet.h"
#include "model/dialogs/DialogItems.h"
#include "model/document/IGuideRulers.h"
#include "model/undo/CUndoManager.h"
#include "platform/Profile.h"
#include "platform/widgets/ModalDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace shelltest;

namespace {

constexpr UINT kPreferences = 32778;

// Keeps the guides in memory so that a test can read back what OnOK wrote. Index 0 feeds the
// horizontal list and index 1 the vertical one; positions are in pixels.
struct FakeRulers : IGuideRulers {
    std::vector<int> guides[2];
    std::vector<int> GetRulerGuides(int ruler) const override { return guides[ruler]; }
    void SetRulerGuides(int ruler, const std::vector<int>& positions) override { guides[ruler] = positions; }
};

QStringList Entries(const QWidget* page, int list)
{
    QStringList texts;
    const auto* widget = GetDlgItem<QListWidget>(page, list);
    for (int row = 0; row < widget->count(); ++row)
        texts << widget->item(row)->text();
    return texts;
}

void ChooseUnit(QWidget* page, int unit)
{
    auto* combo = GetDlgItem<QComboBox>(page, CPreferencePageGuide::IDC_UNIT);
    combo->setCurrentIndex(unit);
    // The index alone changes silently as far as activated is concerned, and the page converts its
    // entries on that signal.
    Q_EMIT combo->activated(unit);
}

void Click(QWidget* page, int id)
{
    GetDlgItem<QPushButton>(page, id)->click();
}

TEST(PreferencePageGuide, EntriesShowTheUnitAndUntouchedGuidesKeepTheirPixels)
{
    FakeRulers rulers;
    rulers.guides[0] = {36};
    CPreferencePageGuide page;
    // The unit must be set before OnInitDialog, which writes the list entries in it: 36 pixels at
    // 72 per inch are 0.5 inch, and after the change of unit 0.5 x 2.54 = 1.27 cm.
    page.m_nUnit = CPreferencePageGuide::UNIT_INCH;
    page.OnInitDialog(&rulers, 72);
    EXPECT_EQ(Entries(&page, CPreferencePageGuide::IDC_HORIZONTAL_LIST), QStringList{"0.5"});
    EXPECT_EQ(GetDlgItem<QLabel>(&page, CPreferencePageGuide::IDC_HORIZONTAL_UNIT)->text(), QStringLiteral("inch"));
    ChooseUnit(&page, CPreferencePageGuide::UNIT_CM);
    EXPECT_EQ(Entries(&page, CPreferencePageGuide::IDC_HORIZONTAL_LIST), QStringList{"1.27"});
    EXPECT_TRUE(page.m_bChanged);
    page.OnOK();
    // Changing the unit marks the page as changed, yet the guide comes back as the same 36 pixels.
    EXPECT_EQ(rulers.guides[0], std::vector<int>{36});

    FakeRulers fine;
    // 301 / 300 = 1.003 is shown as 1.0, so the text has lost the last pixel. An entry nobody
    // edited therefore has to return its stored position and not its text.
    fine.guides[1] = {301};
    CPreferencePageGuide inches;
    inches.m_nUnit = CPreferencePageGuide::UNIT_INCH;
    inches.OnInitDialog(&fine, 300);
    EXPECT_EQ(Entries(&inches, CPreferencePageGuide::IDC_VERTICAL_LIST), QStringList{"1.0"});
    inches.OnOK();
    EXPECT_EQ(fine.guides[1], std::vector<int>{301}) << "1.0 inch would read back as 300";
}

TEST(PreferencePageGuide, TypedGuidesAddOnceAndDeletingMovesTheSelection)
{
    FakeRulers rulers;
    CPreferencePageGuide page;
    page.OnInitDialog(&rulers, 0);  // no resolution: 72
    auto* text = GetDlgItem<QLineEdit>(&page, CPreferencePageGuide::IDC_HORIZONTAL_TEXT);
    EXPECT_EQ(text->text(), QStringLiteral("0.00"));
    // The second 12.5 is dropped as a duplicate. The entries are not ordered by size, as 7.25
    // stands last.
    for (const char* typed : {"12.5", "12.5", "40", "7.25"}) {
        text->setText(QString::fromLatin1(typed));
        Click(&page, CPreferencePageGuide::IDC_ADD_HORIZONTAL);
    }
    EXPECT_EQ(Entries(&page, CPreferencePageGuide::IDC_HORIZONTAL_LIST), (QStringList{"12.5", "40.0", "7.25"}));
    auto* list = GetDlgItem<QListWidget>(&page, CPreferencePageGuide::IDC_HORIZONTAL_LIST);
    list->setCurrentRow(2);
    EXPECT_EQ(text->text(), QStringLiteral("7.25"));
    Click(&page, CPreferencePageGuide::IDC_DELETE_HORIZONTAL);
    // Row 2 was the last, so the selection moves up to row 1 and the edit field follows it.
    EXPECT_EQ(list->currentRow(), 1) << "the new last entry";
    EXPECT_EQ(text->text(), QStringLiteral("40.0"));
    page.OnOK();
    // Typed positions keep their fraction in the list and become whole pixels in OnOK, where 12.5
    // rounds up to 13.
    EXPECT_EQ(rulers.guides[0], (std::vector<int>{13, 40}));
    Click(&page, CPreferencePageGuide::IDC_DELETE_ALL_HORIZONTAL);
    EXPECT_EQ(text->text(), QStringLiteral("0.00"));
}

TEST(PreferencePageGuide, ARulerTakesAtMost200Guides)
{
    MessageBoxHook boxes;
    FakeRulers rulers;
    for (int i = 0; i < 200; ++i)
        rulers.guides[1].push_back(i);
    CPreferencePageGuide page;
    page.OnInitDialog(&rulers, 72);
    // The list already holds 0 to 199, so 500 is no duplicate and can only be refused for the
    // limit.
    GetDlgItem<QLineEdit>(&page, CPreferencePageGuide::IDC_VERTICAL_TEXT)->setText(QStringLiteral("500"));
    Click(&page, CPreferencePageGuide::IDC_ADD_VERTICAL);
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(GetDlgItem<QListWidget>(&page, CPreferencePageGuide::IDC_VERTICAL_LIST)->count(), 200);
}

TEST(PreferencePageUndo, CountsOutside0To1000AreRefused)
{
    MessageBoxHook boxes;
    CPreferencePageUndo page;
    page.m_nValue = 10;
    page.SetInitialValue();
    page.OnInitDialog();
    auto* count = GetDlgItem<QLineEdit>(&page, CPreferencePageUndo::IDC_COUNT);
    const auto type = [count](const char* text) {
        count->setText(QString::fromLatin1(text));
        // The page checks the count on this signal, at each edit and not just on OK.
        Q_EMIT count->textEdited(count->text());
    };
    type("1000");
    EXPECT_EQ(page.m_nValue, 1000);
    type("1001");
    EXPECT_EQ(boxes.Last().text, QStringLiteral("0 と 1000 の間の値で指定して下さい。"));
    // The refused text is replaced by the last accepted count, so field and member agree again.
    EXPECT_EQ(count->text(), QStringLiteral("1000"));
    EXPECT_EQ(page.m_nValue, 1000);
    type("0");
    EXPECT_EQ(page.m_nValue, 0);
    // Just the one message for 1001: both ends of the range, 0 and 1000, were taken without
    // complaint.
    EXPECT_EQ(boxes.Count(), 1u);
    page.OnSpin(-1);
    EXPECT_EQ(page.m_nValue, 0) << "the arrows stay inside the range";
}

TEST(PreferencePagePlugIn, ACancelledPickerPutsTheStartingFolderBack)
{
    CPreferencePagePlugIn page;
    page.m_strStartFolder = page.m_strFolder = QStringLiteral("/opt/plugins");
    page.OnInitDialog();
    auto* folder = GetDlgItem<QLineEdit>(&page, CPreferencePagePlugIn::IDC_FOLDER);
    // Typed over the starting folder so the test can tell which of the two a cancelled picker
    // restores: it is the starting one, and the typed text is lost.
    folder->setText(QStringLiteral("/typed"));
    ModalDialogHook cancel([](QDialog*) { return int(IDCANCEL); });
    page.OnChooseFolder();
    EXPECT_EQ(folder->text(), QStringLiteral("/opt/plugins"));
    // The cancelling hook is still alive here, but the newer one answers the next picker.
    ModalDialogHook pick([](QDialog* dialog) {
        static_cast<QFileDialog*>(dialog)->setDirectory(QStringLiteral("/tmp"));
        return int(IDOK);
    });
    page.OnChooseFolder();
    page.OnOK();
    EXPECT_EQ(page.m_strFolder, QStringLiteral("/tmp"));
}

class PreferencesCommandTest : public MainFrameFixture {
protected:
    FakeDocumentWindow* OpenWindowWithHistory(CUndoManager* history)
    {
        FakeDocumentWindow* window = OpenWindow();
        // The window only points to the history and the rulers. They are members of the fixture,
        // so they stay valid after this helper returns.
        window->undo = history;
        window->rulers = &rulers;
        return window;
    }
    // Runs File > 設定 with the user's steps on the sheet.
    void Run(const std::function<void(CPreferenceSheet&)>& steps)
    {
        ModalDialogHook user([&steps](QDialog* dialog) {
            auto* sheet = dynamic_cast<CPreferenceSheet*>(dialog);
            if (!sheet)
                return int(IDCANCEL);
            steps(*sheet);
            return int(IDOK);
        });
        ASSERT_TRUE(app.GetRouter().Execute(kPreferences));
        // Exactly one dialog must have appeared. Message boxes go to boxes and do not count here.
        ASSERT_EQ(user.Count(), 1);
    }
    void TypeUndoCount(CPreferenceSheet& sheet, int count)
    {
        auto* edit = GetDlgItem<QLineEdit>(&sheet.UndoPage(), CPreferencePageUndo::IDC_COUNT);
        edit->setText(QString::number(count));
        Q_EMIT edit->textEdited(edit->text());
    }

    FakeRulers rulers;
    CUndoManager first{true};
    CUndoManager second{true};
};

TEST_F(PreferencesCommandTest, OnlyWhileADocumentWindowIsActive)
{
    EXPECT_FALSE(Update(kPreferences).enabled);
    FakeDocumentWindow* window = OpenWindowWithHistory(&first);
    EXPECT_TRUE(Update(kPreferences).enabled);
    // An unfinished crop disables the command even though the window is still active.
    window->cropPending = true;
    EXPECT_FALSE(Update(kPreferences).enabled);
}

TEST_F(PreferencesCommandTest, TheUndoLimitGoesToTheProfileAndTheOpenHistories)
{
    OpenWindowWithHistory(&first);
    OpenWindowWithHistory(&second);
    // Switched off before the command runs, to show that a new limit reaches open histories except
    // those at 0.
    second.SetLimit(0);
    Run([this](CPreferenceSheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("優先"));
        TypeUndoCount(sheet, 20);
    });
    EXPECT_EQ(frame->GetUndoLimit(), 20);
    EXPECT_EQ(GetProfileInt(QStringLiteral("Undo Section"), QStringLiteral("UndoLimit"), -1), 20);
    EXPECT_EQ(first.GetLimit(), 20u);
    EXPECT_EQ(second.GetLimit(), 0u) << "a history switched off stays off";

    // Going to 0 switches off the first history too. The later 30 then changes the frame's limit
    // alone, because no open history is switched on again.
    Run([this](CPreferenceSheet& sheet) { TypeUndoCount(sheet, 0); });
    EXPECT_EQ(first.GetLimit(), 0u);
    Run([this](CPreferenceSheet& sheet) { TypeUndoCount(sheet, 30); });
    EXPECT_EQ(first.GetLimit(), 0u) << "from 0 the open histories stay off";
    EXPECT_EQ(frame->GetUndoLimit(), 30);
}

TEST_F(PreferencesCommandTest, ThePlugInFolderAndTheRulerUnitAreKept)
{
    FakeDocumentWindow* window = OpenWindowWithHistory(&first);
    Run([](CPreferenceSheet& sheet) {
        // No edit signal is needed for the folder; its text is read when the sheet is accepted.
        GetDlgItem<QLineEdit>(&sheet.PlugInPage(), CPreferencePagePlugIn::IDC_FOLDER)->setText(QStringLiteral("/srv/fx"));
        ChooseUnit(&sheet.GuidePage(), CPreferencePageGuide::UNIT_INCH);
    });
    EXPECT_EQ(frame->GetPluginFolder(), QStringLiteral("/srv/fx"));
    EXPECT_EQ(GetProfileString(QStringLiteral("File Path"), QStringLiteral("PluginPath")), QStringLiteral("/srv/fx"));
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("ﾌﾟﾗｸﾞｲﾝの指定場所が変更されました。")));
    EXPECT_EQ(frame->GetRulerUnit(), 1);
    EXPECT_EQ(GetProfileInt(QStringLiteral("Ruler Section"), QStringLiteral("Ruler Unit"), -1), 1);
    // The new unit makes the open window update its rulers and repaint once each, in contrast to
    // the plug-in folder, which gives a message.
    EXPECT_EQ(window->Count("UpdateRulers"), 1);
    EXPECT_EQ(window->Count("Repaint(erase)"), 1);

    // Nothing changed: nothing written, no message.
    boxes.Clear();
    Run([](CPreferenceSheet& sheet) {
        // The sheet is new each time, so the unit shown here has come back from what the first run
        // stored.
        EXPECT_EQ(GetDlgItem<QComboBox>(&sheet.GuidePage(), CPreferencePageGuide::IDC_UNIT)->currentIndex(),
                  CPreferencePageGuide::UNIT_INCH);
    });
    EXPECT_EQ(boxes.Count(), 0u);
    // Still the one update from the first run: accepting the sheet without a change does not touch
    // the window.
    EXPECT_EQ(window->Count("UpdateRulers"), 1);
}

} // namespace
