/*
 * Checks message boxes without showing one: a MessageBoxHook records each request and supplies the
 * answer. Answers come first from the queued script, then from the default set on the hook, and
 * otherwise from the default button in the style bits. Hooks nest by scope, with the innermost
 * taking the calls until it is destroyed. The last test removes the handler altogether and expects
 * the text on stderr.
 */
#include "platform/MessageBox.h"
#include "platform/MessageBoxHook.h"

#include <gtest/gtest.h>

TEST(MessageBoxHook, RecordsTextCaptionAndType)
{
    MessageBoxHook hook;
    AfxMessageBox(QStringLiteral("ﾌｧｲﾙ形式に誤りがあります。"), MB_ICONSTOP);
    // The number selects the overload that takes a string id; the text recorded for it is the
    // resource string, and the type left out counts as MB_OK.
    AfxMessageBox(59449U);
    MessageBoxWithCaption(QStringLiteral("[x]ｽﾀｲﾙを削除しますか？"), QStringLiteral("警告"), MB_OKCANCEL | MB_ICONSTOP);

    const std::vector<MessageBoxRequest> boxes = hook.Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("ﾌｧｲﾙ形式に誤りがあります。"));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("MerPhoto")); // the application title
    EXPECT_EQ(boxes[0].type, MB_ICONSTOP);
    EXPECT_EQ(boxes[1].text, QStringLiteral("MeroVelがｻﾎﾟｰﾄしないﾌｧｲﾙ形式です。"));
    EXPECT_EQ(boxes[1].type, MB_OK);
    EXPECT_EQ(boxes[2].caption, QStringLiteral("警告"));
    EXPECT_EQ(boxes[2].type, MB_OKCANCEL | MB_ICONSTOP);
    EXPECT_EQ(hook.Last().text, boxes[2].text);
}

TEST(MessageBoxHook, AnswersTheScriptThenTheDefault)
{
    MessageBoxHook hook;
    hook.Answer(IDNO);
    hook.Answer(IDCANCEL);
    EXPECT_EQ(AfxMessageBox(QStringLiteral("a"), MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(AfxMessageBox(QStringLiteral("b"), MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(AfxMessageBox(QStringLiteral("c"), MB_YESNOCANCEL), IDYES); // script spent: default button
    hook.SetDefaultAnswer(IDNO);
    EXPECT_EQ(AfxMessageBox(QStringLiteral("d"), MB_YESNO), IDNO);
    EXPECT_EQ(hook.Count(), 4u);
}

TEST(MessageBoxHook, DefaultButtonFollowsTheStyle)
{
    // With no script and no default answer on the hook, the result can come only from the style:
    // MB_YESNO has Yes and No, so MB_DEFBUTTON2 gives IDNO.
    MessageBoxHook hook;
    const struct {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_OK | MB_DEFBUTTON2, IDOK},    // a button the box does not have: the first
        {MB_YESNO | MB_DEFBUTTON4, IDYES},
        {0xE, IDOK},                      // an unknown button code shows OK
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(AfxMessageBox(QStringLiteral("?"), c.type), c.answer);
    }
}

TEST(MessageBoxHook, InnermostHookAnswersAndTheOuterOneComesBack)
{
    MessageBoxHook outer;
    // The outer hook would say IDNO, so the IDYES below proves that the inner one answered.
    outer.SetDefaultAnswer(IDNO);
    {
        MessageBoxHook inner;
        inner.Answer(IDYES);
        EXPECT_EQ(AfxMessageBox(QStringLiteral("inner"), MB_YESNO), IDYES);
        EXPECT_EQ(inner.Count(), 1u);
    }
    EXPECT_EQ(AfxMessageBox(QStringLiteral("outer"), MB_YESNO), IDNO);
    ASSERT_EQ(outer.Count(), 1u);
    EXPECT_EQ(outer.Last().text, QStringLiteral("outer"));
}

TEST(MessageBox, WithoutAHandlerAnswersTheDefaultAndPrints)
{
    // The handler is shared by the whole process, so the old one is kept and put back before the
    // checks.
    const MessageBoxHandler previous = SetMessageBoxHandler({});
    testing::internal::CaptureStderr();
    const int answer = AfxMessageBox(QStringLiteral("誰も見ていない"), MB_YESNO | MB_DEFBUTTON2);
    const std::string printed = testing::internal::GetCapturedStderr();
    SetMessageBoxHandler(previous);
    EXPECT_EQ(answer, IDNO);
    EXPECT_NE(printed.find("誰も見ていない"), std::string::npos) << printed;
}
