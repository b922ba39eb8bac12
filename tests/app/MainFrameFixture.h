#pragma once

// A started application with fake documents, its main frame and the fake
// bars beside it (installed by the tests that need them).

#include "ShellFakes.h"

#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "platform/MessageBoxHook.h"
#include "platform/ProfileSandbox.h"

#include <QAction>
#include <gtest/gtest.h>

namespace shelltest {

class MainFrameFixture : public testing::Test {
protected:
    void SetUp() override
    {
        app.SetDocumentFactory(FakeDocuments());
        ASSERT_TRUE(app.InitInstance());
        frame = app.GetMainFrame();
    }

    // A document window, current in the MDI area.
    FakeDocumentWindow* OpenWindow()
    {
        auto* window = new FakeDocumentWindow;
        frame->GetMDIClient()->addSubWindow(window);
        window->show();
        frame->GetMDIClient()->setActiveSubWindow(window);
        return window;
    }

    // What the command's update request answers now.
    struct CommandState {
        bool enabled;
        bool checked;
        QString text;
    };
    CommandState Update(UINT id)
    {
        QAction action;
        action.setCheckable(true);
        CCmdUI ui(id, &action);
        app.GetRouter().Update(&ui);
        return {ui.IsEnabled(), action.isChecked(), action.text()};
    }

    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    CMerPhotoApp app;
    CMainFrame* frame = nullptr;
    FakePanels panels;
};

} // namespace shelltest
