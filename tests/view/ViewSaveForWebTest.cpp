/*
 * Checks how a file name for the web copy is derived from a document title, and how the configured
 * companion program is started on that copy. The second test puts a shell script in the
 * companion's place. The script writes down what arguments it received, and the test compares that
 * record with the path the view returned.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "platform/Profile.h"
#include "platform/ProfileSandbox.h"
#include "ViewTestSupport.h"

namespace {

using viewtest::ViewWindow;

TEST(SaveForWeb, TheFileNameComesFromTheTitleWithoutItsMarkerOrFolders)
{
    EXPECT_EQ(photoview::SaveForWebFileName(QStringLiteral("photo.bmp *")), QStringLiteral("photo.bmp"));
    EXPECT_EQ(photoview::SaveForWebFileName(QStringLiteral("Photo1")), QStringLiteral("Photo1.kpt"));
    // Each slash becomes an underscore while the dots stay, so the result is one file name and
    // cannot climb out of its folder.
    EXPECT_EQ(photoview::SaveForWebFileName(QStringLiteral("../../x")), QStringLiteral(".._.._x"));
    EXPECT_EQ(photoview::SaveForWebFileName(QString()), QStringLiteral("untitled.kpt"));
}

TEST(SaveForWeb, TheCompanionGetsOnePrivateFileAsItsOneArgumentAndIsNeededAtAll)
{
    ProfileSandbox sandbox;
    ViewWindow w{20, 10, 80, 60};
    w.Init();
    // The spaces and the dash matter: split at its spaces, this name would reach the companion as
    // several arguments, the last starting with a dash.
    w.doc.SetTitle(QStringLiteral("my photo -x"));
    EXPECT_TRUE(photoview::SaveForWebProgram().isEmpty());
    EXPECT_TRUE(w.view->OnFileSaveForWeb().isEmpty()) << "nothing to start";

    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("argv"));
    const QString stub = dir.filePath(QStringLiteral("companion"));
    {
        // The inner scope closes the script before it is started, since Linux refuses to execute a
        // file still open for writing.
        QFile script(stub);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The record is written under another name and then moved, so the polling loop below
        // cannot find it half written.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '%1.part' && mv '%1.part' '%1'\n")
                         .arg(record)
                         .toUtf8());
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("SaveForWebProgram"), QStringLiteral("companion"));
    EXPECT_TRUE(photoview::SaveForWebProgram().isEmpty()) << "a relative name is never looked up";
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("SaveForWebProgram"), stub);
    ASSERT_EQ(photoview::SaveForWebProgram(), stub);

    const QString path = w.view->OnFileSaveForWeb();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("my photo -x.kpt"));
    const QFileInfo folder(QFileInfo(path).absolutePath());
    EXPECT_NE(folder.absoluteFilePath(), QDir::temp().absolutePath());
    EXPECT_EQ(folder.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    CPhotoDoc reread;
    EXPECT_TRUE(doctest::LoadFromBytes(reread, written.readAll()));

    QElapsedTimer clock;
    clock.start();
    // After ten seconds the loop gives up, and opening the missing record fails the test.
    while (!QFile::exists(record) && clock.elapsed() < 10000)
        QThread::msleep(20);
    QFile argv(record);
    ASSERT_TRUE(argv.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(argv.readAll()), QStringLiteral("1\n%1\n").arg(path));
    QDir(folder.absoluteFilePath()).removeRecursively();
}

} // namespace
