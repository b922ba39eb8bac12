#pragma once

// The image commands in the running program, on a new document.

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

// The image commands in the running program, on a new 40 x 30 document
// whose white background carries a red square layer at (5, 5)-(15, 15).
class ImageCommands : public testing::Test {
protected:
    void SetUp() override
    {
        imageops::InstallImageCommands();
        view = viewtest::OpenNewDocument(app, 40, 30);
        ASSERT_TRUE(view);
        doc = view->GetDocument();
        square = doctest::AddPlainLayer(*doc, QStringLiteral("赤"), CRect(5, 5, 15, 15), RGB(255, 0, 0));
        doc->SetCurrentLayer(square);
        // The display shows the square and the history knows it, as if it had been painted.
        view->RefreshComposite();
        DocumentEdit(*doc).ToolLayer().SetStrokeRect(CRect(5, 5, 15, 15));
        view->GetUndoManager()->RecordAction(UNDO_BRUSH);
        doc->SetModifiedFlag(FALSE);
    }
    void TearDown() override { viewtest::CloseProgram(app, boxes); }

    const BYTE* Pixel(int x, int y) const
    {
        const CLayer* layer = doc->GetCurrentLayer();
        return layer->GetImage()->Row(y - layer->GetY()) + (x - layer->GetX()) * 3;
    }
    bool Run(UINT id)
    {
        CCmdUI update(id);
        app.GetRouter().Update(&update);
        return update.IsEnabled() && app.GetRouter().Execute(id);
    }
    void Undo() { Step(ID_EDIT_UNDO); }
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
    // A step of code over the whole canvas, stored before it returns; the
    // display shows the document as it is.
    void Record(int code)
    {
        view->RefreshComposite();
        DocumentEdit(*doc).ToolLayer().SetStrokeRect(CRect(0, 0, doc->GetWidth(), doc->GetHeight()));
        view->GetUndoManager()->RecordAction(code);
        view->GetUndoManager()->WaitForSave();
    }

    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    CMerPhotoApp app;
    CPhotoView* view = nullptr;
    CPhotoDoc* doc = nullptr;
    CLayer* square = nullptr;
};
