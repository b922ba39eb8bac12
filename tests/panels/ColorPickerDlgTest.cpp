/*
 * Drives the colour picker dialog and the colour well button with synthetic key and mouse input
 * and reads the outcome back from their controls and getters. The fixture holds a profile sandbox
 * and a dialog opened on orange; its helpers turn an edit index into a control id and drag across
 * the picture field. The two modal tests install a ModalDialogHook before the dialog runs, since
 * the hook's callback does the typing and its return value becomes the dialog's answer.
 */
#include "model/dialogs/DialogItems.h"
#include "panels/CColorPickerDlg.h"
#include "panels/CColorPickerField.h"
#include "panels/CColorWellButton.h"
#include "platform/Profile.h"
#include "platform/ProfileSandbox.h"
#include "platform/widgets/ModalDialog.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("ToolBarState\\MainToolBar\\");

class ColorPickerDlgTest : public testing::Test {
protected:
    QString Edit(int index) const
    {
        return GetDlgItem<QLineEdit>(&dialog, CColorPickerDlg::kEditIds[size_t(index)])->text();
    }
    QStringList Edits() const
    {
        QStringList texts;
        for (int i = 0; i < 6; ++i)
            texts << Edit(i);
        return texts;
    }
    // Selecting the whole text first makes the typed keys replace the old value instead of adding
    // to it.
    void Type(int index, const char* text)
    {
        QLineEdit* edit = GetDlgItem<QLineEdit>(&dialog, CColorPickerDlg::kEditIds[size_t(index)]);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    CColorPickerField* Field() { return GetDlgItem<CColorPickerField>(&dialog, CColorPickerDlg::IDC_FIELD); }
    // Both points are pixels of the field widget, which gets the events directly, so a drag may
    // end beyond its edges.
    void Press(CPoint at, CPoint to)
    {
        QTest::mousePress(Field(), Qt::LeftButton, {}, QPoint(at.x, at.y));
        QTest::mouseMove(Field(), QPoint(to.x, to.y));
        QTest::mouseRelease(Field(), Qt::LeftButton, {}, QPoint(to.x, to.y));
    }

    // Declared before the dialog, which reads the remembered mode when it is built, so the sandbox
    // is set up first and torn down last.
    ProfileSandbox sandbox;
    CColorPickerDlg dialog{RGB(255, 128, 0)};
};

TEST_F(ColorPickerDlgTest, OpensWithTheInitialColourInAllSixEdits)
{
    EXPECT_EQ(Edits(), (QStringList{"30", "255", "255", "255", "128", "0"}));
    EXPECT_EQ(dialog.GetColor(), RGB(255, 128, 0));
    EXPECT_TRUE(GetDlgItem<QRadioButton>(&dialog, 1110)->isChecked());
}

TEST_F(ColorPickerDlgTest, TypedValuesAreClampedAndTheOthersFollow)
{
    // 400 does not wrap to 40: the hue ends at 0, which with full saturation and value is pure
    // red.
    Type(0, "400");
    EXPECT_EQ(Edits(), (QStringList{"0", "255", "255", "255", "0", "0"}));
    // Green stops at 255, which next to red 255 makes yellow, hue 60.
    Type(4, "300");
    EXPECT_EQ(Edits(), (QStringList{"60", "255", "255", "255", "255", "0"}));
    Type(3, "-5");
    EXPECT_EQ(dialog.GetColor(), RGB(0, 255, 0));
    EXPECT_EQ(Edit(0), "120");
}

TEST_F(ColorPickerDlgTest, StripAndFieldDragsPickAndNeverBoth)
{
    // The top of the hue strip is hue 0; the field's left edge no saturation.
    Press({280, 5}, {280, 0});
    EXPECT_EQ(Edit(0), "0");
    EXPECT_EQ(Field()->Markers().p, 0);
    // The drag ends far outside, so both field markers stop at 255, where the colour is black.
    Press({2, 5}, {600, 300});
    EXPECT_EQ(Field()->Markers(), (PickerMarkers{0, 255, 255}));
    EXPECT_EQ(dialog.GetColor(), RGB(0, 0, 0));
    // A drag begun on the field does not move the strip when it passes it.
    Press({100, 100}, {280, 40});
    EXPECT_EQ(Field()->Markers().p, 0);
}

TEST_F(ColorPickerDlgTest, OnlyOkRemembersTheMode)
{
    QTest::mouseClick(GetDlgItem<QRadioButton>(&dialog, 1117), Qt::LeftButton);
    EXPECT_EQ(Field()->GetMode(), 103);
    dialog.reject();
    // Getting the default of -1 back proves that nothing was stored.
    EXPECT_EQ(GetProfileInt(kSection, QStringLiteral("ColorMode"), -1), -1);
    dialog.accept();
    EXPECT_EQ(GetProfileInt(kSection, QStringLiteral("ColorMode"), -1), 103);
    CColorPickerDlg again(RGB(0, 0, 0));
    EXPECT_TRUE(GetDlgItem<QRadioButton>(&again, 1117)->isChecked());
}

TEST(ColorPickerModal, AnsweredThroughTheHook)
{
    ProfileSandbox sandbox;
    ModalDialogHook hook([](QDialog* dialog) {
        auto* edit = GetDlgItem<QLineEdit>(dialog, 1103);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("12"));
        return IDOK;
    });
    CColorPickerDlg dialog(RGB(0, 0, 0));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetColor(), RGB(12, 0, 0));
}

TEST(ColorWellButton, TakesThePickedColourOnOkOnly)
{
    ProfileSandbox sandbox;
    CColorWellButton well;
    well.resize(20, 10);
    well.FitToArrow();
    EXPECT_EQ(well.width(), 36);
    EXPECT_EQ(well.height(), 20);
    well.SetColor(RGB(1, 2, 3));
    std::vector<COLORREF> told;
    well.SetColorPicked([&](COLORREF c) { told.push_back(c); });
    // Captured by reference, so the same hook cancels the first dialog and accepts the second.
    int answer = IDCANCEL;
    ModalDialogHook hook([&](QDialog* dialog) {
        EXPECT_TRUE(well.IsPressed());
        auto* edit = GetDlgItem<QLineEdit>(dialog, 1105);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("99"));
        return answer;
    });
    QTest::mouseClick(&well, Qt::LeftButton);
    EXPECT_EQ(well.GetColor(), RGB(1, 2, 3));
    answer = IDOK;
    QTest::mouseClick(&well, Qt::LeftButton);
    EXPECT_EQ(well.GetColor(), RGB(1, 99, 3));
    // One entry after two dialogs: the cancelled one did not run the callback.
    EXPECT_EQ(told, std::vector<COLORREF>{RGB(1, 99, 3)});
    EXPECT_FALSE(well.IsPressed());
}

} // namespace
