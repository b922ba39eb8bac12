#pragma once

// The program as it starts, with its bars and documents of its own kind,
// for the tests that drive it whole. Closing answers No to every question.

#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/CMerPhotoApp.h"
#include "app/PhotoShellDocument.h"
#include "panels/LayerListRelay.h"
#include "panels/MainPanels.h"
#include "panels/ToolColors.h"
#include "platform/MessageBoxHook.h"
#include "platform/ProfileSandbox.h"
#include "view/PhotoWindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

class RunningProgram : public ::testing::Test {
protected:
    // The main window, nullptr when the program did not start.
    CMainFrame* StartProgram()
    {
        app.SetDocumentFactory([] { return std::make_unique<PhotoShellDocument>(DocumentPanels{}); });
        photowindows::Install(app);
        app.SetPanelsFactory([this](CMainFrame& main) { return MakeMainPanels(main, colors, layerList); });
        frame = app.InitInstance({}) ? app.GetMainFrame() : nullptr;
        return frame;
    }
    void TearDown() override
    {
        boxes.SetDefaultAnswer(IDNO);
        if (frame)
            frame->GetMDIClient()->closeAllSubWindows();
        QApplication::processEvents();
        app.ExitInstance();
    }

    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    QTemporaryDir dir;
    ToolColors colors;
    LayerListRelay layerList;
    CMerPhotoApp app;
    CMainFrame* frame = nullptr;
};
