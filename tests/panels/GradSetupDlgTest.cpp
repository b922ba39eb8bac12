/*
 * Tests the gradient setup dialog on a CGradationTool that starts from its defaults and an empty
 * temporary folder. The dialog edits a gradient of its own, seen through Edited(), and Edit()
 * passes it to the tool when the answer is OK, while saving and deleting change the tool's style
 * list at once. Entry 0 of the combo box is the standard style, which that list does not hold, so
 * style n sits at entry n + 1. A MessageBoxHook counts the message boxes and supplies their
 * answers.
 */
#include "panels/CGradSetupDlg.h"

#include "app/CMainFrame.h"
#include "panels/CColorButton.h"
#include "platform/MessageBoxHook.h"
#include "platform/widgets/ModalDialog.h"
#include "tools/CGradationTool.h"
#include "tools/PaintingTools.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr COLORREF kBack = RGB(255, 255, 255);
constexpr COLORREF kFore = RGB(0, 0, 0);

class GradSetupDlgTest : public testing::Test {
protected:
    void SetUp() override { tool.InitDefaults(dir.path(), kBack, kFore); }

    QTemporaryDir dir;
    CGradationTool tool;
    // Has to exist before a dialog is built, because the constructor can already show a message
    // box.
    MessageBoxHook boxes;
};

TEST_F(GradSetupDlgTest, FirstOpeningWithoutAFileReportsItAndOffersOnlyTheStandardStyle)
{
    CGradSetupDlg dlg(tool, nullptr);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("ｸﾞﾗﾃﾞｰｼｮﾝﾌｧｲﾙのｴﾗｰです。"));
    auto* combo = dlg.findChild<QComboBox*>();
    ASSERT_TRUE(combo);
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("標準ｽﾀｲﾙ"));
}

TEST_F(GradSetupDlgTest, SavingUnderTheStandardNameIsRefusedAndANewNameAppendsAStyle)
{
    CGradSetupDlg dlg(tool, nullptr);
    // Drops the file error reported by the constructor, so the count below is about the refused
    // name.
    boxes.Clear();
    auto* combo = dlg.findChild<QComboBox*>();
    combo->setEditText(QStringLiteral("標準ｽﾀｲﾙ"));
    dlg.OnSaveStyle();
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(tool.Styles().Count(), 0);

    combo->setEditText(QStringLiteral("a"));
    dlg.OnSaveStyle();
    ASSERT_EQ(tool.Styles().Count(), 1);
    EXPECT_TRUE(tool.Styles().IsModified());
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), 1);

    // "A" finds "a": asked, and on Yes the style takes the typed name.
    boxes.Answer(IDYES);
    combo->setEditText(QStringLiteral("A"));
    dlg.OnSaveStyle();
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("[A]")));
    ASSERT_EQ(tool.Styles().Count(), 1);
    EXPECT_EQ(tool.Styles().At(0).Name(), QStringLiteral("A"));
}

TEST_F(GradSetupDlgTest, DeleteLeavesEntryZeroAndRemovesTheSelectedStyle)
{
    // With a style present the opening reports no file error, which the count of 0 boxes below
    // relies on.
    tool.Styles().Append(CGradation::Default(RGB(1, 2, 3), RGB(4, 5, 6)));
    CGradSetupDlg dlg(tool, nullptr);
    auto* combo = dlg.findChild<QComboBox*>();
    ASSERT_EQ(combo->count(), 2);
    QPushButton* del = nullptr;
    for (QPushButton* b : dlg.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("ｽﾀｲﾙ削除(&D)"))
            del = b;
    ASSERT_TRUE(del);
    EXPECT_FALSE(del->isEnabled());
    dlg.OnDeleteStyle();  // entry 0: nothing asked, nothing removed
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(tool.Styles().Count(), 1);

    combo->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), the signal of a choice made by the user, so the
    // test emits it.
    Q_EMIT combo->activated(1);
    EXPECT_TRUE(del->isEnabled());
    EXPECT_EQ(dlg.Edited().ColorStops()[0].value, RGB(1, 2, 3));
    // The deletion asks first, so the answer must be set before the call.
    boxes.Answer(IDOK);
    dlg.OnDeleteStyle();
    EXPECT_EQ(tool.Styles().Count(), 0);
    EXPECT_EQ(combo->count(), 1);
    EXPECT_FALSE(del->isEnabled());
}

TEST_F(GradSetupDlgTest, OkGivesTheToolTheEditedGradientAndCancelKeepsItsOwn)
{
    tool.Styles().Append(CGradation::Default(RGB(9, 9, 9), RGB(8, 8, 8)));
    // Cancel comes first, while the tool still has its own gradient; after OK it holds the style's
    // colours.
    for (const int answer : {IDCANCEL, IDOK}) {
        ModalDialogHook hook([answer](QDialog* d) {
            auto* combo = d->findChild<QComboBox*>();
            combo->setCurrentIndex(1);
            Q_EMIT combo->activated(1);
            return answer;
        });
        EXPECT_EQ(CGradSetupDlg::Edit(tool, nullptr), answer);
        EXPECT_EQ(tool.Current().ColorStops()[0].value, answer == IDOK ? RGB(9, 9, 9) : kBack) << answer;
        // The name stays the standard one even when the colours come from another style.
        EXPECT_EQ(tool.Current().Name(), QStringLiteral("標準ｽﾀｲﾙ"));
    }
}

TEST_F(GradSetupDlgTest, PositionEditsKeepInnerStopsOffTheEnds)
{
    const std::array<GradientStop, 3> stops{{{kBack, 0}, {RGB(255, 0, 0), 40}, {kFore, 100}}};
    tool.Current().SetColorStops(stops);
    CGradSetupDlg dlg(tool, nullptr);
    // Shown so that the strip has its laid-out size before its marker is clicked.
    dlg.show();
    auto* strip = dlg.findChild<CColorButton*>();
    ASSERT_TRUE(strip);
    // Select the inner stop by a click on its marker.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(strip->width() / 2, strip->MarkerY(40)));
    ASSERT_EQ(strip->GetSelected(), 1);
    QLineEdit* edit = nullptr;
    // The edit is recognised by its text and enabled state, so the stop at 40 must be selected
    // before this search.
    for (QLineEdit* e : dlg.findChildren<QLineEdit*>())
        if (e->isEnabled() && e->text() == QStringLiteral("40"))
            edit = e;
    ASSERT_TRUE(edit);
    struct Case {
        const char* typed;
        const char* shown;
        int position;
    };
    // The order matters, as a refused text leaves the position of the case before. 100 and 0 are
    // limited to 99 and 1; abc and 101 are refused, so the 1 stays.
    for (const Case c : {Case{"100", "99", 99}, Case{"0", "1", 1}, Case{"abc", "1", 1}, Case{"101", "1", 1},
                         Case{"55", "55", 55}}) {
        // As pasted: the whole text at once.
        edit->setText(QString::fromLatin1(c.typed));
        // setText() does not emit textEdited(), so the signal is sent by hand to make the dialog
        // read the text.
        Q_EMIT edit->textEdited(edit->text());
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(strip->GetStopPosition(), c.position) << c.typed;
    }
    EXPECT_EQ(dlg.Edited().ColorStops()[1].position, 55);
}

} // namespace
