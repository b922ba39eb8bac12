// The type tool and its dialog against the view stand-in: what a click
// makes by type and colour mode, the edit again, the profile, and a text
// layer through save and reopen.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>

#include "model/layers/CTextLayer.h"
#include "model/undo/CUndoRecord.h"
#include "model/undo/UndoActions.h"
#include "panels/CColorPickerDlg.h"
#include "panels/CFontComboBox.h"
#include "platform/MessageBoxHook.h"
#include "platform/ProfileSandbox.h"
#include "platform/widgets/ModalDialog.h"
#include "text/CRichEditCtrl20.h"
#include "text/CTextInputDlg.h"
#include "text/CTypeTool.h"
#include "tools/ToolTestSupport.h"

using namespace tooltest;

namespace {

// The profile section the tool's settings are read from here; the tests use it both to see what
// was stored and to see that nothing was.
const QString kSection = QStringLiteral("Tool Section\\Type Tool");

// Types the text into the dialog and answers.
ModalDialogHook::Responder Typing(const QString& text, int answer = IDOK)
{
    return [text, answer](QDialog* dialog) {
        auto* input = static_cast<CTextInputDlg*>(dialog);
        // The cursor goes to the end first, so that on a layer being edited again the text is
        // appended: "one" and then " two three".
        input->Edit().moveCursor(QTextCursor::End);
        input->Edit().insertPlainText(text);
        return answer;
    };
}

// Gives the action code of the last recorded step. It needs at least one record, since a count of
// 0 would ask for index -1.
int NewestCode(const PaintDocument& p)
{
    return p.manager.GetRecord(p.manager.GetUndoCount() - 1)->m_nAction;
}

// Gives each test a document of 200 x 100 and its own profile. The profile is declared first, so
// it is in place before the document is built and goes away after it.
struct TypeTool : testing::Test {
    ProfileSandbox profile;
    PaintDocument p{200, 100};

    TypeTool() { p.colors.foreground = RGB(10, 20, 30); }

    // Passes no layer, which asks for new text at the given pixel. The hook lives for this one
    // call and answers the dialog opened in it; tests that edit an existing layer call EditText
    // themselves.
    BOOL Click(int x, int y, int type, const ModalDialogHook::Responder& responder)
    {
        ModalDialogHook hook(responder);
        return CTypeTool::EditText(&p.view, nullptr, nullptr, x, y, type);
    }
    // Yields null when the current layer is of another kind, so callers check the result before
    // using it.
    const CTextLayer* TextLayer() const { return dynamic_cast<const CTextLayer*>(p.doc.GetCurrentLayer()); }
};

TEST_F(TypeTool, NewTextBecomesALayerAtTheClickedPixelAndTheSettingsAreKept)
{
    // The default -1 coming back shows that no colour is stored yet, which is the condition for
    // the dialog to start with the foreground colour.
    EXPECT_EQ(GetProfileInt(kSection, QStringLiteral("Font Color"), -1), -1);
    ASSERT_TRUE(Click(30, 20, CTypeTool::kTypeLayer, [](QDialog* d) {
        auto* input = static_cast<CTextInputDlg*>(d);
        // The foreground colour while none is remembered.
        EXPECT_EQ(input->m_crColor, RGB(10, 20, 30));
        // The stand-in of the remembered face, under its Japanese script.
        const FontRecord face = input->FontList().itemData(input->FontList().currentIndex()).value<FontRecord>();
        EXPECT_EQ(face.face, QStringLiteral("IPAPGothic"));
        EXPECT_EQ(face.charSet, 128);
        input->Edit().insertPlainText(QStringLiteral("Hello\n世界"));
        return IDOK;
    }));
    ASSERT_EQ(p.doc.GetLayerCount(), 2);
    const CTextLayer* text = TextLayer();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetRect().TopLeft(), CPoint(30, 20));
    EXPECT_EQ(text->GetName(), QStringLiteral("Hello"));
    EXPECT_TRUE(text->IsAntiAliased()) << "anti-aliased by default";
    EXPECT_EQ(PixelAt(text, 30, 20), RGB(10, 20, 30));
    EXPECT_EQ(NewestCode(p), UNDO_TEXT_LAYER_CREATE);
    EXPECT_TRUE(p.doc.NeedsNative());

    // The stored text is what was typed, without the line added for measuring.
    CRichEditCtrl20 edit;
    ASSERT_TRUE(edit.StreamInRtf(text->GetRTF()));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Hello\n世界"));

    EXPECT_EQ(GetProfileInt(kSection, QStringLiteral("Font Color"), -1), int(RGB(10, 20, 30)));
    // The responder changed no setting, so 10 is the size the dialog came up with on an empty
    // profile.
    EXPECT_EQ(GetProfileInt(kSection, QStringLiteral("Font Size"), 0), 10);
    EXPECT_EQ(GetProfileInt(kSection, QStringLiteral("Font Info"), 0), 1);
    EXPECT_EQ(GetProfileString(kSection, QStringLiteral("Font Name")), QStringLiteral("ＭＳ Ｐゴシック"));
}

TEST_F(TypeTool, SelectionTypeAndIndexedDocumentsLeaveNoTextLayer)
{
    ASSERT_TRUE(Click(10, 10, CTypeTool::kTypeSelection, Typing("Sel")));
    EXPECT_EQ(p.doc.GetLayerCount(), 1);
    EXPECT_TRUE(p.doc.HasSelection());
    // A glyph may leave some room on its left, so the selection can begin a little to the right of
    // the clicked column but not before it.
    EXPECT_EQ(p.doc.GetSelectionRect().TopLeft().x >= 10, true);
    EXPECT_EQ(NewestCode(p), UNDO_TEXT_REGION);

    DocumentEdit(p.doc).SetColorMode(1);
    // A layer is asked for this time as well, but the colour mode overrules the requested type,
    // and the step is recorded under the same code as the selection.
    ASSERT_TRUE(Click(40, 30, CTypeTool::kTypeLayer, Typing("Idx")));
    EXPECT_EQ(p.doc.GetLayerCount(), 1) << "an indexed document gets floating pixels, no text layer";
    EXPECT_TRUE(p.doc.IsFloating());
    EXPECT_EQ(NewestCode(p), UNDO_TEXT_REGION);
}

TEST_F(TypeTool, MaskChannelEditingTakesTheTextsCoverage)
{
    {
        // The braces end this DocumentEdit before the tool runs on the same document.
        DocumentEdit edit(p.doc);
        edit.MaskChannel().SetChannelMode(TRUE);
        edit.MaskChannel().SetInUse(TRUE);
    }
    ASSERT_TRUE(Click(5, 5, CTypeTool::kTypeLayer, Typing(QStringLiteral("■"))));
    EXPECT_EQ(p.doc.GetLayerCount(), 1);
    EXPECT_EQ(NewestCode(p), UNDO_TEXT_MASK);
    const KitBitmapHandle* channel = p.doc.GetMaskChannel().GetMask();
    int covered = 0;
    for (int y = 0; y < channel->Height; ++y)
        for (int x = 0; x < channel->Width; ++x)
            covered += channel->Row(y)[x] != 0;
    EXPECT_GT(covered, 20);

    // With the channel not in use the step is recorded all the same, and nothing changes.
    DocumentEdit(p.doc).MaskChannel().SetInUse(FALSE);
    const int records = p.manager.GetUndoCount();
    ASSERT_TRUE(Click(60, 5, CTypeTool::kTypeLayer, Typing(QStringLiteral("■"))));
    EXPECT_EQ(p.manager.GetUndoCount(), records + 1);
    EXPECT_EQ(NewestCode(p), UNDO_TEXT_MASK);
    // The pixel (65, 10) lies five to the right of and five below the click at (60, 5), in the
    // middle of where the square would have been drawn.
    EXPECT_EQ(channel->Row(10)[65], 0);
}

TEST_F(TypeTool, CancelEmptyTextAndClicksOffTheCanvasChangeNothing)
{
    const int records = p.manager.GetUndoCount();
    EXPECT_FALSE(Click(30, 20, CTypeTool::kTypeLayer, Typing("abc", IDCANCEL)));
    EXPECT_FALSE(Click(30, 20, CTypeTool::kTypeLayer, Typing("")));
    {
        ModalDialogHook hook(Typing("abc"));
        // Columns run from 0 to 199, so 200 is the first one beside the canvas. The hook is made
        // here rather than in Click so that its count can be read afterwards.
        EXPECT_FALSE(CTypeTool::EditText(&p.view, nullptr, nullptr, 200, 20, CTypeTool::kTypeLayer));
        EXPECT_EQ(hook.Count(), 0) << "no dialog for a click beside the canvas";
    }
    EXPECT_EQ(p.doc.GetLayerCount(), 1);
    EXPECT_EQ(p.manager.GetUndoCount(), records);
    // The default -5 comes back: neither Cancel nor OK with an empty text stores the settings.
    EXPECT_EQ(GetProfileInt(kSection, QStringLiteral("Font Size"), -5), -5);
}

TEST_F(TypeTool, EditingAgainLoadsTheWholeTextAndResizesTheSameLayer)
{
    // Longer than any read buffer a stream would fill at once.
    const QString longText = QString(3000, u'字') + QStringLiteral("end");
    ASSERT_TRUE(Click(30, 20, CTypeTool::kTypeLayer, Typing(longText)));
    const CTextLayer* text = TextLayer();
    ASSERT_NE(text, nullptr);
    const int width = text->GetWidth();
    {
        ModalDialogHook hook([&](QDialog* d) {
            auto* input = static_cast<CTextInputDlg*>(d);
            EXPECT_EQ(input->Edit().toPlainText(), longText);
            input->Edit().setPlainText(QStringLiteral("short"));
            return IDOK;
        });
        // With a layer given, the position 0, 0 has no effect; the text stays at (30, 20), where
        // it was first placed.
        ASSERT_TRUE(CTypeTool::EditText(&p.view, nullptr, text, 0, 0, CTypeTool::kTypeLayer));
    }
    EXPECT_EQ(TextLayer(), text);
    EXPECT_EQ(text->GetRect().TopLeft(), CPoint(30, 20));
    EXPECT_LT(text->GetWidth(), width);
    EXPECT_EQ(NewestCode(p), UNDO_TEXT_LAYER_EDIT);
}

TEST_F(TypeTool, CreatingAndEditingUndoAndRedo)
{
    ASSERT_TRUE(Click(30, 20, CTypeTool::kTypeLayer, Typing("one")));
    const CTextLayer* text = TextLayer();
    const std::string first = LayerBytes(text);
    const QString firstRtf = text->GetRTF();
    {
        ModalDialogHook hook(Typing(" two three"));
        ASSERT_TRUE(CTypeTool::EditText(&p.view, nullptr, text, 0, 0, CTypeTool::kTypeLayer));
    }
    const std::string second = LayerBytes(text);
    // If both states were equal, the comparisons after undo and redo would prove nothing.
    // Comparing inside the macro also keeps a failure from printing the whole byte strings.
    ASSERT_FALSE(second == first);

    // The first undo takes back the edit and the second the creation. The layer is looked up again
    // after the steps instead of relying on the old pointer, and its RTF is compared as well as
    // its bytes.
    ASSERT_TRUE(p.manager.Undo());
    text = TextLayer();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(LayerBytes(text) == first);
    EXPECT_EQ(text->GetRTF(), firstRtf);
    ASSERT_TRUE(p.manager.Undo());
    EXPECT_EQ(p.doc.GetLayerCount(), 1);
    ASSERT_TRUE(p.manager.Redo());
    ASSERT_TRUE(p.manager.Redo());
    text = TextLayer();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(LayerBytes(text) == second);
}

TEST_F(TypeTool, TextLayerThroughSaveAndReopenKeepsItsPixelsAndDrawsAgainFromItsText)
{
    ASSERT_TRUE(Click(3, 4, CTypeTool::kTypeLayer, Typing(QStringLiteral("保存 Save"))));
    const std::string before = LayerBytes(TextLayer());
    const QString rtf = TextLayer()->GetRTF();

    CPhotoDoc reopened;
    ASSERT_TRUE(doctest::LoadFromBytes(reopened, doctest::SaveToBytes(p.doc)));
    // Index 1 is the new layer, above the one the document started with. The cast checks that it
    // came back as a text layer and not as plain pixels.
    auto* loaded = dynamic_cast<CTextLayer*>(DocumentEdit(reopened).Layer(reopened.GetUserLayerAt(1)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(LayerBytes(loaded) == before);
    EXPECT_EQ(loaded->GetRTF(), rtf);
    EXPECT_TRUE(loaded->IsAntiAliased());

    // Opened again in the dialog and accepted as it is, the text draws the same pixels.
    FakeToolView view(&reopened, nullptr);
    ModalDialogHook hook([](QDialog*) { return IDOK; });
    ASSERT_TRUE(CTypeTool::EditText(&view, nullptr, loaded, 0, 0, CTypeTool::kTypeLayer));
    EXPECT_TRUE(LayerBytes(loaded) == before);
    // Locals are destroyed in reverse order, so the view goes before the document. Its sink is
    // detached first, or the display cache would be left with a sink that no longer exists.
    reopened.GetDisplayCache().DetachView(&view.sink);
}

TEST(TextInputDialog, LayerNamesAreTheFirstLineInFiftyBytesWithoutSplittingACharacter)
{
    // The limit counts bytes, with two for a kana: 25 of them fill the fifty exactly. After 49
    // letters a kana would need bytes 50 and 51, so it is dropped whole and the name ends at 49.
    const struct {
        QString text;
        QString name;
    } cases[] = {
        {"first\nsecond", "first"},
        {QString(60, u'a'), QString(50, u'a')},
        {QString(49, u'a') + QStringLiteral("あい"), QString(49, u'a')},
        {QString(30, u'あ'), QString(25, u'あ')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CTextInputDlg::LayerNameOf(c.text), c.name) << c.text.toStdString();
    }
}

TEST(TextInputDialog, SizeIsCheckedWhenTheEditIsLeftAndEnterMovesToTheText)
{
    ProfileSandbox profile;
    MessageBoxHook boxes;
    CTextInputDlg dialog;
    dialog.m_nSize = 12;
    ModalDialogHook hook([&](QDialog*) {
        // Leaving the size edit is noticed through focus changes, and these need an active window,
        // so the test waits for it before setting any focus.
        QApplication::setActiveWindow(&dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* size = static_cast<QLineEdit*>(dialog.Control(CTextInputDlg::IDC_SIZE));
        size->setFocus();
        size->clear();
        QTest::keyClicks(size, "00");
        EXPECT_EQ(boxes.Count(), 0u) << "a size may start with zeros while typed";
        dialog.Edit().setFocus();
        EXPECT_EQ(boxes.Count(), 1u) << "leaving the edit judges it";
        EXPECT_EQ(size->text(), QStringLiteral("12"));
        EXPECT_EQ(QApplication::focusWidget(), size);

        size->clear();
        // "1" and "15" are accepted as they are typed. The third key makes 150, which is over 100,
        // so the message comes at once, without the edit being left.
        QTest::keyClicks(size, "150");
        EXPECT_EQ(boxes.Count(), 2u);
        EXPECT_EQ(size->text(), QStringLiteral("15")) << "back to the last size that was good";

        size->clear();
        QTest::keyClicks(size, "36");
        QTest::keyClick(size, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible()) << "Enter in the size edit does not close the dialog";
        EXPECT_EQ(QApplication::focusWidget(), &dialog.Edit());
        // Enter takes over the size as well as moving the focus: 36 reaches the member and the
        // format that newly typed text will get.
        EXPECT_EQ(dialog.m_nSize, 36);
        EXPECT_EQ(dialog.Edit().currentCharFormat().fontPointSize(), 36);
        return IDCANCEL;
    });
    dialog.DoModal();
    // The count must still be 2, so 36 raised no message. Stopping here also protects the access
    // to the first box below and fails the test if the responder never ran.
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("文字の大きさは 1～100 の間で指定して下さい。"));
}

TEST(TextInputDialog, TheColourGoesToTheWholeTextWhateverIsSelected)
{
    ProfileSandbox profile;
    CTextInputDlg dialog;
    ModalDialogHook hook([&](QDialog*) {
        dialog.Edit().insertPlainText(QStringLiteral("abc"));
        QTextCursor cursor = dialog.Edit().textCursor();
        // Selects just the "a", so a colour applied to the selection alone would leave "b" and "c"
        // unchanged and fail the loop at the end.
        cursor.setPosition(0);
        cursor.setPosition(1, QTextCursor::KeepAnchor);
        dialog.Edit().setTextCursor(cursor);
        // A second hook, made while the outer one is still answering, takes the colour picker that
        // the click below opens. The last three picker values come out as red, green and blue.
        ModalDialogHook picker([](QDialog* d) {
            static_cast<CColorPickerDlg*>(d)->TakeValues(PickerValues{0, 0, 0, 0, 128, 255});
            return IDOK;
        });
        static_cast<QAbstractButton*>(dialog.Control(CTextInputDlg::IDC_COLOR))->click();
        return IDCANCEL;
    });
    dialog.DoModal();
    EXPECT_EQ(dialog.m_crColor, RGB(0, 128, 255));
    QTextCursor cursor(dialog.Edit().document());
    // charFormat() describes the character before the cursor, so positions 1 to 3 cover "a", "b"
    // and "c"; position 0 has no character before it.
    for (int i = 1; i <= 3; ++i) {
        cursor.setPosition(i);
        EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(0, 128, 255)) << i;
    }
}

} // namespace
