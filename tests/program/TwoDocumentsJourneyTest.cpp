// Two pictures open at once: a layer dragged from one window onto the
// other; closing one with unsaved changes asks, and Cancel keeps it, No
// drops the changes, Yes saves them first.

#include "ProgramDriver.h"

#include "app/CMDIClientWnd.h"
#include "model/document/CPhotoDoc.h"
#include "view/CChildFrame.h"
#include "tools/ToolTable.h"
#include "view/CPhotoView.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <QTest>

namespace journey {
namespace {

class TwoDocumentsJourney : public ProgramDriver {
protected:
    int WindowCount() const { return int(program.Frame()->GetMDIClient()->subWindowList().size()); }
    void Activate(CPhotoView* view)
    {
        for (QMdiSubWindow* window : Frame().GetMDIClient()->subWindowList())
            if (auto* child = dynamic_cast<CChildFrame*>(window); child && child->GetView() == view)
                Frame().GetMDIClient()->setActiveSubWindow(window);
        Settle();
        ASSERT_EQ(View(), view);
    }
    // File > Close answered by answer at the save question.
    void CloseAnswering(int answer, ModalDialogHook::Responder files = [](QDialog*) { return int(IDCANCEL); })
    {
        boxes.Answer(answer);
        ModalDialogHook hook(std::move(files));
        ASSERT_TRUE(Choose(ID_FILE_CLOSE));
    }
};

TEST_F(TwoDocumentsJourney, ClosingAModifiedPictureAsksAndCancelNoAndYesDoWhatTheySay)
{
    ASSERT_TRUE(NewImage(200, 150));
    CPhotoView* first = View();
    ToolKey(Qt::Key_B);
    Drag({{10, 10}, {190, 140}});
    ASSERT_TRUE(NewImage(120, 90));
    CPhotoView* second = View();
    Drag({{10, 80}, {110, 10}});
    ASSERT_EQ(WindowCount(), 2);
    {
        SCOPED_TRACE("a layer dragged from one window onto the other");
        ASSERT_TRUE(Choose(ID_WINDOW_TILE_HORZ));
        Activate(first);
        // A layer of its own to drag: a background stays where it is.
        ASSERT_TRUE(Choose(32800));
        ToolKey(Qt::Key_B);
        Drag({{20, 20}, {180, 20}});
        const DocumentState firstBefore = StateOf(Doc());
        const int secondLayers = second->GetDocument()->GetLayerCount();
        ToolKey(Qt::Key_V);
        ASSERT_EQ(Frame().GetCurrentToolIndex(), TOOL_MOVE);
        POINT from{100, 20};
        first->ImageToClient(&from);
        first->SubtractScrollOffset(&from);
        const QPoint press(from.x, from.y);
        // A point of the other canvas that no floating bar covers.
        QPoint target(-1, -1);
        for (int y = 8; y < second->height() && target.x() < 0; y += 8)
            for (int x = 8; x < second->width() && target.x() < 0; x += 8)
                for (QWidget* w = QApplication::widgetAt(second->mapToGlobal(QPoint(x, y))); w; w = w->parentWidget())
                    if (w == second)
                        target = QPoint(x, y);
        ASSERT_GE(target.x(), 0) << "the other canvas is covered";
        const QPoint drop = first->mapFromGlobal(second->mapToGlobal(target));
        QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, press);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(first, press + (drop - press) * step / 8);
        QTest::mouseRelease(first, Qt::LeftButton, Qt::NoModifier, drop);
        Settle();
        EXPECT_EQ(second->GetDocument()->GetLayerCount(), secondLayers + 1) << "the other window took no layer";
        EXPECT_EQ(StateOf(*first->GetDocument()), firstBefore) << "the dragged layer left its own window changed";
    }
    Activate(second);
    const DocumentState secondPainted = StateOf(Doc());

    {
        SCOPED_TRACE("Cancel keeps the picture and its changes");
        Activate(first);
        const DocumentState painted = StateOf(Doc());
        const size_t asked = boxes.Count();
        CloseAnswering(IDCANCEL);
        EXPECT_EQ(boxes.Count(), asked + 1) << "closing a changed picture did not ask";
        EXPECT_EQ(WindowCount(), 2);
        ASSERT_EQ(View(), first);
        EXPECT_TRUE(Doc().IsModified());
        EXPECT_EQ(StateOf(Doc()), painted);
    }
    {
        SCOPED_TRACE("No drops the changes");
        CloseAnswering(IDNO);
        EXPECT_EQ(WindowCount(), 1);
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "No wrote a file";
    }
    {
        SCOPED_TRACE("Yes saves first");
        ASSERT_EQ(View(), second);
        const QString path = Path("second.kpt");
        CloseAnswering(IDYES, ChooseFile(path));
        EXPECT_EQ(WindowCount(), 0);
        ASSERT_TRUE(QFile::exists(path)) << "Yes did not save";
        ASSERT_TRUE(Choose(ID_FILE_OPEN, ChooseFile(path)));
        ASSERT_NE(View(), nullptr);
        EXPECT_EQ(StateOf(Doc()), secondPainted);
    }
}

} // namespace
} // namespace journey
