/*
 * Runs the load selection dialog through a modal hook that clicks a radio button and answers in
 * the user's place, then checks the combine mode left in m_nMode. OK carries the clicked button
 * into the field; cancel leaves the field as it was.
 */
#include "model/dialogs/CLoadSelectionDlg.h"

#include "model/dialogs/DialogItems.h"
#include "platform/widgets/ModalDialog.h"

#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

struct ModeCase {
    const char* name;
    int control;
    int mode;
    const char* text;
};

class LoadSelectionMode : public testing::TestWithParam<ModeCase> {};

// The radio ids are not in tab order: 1522 (subtract) is the third button.
TEST_P(LoadSelectionMode, ClickedRadioGivesItsCombineMode)
{
    const ModeCase& c = GetParam();
    CLoadSelectionDlg dlg;
    ModalDialogHook hook([&](QDialog* shown) {
        auto* radio = GetDlgItem<QRadioButton>(shown, c.control);
        EXPECT_NE(radio, nullptr);
        // The hook has to return an answer, so a missing button is reported by EXPECT and the
        // dialog cancelled; the IDOK check after DoModal then fails as well.
        if (!radio)
            return IDCANCEL;
        EXPECT_EQ(radio->text(), QString::fromUtf8(c.text));
        QTest::mouseClick(radio, Qt::LeftButton);
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nMode, c.mode);
}

INSTANTIATE_TEST_SUITE_P(
    Radios, LoadSelectionMode,
    testing::Values(ModeCase{"New", CLoadSelectionDlg::IDC_NEW, 0, "新規選択範囲(&N)"},
                    ModeCase{"Add", CLoadSelectionDlg::IDC_ADD, 1, "選択範囲の追加(&A)"},
                    ModeCase{"Subtract", CLoadSelectionDlg::IDC_SUBTRACT, 2, "選択範囲から削除(&S)"},
                    ModeCase{"Intersect", CLoadSelectionDlg::IDC_INTERSECT, 3, "選択範囲の交差(&I)"}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(LoadSelectionDlg, StartsOnTheFieldAndCancelKeepsIt)
{
    CLoadSelectionDlg dlg;
    EXPECT_EQ(dlg.m_nMode, 0);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("選択範囲の読み込み"));
    // Set before DoModal, the 1 must appear as the Add button being checked. The click on
    // Intersect would make it 3 if cancelling stored the choice.
    dlg.m_nMode = 1;
    ModalDialogHook hook([](QDialog* shown) {
        auto* add = GetDlgItem<QRadioButton>(shown, CLoadSelectionDlg::IDC_ADD);
        EXPECT_TRUE(add && add->isChecked());
        QTest::mouseClick(GetDlgItem<QRadioButton>(shown, CLoadSelectionDlg::IDC_INTERSECT), Qt::LeftButton);
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nMode, 1);
}

} // namespace
