/*
 * Checks PhotoShellDocument on its two ways in: opening a file and building a new document. Each
 * failing file must give false, a message and an empty path name. A new document takes its size,
 * resolution, background and title from the members of the running CMerPhotoApp, which it finds by
 * itself, so an application has to exist before OnNewDocument can succeed.
 */
#include "app/PhotoShellDocument.h"

#include "app/CMerPhotoApp.h"

#include "platform/MessageBoxHook.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct OpenFailure {
    const char* name;
    const char* file;
    const char* contents;  // nullptr: the file does not exist
};

class PhotoShellDocumentFailures : public testing::TestWithParam<OpenFailure> {};

// Every refused file is reported, and the document stays without a path.
TEST_P(PhotoShellDocumentFailures, AreReportedAndOpenNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromLatin1(GetParam().file));
    // An empty file and a missing one are different cases, so nothing is created when contents is
    // null.
    if (GetParam().contents) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().contents);
    }
    MessageBoxHook boxes;
    PhotoShellDocument document;
    EXPECT_FALSE(document.OnOpenDocument(path));
    // How many messages a failure gives is left open; there must be one at least.
    EXPECT_GE(boxes.Count(), 1u);
    EXPECT_TRUE(document.GetPathName().isEmpty());
}

// The cases fail at different points: no file, a native extension over foreign contents, a PNG
// that ends after its first four bytes, and an extension that is not supported.
INSTANTIATE_TEST_SUITE_P(Cases, PhotoShellDocumentFailures,
                         testing::Values(OpenFailure{"Missing", "gone.kpt", nullptr},
                                         OpenFailure{"NotANativeFile", "text.kpt", "plain text, no document"},
                                         OpenFailure{"DamagedPng", "picture.png", "\x89PNG"},
                                         OpenFailure{"UnknownType", "notes.xyz", "text"}),
                         [](const testing::TestParamInfo<OpenFailure>& info) { return std::string(info.param.name); });

TEST(PhotoShellDocument, NewDocumentsAreBuiltFromTheApplicationsRequest)
{
    // This has to come before the application below is constructed, because from then on a
    // document would find it.
    PhotoShellDocument orphan;
    EXPECT_FALSE(orphan.OnNewDocument()) << "no application, no request";

    CMerPhotoApp app;
    app.m_nNewWidth = 64;
    app.m_nNewHeight = 48;
    app.m_nNewResolution = 150;
    app.m_nNewBackground = 0;
    app.m_strNewTitle = QStringLiteral("Photo3");
    PhotoShellDocument document;
    ASSERT_TRUE(document.OnNewDocument());
    const CPhotoDoc* doc = document.GetDocument();
    EXPECT_EQ(doc->GetWidth(), 64);
    EXPECT_EQ(doc->GetHeight(), 48);
    EXPECT_EQ(doc->GetResolution(), 150);
    EXPECT_EQ(doc->GetLayerCount(), 1);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Photo3"));
    EXPECT_FALSE(doc->IsModified());
}

} // namespace
