// The running program's command tool bar: its buttons follow their menu
// items' enabling, a click runs the command, and the View menu hides and
// shows the bar with a check mark while it is shown.

#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/CMerPhotoApp.h"
#include "app/PhotoShellDocument.h"
#include "panels/CColorToolBar.h"
#include "panels/LayerListRelay.h"
#include "panels/MainPanels.h"
#include "panels/ToolColors.h"
#include "platform/Commands.h"
#include "platform/MessageBoxHook.h"
#include "platform/ProfileSandbox.h"
#include "view/CChildFrame.h"
#include "view/CPhotoView.h"
#include "view/PhotoWindows.h"
#include "RunningProgram.h"
#include "WhiteDocument.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Starts the program for each test and keeps a pointer to the tool bar found below the main frame.
// The two lookups identify actions by command id, so a test can compare a button with its menu
// item.
class CommandToolBar : public RunningProgram {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use frame and
        // toolBar without checking them.
        ASSERT_TRUE(StartProgram());
        frame->show();
        // Lets pending show and layout events run before a test looks at visibility.
        QApplication::processEvents();
        toolBar = frame->findChild<CColorToolBar*>();
        ASSERT_NE(toolBar, nullptr);
    }

    QAction* Button(UINT id) const
    {
        for (QAction* action : toolBar->actions())
            if (GetCommandId(action) == id)
                return action;
        return nullptr;
    }

    // Looks one level deep, so an item inside a submenu is not found and the result is null.
    QAction* MenuItem(UINT id) const
    {
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu())
                for (QAction* item : top->menu()->actions())
                    if (GetCommandId(item) == id)
                        return item;
        return nullptr;
    }

    CColorToolBar* toolBar = nullptr;
};

TEST_F(CommandToolBar, HasTheCommandButtonsWithTipsAndTwoImageSets)
{
    const std::vector<UINT> expected = {57600, 57601, 57603, 0,     57635, 57634, 57637, 0,     57643, 57644,
                                        0,     57607, 0,     32785, 32786, 32787, 32788, 0,     57664};
    // Separators are written as 0, so one comparison covers both the order and the grouping.
    std::vector<UINT> ids;
    for (const QAction* action : toolBar->actions())
        ids.push_back(action->isSeparator() ? 0 : GetCommandId(action));
    EXPECT_EQ(ids, expected);
    // The 19 actions include 5 separators, which this count leaves out.
    EXPECT_EQ(toolBar->GetButtonCount(), 14);
    EXPECT_EQ(toolBar->iconSize(), QSize(32, 32));
    EXPECT_EQ(Button(ID_FILE_NEW)->toolTip(), QStringLiteral("新規作成"));

    // The cast gives the braced list a single element type, without which the loop would not
    // compile.
    for (UINT id : {ID_FILE_NEW, ID_EDIT_CUT, UINT(ID_APP_ABOUT)}) {
        const QIcon icon = Button(id)->icon();
        // Both pictures get the same format, so the comparison is about pixels and qAlpha reads a
        // real alpha channel.
        const QImage normal = icon.pixmap(32, 32, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage disabled = icon.pixmap(32, 32, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(normal.isNull()) << id;
        EXPECT_NE(normal, disabled) << id;
        // The mask colour shows through: the corner is transparent.
        EXPECT_EQ(qAlpha(normal.pixel(0, 0)), 0) << id;
        EXPECT_EQ(qAlpha(normal.pixel(16, 16)), 255) << id;
    }
}

TEST_F(CommandToolBar, ButtonsFollowTheMenuEnablingAndRunTheirCommands)
{
    // The router refreshes the enabled states, so it runs before they are read.
    app.GetRouter().UpdateAllActions();
    for (QAction* button : toolBar->actions())
        if (!button->isSeparator()) {
            // Relies on the button's command also sitting directly in a top-level menu; a new
            // button without such an item would give null here.
            EXPECT_EQ(button->isEnabled(), MenuItem(GetCommandId(button))->isEnabled()) << GetCommandId(button);
        }
    EXPECT_TRUE(Button(ID_APP_ABOUT)->isEnabled());
    EXPECT_FALSE(Button(ID_VIEW_ZOOM_IN)->isEnabled());
    // The later click goes to the widget and not to the action, so the widget's own state matters
    // too.
    EXPECT_FALSE(toolBar->widgetForAction(Button(ID_VIEW_ZOOM_IN))->isEnabled());

    // Zooming in is disabled without a document, so one is opened before the button is expected to
    // work.
    CPhotoView* view = OpenWhiteDocument(app, dir.path(), 64, 48);
    ASSERT_NE(view, nullptr);
    app.GetRouter().UpdateAllActions();
    // An unchanged document has nothing to save.
    EXPECT_FALSE(Button(ID_FILE_SAVE)->isEnabled());
    QWidget* zoomIn = toolBar->widgetForAction(Button(ID_VIEW_ZOOM_IN));
    ASSERT_TRUE(zoomIn->isEnabled());
    const double before = view->GetZoom();
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    EXPECT_GT(view->GetZoom(), before);
}

TEST_F(CommandToolBar, ViewMenuHidesAndShowsItWithACheckMark)
{
    QAction* item = MenuItem(ID_VIEW_TOOLBAR);
    ASSERT_NE(item, nullptr);
    // The check mark is refreshed through the router as well, so an update follows each trigger
    // before the item is read.
    app.GetRouter().UpdateAllActions();
    ASSERT_TRUE(toolBar->isVisible());
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(item->isChecked());

    item->trigger();
    app.GetRouter().UpdateAllActions();
    EXPECT_FALSE(toolBar->isVisible());
    EXPECT_FALSE(item->isChecked());

    item->trigger();
    app.GetRouter().UpdateAllActions();
    EXPECT_TRUE(toolBar->isVisible());
    EXPECT_TRUE(item->isChecked());
}

} // namespace
