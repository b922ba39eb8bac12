/*
 * Runs modal dialogs without a user by installing a hook whose callback answers for them. DoModal
 * shows the dialog and calls the innermost hook, whose returned code is applied to the dialog; if
 * the dialog stays open, the hook is asked again up to a fixed limit. Without a hook, an offscreen
 * run ends in cancel instead of waiting.
 */
#include "platform/MessageBox.h"
#include "platform/widgets/ModalDialog.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A dialog that, like one with a range check, refuses OK while its edit is
// empty, and keeps what it saw when it accepted.
class NameDialog : public QDialog {
public:
    NameDialog() : edit(new QLineEdit(this))
    {
        setWindowTitle(QStringLiteral("名前"));
        (new QVBoxLayout(this))->addWidget(edit);
    }
    // Returning without calling the base class keeps the dialog open, which is how an OK is
    // refused. The call is counted before the check, so refusals count too.
    void accept() override
    {
        ++acceptCalls;
        if (edit->text().isEmpty())
            return;
        accepted = edit->text();
        QDialog::accept();
    }

    QLineEdit* edit;
    QString accepted;
    int acceptCalls = 0;
};

TEST(ModalDialog, HookSetsControlsOnTheShownDialogThenAccepts)
{
    NameDialog dialog;
    bool wasVisible = false;
    ModalDialogHook hook([&](QDialog* d) {
        wasVisible = d->isVisible();
        static_cast<NameDialog*>(d)->edit->setText(QStringLiteral("ﾚｲﾔ 1"));
        return IDOK;
    });
    EXPECT_EQ(DoModal(&dialog), IDOK);
    EXPECT_TRUE(wasVisible);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.accepted, QStringLiteral("ﾚｲﾔ 1"));
    EXPECT_EQ(hook.Count(), 1);
}

TEST(ModalDialog, CancelNeverRunsAccept)
{
    NameDialog dialog;
    ModalDialogHook hook([](QDialog*) { return IDCANCEL; });
    EXPECT_EQ(DoModal(&dialog), IDCANCEL);
    EXPECT_EQ(dialog.acceptCalls, 0);
}

TEST(ModalDialog, RefusedOkAsksTheResponderAgain)
{
    NameDialog dialog;
    int rounds = 0;
    ModalDialogHook hook([&](QDialog*) {
        // Round one leaves the edit empty and is refused; round two fills it, so accept runs
        // twice.
        if (++rounds == 2)
            dialog.edit->setText(QStringLiteral("ok"));
        return IDOK;
    });
    EXPECT_EQ(DoModal(&dialog), IDOK);
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(dialog.acceptCalls, 2);
}

TEST(ModalDialog, ADialogThatNeverEndsIsCancelled)
{
    NameDialog dialog;
    // The edit stays empty, so every OK is refused until the round limit turns the result into a
    // cancel.
    ModalDialogHook hook([](QDialog*) { return IDOK; });
    testing::internal::CaptureStderr();
    EXPECT_EQ(DoModal(&dialog), IDCANCEL);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(dialog.acceptCalls, ModalDialogHook::kMaxRounds);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ModalDialog, OtherEndCodesPassThrough)
{
    QDialog dialog;
    ModalDialogHook hook([](QDialog* d) {
        // The callback ends the dialog itself, and the code given to done is what DoModal returns,
        // not the 0 below.
        d->done(IDNO);
        return 0;
    });
    EXPECT_EQ(DoModal(&dialog), IDNO);
}

TEST(ModalDialog, InnermostHookDrives)
{
    QDialog dialog;
    ModalDialogHook outer([](QDialog*) { return IDOK; });
    {
        ModalDialogHook inner([](QDialog*) { return IDCANCEL; });
        EXPECT_EQ(DoModal(&dialog), IDCANCEL);
    }
    EXPECT_EQ(DoModal(&dialog), IDOK);
    // The outer hook counts only the second run, since the inner one answered the first.
    EXPECT_EQ(outer.Count(), 1);
}

TEST(ModalDialog, WithoutAHookOffscreenNothingWaits)
{
    NameDialog dialog;
    testing::internal::CaptureStderr();
    EXPECT_EQ(DoModal(&dialog), IDCANCEL);
    // The message on stderr has to name the dialog by its title.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("名前"), std::string::npos);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
