#pragma once

// The whole program put together: the application object with its
// documents, windows, bars and tools, as main() starts it and as the tests
// that use the program the way its users do start it.

#include "app/CMerPhotoApp.h"
#include "panels/CProgressBar.h"
#include "panels/LayerListRelay.h"
#include "panels/ToolColors.h"

#include <QStringList>

class CMainFrame;

class MerPhotoProgram {
public:
    MerPhotoProgram();
    MerPhotoProgram(const MerPhotoProgram&) = delete;
    MerPhotoProgram& operator=(const MerPhotoProgram&) = delete;

    // The application's start-up with the command line's arguments; false
    // when the program is not to run (ExitInstance is still due).
    bool Start(const QStringList& arguments);
    int Exit() { return m_app.ExitInstance(); }

    CMerPhotoApp& App() { return m_app; }
    CMainFrame* Frame() const { return m_app.GetMainFrame(); }
    ToolColors& Colors() { return m_colors; }

private:
    void InstallTools(CMainFrame& frame);

    // Declared first: outlives the application object, which destroys the
    // documents that report to it.
    CProgressBar m_progress;
    // The painting colours, kept by the tool palette, read by the documents.
    ToolColors m_colors;
    // The documents tell the layers page of their layer changes through it.
    LayerListRelay m_layerList;
    CMerPhotoApp m_app;
};
