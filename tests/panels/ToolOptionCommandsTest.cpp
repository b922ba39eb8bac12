// The running program's tool-option commands: the canvas's context menu
// and the option page reach the gradient editor, the gradient types, the
// brush edit and modes and the layer properties, and the tools' settings
// come back in the next run.

#include "app/CMainFrame.h"
#include "app/CMerPhotoApp.h"
#include "app/PhotoShellDocument.h"
#include "app/ToolSettings.h"
#include "model/document/CPhotoDoc.h"
#include "panels/CGradSetupDlg.h"
#include "panels/CLayerOptionDlg.h"
#include "panels/COptionBarDlg.h"
#include "panels/COwnerDrawWnd.h"
#include "panels/LayerListRelay.h"
#include "panels/MainPanels.h"
#include "panels/ToolColors.h"
#include "platform/Commands.h"
#include "platform/MessageBoxHook.h"
#include "platform/Profile.h"
#include "platform/ProfileSandbox.h"
#include "platform/widgets/ModalDialog.h"
#include "tools/CBrushTool.h"
#include "tools/CGradationTool.h"
#include "tools/CRgnTool.h"
#include "tools/CViewToolBridge.h"
#include "tools/CanvasTools.h"
#include "tools/PaintingTools.h"
#include "tools/ToolTable.h"
#include "view/PhotoWindows.h"
#include "RunningProgram.h"
#include "WhiteDocument.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace {

const QString kGradation = QStringLiteral("Tool Section\\Gradation Tool\\");

// Starts the program with the painting, canvas and gradation tools installed, a white document of
// 40 by 30 pixels open and the option page found. Tests then act through a menu command, a control
// of the option page or the router, and look at the tool itself through ToolAt.
class ToolOptionCommands : public RunningProgram {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartProgram());
        InstallPaintingTools(*frame);
        InstallCanvasTools(*frame);
        InstallGradationTool(*frame, dir.path(), RGB(255, 255, 255), RGB(0, 0, 0));
        frame->LoadToolSettings();
        view = OpenWhiteDocument(app, dir.path(), 40, 30);
        ASSERT_TRUE(view);
        // The page class has no meta-object of its own.
        for (QWidget* widget : frame->findChildren<QWidget*>())
            if (auto* page = dynamic_cast<COptionBarDlg*>(widget))
                options = page;
        ASSERT_TRUE(options);
    }
    template <class T>
    T* ToolAt(int index) const
    {
        // The frame hands out bridges, so the tool itself is one step further in. A frame tool
        // that is not a bridge, or a bridge around a tool of another class, gives null; that is
        // why callers assert the result before they use it.
        auto* bridge = dynamic_cast<CViewToolBridge*>(frame->GetTool(index));
        return bridge ? dynamic_cast<T*>(bridge->GetTool()) : nullptr;
    }
    // The context menu of the current tool as the user sees it, by command id.
    std::map<UINT, QAction*> ContextMenu()
    {
        std::map<UINT, QAction*> items;
        // The menu of the previous call goes first, so the actions in a map returned earlier must
        // not be used after this call. Tests that need a fresh state call ContextMenu again
        // instead of keeping the old map.
        delete menu;
        menu = view->BuildContextMenu(view->ContextMenuIndex());
        // Without a menu the map stays empty and at() on it would throw, hence the asserts on
        // count before some of the lookups.
        if (!menu)
            return items;
        // The menu is never popped up here, so the signal Qt sends on opening is emitted by name.
        // Anything connected to it runs before the actions are read.
        QMetaObject::invokeMethod(menu, "aboutToShow");
        // A stack walks the submenus, the last one pushed first. Each gets its own aboutToShow
        // before its actions are listed, so entries filled in on opening are found too.
        std::vector<QMenu*> menus{menu};
        while (!menus.empty()) {
            QMenu* m = menus.back();
            menus.pop_back();
            for (QAction* action : m->actions()) {
                if (action->menu()) {
                    QMetaObject::invokeMethod(action->menu(), "aboutToShow");
                    menus.push_back(action->menu());
                } else if (UINT id = GetCommandId(action)) {
                    // An action whose command id is 0 is left out, and of two actions with the
                    // same id the one visited later stays.
                    items[id] = action;
                }
            }
        }
        return items;
    }

    CPhotoView* view = nullptr;
    COptionBarDlg* options = nullptr;
    QMenu* menu = nullptr;
};

TEST_F(ToolOptionCommands, TheGradientMenuSetsTheTypeOpensTheEditorAndTheToolIsKeptForTheNextRun)
{
    frame->SetCurrentTool(TOOL_GRADATION);
    CGradationTool* tool = ToolAt<CGradationTool>(TOOL_GRADATION);
    ASSERT_TRUE(tool);
    // isVisibleTo asks whether the control would show if the page were shown, so the result does
    // not depend on the page being on screen.
    EXPECT_TRUE(options->Control(COptionBarDlg::IDC_GRADIENT_PREVIEW)->isVisibleTo(options));
    EXPECT_FALSE(options->Control(COptionBarDlg::IDC_UNAVAILABLE)->isVisibleTo(options));

    std::map<UINT, QAction*> items = ContextMenu();
    ASSERT_EQ(items.count(32974), 1u);
    for (UINT id : {32971u, 32972u, 32973u, 32974u, 32975u}) {
        EXPECT_TRUE(items.at(id)->isEnabled()) << id;
    }
    items.at(32975)->trigger();
    // Menu, tool and page have to agree: command 32975 makes the tool Conic, and the page's button
    // 3 goes down while button 0 is up.
    EXPECT_EQ(tool->GetKind(), GradientKind::Conic);
    EXPECT_TRUE(options->GetGradientTypeButton(3).IsDown());
    EXPECT_FALSE(options->GetGradientTypeButton(0).IsDown());
    // The page's own button gives the same.
    QTest::mouseClick(&options->GetGradientTypeButton(1), Qt::LeftButton);
    EXPECT_EQ(tool->GetKind(), GradientKind::Elliptical);

    const std::array<GradientStop, 3> stops{{{RGB(0, 0, 0), 0}, {RGB(255, 0, 0), 40}, {RGB(255, 255, 255), 100}}};
    // The callback acts for the user: it writes three stops into the dialog's gradient and returns
    // IDOK, after which the tool must hold three stops. Edited() gives a const reference, so the
    // cast is needed to write through it.
    ModalDialogHook editor([&stops](QDialog* d) {
        auto* dialog = dynamic_cast<CGradSetupDlg*>(d);
        EXPECT_TRUE(dialog);
        if (dialog)
            const_cast<CGradation&>(dialog->Edited()).SetColorStops(stops);
        return IDOK;
    });
    ContextMenu().at(32971)->trigger();
    EXPECT_EQ(editor.Count(), 1);
    ASSERT_EQ(tool->Current().ColorStops().size(), 3u);
    // A click on the option page's preview opens it too.
    QTest::mouseClick(options->Control(COptionBarDlg::IDC_GRADIENT_PREVIEW), Qt::LeftButton);
    // The hook is still in place, so this second opening sets the same three stops again and the
    // checks further down still hold.
    EXPECT_EQ(editor.Count(), 2);

    // Slider value 40 arrives as opacity 40. Mode commands and stored modes are different numbers,
    // 32810 apart in both cases tested here: 32912 gives 102, and 32913 gives 103 in the brush
    // test.
    options->OnUserMessage(UM_SLIDER_CHANGED, 40, 0);
    options->SetBrushMode(32912);
    EXPECT_EQ(tool->GetOpacity(), 40);
    EXPECT_EQ(tool->GetBlendMode(), 102);
    frame->SaveToolSettings();

    // A second ToolSettings and a tool that was never installed in the frame share nothing with
    // the running ones, so type, opacity, mode and stops must all have gone through the saved
    // settings.
    ToolSettings next;
    next.Load();
    CGradationTool restored;
    restored.LoadSettings(next);
    EXPECT_EQ(restored.GetKind(), GradientKind::Elliptical);
    EXPECT_EQ(restored.GetOpacity(), 40);
    EXPECT_EQ(restored.GetBlendMode(), 102);
    ASSERT_EQ(restored.Current().ColorStops().size(), 3u);
    EXPECT_EQ(restored.Current().ColorStops()[1].value, RGB(255, 0, 0));
    EXPECT_EQ(restored.Current().ColorStops()[1].position, 40);
}

TEST_F(ToolOptionCommands, ADamagedGradientInTheSettingsLeavesTheStandardOne)
{
    ToolSettings settings;
    settings.Load();
    CGradationTool tool;
    tool.InitDefaults(dir.path(), RGB(255, 255, 255), RGB(0, 0, 0));
    const QByteArray good = tool.Current().ToBytes();
    // Three kinds of damage: the good bytes cut 3 short, five bytes that are no gradient, and none
    // at all. One tool takes them in turn, so each load must leave the gradient exactly as
    // InitDefaults made it, not merely a valid one.
    for (const QByteArray& bytes : {good.left(good.size() - 3), QByteArray("\x05junk", 5), QByteArray()}) {
        settings.SetBytes(kGradation, QStringLiteral("Gradation"), bytes);
        tool.LoadSettings(settings);
        EXPECT_EQ(tool.Current().ToBytes(), good);
    }
}

TEST_F(ToolOptionCommands, TheBrushMenuEditsThePresetAndSetsTheBrushToolsMode)
{
    frame->SetCurrentTool(TOOL_BRUSH);
    CBrushTool* brush = ToolAt<CBrushTool>(TOOL_BRUSH);
    ASSERT_TRUE(brush);
    std::map<UINT, QAction*> items = ContextMenu();
    ASSERT_EQ(items.count(32969), 1u);
    EXPECT_TRUE(items.at(32969)->isEnabled());
    EXPECT_TRUE(items.at(32910)->isChecked()) << "the brush paints Normal";
    items.at(32913)->trigger();
    EXPECT_EQ(brush->m_nMode, 103);
    EXPECT_TRUE(ContextMenu().at(32913)->isChecked());

    // Cancelling is enough here, as only the opening of a dialog is counted.
    ModalDialogHook editor([](QDialog*) { return IDCANCEL; });
    ContextMenu().at(32969)->trigger();
    EXPECT_EQ(editor.Count(), 1) << "the preset's own dialog";
}

TEST_F(ToolOptionCommands, CropApplyAndCancelActOnlyOnAPendingCrop)
{
    frame->SetCurrentTool(TOOL_CROP);
    // The menu index depends on the crop's state: 0 before a frame is drawn and 2 once one is
    // pending. In the first state the router refuses the apply command and Execute returns false.
    EXPECT_EQ(view->ContextMenuIndex(), 0) << "no frame drawn yet";
    EXPECT_FALSE(app.GetRouter().Execute(32965));
    const CSize before(view->GetDocument()->GetWidth(), view->GetDocument()->GetHeight());
    // A frame dragged over part of the canvas, then the menu's apply.
    POINT a{5, 5}, b{25, 20};
    // The corners are image pixels, 5,5 to 25,20 on a canvas of 40 by 30, while mouse events need
    // points of the view. Both calls change the point they are given, so a and b hold view
    // positions after the loop.
    for (POINT* p : {&a, &b}) {
        view->ImageToClient(p);
        view->SubtractScrollOffset(p);
    }
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(a.x, a.y));
    QTest::mouseMove(view, QPoint(b.x, b.y));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(b.x, b.y));
    ASSERT_EQ(view->ContextMenuIndex(), 2);
    std::map<UINT, QAction*> items = ContextMenu();
    EXPECT_TRUE(items.at(32965)->isEnabled());
    EXPECT_TRUE(items.at(32967)->isEnabled());
    items.at(32967)->trigger();
    EXPECT_FALSE(view->GetDocument()->IsCropMode());
    EXPECT_EQ(CSize(view->GetDocument()->GetWidth(), view->GetDocument()->GetHeight()), before) << "cancelled";
    EXPECT_FALSE(app.GetRouter().Execute(32965)) << "nothing pending any more";
}

TEST_F(ToolOptionCommands, LayerPropertiesRenameTheCurrentLayerThroughTheLayersPage)
{
    // The command runs through the router and not from a menu. The hook types the new name and
    // accepts, and the document's current layer must then carry it.
    ModalDialogHook dialog([](QDialog* d) {
        auto* options = dynamic_cast<CLayerOptionDlg*>(d);
        EXPECT_TRUE(options);
        if (options)
            options->SetName(QStringLiteral("sky"));
        return IDOK;
    });
    EXPECT_TRUE(app.GetRouter().Execute(32803));
    EXPECT_EQ(dialog.Count(), 1);
    EXPECT_EQ(view->GetDocument()->GetCurrentLayer()->GetName(), QStringLiteral("sky"));
}

TEST_F(ToolOptionCommands, TheSelectionToolTakesTheFeatherAndAntiAliasingOfTheOptionPage)
{
    frame->SetCurrentTool(TOOL_RGN);
    CRgnTool* region = ToolAt<CRgnTool>(TOOL_RGN);
    ASSERT_TRUE(region);
    auto* feather = static_cast<QLineEdit*>(options->Control(COptionBarDlg::IDC_FEATHER));
    feather->setText(QStringLiteral("12"));
    // QLineEdit does not emit editingFinished on setText, so the signal that follows a user's
    // typing is emitted by hand; the tool must have the value right after it.
    Q_EMIT feather->editingFinished();
    EXPECT_EQ(region->Settings(SUBTOOL_RECTANGLE).feather, 12);
    // This one is set on the tool itself and for another sub tool, so the save is checked for more
    // than the value the page passed on.
    region->Settings(SUBTOOL_POLYGON).antiAlias = FALSE;
    frame->SaveToolSettings();
    const QString section = QStringLiteral("Tool Section\\Region Tool\\");
    // The fallback -1 differs from both expected values, so a missing key fails the check. Keys
    // must match the stored ones letter for letter, "Rectagle" included.
    EXPECT_EQ(GetProfileInt(section, QStringLiteral("Rectagle Feather Value"), -1), 12);
    EXPECT_EQ(GetProfileInt(section, QStringLiteral("Poly Anti-Aliasing"), -1), 0);
}

} // namespace
