/*
 * Checks the dialogs that ask for a selection amount, first alone and then through the view
 * commands that open them. A ModalDialogHook plays the user: its callback gets the open dialog,
 * edits the controls and returns the button pressed, while a MessageBoxHook counts the complaints.
 * The view part starts from one recorded rectangle and follows an amount from the edit field to
 * the selection's bounds, the stored profile value and the undo history. Undo saves run in the
 * background, so WaitForSave comes before the step counts are read.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

#include "model/dialogs/DialogItems.h"
#include "model/document/DocumentEdit.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/UndoActions.h"
#include "platform/MessageBoxHook.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "platform/ProfileSandbox.h"
#include "platform/widgets/ModalDialog.h"
#include "view/CFeatherDlg.h"
#include "view/CSelectModifyDlg.h"
#include "ViewTestSupport.h"

namespace {

using viewtest::ViewWindow;

const QString kSection = QStringLiteral("Dialog Section");

struct Typed {
    const char* before;
    const char* typed;
    // What the edit holds right after the typing, before OK: a number out of range is already
    // replaced ("150" by "100"), while "" and "00" stay as typed although both mean 0.
    const char* shown;
    int value;
    bool message;
};

TEST(SelectModifyDlg, TheEditAndTheSliderStayInStepAndBadTextIsPutBack)
{
    const Typed cases[] = {
        {"7", "150", "100", 100, false}, {"7", "", "", 0, false},      {"12", "a", "12", 12, true},
        {"7", "-3", "0", 0, false},      {"7", "42", "42", 42, false}, {"7", "00", "00", 0, false},
    };
    for (const Typed& c : cases) {
        // A new hook for each row, so that the count starts at 0 and one row's message is not
        // charged to the next.
        MessageBoxHook boxes;
        CSelectModifyDlg dialog(CSelectModifyDlg::KIND_EXPAND, nullptr);
        // Set before DoModal, this is the number the edit opens with and the one put back when a
        // letter is typed.
        dialog.m_nValue = StrToInt(QString::fromLatin1(c.before));
        QString shown;
        int slider = -1;
        ModalDialogHook user([&](QDialog* d) {
            auto* edit = GetDlgItem<QLineEdit>(d, CSelectModifyDlg::IDC_VALUE);
            edit->setText(QString::fromLatin1(c.typed));
            shown = edit->text();
            slider = GetDlgItem<QSlider>(d, CSelectModifyDlg::IDC_SLIDER)->value();
            return IDOK;
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(slider, c.value) << c.typed;
        EXPECT_EQ(dialog.m_nValue, c.value) << c.typed;
        // A letter reads as 0, which only "0", "00" or nothing may mean.
        EXPECT_EQ(boxes.Count(), c.message ? 1u : 0u) << c.typed;
    }
}

TEST(SelectModifyDlg, TheSliderWritesTheNumberAndTheKindNamesTheDialog)
{
    const char* const titles[] = {"選択範囲拡張", "選択範囲縮小", "境界線"};
    // The kind doubles as the index into titles, so the two must keep the same order.
    for (int kind = 0; kind < 3; ++kind) {
        CSelectModifyDlg dialog(kind, nullptr);
        QString text;
        ModalDialogHook user([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(titles[kind]));
            GetDlgItem<QSlider>(d, CSelectModifyDlg::IDC_SLIDER)->setValue(33);
            text = GetDlgItem<QLineEdit>(d, CSelectModifyDlg::IDC_VALUE)->text();
            return IDOK;
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(text, QStringLiteral("33"));
        EXPECT_EQ(dialog.m_nValue, 33);
    }
}

TEST(FeatherDlg, TheRangeCheckKeepsTheDialogOpenAndTheArrowsStepWholePixels)
{
    MessageBoxHook boxes;
    CFeatherDlg dialog(20, nullptr);
    // Counts how often the callback runs. A refused OK leaves the dialog open and calls it again,
    // so two refusals and one acceptance make 3.
    int round = 0;
    QString stepped;
    ModalDialogHook user([&](QDialog* d) {
        auto* edit = GetDlgItem<QLineEdit>(d, CFeatherDlg::IDC_RADIUS);
        switch (round++) {
        case 0: EXPECT_EQ(edit->text(), QStringLiteral("20")); edit->setText(QStringLiteral("300")); break;
        case 1: edit->setText(QStringLiteral("abc")); break;
        default:
            // One whole step up from 249.5 would pass the limit of 250, so both clicks have to end
            // at 250.
            edit->setText(QStringLiteral("249.5"));
            d->findChild<QToolButton*>(QStringLiteral("up"))->click();
            d->findChild<QToolButton*>(QStringLiteral("up"))->click();
            stepped = edit->text();
            edit->setText(QStringLiteral("0.5"));
        }
        return IDOK;
    });
    ASSERT_EQ(::DoModal(&dialog), IDOK);
    EXPECT_EQ(round, 3) << "300 and a word are refused";
    EXPECT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(stepped, QStringLiteral("250")) << "the arrows stop at 250";
    EXPECT_DOUBLE_EQ(dialog.m_dRadius, 0.5) << "below the arrows' range, typed";
}

// A 40 x 30 document with a 20 x 10 rectangle selected at (10, 10).
struct AmountCase : testing::Test {
    // Members are built in this order and destroyed in reverse, so the profile sandbox and the
    // message hook are in place for the window's whole life.
    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    ViewWindow w{40, 30, 200, 150};
    int steps = 0;
    void SetUp() override
    {
        w.Init();
        DocumentEdit(w.doc).Region().CreateRect(10, 10, 30, 20, 0, 0);
        w.view->GetUndoManager()->RecordAction(UNDO_RECT_REGION);
        w.view->GetUndoManager()->WaitForSave();
        // The baseline for the tests: the count once the rectangle itself has been recorded.
        steps = w.view->GetUndoManager()->GetUndoCount();
    }
    CRect Bounds() const { return w.doc.HasSelection() ? w.doc.GetRegion().GetBounds() : CRect(); }
};

struct AmountRow {
    UINT id;
    const char* key;
    int value;
    // The bounds expected after the command, starting from (10, 10)-(30, 20). Expanding by 3 moves
    // each side out to (7, 7)-(33, 23), reducing by 2 gives (12, 12)-(28, 18), and a border of 2
    // reaches 2 pixels outside the old edge.
    CRect bounds;
};

TEST_F(AmountCase, ExpandContractAndBorderChangeTheSelectionByTheAmountAsOneStep)
{
    const AmountRow rows[] = {
        {32796, "Select Expand Value", 3, CRect(7, 7, 33, 23)},
        {32797, "Select Reduce Value", 2, CRect(12, 12, 28, 18)},
        {32977, "Select Border Value", 2, CRect(8, 8, 32, 22)},
    };
    for (const AmountRow& row : rows) {
        const QString key = QString::fromLatin1(row.key);
        int offered = -1;
        {
            // Cancel leaves the selection, the amount and the history alone.
            ModalDialogHook user([](QDialog*) { return IDCANCEL; });
            w.view->ModifySelection(row.id);
        }
        EXPECT_EQ(Bounds(), CRect(10, 10, 30, 20));
        // The default of -1 is no amount the dialog can give, so getting it back means that
        // nothing was stored.
        EXPECT_EQ(GetProfileInt(kSection, key, -1), -1);
        w.view->GetUndoManager()->WaitForSave();
        EXPECT_EQ(w.view->GetUndoManager()->GetUndoCount(), steps);

        ModalDialogHook user([&](QDialog* d) {
            auto* edit = GetDlgItem<QLineEdit>(d, CSelectModifyDlg::IDC_VALUE);
            offered = StrToInt(edit->text());
            edit->setText(QString::number(row.value));
            return IDOK;
        });
        w.view->ModifySelection(row.id);
        // With nothing stored yet the dialog offers 5.
        EXPECT_EQ(offered, 5) << row.key;
        EXPECT_EQ(Bounds(), row.bounds) << row.key;
        EXPECT_EQ(GetProfileInt(kSection, key, -1), row.value);
        // The rectangle must be back before the command runs again, and the next row starts from
        // it too.
        ASSERT_TRUE(w.view->GetUndoManager()->Undo());
        EXPECT_EQ(Bounds(), CRect(10, 10, 30, 20)) << row.key;
        w.view->ModifySelection(row.id);
        EXPECT_EQ(offered, row.value) << "the amount is remembered";
        ASSERT_TRUE(w.view->GetUndoManager()->Undo());
    }
    // Undone steps no longer count, so the history is back at the baseline after the three rows.
    w.view->GetUndoManager()->WaitForSave();
    EXPECT_EQ(w.view->GetUndoManager()->GetUndoCount(), steps);
}

TEST_F(AmountCase, FeatherSoftensTheEdgeAndRemembersTheRoundedRadius)
{
    ModalDialogHook user([](QDialog* d) {
        GetDlgItem<QLineEdit>(d, CFeatherDlg::IDC_RADIUS)->setText(QStringLiteral("2.5"));
        return IDOK;
    });
    w.view->OnSelectFeather();
    // The profile holds whole numbers, so 2.5 is stored as 3.
    EXPECT_EQ(GetProfileInt(kSection, QStringLiteral("Select Feather Value"), -1), 3);
    const KitBitmapHandle* mask = w.doc.GetRegion().GetMask();
    ASSERT_TRUE(mask);
    // The mask starts at the corner of the bounds, which feathering may move. Subtracting left and
    // top turns canvas point (20, 10), on the old top edge, into a mask position.
    const CRect b = Bounds();
    // The edge is soft now: partly selected next to the old corner.
    const BYTE edge = mask->Row(10 - b.top)[20 - b.left];
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
    w.view->GetUndoManager()->WaitForSave();
    ASSERT_EQ(w.view->GetUndoManager()->GetUndoCount(), steps + 1);
    // Records are numbered from 0, so with steps + 1 of them the newest has index steps.
    const CUndoRecord* last = w.view->GetUndoManager()->GetRecord(steps);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->m_nAction, UNDO_FEATHER_REGION);
}

} // namespace
