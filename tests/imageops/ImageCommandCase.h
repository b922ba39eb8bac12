#pragma once

#include <gtest/gtest.h>

#include "imageops/ImageCommands.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/document/DocumentTestSupport.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/UndoActions.h"
#include "platform/CommandIds.h"
#include "platform/MessageBoxHook.h"
#include "platform/ProfileSandbox.h"
#include "view/NewDocumentWindow.h"

namespace imagetest {

// The image commands in the running program, on a new 40 x 30 document
// whose white background carries a red square layer at (5, 5)-(15, 15),
// current and known to the history as if it had been painted.
class ImageCommandCase : public testing::Test {
protected:
    void SetUp() override
    {
        imageops::InstallImageCommands();
        view = viewtest::OpenNewDocument(app, 40, 30);
        ASSERT_TRUE(view);
        doc = view->GetDocument();
        square = doctest::AddPlainLayer(*doc, QStringLiteral("赤"), CRect(5, 5, 15, 15), RGB(255, 0, 0));
        doc->SetCurrentLayer(square);
        Record(UNDO_BRUSH);
        doc->SetModifiedFlag(FALSE);
    }
    void TearDown() override { viewtest::CloseProgram(app, boxes); }

    // A step of code over the whole canvas, stored before it returns.
    void Record(int code)
    {
        DocumentEdit(*doc).ToolLayer().m_rcStroke = CRect(0, 0, doc->GetWidth(), doc->GetHeight());
        view->GetUndoManager()->RecordAction(code);
        view->GetUndoManager()->WaitForSave();
    }
    // The command as the menu runs it: only when it is enabled.
    bool Run(UINT id)
    {
        CCmdUI update(id);
        app.GetRouter().Update(&update);
        return update.IsEnabled() && app.GetRouter().Execute(id);
    }
    // Undo or redo.
    void Step(UINT id)
    {
        view->GetUndoManager()->WaitForSave();
        ASSERT_TRUE(app.GetRouter().Execute(id));
    }
    int Steps() const
    {
        view->GetUndoManager()->WaitForSave();
        return view->GetUndoManager()->GetUndoCount();
    }

    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    CMerPhotoApp app;
    CPhotoView* view = nullptr;
    CPhotoDoc* doc = nullptr;
    CLayer* square = nullptr;
};

} // namespace imagetest
