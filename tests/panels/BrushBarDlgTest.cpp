// The brush bar page: its library at creation and destruction, its buttons,
// menu commands and drops, and the hard-edged tips it asks for.

#include "panels/CBrushBarDlg.h"

#include "model/dialogs/DialogItems.h"
#include "panels/CImageBrushDlg.h"
#include "panels/CStandardBrushDlg.h"
#include "platform/MessageBoxHook.h"
#include "platform/ProfileSandbox.h"
#include "platform/UserMessages.h"
#include "platform/widgets/ModalDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Gives each test a shown brush bar page whose library folder starts empty. A test can drop the
// page and call MakePage() again over the same folder to act out a second run of the program.
class BrushBarPage : public ::testing::Test {
protected:
    void SetUp() override { MakePage(); }

    // Kept apart from SetUp() so that a test can build the page a second time. A failed ASSERT
    // here returns from this function alone; after SetUp() the framework then skips the test body,
    // but a test that calls MakePage() itself carries on.
    void MakePage()
    {
        // The new page is constructed before the assignment destroys an old one. A test that wants
        // the old page's library on disk first has to call page.reset() itself.
        page = std::make_unique<CBrushBarDlg>(nullptr, folder.path());
        ASSERT_TRUE(page->Create(QStringLiteral("ﾌﾞﾗｼ"), &host, 204, 0, 204, 146, 206, 144, FALSE, TRUE, TRUE, TRUE, 0,
                                 330));
        host.resize(206, 200);
        page->setGeometry(0, 0, 206, 170);
        page->show();
        host.show();
        QApplication::processEvents();
    }

    CBrushList& List() { return page->GetBrushList(); }
    int Count() { return List().Presets().GetCount(); }

    // A drop of the current preset at the middle of a widget of the page.
    void DropOn(QWidget* target)
    {
        // OnPresetDrag() takes points relative to the list, even when they lie outside it. With
        // the layout tested below, the middle of the create button is (53, 154) on the page and
        // the list starts at (4, 2), so the point passed is (49, 152), below the list's 139 rows
        // of pixels.
        const QPoint at = List().mapFromGlobal(target->mapToGlobal(target->rect().center()));
        page->OnPresetDrag(UM_PRESET_DROP, CPoint(at.x(), at.y()));
    }

    // Runs a library command with the file dialog answered by the path.
    void RunWithFile(UINT command, const QString& path)
    {
        ModalDialogHook hook([&](QDialog* shown) {
            auto* files = qobject_cast<QFileDialog*>(shown);
            EXPECT_NE(files, nullptr);
            // EXPECT_NE does not stop the lambda, so this check keeps a wrong kind of dialog from
            // being used as a null pointer and ends it with a cancel.
            if (!files)
                return IDCANCEL;
            EXPECT_EQ(files->nameFilters(), QStringList{QStringLiteral("PBL Filse (*.PBL)")});
            files->selectFile(path);
            return IDOK;
        });
        EXPECT_TRUE(page->OnCommand(command));
    }

    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    QTemporaryDir folder;
    QWidget host;
    // Declared last, so it is destroyed first, while the folder it saves to, the host and the
    // message box hook still exist.
    std::unique_ptr<CBrushBarDlg> page;
};

TEST_F(BrushBarPage, StartsWithTheDefaultsAndKeepsItsListForTheNextRun)
{
    EXPECT_EQ(Count(), 10);
    List().SelectBrush(2);
    // Nine presets cannot be mistaken for the ten defaults, so the count after the restart shows
    // that the list came from the file.
    List().DeleteCurrentBrush();
    page.reset();
    ASSERT_TRUE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("Current.PBL"))));
    MakePage();
    EXPECT_EQ(Count(), 9);
    // "10 Pixels Brush" is at index 3 of the defaults; deleting index 2 moved it down by one, and
    // the saved order kept it there.
    EXPECT_EQ(List().Presets().GetAt(2)->m_strName, QStringLiteral("10 Pixels Brush"));
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(BrushBarPage, LaysOutTheListScrollBarAndButtons)
{
    page->resize(206, 170);
    EXPECT_EQ(page->GetScrollBar()->geometry(), QRect(188, 2, 15, 139));
    EXPECT_EQ(List().geometry(), QRect(4, 2, 184, 139));
    EXPECT_EQ(page->GetCreateButton().geometry(), QRect(5, 145, 98, 20));
    EXPECT_EQ(page->GetDeleteButton().geometry(), QRect(103, 145, 98, 20));
    EXPECT_EQ(page->GetScrollBar()->maximum(), 1);
}

TEST_F(BrushBarPage, TheScrollBarMovesTheGridByRows)
{
    QScrollBar* bar = page->GetScrollBar();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(List().GetTopRow(), 1);
    EXPECT_EQ(bar->value(), 1);
    // The grid is already at its last top row, 1, so a whole page further is held at that row.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(List().GetTopRow(), 1);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(List().GetTopRow(), 0);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(BrushBarPage, CreateOpensTheDialogOfTheCurrentKind)
{
    List().SelectBrush(3);
    ModalDialogHook standard([](QDialog* shown) {
        EXPECT_NE(qobject_cast<CStandardBrushDlg*>(shown), nullptr);
        EXPECT_EQ(GetDlgItem<QLineEdit>(shown, CStandardBrushDlg::IDC_NAME)->text(), QStringLiteral("10 Pixels Brush"));
        return IDOK;
    });
    EXPECT_TRUE(page->OnCommand(CBrushBarDlg::IDC_CREATE));
    ASSERT_EQ(Count(), 11);
    // The new preset goes to the end, index 10, and has the size of the current preset that the
    // dialog was opened with. The selection stays at 3.
    EXPECT_EQ(List().Presets().GetAt(10)->m_nSize, 10);
    EXPECT_EQ(List().GetCurrentIndex(), 3);

    // The kind of the current preset decides which dialog opens, so changing the type in place is
    // enough to get the image dialog.
    List().Presets().GetAt(3)->m_nType = 1;
    // The first hook is still in scope here; the count of 1 below shows that the newer one
    // answers.
    ModalDialogHook image([](QDialog* shown) {
        EXPECT_NE(qobject_cast<CImageBrushDlg*>(shown), nullptr);
        return IDOK;  // no picture: no brush
    });
    DropOn(&page->GetCreateButton());
    EXPECT_EQ(image.Count(), 1);
    EXPECT_EQ(Count(), 11);
}

TEST_F(BrushBarPage, DeleteIsEnabledOnlyWithTwoPresetsAndADropOnItIsStillRefused)
{
    while (Count() > 2)
        List().DeleteCurrentBrush();
    // The button's enabled state is refreshed by the idle update, which the test has to call
    // itself after the count changes.
    page->OnIdleUpdate();
    EXPECT_TRUE(page->GetDeleteButton().isEnabled());
    DropOn(&page->GetDeleteButton());
    EXPECT_EQ(Count(), 1);
    page->OnIdleUpdate();
    EXPECT_FALSE(page->GetDeleteButton().isEnabled());
    // A drop reaches the page without passing through the disabled button, so the refusal has to
    // come from the deletion itself, with its message.
    DropOn(&page->GetDeleteButton());
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("1つ以上のﾌﾞﾗｼを登録する必要があります。"));
}

TEST_F(BrushBarPage, DraggingOverAButtonPressesIt)
{
    const QPoint over = List().mapFromGlobal(page->GetDeleteButton().mapToGlobal(QPoint(10, 10)));
    page->OnPresetDrag(UM_PRESET_DRAG_OVER, CPoint(over.x(), over.y()));
    EXPECT_TRUE(page->GetDeleteButton().IsPressed());
    EXPECT_FALSE(page->GetCreateButton().IsPressed());
    page->OnPresetDrag(UM_PRESET_DRAG_OVER, CPoint(20, 20));
    EXPECT_FALSE(page->GetDeleteButton().IsPressed());
    // A drop outside both buttons and the cells changes nothing.
    page->OnPresetDrag(UM_PRESET_DROP, CPoint(150, 130));
    EXPECT_EQ(Count(), 10);
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(BrushBarPage, LibrariesAreSavedOpenedAndReplaced)
{
    const QString path = QDir(folder.path()).filePath(QStringLiteral("mine.PBL"));
    RunWithFile(CBrushBarDlg::ID_BRUSH_SAVE, path);
    ASSERT_TRUE(QFile::exists(path));
    RunWithFile(CBrushBarDlg::ID_BRUSH_OPEN, path);
    // Opening adds to the list instead of replacing it: the 10 saved presets join the 10 already
    // there.
    EXPECT_EQ(Count(), 20);
    EXPECT_EQ(page->GetScrollBar()->maximum(), 3);

    const QString none = QDir(folder.path()).filePath(QStringLiteral("none.PBL"));
    BrushPresetList empty;
    ASSERT_EQ(empty.SaveLibrary(none), BrushPresetList::FileResult::Done);
    // A library without presets is reported as damaged and the 20 current presets stay.
    RunWithFile(CBrushBarDlg::ID_BRUSH_EDIT, none);
    EXPECT_EQ(Count(), 20);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("ﾌﾞﾗｼﾃｰﾌﾞﾙﾌｧｲﾙは破損しています。"));

    // The answer must be set beforehand, because the question is asked inside OnCommand().
    boxes.Answer(IDYES);
    EXPECT_TRUE(page->OnCommand(CBrushBarDlg::ID_BRUSH_RESET));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("ﾌﾞﾗｼﾃｰﾌﾞﾙを初期化しますか？"));
    EXPECT_EQ(Count(), 10);
}

TEST_F(BrushBarPage, ThePageMenuRunsItsCommandsOnThePage)
{
    SendUserMessage(page.get(), UM_PAGE_MENU, 0, LPARAM(MAKELONG(40u, 60u)));
    auto* menu = page->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("ﾌﾞﾗｼの新規作成(&N)"), QStringLiteral("ﾌﾞﾗｼの初期化(&I)"), QString(),
                                  QStringLiteral("ﾌﾞﾗｼを開く(&O)..."), QStringLiteral("ﾌﾞﾗｼの編集(&M)..."),
                                  QStringLiteral("ﾌﾞﾗｼの保存(&S)...")}));
    // With nine presets left, a reset that went ahead despite the "no" would show up as ten.
    List().DeleteCurrentBrush();
    boxes.Answer(IDNO);
    // The separator counts as an action too, but it comes at index 2, so index 1 is the reset
    // command.
    menu->actions()[1]->trigger();
    EXPECT_EQ(boxes.Last().text, QStringLiteral("ﾌﾞﾗｼﾃｰﾌﾞﾙを初期化しますか？"));
    EXPECT_EQ(boxes.Last().type, UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(Count(), 9);
}

} // namespace
