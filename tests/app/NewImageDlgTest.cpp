/*
 * Runs CNewImageDlg as a real modal dialog and plays the user from a callback that gets the shown
 * window. RunDialog fills the members with a known proposal, installs the hook and calls DoModal,
 * so the callback does its typing and choosing while the dialog is open. Values typed go through
 * the edit signals, and the results are read from the dialog's members after it has closed. If OK
 * is refused, the callback is called again on the same dialog.
 */
#include "app/CNewImageDlg.h"

#include "model/dialogs/DialogItems.h"
#include "platform/MessageBoxHook.h"
#include "platform/widgets/ModalDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

QLineEdit* Edit(QDialog* dialog, int id)
{
    return GetDlgItem<QLineEdit>(dialog, id);
}

// The whole text at once, as a paste gives it (typed key by key, a leading
// "0" would be refused on its own).
void Type(QDialog* dialog, int id, const char* text)
{
    QLineEdit* edit = Edit(dialog, id);
    edit->setText(QString::fromLatin1(text));
    // setText() does not emit textEdited, which Qt keeps for changes made by the user, so the
    // signal is sent by hand. Without it the dialog would take the text for one it had written
    // itself.
    Q_EMIT edit->textEdited(edit->text());
}

void ChooseUnit(QDialog* dialog, int id, int index)
{
    auto* combo = GetDlgItem<QComboBox>(dialog, id);
    combo->setCurrentIndex(index);
    // Likewise, activated belongs to a choice by the user and setCurrentIndex() alone does not
    // emit it.
    Q_EMIT combo->activated(index);
}

// Runs the dialog at 500 x 400 pixels, 72 pixels per inch, in pixels and
// pixels per inch, with the user's steps; the answer comes back.
int RunDialog(CNewImageDlg& dlg, const std::function<int(QDialog*)>& user)
{
    dlg.m_nWidth = 500;
    dlg.m_nHeight = 400;
    dlg.m_nResolution = 72;
    dlg.m_nResolutionUnit = CNewImageDlg::UNIT_PER_INCH;
    dlg.m_nBackground = 1;
    dlg.m_strName = QStringLiteral("Photo1");
    // The hook must be alive before DoModal, which returns only once the callback's answer has
    // closed the dialog.
    ModalDialogHook hook(user);
    return dlg.DoModal();
}

TEST(NewImageDlg, ShowsTheProposalAndAnswersWhatWasChosen)
{
    CNewImageDlg dlg;
    const int answer = RunDialog(dlg, [](QDialog* shown) {
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("新規ｲﾒｰｼﾞ"));
        EXPECT_EQ(Edit(shown, CNewImageDlg::IDC_NAME)->text(), QStringLiteral("Photo1"));
        EXPECT_EQ(Edit(shown, CNewImageDlg::IDC_WIDTH)->text(), QStringLiteral("500"));
        EXPECT_EQ(Edit(shown, CNewImageDlg::IDC_RESOLUTION)->text(), QStringLiteral("72"));
        EXPECT_TRUE(GetDlgItem<QRadioButton>(shown, CNewImageDlg::IDC_BACKGROUND_COLOR)->isChecked());
        GetDlgItem<QRadioButton>(shown, CNewImageDlg::IDC_TRANSPARENT)->click();
        Type(shown, CNewImageDlg::IDC_NAME, "Sky");
        Type(shown, CNewImageDlg::IDC_HEIGHT, "250");
        return IDOK;
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(dlg.m_strName, QStringLiteral("Sky"));
    // The width was never touched and comes back as proposed, while the name, the height and the
    // background carry the user's changes.
    EXPECT_EQ(dlg.m_nWidth, 500);
    EXPECT_EQ(dlg.m_nHeight, 250);
    EXPECT_EQ(dlg.m_nBackground, 2);
}

TEST(NewImageDlg, UnitsOnlyReformatAndTypedTextsConvert)
{
    CNewImageDlg dlg;
    RunDialog(dlg, [](QDialog* shown) {
        ChooseUnit(shown, CNewImageDlg::IDC_WIDTH_UNIT, CNewImageDlg::UNIT_INCH);
        // 500 / 72 = 6.944, shown with two decimals. The height below is 400 / 72 x 2.54 = 14.11
        // centimetres, and the resolution is 72 / 2.54 = 28.3, shown as 28.
        EXPECT_EQ(Edit(shown, CNewImageDlg::IDC_WIDTH)->text(), QStringLiteral("6.94"));
        ChooseUnit(shown, CNewImageDlg::IDC_HEIGHT_UNIT, CNewImageDlg::UNIT_CENTIMETER);
        EXPECT_EQ(Edit(shown, CNewImageDlg::IDC_HEIGHT)->text(), QStringLiteral("14.11"));
        ChooseUnit(shown, CNewImageDlg::IDC_RESOLUTION_UNIT, CNewImageDlg::UNIT_PER_CENTIMETER);
        EXPECT_EQ(Edit(shown, CNewImageDlg::IDC_RESOLUTION)->text(), QStringLiteral("28"));
        // 28 pixels per centimetre are 71 per inch; the size texts wait for
        // the next unit change.
        Type(shown, CNewImageDlg::IDC_RESOLUTION, "28");
        EXPECT_EQ(Edit(shown, CNewImageDlg::IDC_WIDTH)->text(), QStringLiteral("6.94"));
        return IDOK;
    });
    // Reading 6.94 inches back would give 499 or 500 pixels at 72 per inch and about 493 at 71.
    // The pixel count is kept apart from its text, so changing units back and forth loses nothing.
    EXPECT_EQ(dlg.m_nWidth, 500) << "a reformatted text is not read back";
    EXPECT_EQ(dlg.m_nHeight, 400);
    EXPECT_EQ(dlg.m_nResolution, 71);
    EXPECT_EQ(dlg.m_nWidthUnit, CNewImageDlg::UNIT_INCH);
    EXPECT_EQ(dlg.m_nResolutionUnit, CNewImageDlg::UNIT_PER_CENTIMETER);

    CNewImageDlg inches;
    RunDialog(inches, [](QDialog* shown) {
        // The resolution is typed first because the width uses the one in force when it is typed:
        // 0.33 inch x 300 = 99 pixels. At the proposed 72 it would be about 24.
        Type(shown, CNewImageDlg::IDC_RESOLUTION, "300");
        ChooseUnit(shown, CNewImageDlg::IDC_WIDTH_UNIT, CNewImageDlg::UNIT_INCH);
        Type(shown, CNewImageDlg::IDC_WIDTH, "0.33");
        return IDOK;
    });
    EXPECT_EQ(inches.m_nWidth, 99);
}

TEST(NewImageDlg, ZeroAndAPointAreRefusedAsTyped)
{
    MessageBoxHook boxes;
    CNewImageDlg dlg;
    RunDialog(dlg, [&boxes](QDialog* shown) {
        QLineEdit* resolution = Edit(shown, CNewImageDlg::IDC_RESOLUTION);
        resolution->clear();
        // Real key presses this time, so the point arrives on its own after the "7". It is refused
        // with a message and the text goes back to "7".
        QTest::keyClicks(resolution, QStringLiteral("7."));
        EXPECT_EQ(boxes.Last().text, QStringLiteral("少数は入力できません。"));
        EXPECT_EQ(Edit(shown, CNewImageDlg::IDC_RESOLUTION)->text(), QStringLiteral("7"));
        Type(shown, CNewImageDlg::IDC_WIDTH, "0");
        EXPECT_EQ(boxes.Last().text, QStringLiteral("1以上の値を入力して下さい。"));
        EXPECT_TRUE(Edit(shown, CNewImageDlg::IDC_WIDTH)->text().isEmpty());
        return IDOK;
    });
    EXPECT_EQ(dlg.m_nResolution, 7);
    // The refused "0" leaves the field empty but does not reach the member, so the width last
    // accepted stays.
    EXPECT_EQ(dlg.m_nWidth, 500);
}

struct RangeCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores only.
    const char* name;
    int field;
    const char* text;
};

class NewImageDlgRange : public testing::TestWithParam<RangeCase> {};

// A document needs 1 to 30000 pixels a side and at least 1 pixel per inch:
// anything else keeps the dialog open with the range message.
TEST_P(NewImageDlgRange, OutsideValuesKeepTheDialogOpen)
{
    MessageBoxHook boxes;
    CNewImageDlg dlg;
    int rounds = 0;
    const int answer = RunDialog(dlg, [&](QDialog* shown) {
        if (++rounds == 1)
            Type(shown, GetParam().field, GetParam().text);
        // The first OK is refused and the callback is called again; the second round cancels,
        // since another OK with the same bad value would never end.
        return rounds == 1 ? IDOK : IDCANCEL;
    });
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(rounds, 2) << "OK was refused once";
    EXPECT_EQ(boxes.Last().text, QStringLiteral("1 と 30000 の間の値で指定して下さい。"));
}

// The cases lie on both sides of the range: 0.4 is below one pixel, 30001 is one past the upper
// limit, and 1e300 is far too large for an int, so it must be refused as a number before it is
// converted.
INSTANTIATE_TEST_SUITE_P(Cases, NewImageDlgRange,
                         testing::Values(RangeCase{"NegativeWidth", CNewImageDlg::IDC_WIDTH, "-5"},
                                         RangeCase{"HalfAPixelHigh", CNewImageDlg::IDC_HEIGHT, "0.4"},
                                         RangeCase{"TooWide", CNewImageDlg::IDC_WIDTH, "30001"},
                                         RangeCase{"HugeWidth", CNewImageDlg::IDC_WIDTH, "1e300"},
                                         RangeCase{"NegativeResolution", CNewImageDlg::IDC_RESOLUTION, "-72"}),
                         [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

} // namespace
