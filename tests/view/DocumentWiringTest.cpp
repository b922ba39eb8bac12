#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <cstring>
#include <tuple>

#include "model/document/DocumentEdit.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/CMerPhotoApp.h"
#include "app/PhotoShellDocument.h"
#include "model/document/IProgressSink.h"
#include "platform/CommandIds.h"
#include "platform/MessageBoxHook.h"
#include "platform/ProfileSandbox.h"
#include "platform/ResStrings.h"
#include "platform/widgets/ModalDialog.h"
#include "view/PhotoWindows.h"
#include "ViewTestSupport.h"

// The application's open and save paths with the real document, its
// window and the save dialogs, driven through the message-box and modal
// hooks.

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 30;

// A pattern no two neighbouring pixels share, so a shifted or flipped
// image cannot pass.
QRgb PatternAt(int x, int y)
{
    return qRgb(x * 6, y * 8, (x * 7 + y * 3) % 256);
}

QImage PatternImage()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.setPixel(x, y, PatternAt(x, y));
    return image;
}

// The first pixel of the display cache that differs from the pattern, as
// "x,y", or empty when all match.
std::string FirstCacheMismatch(const CPhotoDoc& doc)
{
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            int r = 0, g = 0, b = 0, coverage = 0;
            const QRgb want = PatternAt(x, y);
            if (!doc.GetDisplayCache().GetPixel(x, y, &r, &g, &b, &coverage) || r != qRed(want) ||
                g != qGreen(want) || b != qBlue(want))
                return std::to_string(x) + "," + std::to_string(y);
        }
    return {};
}

struct RecordingProgress : IProgressSink {
    int begun = 0;
    int range = 0;
    int steps = 0;
    int ended = 0;
    void BeginProgress(const QString&, int maxValue) override
    {
        ++begun;
        range = maxValue;
    }
    void StepProgress() override { ++steps; }
    void EndProgress() override { ++ended; }
};

class DocumentWiring : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        app.SetDocumentFactory(
            [this] { return std::make_unique<PhotoShellDocument>(DocumentPanels{nullptr, &progress, nullptr}); });
        photowindows::Install(app);
        ASSERT_TRUE(app.InitInstance({}));
    }
    void TearDown() override
    {
        // Whatever a test left open closes without questions.
        boxes.SetDefaultAnswer(IDNO);
        app.GetMainFrame()->GetMDIClient()->closeAllSubWindows();
        QApplication::processEvents();
        app.ExitInstance();
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A native file of the pattern: a white background under the pattern
    // layer, so the current layer must be the upper one.
    void WriteNative(const QString& path)
    {
        CPhotoDoc doc;
        doctest::MakeNewDocument(doc, kWidth, kHeight);
        doctest::AddPlainLayer(doc, "pattern", CRect(0, 0, kWidth, kHeight), RGB(0, 0, 0));
        {
            const DocumentEdit edit(doc);
            CLayer* layer = edit.Layer(doc.GetUserLayerAt(doc.GetLayerCount() - 1));
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    BYTE* pixel = layer->Image()->Row(y) + 3 * x;
                    const QRgb c = PatternAt(x, y);
                    pixel[0] = BYTE(qBlue(c));
                    pixel[1] = BYTE(qGreen(c));
                    pixel[2] = BYTE(qRed(c));
                }
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(doctest::SaveToBytes(doc));
    }

    CChildFrame* OnlyFrame() const
    {
        const QList<QMdiSubWindow*> windows = app.GetMainFrame()->GetMDIClient()->subWindowList();
        return windows.size() == 1 ? dynamic_cast<CChildFrame*>(windows[0]) : nullptr;
    }

    // Opens through the path the open dialog, dropped files and the
    // desktop's requests share; the document of the one window, or nullptr.
    CPhotoDoc* Open(const QString& path)
    {
        if (!app.OpenDocumentFile(path))
            return nullptr;
        CChildFrame* frame = OnlyFrame();
        return frame && frame->GetView() ? frame->GetView()->GetDocument() : nullptr;
    }

    void CloseAll()
    {
        app.GetMainFrame()->GetMDIClient()->closeAllSubWindows();
        QApplication::processEvents();
    }

    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    QTemporaryDir dir;
    RecordingProgress progress;
    CMerPhotoApp app;
};

struct OpenCase {
    const char* name;
    const char* file;
    bool imported;  // read through the toolkit, with progress by rows
};

class DocumentWiringOpen : public DocumentWiring, public testing::WithParamInterface<OpenCase> {};

TEST_P(DocumentWiringOpen, GivesAWindowACurrentLayerAndASizedCache)
{
    const QString path = Path(GetParam().file);
    if (GetParam().imported) {
        ASSERT_TRUE(PatternImage().save(path));
    }
    else
        WriteNative(path);

    CPhotoDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(boxes.Count(), 0u) << boxes.Last().text.toStdString();
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_FALSE(doc->IsModified());
    ASSERT_NE(doc->GetCurrentLayer(), nullptr);
    EXPECT_EQ(doc->GetCurrentLayer(), doc->GetUserLayerAt(doc->GetLayerCount() - 1));
    ASSERT_NE(doc->GetDisplayCache().GetComposite(), nullptr);
    EXPECT_EQ(doc->GetDisplayCache().GetComposite()->GetWidth(), kWidth);
    EXPECT_EQ(doc->GetDisplayCache().GetComposite()->GetHeight(), kHeight);
    EXPECT_EQ(FirstCacheMismatch(*doc), "");
    EXPECT_EQ(app.GetRecentFileList().Entries().value(0), path);
    if (GetParam().imported) {
        EXPECT_EQ(progress.begun, 1);
        EXPECT_EQ(progress.range, kHeight);
        EXPECT_EQ(progress.steps, kHeight);
        EXPECT_EQ(progress.ended, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, DocumentWiringOpen,
                         testing::Values(OpenCase{"Png", "picture.png", true}, OpenCase{"Bmp", "picture.bmp", true},
                                         OpenCase{"Native", "picture.kpt", false}),
                         [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST_F(DocumentWiring, AFileOfNoKnownTypeIsRefusedWithoutAWindow)
{
    const QString path = Path("notes.xyz");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("text");
    file.close();
    EXPECT_EQ(Open(path), nullptr);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, LoadResString(59449));
    EXPECT_EQ(app.GetDocTemplate()->GetDocumentCount(), 0);
    EXPECT_TRUE(app.GetMainFrame()->GetMDIClient()->subWindowList().isEmpty());
}

TEST_F(DocumentWiring, ANativeFileWithoutLayersIsReported)
{
    const QString path = Path("empty.kpt");
    {
        CPhotoDoc doc;
        doctest::SetUpCanvas(doc, kWidth, kHeight);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(doctest::SaveToBytes(doc));
    }
    EXPECT_EQ(Open(path), nullptr);
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(app.GetDocTemplate()->GetDocumentCount(), 0);
}

// Answers every save dialog with the file and every option dialog with OK.
ModalDialogHook::Responder SaveTo(const QString& path, int* fileDialogs)
{
    return [path, fileDialogs](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            ++*fileDialogs;
            files->selectFile(path);
        }
        return IDOK;
    };
}

// Save As to the native format and Save a Copy as a bitmap, both from the
// menu's commands, each file reopening to the same pixels.
TEST_F(DocumentWiring, SavedFilesReopenWithTheSamePixels)
{
    const QString png = Path("picture.png");
    ASSERT_TRUE(PatternImage().save(png));
    ASSERT_NE(Open(png), nullptr);

    const QString native = Path("saved.kpt");
    int fileDialogs = 0;
    {
        ModalDialogHook hook(SaveTo(native, &fileDialogs));
        EXPECT_TRUE(app.GetRouter().Execute(ID_FILE_SAVE_AS));
    }
    EXPECT_EQ(fileDialogs, 1);
    CPhotoDoc* doc = OnlyFrame()->GetView()->GetDocument();
    EXPECT_EQ(doc->GetPathName(), native);
    EXPECT_EQ(OnlyFrame()->windowTitle(), QStringLiteral("saved.kpt"));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(app.GetRecentFileList().Entries().value(0), native);

    const QString copy = Path("copy.bmp");
    {
        ModalDialogHook hook(SaveTo(copy, &fileDialogs));
        EXPECT_TRUE(app.GetRouter().Execute(PhotoShellDocument::ID_FILE_SAVE_COPY));
    }
    EXPECT_EQ(fileDialogs, 2);
    // A copy leaves the document where it was.
    EXPECT_EQ(doc->GetPathName(), native);
    EXPECT_EQ(OnlyFrame()->windowTitle(), QStringLiteral("saved.kpt"));
    EXPECT_EQ(boxes.Count(), 0u) << boxes.Last().text.toStdString();

    for (const QString& saved : {native, copy}) {
        SCOPED_TRACE(saved.toStdString());
        CloseAll();
        ASSERT_EQ(app.GetDocTemplate()->GetDocumentCount(), 0);
        CPhotoDoc* reopened = Open(saved);
        ASSERT_NE(reopened, nullptr);
        ASSERT_NE(reopened->GetCurrentLayer(), nullptr);
        EXPECT_EQ(FirstCacheMismatch(*reopened), "");
    }
}

// The question when a modified document's window closes, and when the main
// window closes over it.
TEST_F(DocumentWiring, ClosingAModifiedDocumentAsksFirst)
{
    const QString path = Path("picture.kpt");
    WriteNative(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    CPhotoDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(TRUE);

    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(OnlyFrame()->close());
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("picture.kpt への変更を保存しますか?"));
    EXPECT_EQ(app.GetDocTemplate()->GetDocumentCount(), 1);

    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(app.GetMainFrame()->close());
    EXPECT_EQ(boxes.Count(), 2u);
    ASSERT_NE(OnlyFrame(), nullptr);
    EXPECT_TRUE(OnlyFrame()->isVisible());

    boxes.Answer(IDNO);
    EXPECT_TRUE(OnlyFrame()->close());
    QApplication::processEvents();
    EXPECT_EQ(boxes.Count(), 3u);
    EXPECT_EQ(app.GetDocTemplate()->GetDocumentCount(), 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();

    // Yes writes the change to the document's own file before closing.
    doc = Open(path);
    ASSERT_NE(doc, nullptr);
    {
        // The window's render reads the layer: the change goes through an edit.
        const DocumentEdit edit(*doc);
        std::memset(edit.CurrentLayer()->Image()->Row(0), 0xFF, 3);
    }
    doc->SetModifiedFlag(TRUE);
    boxes.Answer(IDYES);
    EXPECT_TRUE(OnlyFrame()->close());
    QApplication::processEvents();
    EXPECT_EQ(app.GetDocTemplate()->GetDocumentCount(), 0);
    doc = Open(path);
    ASSERT_NE(doc, nullptr);
    int r = 0, g = 0, b = 0, coverage = 0;
    ASSERT_TRUE(doc->GetDisplayCache().GetPixel(0, 0, &r, &g, &b, &coverage));
    EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(255, 255, 255));
}

} // namespace
