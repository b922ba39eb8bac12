// The 3-D text as the user reaches it in the program put together: the
// tool on the tool bar's 3-D text button, and ".k3d" files opened as
// documents.

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/CMainFrame.h"
#include "app/PhotoShellDocument.h"
#include "model/layers/C3DTextLayer.h"
#include "platform/MessageBoxHook.h"
#include "platform/ProfileSandbox.h"
#include "program/MerPhotoProgram.h"
#include "text/gl3d/C3DTextTool.h"
#include "text/gl3d/Text3DFileFixture.h"
#include "tools/CViewToolBridge.h"
#include "tools/ToolTable.h"

TEST(Text3DProgram, TheToolAndTheFilesAreThere)
{
    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    QTemporaryDir dir;
    MerPhotoProgram program;
    ASSERT_TRUE(program.Start({}));
    auto* bridge = dynamic_cast<CViewToolBridge*>(program.Frame()->GetTool(TOOL_3DTEXT));
    ASSERT_NE(bridge, nullptr);
    EXPECT_NE(dynamic_cast<C3DTextTool*>(bridge->GetTool()), nullptr);

    CText3D model;
    model.SetText(QStringLiteral("k3d"));
    const QString path = dir.filePath(QStringLiteral("scene.k3d"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Make3DTextFile(model, 90, 30));
    file.close();
    auto* opened = dynamic_cast<PhotoShellDocument*>(program.App().OpenDocumentFile(path));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(opened->GetDocument()->GetWidth(), 90);
    EXPECT_NE(dynamic_cast<const C3DTextLayer*>(opened->GetDocument()->GetCurrentLayer()), nullptr);
    program.Exit();
}
