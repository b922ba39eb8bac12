/*
 * Opens ".k3d" files through the document import, through the file reader and through the block
 * parser alone. The fixture registers the reader that the import calls and takes it away after
 * each test, while a hook collects message boxes. A sound file must become a document with one
 * drawn text layer as its current layer; a short or damaged one must be refused.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "model/document/CPhotoDoc.h"
#include "model/edits/DocumentImport.h"
#include "model/layers/C3DTextLayer.h"
#include "platform/MessageBoxHook.h"
#include "text/gl3d/Text3DFile.h"
#include "text/gl3d/Text3DFileFixture.h"

namespace {

const QString kCannotOpen = QStringLiteral("Merovel 3DText ﾌｧｲﾙを開けませんでした。");
// Five double-byte characters, then plain ones: 42 bytes end 32 characters later.
const QString kText = QStringLiteral("立体の文字 3D Text Sample, long enough to be cut at forty-two bytes");

struct Text3DFile : testing::Test {
    QTemporaryDir dir;
    MessageBoxHook boxes;

    void SetUp() override { SetText3DFileReader(&Read3DTextFile); }
    void TearDown() override { SetText3DFileReader(nullptr); }

    // Each call overwrites the same file. The QFile closes as the function returns, so the bytes
    // are on disk before the caller opens the path.
    QString Write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("scene.k3d"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    static QByteArray Fixture()
    {
        CText3D model;
        model.SetText(kText);
        model.SetTextColor(RGB(200, 30, 10));
        model.m_fRotateY = 25.0f;
        // 64 leading bytes and the 512-byte block make 576 in all.
        return Make3DTextFile(model, 120, 48);
    }
};

} // namespace

TEST_F(Text3DFile, OpensAsADocumentOfTheTextImagesSize)
{
    CPhotoDoc doc;
    ASSERT_TRUE(OnOpenDocument(doc, Write(Fixture()), DocumentRequest()));
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(doc.GetWidth(), 120);
    EXPECT_EQ(doc.GetHeight(), 48);
    EXPECT_EQ(doc.GetResolution(), 72);
    EXPECT_TRUE(doc.NeedsNative());
    const auto* layer = dynamic_cast<const C3DTextLayer*>(doc.GetCurrentLayer());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetName(), kText.left(5 + 32));
    EXPECT_EQ(layer->GetSettings().text, kText);
    EXPECT_EQ(layer->GetSettings().rotateY, 25.0f);
    EXPECT_EQ(layer->GetSettings().textColor, RGB(200, 30, 10));
    int covered = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 120; ++x)
            covered += layer->GetMask()->Row(y)[x] > 0;
    // The settings alone could be right on an empty layer; the mask shows that the text was drawn.
    EXPECT_GT(covered, 200);
}

// However short the file, it fails with the message and nothing else.
TEST_F(Text3DFile, EveryTruncationFailsWithTheMessage)
{
    const QByteArray bytes = Fixture();
    // Each length tried is below 512, so no whole block can be found in the file.
    for (qsizetype n = 0; n < k3DTextBlockBytes; ++n) {
        // Without this, a box left from the previous length could pass for this one's.
        boxes.Clear();
        EXPECT_EQ(Read3DTextFile(Write(bytes.left(n))), nullptr) << n;
        EXPECT_EQ(boxes.Last().text, kCannotOpen) << n;
    }
}

TEST_F(Text3DFile, DamagedBlocksAndSizesOutOfBoundsAreRefused)
{
    const QByteArray good = Fixture().right(k3DTextBlockBytes);
    struct Damage {
        int offset;
        QByteArray bytes;
    };
    // Width is at 0, height at 4 and the model's record at 8, with its first string 92 bytes in.
    // Numbers are little-endian: 31 75 is 0x7531 = 30001. The byte counts are given because the
    // literals contain zeros.
    const Damage cases[] = {
        {0, QByteArray("\0\0\0\0", 4)},          // width 0
        {4, QByteArray("\xff\xff\xff\xff", 4)},  // height -1
        {0, QByteArray("\x31\x75\0\0", 4)},      // 30001 wide
        {0, QByteArray("\x01\x10\0\0\x01\x10\0\0", 8)},  // 4097 x 4097: too many pixels
        // The texture path's length runs past the block.
        {8 + 92, QByteArray("\xff\xfe\xff", 3)},
    };
    for (const Damage& d : cases) {
        QByteArray block = good;
        block.replace(d.offset, d.bytes.size(), d.bytes);
        Text3DFileContent content;
        EXPECT_FALSE(Parse3DTextBlock(block, &content)) << d.bytes.toHex().toStdString();
    }
    // The undamaged block must parse, or the refusals above would prove nothing about the damage.
    Text3DFileContent content;
    EXPECT_TRUE(Parse3DTextBlock(good, &content));
}
