/*
 * Drives the JPEG option dialog through its own controls and checks what reaches the writer and
 * the disk. The fixture supplies a 64 x 48 colour bitmap, a temporary directory and a recording
 * writer; a test then either reads the controls of an unshown dialog or runs a script through
 * RunDialog. A test that looks at the request must call SetWriter before the dialog runs. The
 * recorder also saves for real here, since no fixed result is set, so the JPEG scans can be read
 * back and compared with the request.
 */
#include "SaveDialogTestSupport.h"

#include "model/dialogs/CJpegOptionDlg.h"
#include "support/JpegScans.h"

#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

using namespace savedlgtest;

namespace {

class JpegOptionDlgTest : public testing::Test {
protected:
    // A fatal failure inside FillColours makes gtest skip the test body, so no test runs on an
    // unfilled bitmap.
    void SetUp() override { FillColours(bitmap.get(), 64, 48); }
    QString Path(const char* name = "out.jpg") const { return dir.filePath(name); }

    QTemporaryDir dir;
    Bitmap bitmap;
    RecordingWriter writer;
};

TEST_F(JpegOptionDlgTest, StartsAtBestQualityProgressiveLevelThree)
{
    CJpegOptionDlg dlg(Path(), bitmap.get());
    EXPECT_EQ(Item<QLineEdit>(&dlg, CJpegOptionDlg::IDC_RATE)->text(), "2");
    auto* slider = Item<QSlider>(&dlg, CJpegOptionDlg::IDC_RATE_SLIDER);
    EXPECT_EQ(slider->minimum(), 2);
    EXPECT_EQ(slider->maximum(), 255);
    EXPECT_EQ(slider->value(), 2);
    EXPECT_TRUE(Item<QCheckBox>(&dlg, CJpegOptionDlg::IDC_PROGRESSIVE)->isChecked());
    auto* level = Item<QComboBox>(&dlg, CJpegOptionDlg::IDC_LEVEL);
    EXPECT_EQ(level->currentText(), "3");
    // Six items starting at "3" give the levels 3 to 8.
    EXPECT_EQ(level->count(), 6);
    EXPECT_TRUE(level->isEnabled());
}

struct TypedRate {
    const char* name;
    const char* typed;
    const char* shownAfterLeaving;
    int slider;
};

class JpegRateTypingTest : public JpegOptionDlgTest, public testing::WithParamInterface<TypedRate> {};

// The edit keeps what is typed, so "1" can grow into "15"; leaving it brings
// the value into range.
TEST_P(JpegRateTypingTest, ClampsOnlyWhenLeavingTheEdit)
{
    const TypedRate c = GetParam();
    CJpegOptionDlg dlg(Path(), bitmap.get());
    // Looked up before the dialog is shown; the script may use them by reference because it runs
    // inside RunDialog.
    auto* edit = Item<QLineEdit>(&dlg, CJpegOptionDlg::IDC_RATE);
    auto* level = Item<QComboBox>(&dlg, CJpegOptionDlg::IDC_LEVEL);
    RunDialog(
        &dlg,
        [&](QDialog* d) {
            // Leaving the edit is what clamps the value, and focus only moves in an active window,
            // so activation is awaited first. The ASSERT leaves just this lambda; the dialog still
            // gets its IDCANCEL.
            d->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            edit->setFocus();
            // The first key must replace the initial "2"; otherwise the typed digits would be
            // added to it.
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(c.typed));
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed));
            level->setFocus();
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.shownAfterLeaving));
            EXPECT_EQ(Item<QSlider>(d, CJpegOptionDlg::IDC_RATE_SLIDER)->value(), c.slider);
        },
        IDCANCEL);
}

// 15, 19 and 120 start with a 1, which is itself below the minimum. Clamping at each key would
// turn that "1" into "2" and "15" into "25". 300 comes back as 255; 0, 1 and "x" come back as 2.
INSTANTIATE_TEST_SUITE_P(Rates, JpegRateTypingTest,
                         testing::Values(TypedRate{"Fifteen", "15", "15", 15}, TypedRate{"Nineteen", "19", "19", 19},
                                         TypedRate{"OneHundredTwenty", "120", "120", 120},
                                         TypedRate{"Above", "300", "255", 255}, TypedRate{"Zero", "0", "2", 2},
                                         TypedRate{"One", "1", "2", 2}, TypedRate{"NotANumber", "x", "2", 2}),
                         [](const testing::TestParamInfo<TypedRate>& info) { return std::string(info.param.name); });

TEST_F(JpegOptionDlgTest, WhileTypingTheSliderFollowsValuesInRange)
{
    CJpegOptionDlg dlg(Path(), bitmap.get());
    auto* edit = Item<QLineEdit>(&dlg, CJpegOptionDlg::IDC_RATE);
    auto* slider = Item<QSlider>(&dlg, CJpegOptionDlg::IDC_RATE_SLIDER);
    edit->clear();
    // The dialog is not shown; the keys go straight to the edit, and the slider has to follow its
    // text without a change of focus.
    QTest::keyClicks(edit, "4");
    EXPECT_EQ(slider->value(), 4);
    QTest::keyClicks(edit, "00");
    // "40" moved it; "400" is out of range and leaves it there.
    EXPECT_EQ(edit->text(), "400");
    EXPECT_EQ(slider->value(), 40);
}

TEST_F(JpegOptionDlgTest, SliderShowsItsPositionInTheEdit)
{
    CJpegOptionDlg dlg(Path(), bitmap.get());
    Item<QSlider>(&dlg, CJpegOptionDlg::IDC_RATE_SLIDER)->setValue(130);
    EXPECT_EQ(Item<QLineEdit>(&dlg, CJpegOptionDlg::IDC_RATE)->text(), "130");
    EXPECT_EQ(dlg.GetRate(), 130);
}

TEST_F(JpegOptionDlgTest, OkClampsARateStillBeingTypedAndWritesItAsQuality)
{
    CJpegOptionDlg dlg(Path(), bitmap.get());
    dlg.SetWriter(writer.Writer());
    ASSERT_EQ(RunDialog(&dlg,
                        [](QDialog* d) {
                            // The script ends with 999 still in the edit and moves the focus
                            // nowhere, so accepting the dialog has to do the clamping.
                            auto* edit = Item<QLineEdit>(d, CJpegOptionDlg::IDC_RATE);
                            edit->clear();
                            QTest::keyClicks(edit, "999");
                        }),
              1);
    const WriteRequest& w = writer.Only();
    EXPECT_EQ(w.format, KIT_FORMAT_JPEG);
    EXPECT_EQ(w.bits, 24);
    EXPECT_EQ(w.quality, 255);
}

// levelItem is the index in the combo box, not the number shown: item 0 reads "3", so passes is
// levelItem + 3 while progressive is on.
struct LevelCase {
    const char* name;
    bool progressive;
    int levelItem;
    int passes;  // 0: no options
};

class JpegProgressiveTest : public JpegOptionDlgTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(JpegProgressiveTest, LevelGivesThePassCount)
{
    const LevelCase c = GetParam();
    CJpegOptionDlg dlg(Path(), bitmap.get());
    dlg.SetWriter(writer.Writer());
    ASSERT_EQ(RunDialog(&dlg,
                        [&](QDialog* d) {
                            // An index can be set on a disabled combo box too. The baseline case
                            // does so with item 2, and that choice must not turn into options.
                            Item<QCheckBox>(d, CJpegOptionDlg::IDC_PROGRESSIVE)->setChecked(c.progressive);
                            Item<QComboBox>(d, CJpegOptionDlg::IDC_LEVEL)->setCurrentIndex(c.levelItem);
                            EXPECT_EQ(Item<QComboBox>(d, CJpegOptionDlg::IDC_LEVEL)->isEnabled(), c.progressive);
                            EXPECT_EQ(Item<QLabel>(d, CJpegOptionDlg::IDC_LEVEL_LABEL)->isEnabled(), c.progressive);
                        }),
              1);
    const WriteRequest& w = writer.Only();
    // Must be an ASSERT: reading Passes through an empty optional below would be undefined.
    ASSERT_EQ(w.options.has_value(), c.progressive);
    if (c.progressive) {
        EXPECT_EQ(w.options->Passes, c.passes);
    }
    // In the file: the DC of the three components in one scan, then a scan per
    // component for every further pass; a baseline file has one scan.
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<jpegtest::Scan> scans = jpegtest::ReadScans(file.readAll());
    // 3 passes give 1 + 2 * 3 = 7 scans, 5 give 13 and 8 give 22.
    ASSERT_EQ(int(scans.size()), c.progressive ? 1 + (c.passes - 1) * 3 : 1);
    // 63 is the last coefficient of an 8 x 8 block, so the file ends with a scan that reaches the
    // top of the spectrum.
    EXPECT_EQ(scans.back().Se, 63);
}

INSTANTIATE_TEST_SUITE_P(Levels, JpegProgressiveTest,
                         testing::Values(LevelCase{"Level3", true, 0, 3}, LevelCase{"Level5", true, 2, 5},
                                         LevelCase{"Level8", true, 5, 8}, LevelCase{"Baseline", false, 2, 0}),
                         [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST_F(JpegOptionDlgTest, StrongerCompressionWritesASmallerFile)
{
    auto writeAt = [&](int rate, const char* name) {
        // A bitmap and a dialog of its own for each call, so the second size cannot depend on what
        // the first run left behind.
        Bitmap copy;
        FillColours(copy.get(), 64, 48);
        CJpegOptionDlg dlg(Path(name), copy.get());
        // The lambda returns a size, which rules out ASSERT here: that macro returns without a
        // value.
        EXPECT_EQ(RunDialog(&dlg, [&](QDialog* d) {
                      Item<QSlider>(d, CJpegOptionDlg::IDC_RATE_SLIDER)->setValue(rate);
                  }),
                  1);
        return QFileInfo(Path(name)).size();
    };
    const qint64 best = writeAt(2, "best.jpg");
    const qint64 small = writeAt(200, "small.jpg");
    // QFileInfo gives size 0 for a missing file, which would pass the comparison below on its own.
    EXPECT_GT(small, 0);
    EXPECT_GT(best, small);
}

} // namespace
