/*
 * Sends drag enter, move and drop events to a view and checks which drags it takes. For each row
 * of a table a window is built, the events are sent in that order, and then the drop action, the
 * opened files and the document's bytes are compared. A recorder on the frame around the view
 * counts events that travel past it. A second test compares the format ids of two views.
 */
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>

#include "platform/ProfileSandbox.h"
#include "view/CViewDropTarget.h"
#include "ViewTestSupport.h"

namespace {

using viewtest::ViewWindow;

// Stands for the main window: it would open whatever reaches it.
class DropRecorder : public QObject {
public:
    int seen = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        seen += t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop ? 1 : 0;
        return false;
    }
};

// A drag is taken when it carries a local file and a handler is set. Image data next to the file
// changes nothing, and an image or a web address alone is not enough.
struct DropCase {
    const char* what;
    bool file;         // a file of this computer
    bool web;          // a web address
    bool image;        // image data
    bool handler;      // the window opens dropped files
    bool taken;
};

TEST(DropTarget, LocalFilesAreTakenToBeOpenedAndEverythingElseIsRefusedAndGoesNoFurther)
{
    const DropCase cases[] = {
        {"a file", true, false, false, true, true},
        {"a file with its picture", true, false, true, true, true},
        {"an image alone", false, false, true, true, false},
        {"a web address", false, true, false, true, false},
        {"a file with nobody to open it", true, false, false, false, false},
    };
    for (const DropCase& c : cases) {
        ProfileSandbox sandbox;
        ViewWindow w{40, 30, 120, 90};
        w.Init();
        DropRecorder outside;
        // Qt passes an unaccepted drag enter up to parents that accept drops. Without this flag
        // the recorder would count 0 even if the view let the event through.
        w.frame->setAcceptDrops(true);
        w.frame->installEventFilter(&outside);
        QList<QUrl> opened;
        if (c.handler)
            w.view->SetDroppedFilesHandler([&opened](const QList<QUrl>& files) { opened += files; });
        const QByteArray before = doctest::SaveToBytes(w.doc);

        QMimeData data;
        QList<QUrl> urls;
        if (c.file)
            urls.append(QUrl::fromLocalFile(QStringLiteral("/tmp/picture.png")));
        if (c.web)
            urls.append(QUrl(QStringLiteral("https://example.org/picture.png")));
        data.setUrls(urls);
        if (c.image)
            data.setImageData(QImage(4, 4, QImage::Format_ARGB32));
        const Qt::DropAction expected = c.taken ? Qt::CopyAction : Qt::IgnoreAction;
        const QPoint at(20, 20);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.view, &enter);
        // Also true for refused drags: accepting the event stops it at the view, and the refusal
        // shows in the drop action of the move and the drop instead.
        EXPECT_TRUE(enter.isAccepted()) << c.what;
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.view, &move);
        EXPECT_TRUE(move.isAccepted()) << c.what;
        EXPECT_EQ(move.dropAction(), expected) << c.what;
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.view, &drop);
        EXPECT_EQ(drop.dropAction(), expected) << c.what;
        EXPECT_TRUE(opened.isEmpty()) << "opened only once the drop has ended";
        // The handler is called from the event loop, so this pass has to come before the size is
        // read.
        QApplication::processEvents();

        EXPECT_EQ(opened.size(), c.taken ? 1 : 0) << c.what;
        EXPECT_EQ(outside.seen, 0) << c.what;
        EXPECT_EQ(doctest::SaveToBytes(w.doc), before) << c.what;
    }
}

TEST(DropTarget, EveryViewGetsTheSameIdForTheLayersFormat)
{
    ProfileSandbox sandbox;
    ViewWindow first{10, 10, 50, 50};
    ViewWindow second{10, 10, 50, 50};
    ASSERT_EQ(first.view->GetDropTarget().GetFormatIds().size(), 1u);
    EXPECT_EQ(first.view->GetDropTarget().GetFormatIds(), second.view->GetDropTarget().GetFormatIds());
    // Registered formats start at 0xC000 on Windows, while predefined ones such as CF_TEXT keep
    // their small fixed number, here 1.
    EXPECT_GE(first.view->GetDropTarget().GetFormatIds()[0], 0xC000u);
    EXPECT_EQ(CViewDropTarget::RegisterFormat(QStringLiteral("CF_TEXT")), 1u);
    CViewDropTarget target;
    EXPECT_FALSE(target.AddFormat(QString()));
    EXPECT_TRUE(target.GetFormatIds().empty());
}

} // namespace
