// Two pictures open at once: closing one with unsaved changes asks, and
// Cancel keeps it, No drops the changes, Yes saves them first.

#include "ProgramDriver.h"

#include "app/CMDIClientWnd.h"
#include "model/document/CPhotoDoc.h"
#include "view/CChildFrame.h"
#include "view/CPhotoView.h"

#include <QFile>
#include <QFileDialog>
#include <QMdiSubWindow>

namespace journey {
namespace {

class TwoDocumentsJourney : public ProgramDriver {
protected:
    int WindowCount() const { return int(program.Frame()->GetMDIClient()->subWindowList().size()); }
    // If no window shows the view, nothing is activated and the assertion fails. An ASSERT in a
    // helper leaves only the helper, so the calling test runs on.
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
    // The tool picked for the first picture is still current, so the second is painted without
    // another key.
    Drag({{10, 80}, {110, 10}});
    ASSERT_EQ(WindowCount(), 2);
    const DocumentState secondPainted = StateOf(Doc());

    {
        SCOPED_TRACE("Cancel keeps the picture and its changes");
        Activate(first);
        const DocumentState painted = StateOf(Doc());
        // Counted relative to the boxes shown so far, so earlier steps do not affect the check.
        const size_t asked = boxes.Count();
        CloseAnswering(IDCANCEL);
        EXPECT_EQ(boxes.Count(), asked + 1) << "closing a changed picture did not ask";
        EXPECT_EQ(WindowCount(), 2);
        // Cancel leaves the same window active, and the next block relies on that to close the
        // first picture.
        ASSERT_EQ(View(), first);
        EXPECT_TRUE(Doc().IsModified());
        EXPECT_EQ(StateOf(Doc()), painted);
    }
    {
        SCOPED_TRACE("No drops the changes");
        CloseAnswering(IDNO);
        EXPECT_EQ(WindowCount(), 1);
        // Nothing has been saved in the directory up to here, so any file in it would come from
        // this close.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "No wrote a file";
    }
    {
        SCOPED_TRACE("Yes saves first");
        // Closing the first picture must have made the second active, otherwise Yes would save the
        // wrong one.
        ASSERT_EQ(View(), second);
        const QString path = Path("second.kpt");
        // The picture has never been saved, so Yes leads on to a file dialog, which ChooseFile
        // answers.
        CloseAnswering(IDYES, ChooseFile(path));
        EXPECT_EQ(WindowCount(), 0);
        ASSERT_TRUE(QFile::exists(path)) << "Yes did not save";
        ASSERT_TRUE(Choose(ID_FILE_OPEN, ChooseFile(path)));
        ASSERT_NE(View(), nullptr);
        // Reading the file back proves that the painted pixels were saved, not merely that a file
        // appeared.
        EXPECT_EQ(StateOf(Doc()), secondPainted);
    }
}

} // namespace
} // namespace journey
