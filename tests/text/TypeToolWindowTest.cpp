// The type tool as the canvas view drives it: a click in a document window
// runs the dialog and leaves a text layer, and the view's text-layer
// properties open it again.

#include <gtest/gtest.h>

#include <QTest>
#include <QTextCursor>

#include "model/layers/CTextLayer.h"
#include "platform/ProfileSandbox.h"
#include "platform/UserMessages.h"
#include "platform/widgets/ModalDialog.h"
#include "text/CRichEditCtrl20.h"
#include "text/CTextInputDlg.h"
#include "text/CTypeTool.h"
#include "text/TextTools.h"
#include "tools/CViewToolBridge.h"
#include "tools/ToolTable.h"
#include "view/ViewTestSupport.h"

namespace {

// A host that hands the view a real type tool, wrapped in its bridge, and leaves other indexes to
// the base class. The const_cast is needed because GetTool is const but returns a tool that can be
// changed. The member is built before the constructor body selects it.
class TypeToolHost : public viewtest::FakeHost {
public:
    TypeToolHost() { Select(TOOL_TYPE); }
    IViewTool* GetTool(int index) const override
    {
        return index == TOOL_TYPE ? const_cast<CViewToolBridge*>(&type) : FakeHost::GetTool(index);
    }
    CViewToolBridge type{std::make_unique<CTypeTool>()};
};

TEST(TypeToolWindow, AClickInTheWindowMakesATextLayerThatThePropertiesEditAgain)
{
    ProfileSandbox profile;
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 120, 80);
    TypeToolHost host;
    auto* frame = new CChildFrame;
    auto* view = new CPhotoView(&doc, &host);
    frame->SetView(view);
    frame->show();
    view->OnInitialUpdate();
    QApplication::processEvents();
    {
        ModalDialogHook hook([](QDialog* d) {
            static_cast<CTextInputDlg*>(d)->Edit().insertPlainText(QStringLiteral("窓"));
            return IDOK;
        });
        CPoint at(20, 30);
        // The mouse event takes widget coordinates, so the image pixel (20, 30) is converted once
        // the window has been shown and updated. The layer must then land on that same image
        // pixel.
        view->ImageToClient(&at);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(at.x, at.y));
        EXPECT_EQ(hook.Count(), 1);
    }
    auto* text = dynamic_cast<const CTextLayer*>(doc.GetCurrentLayer());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetRect().TopLeft(), CPoint(20, 30));
    EXPECT_TRUE(doc.IsModified());

    // Done before the message is sent, so that the view has something to open the dialog with.
    InstallTextLayerProperties();
    ModalDialogHook again([](QDialog* d) {
        auto& edit = static_cast<CTextInputDlg*>(d)->Edit();
        EXPECT_EQ(edit.toPlainText(), QStringLiteral("窓"));
        edit.moveCursor(QTextCursor::End);
        edit.insertPlainText(QStringLiteral("の外"));
        return IDOK;
    });
    const int width = text->GetWidth();
    // The message carries the layer's address in its LPARAM, and the dialog is answered before the
    // call returns.
    view->OnUserMessage(UM_TEXT_LAYER_PROPERTIES, 1, LPARAM(reinterpret_cast<std::intptr_t>(text)));
    EXPECT_EQ(again.Count(), 1);
    EXPECT_EQ(doc.GetCurrentLayer(), text);
    EXPECT_GT(text->GetWidth(), width);
    EXPECT_EQ(text->GetRect().TopLeft(), CPoint(20, 30));
    // The view was given the addresses of doc and host, so the window is deleted while both still
    // exist.
    delete frame;
}

} // namespace
