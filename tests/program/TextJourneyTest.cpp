// A user's text: the type tool from its key, a click on the canvas, the
// text typed and formatted in the dialog, the text layer undone and redone,
// saved, reopened and edited again from the layers panel.

#include "ProgramDriver.h"

#include "model/document/CPhotoDoc.h"
#include "model/layers/CTextLayer.h"
#include "panels/CLayerBarDlg.h"
#include "panels/CLayerListWnd.h"
#include "text/CRichEditCtrl20.h"
#include "text/CTextInputDlg.h"
#include "tools/ToolTable.h"
#include "view/CPhotoView.h"

#include <QCheckBox>
#include <QTest>
#include <QTextCursor>

namespace journey {
namespace {

class TextJourney : public ProgramDriver {
protected:
    // Null when the current layer is of another kind. Undo, redo and reopening can replace the
    // layer, so call this again rather than keep the pointer.
    const CTextLayer* TextLayer() const { return dynamic_cast<const CTextLayer*>(Doc().GetCurrentLayer()); }
};

// The blocks build on each other: the start and typed snapshots from the first are what undo, redo
// and reopening are measured against, so their order matters.
TEST_F(TextJourney, ATextIsTypedUndoneRedoneSavedReopenedAndEditedAgain)
{
    ASSERT_TRUE(NewImage(300, 200));
    const DocumentState start = StateOf(Doc());
    DocumentState typed;
    {
        SCOPED_TRACE("typed");
        ToolKey(Qt::Key_T);
        ASSERT_EQ(Frame().GetCurrentToolIndex(), TOOL_TYPE);
        // Installed before the click, because the text dialog opens and is answered while the
        // click is being handled.
        ModalDialogHook hook([](QDialog* dialog) {
            auto* input = static_cast<CTextInputDlg*>(dialog);
            input->Edit().insertPlainText(QStringLiteral("旅の文字\nJourney"));
            static_cast<QCheckBox*>(input->Control(CTextInputDlg::IDC_BOLD))->click();
            return int(IDOK);
        });
        Click({40, 30});
        Settle();
        ASSERT_EQ(hook.Count(), 1) << "the click ran no text dialog";
        ASSERT_NE(TextLayer(), nullptr);
        EXPECT_EQ(TextLayer()->GetRect().TopLeft(), CPoint(40, 30));
        // The layer is named after the first line of the text, without the second line, "Journey".
        EXPECT_EQ(TextLayer()->GetName(), QStringLiteral("旅の文字"));
        typed = StateOf(Doc());
    }
    {
        SCOPED_TRACE("undone and redone");
        // Inserting the text and making it bold in the dialog count as a single undo step.
        EXPECT_EQ(UndoAll(), 1);
        EXPECT_EQ(StateOf(Doc()), start);
        EXPECT_EQ(RedoAll(), 1);
        EXPECT_EQ(StateOf(Doc()), typed);
    }
    {
        SCOPED_TRACE("saved, closed and reopened");
        const QString native = Path("text.kpt");
        ASSERT_TRUE(Choose(ID_FILE_SAVE_AS, ChooseFile(native)));
        ASSERT_TRUE(Choose(ID_FILE_CLOSE));
        ASSERT_TRUE(Choose(ID_FILE_OPEN, ChooseFile(native)));
        ASSERT_NE(View(), nullptr);
        EXPECT_EQ(StateOf(Doc()), typed);
        // DocumentState compares pixels and properties but not the kind of layer, so a text
        // flattened to plain pixels would pass the comparison above and fail only here.
        ASSERT_NE(TextLayer(), nullptr) << "the text layer came back as another kind";
    }
    {
        SCOPED_TRACE("edited again from the layers panel");
        const int width = TextLayer()->GetWidth();
        ModalDialogHook hook([](QDialog* dialog) {
            auto& edit = static_cast<CTextInputDlg*>(dialog)->Edit();
            EXPECT_EQ(edit.toPlainText(), QStringLiteral("旅の文字\nJourney"));
            // Appending at the end lengthens the second line, which is what should make the layer
            // wider than the width noted before.
            edit.moveCursor(QTextCursor::End);
            edit.insertPlainText(QStringLiteral(" goes on and on"));
            return int(IDOK);
        });
        // The text layer is the list's top row; a double click on its name.
        CLayerListWnd& list = Find<CLayerBarDlg>()->GetList();
        // Gives the idle updates a chance to bring the panel up to date with the reopened document
        // before the row is clicked.
        Settle();
        // Half a row height down is the middle of the first row.
        QTest::mouseDClick(&list, Qt::LeftButton, {}, QPoint(120, CLayerListWnd::kRowHeight / 2));
        Settle();
        ASSERT_EQ(hook.Count(), 1);
        EXPECT_GT(TextLayer()->GetWidth(), width);
        // Editing must leave the text where it was first placed, even though its extent grew.
        EXPECT_EQ(TextLayer()->GetRect().TopLeft(), CPoint(40, 30));
        EXPECT_TRUE(Doc().IsModified());
    }
}

} // namespace
} // namespace journey
