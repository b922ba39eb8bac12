/*
 * Sample plug-ins are run through the same command router the menus use, and the tests check what
 * each answer does to the layer, the undo history and a floating selection. The fixture points the
 * profile at a folder of plug-ins, starts the program with a 40 x 30 white document, and finds
 * each effect's command id by its item name. Pixels are judged by their blue byte, which is 255
 * for white and 0 once inverted.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>

#include "app/PlugInSupport.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/CMerPhotoApp.h"
#include "app/CNewImageDlg.h"
#include "app/PhotoShellDocument.h"
#include "model/document/DocumentEdit.h"
#include "model/undo/CUndoManager.h"
#include "platform/CommandIds.h"
#include "platform/MessageBoxHook.h"
#include "platform/Profile.h"
#include "platform/ProfileSandbox.h"
#include "platform/widgets/ModalDialog.h"
#include "view/CChildFrame.h"
#include "view/CPhotoView.h"
#include "view/PhotoWindows.h"
#include "NewDocumentWindow.h"

namespace {

// The sample plug-ins on a new white document of the running program.
class PlugInRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The path has to be in the profile before the program starts, since the tests make no
        // later request to load plug-ins.
        WriteProfileString(QStringLiteral("File Path"), QStringLiteral("PluginPath"), plugIns.Folder());
        view = viewtest::OpenNewDocument(app, 40, 30);
        ASSERT_TRUE(view);
    }
    void TearDown() override { viewtest::CloseProgram(app, boxes); }

    // The layer is looked up on each call, so the helpers stay right after an undo or a plug-in
    // run replaces it.
    const CLayer* Layer() const { return view->GetDocument()->GetUserLayerAt(0); }
    // Pixels take three bytes with blue first. The coordinates count from the layer's own corner,
    // not the document's: with the layer at (-2, -2), BlueAt(2, 2) reads document pixel (0, 0).
    // There is no range check.
    BYTE BlueAt(int x, int y) const { return Layer()->GetImage()->Row(y)[x * 3]; }
    // The effect's command id by its item name.
    UINT Effect(const char* name) const
    {
        for (const auto& record : app.GetMainFrame()->GetPlugIns().Records())
            if (record.name == QLatin1String(name))
                return record.effectId;
        // 0 stands for a name that no loaded plug-in carries.
        return 0;
    }

    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    // Declared before the application, so the folder outlives the program that uses its plug-ins.
    shelltest::PlugInFolder plugIns{{"invert10", "keep10", "cancel10", "grow11", "wrong11"}};
    CMerPhotoApp app;
    CPhotoView* view = nullptr;
};

TEST_F(PlugInRunTest, AnEffectChangesTheLayerAndCanBeUndone)
{
    CCmdUI update(Effect("Invert"));
    app.GetRouter().Update(&update);
    EXPECT_TRUE(update.IsEnabled());
    ASSERT_TRUE(app.GetRouter().Execute(Effect("Invert")));
    EXPECT_EQ(BlueAt(5, 5), 0) << "white inverted";
    EXPECT_TRUE(view->GetDocument()->IsModified());
    // The undo step is saved in the background, so CanUndo is asked after the save is done.
    view->GetUndoManager()->WaitForSave();
    ASSERT_TRUE(view->GetUndoManager()->CanUndo());
    ASSERT_TRUE(app.GetRouter().Execute(ID_EDIT_UNDO));
    EXPECT_EQ(BlueAt(5, 5), 255);
    EXPECT_EQ(boxes.Count(), 0u);
}

// The runs build on each other: Cancel must leave the layer white, Keep then turns it black, and
// Grow starts from that black layer.
TEST_F(PlugInRunTest, AnswersDecideWhatIsTaken)
{
    app.GetRouter().Execute(Effect("Cancel"));
    EXPECT_EQ(BlueAt(5, 5), 255) << "a cancelled run takes nothing";
    app.GetRouter().Execute(Effect("Keep"));
    EXPECT_EQ(BlueAt(5, 5), 0) << "answer 2 takes the result";
    EXPECT_FALSE(view->GetUndoManager()->CanUndo()) << "without an undo step";

    app.GetRouter().Execute(Effect("Grow"));
    // The 40 x 30 layer gains two pixels on each side: 0 - 2 = -2, 40 + 2 = 42 and 30 + 2 = 32.
    EXPECT_EQ(Layer()->GetRect(), CRect(-2, -2, 42, 32)) << "a new image and place from interface 1.1";
    EXPECT_EQ(BlueAt(2, 2), 255);

    const CRect before = Layer()->GetRect();
    app.GetRouter().Execute(Effect("Wrong"));
    EXPECT_EQ(Layer()->GetRect(), before) << "a rectangle that does not fit its bitmap changes nothing";
    // A count of 1 also shows that the three earlier runs raised no message.
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("ﾌﾟﾗｸﾞｲﾝの結果が正しくないため、ｲﾒｰｼﾞは変更されませんでした。"));
}

// Pixels lifted and moved as a floating selection: a run that is cancelled
// or answers 2 leaves them floating where they were, over the layer as it was.
TEST_F(PlugInRunTest, AFloatingSelectionIsPutBackUnlessTheResultIsTaken)
{
    CPhotoDoc* doc = view->GetDocument();
    ASSERT_TRUE(DocumentEdit(*doc).Region().CreateRect(10, 10, 20, 20, 0, 0));
    doc->FloatSelectionForMove(0);
    ASSERT_TRUE(doc->IsFloating());
    {
        // The edit ends with this block, before a plug-in runs. The floating pixels move from x =
        // 10 to x = 15.
        DocumentEdit edit(*doc);
        edit.FloatingLayer().SetPosition(edit.FloatingLayer().GetX() + 5, edit.FloatingLayer().GetY());
    }
    // This constructor copies the bytes, so later changes to the layer cannot reach the saved
    // state. The size takes in whole rows, padding included.
    const QByteArray layerBefore(reinterpret_cast<const char*>(Layer()->GetImage()->Bits()),
                                 Layer()->GetImage()->BytesPerLine * Layer()->GetImage()->Height);
    // Keep had its result taken when nothing was floating. With pixels floating, it must end the
    // same way as Cancel.
    for (const char* effect : {"Cancel", "Keep"}) {
        app.GetRouter().Execute(Effect(effect));
        ASSERT_TRUE(doc->IsFloating()) << effect;
        EXPECT_EQ(doc->GetFloatingLayer().GetX(), 15) << effect;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(Layer()->GetImage()->Bits()), layerBefore.size()), layerBefore)
            << effect;
    }
    EXPECT_FALSE(view->GetUndoManager()->CanUndo());

    app.GetRouter().Execute(Effect("Invert"));
    EXPECT_FALSE(doc->IsFloating()) << "taken: the pixels stay merged into the result";
    // The moved selection covers x 15 to 24 and y 10 to 19, so (16, 12) is one of the merged
    // pixels, now inverted from white.
    EXPECT_EQ(BlueAt(16, 12), 0);
}

} // namespace
