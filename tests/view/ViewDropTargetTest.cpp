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

TEST(DropTarget, AFileOrImageFromAnotherProgramIsRefusedAndGoesNoFurther)
{
    ProfileSandbox sandbox;
    ViewWindow w{40, 30, 120, 90};
    w.Init();
    DropRecorder outside;
    w.frame->setAcceptDrops(true);
    w.frame->installEventFilter(&outside);
    const QByteArray before = doctest::SaveToBytes(w.doc);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/picture.png"))});
    data.setImageData(QImage(4, 4, QImage::Format_ARGB32));
    const QPoint at(20, 20);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.view, &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::IgnoreAction);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.view, &drop);
    EXPECT_EQ(drop.dropAction(), Qt::IgnoreAction);

    EXPECT_EQ(outside.seen, 0);
    EXPECT_EQ(doctest::SaveToBytes(w.doc), before);
}

TEST(DropTarget, EveryViewGetsTheSameIdForTheLayersFormat)
{
    ProfileSandbox sandbox;
    ViewWindow first{10, 10, 50, 50};
    ViewWindow second{10, 10, 50, 50};
    ASSERT_EQ(first.view->GetDropTarget().GetFormatIds().size(), 1u);
    EXPECT_EQ(first.view->GetDropTarget().GetFormatIds(), second.view->GetDropTarget().GetFormatIds());
    EXPECT_GE(first.view->GetDropTarget().GetFormatIds()[0], 0xC000u);
    EXPECT_EQ(CViewDropTarget::RegisterFormat(QStringLiteral("CF_TEXT")), 1u);
    CViewDropTarget target;
    EXPECT_FALSE(target.AddFormat(QString()));
    EXPECT_TRUE(target.GetFormatIds().empty());
}

} // namespace
