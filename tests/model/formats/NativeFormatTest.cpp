/*
 * Checks the native document file by writing documents to memory or disk, reading them back and
 * comparing layers, channel, palette and guides. Bytes spells out expected data field by field,
 * while TagOffset and ReplaceSection locate the scrambled section tags so that a test can patch,
 * cut or replace one part before loading. The tests on NativeFormat share its message box hook and
 * temporary folder. A document refused for its content must leave no layers behind and show one
 * message, whereas a file that cannot be opened raises an exception.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/document/DocumentEdit.h"
#include "model/document/DocumentTestSupport.h"
#include "model/layers/LayerTestSupport.h"
#include "model/selection/RegionTestSupport.h"
#include "kit/KitBitmapOps.h"
#include "kit/KitFile.h"
#include "kit/KitLimits.h"
#include "kit/KitPngWriter.h"
#include "model/layers/C3DTextLayer.h"
#include "model/layers/CTextLayer.h"
#include "model/layers/LayerBitmaps.h"
#include "model/formats/FileHelpers.h"
#include "model/formats/NativeFormat.h"
#include "model/formats/ScrambleTag.h"
#include "platform/Cp932.h"
#include "platform/MessageBoxHook.h"

using doctest::LoadFromBytes;
using doctest::SaveToBytes;

namespace {

// The tags stand in the order in which their sections follow each other in the file.
const char* const kTags[] = {"Prev_Sec", "Docu_Sec", "Layr_Sec", "UIUI_Sec", "Rsrv_Sec"};

// Little-endian bytes in the archive's encodings.
struct Bytes {
    QByteArray data;
    // Copies the first two bytes of v as they lie in memory, which are its low bytes on a
    // little-endian machine.
    Bytes& u16(unsigned v) { return raw(&v, 2); }
    Bytes& u32(std::uint32_t v) { return raw(&v, 4); }
    Bytes& zeros(int n) { data.append(QByteArray(n, '\0')); return *this; }
    Bytes& raw(const void* p, int n) { data.append(static_cast<const char*>(p), n); return *this; }
    Bytes& str(const QString& text)
    {
        // The length counts encoded bytes, not characters, and takes a single byte here, so this
        // helper suits short strings. The two characters of 背景 give a length of 4.
        const QByteArray b = ToCp932(text);
        data.append(char(b.size()));
        data.append(b);
        return *this;
    }
    Bytes& tag(const char* literal)
    {
        // Works on a copy, since scrambling changes the text in place. With the length byte a tag
        // takes 9 bytes, which is where the + 9 in the offsets below comes from.
        QByteArray t(literal);
        ScrambleTag8(t);
        data.append(char(8));
        data.append(t);
        return *this;
    }
    // A block is a 32-bit byte count followed by the data, so an empty block is four zero bytes.
    Bytes& block(const QByteArray& b) { u32(std::uint32_t(b.size())); data.append(b); return *this; }
};

// A bitmap of one value saved as the writer saves blocks.
QByteArray PngOf(int width, int height, int bits, COLORREF fill)
{
    KitBitmapHandle bitmap;
    KitAllocateBitmap(&bitmap, width, height, bits);
    KitFillBitmap(&bitmap, fill);
    QByteArray png;
    // The encoder takes bytes per pixel, 3 for 24 bits and 1 for 8, and hands its output to the
    // callback, which gathers it piece by piece.
    KitPngWriter(width, height, bits / 8).Write(KitPngWriter::BitmapRows(&bitmap), [&](const char* data, size_t size) {
        png.append(data, qsizetype(size));
        return true;
    });
    KitFreeBitmap(&bitmap);
    return png;
}

// Offset of a tag's length byte in a file.
qsizetype TagOffset(const QByteArray& file, const char* literal)
{
    QByteArray t(literal);
    ScrambleTag8(t);
    // Including the length byte in the search makes a chance match less likely. The result is -1
    // when the tag is absent, for example after a test has altered it.
    return file.indexOf(char(8) + t);
}

// The file with the bytes between two tags (after from, up to to) replaced.
QByteArray ReplaceSection(const QByteArray& file, const char* from, const char* to, const QByteArray& section)
{
    // Skips the length byte and the eight tag bytes, so both tags survive and only what lies
    // between them changes. Both must be present, as -1 from TagOffset is not checked here.
    const qsizetype start = TagOffset(file, from) + 9;
    const qsizetype end = TagOffset(file, to);
    return file.left(start) + section + file.mid(end);
}

// googletest builds a new fixture for each test, so the box count starts at zero and the folder
// starts empty.
struct NativeFormat : testing::Test {
    MessageBoxHook boxes;
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // ASSERT macros need a function returning void. A failure here leaves this helper but does not
    // stop the calling test.
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST(ScrambleTag, ChangesOnlyEightCharacterTagsAndUndoesItself)
{
    QByteArray tag("Prev_Sec");
    ASSERT_TRUE(ScrambleTag8(tag));
    for (int i = 0; i < 8; ++i) {
        // Each character has to change, not just the tag as a whole.
        EXPECT_NE(tag[i], "Prev_Sec"[i]) << i;
    }
    // The text overload must give the same result as the byte overload.
    QString text = QStringLiteral("Prev_Sec");
    ASSERT_TRUE(ScrambleTag8(text));
    EXPECT_EQ(text, QString::fromLatin1(tag));
    // Scrambling twice restores the tag, so one function serves both writing and reading.
    ScrambleTag8(tag);
    EXPECT_EQ(tag, QByteArray("Prev_Sec"));
    // Seven and nine characters are the lengths on either side of the accepted one; both must come
    // back unchanged.
    QByteArray shortTag("Prev_Se");
    QString longTag = QStringLiteral("Prev_Sec_");
    EXPECT_FALSE(ScrambleTag8(shortTag));
    EXPECT_FALSE(ScrambleTag8(longTag));
    EXPECT_EQ(shortTag, QByteArray("Prev_Se"));
    EXPECT_EQ(longTag, QStringLiteral("Prev_Sec_"));
}

TEST_F(NativeFormat, NewDocumentWritesTheGoldenBytes)
{
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 3, 2);
    Bytes expected;
    // The signature is 17 characters, so the file starts with a length byte of 17 and the first
    // tag begins at offset 18.
    expected.str(QStringLiteral("Merovel-Photo 1.0")).tag("Prev_Sec").block(PngOf(3, 2, 24, RGB(255, 255, 255)));
    // The mask channel: coverage, opacity, channel mode, in use, visible,
    // blend mode, position, size, reserved words.
    expected.block(PngOf(3, 2, 8, 0)).u32(100).u32(0).u32(0).u32(1).u32(100).u32(0).u32(0).u32(3).u32(2).zeros(40);
    // An empty string is a lone zero byte. The five words after the tag are the ones
    // PatchDocumentWord addresses, and the palette takes 256 * 4 = 1024 bytes.
    expected.str(QString()).tag("Docu_Sec").u32(3).u32(2).u32(72).u32(0).u32(0).zeros(1024).zeros(40);
    // One object follows. 0xFFFF announces a class not met before, then come its schema 1, the
    // length of its name and the name itself.
    expected.tag("Layr_Sec").u16(1).u16(0xFFFF).u16(1).u16(6).raw("CLayer", 6);
    expected.str(QStringLiteral("背景")).u32(0xFFFFFFFF).u32(1).u32(100).u32(100).u32(0).u32(0).u32(3).u32(2);
    expected.u32(1).u32(FILL_WHITE).zeros(40);
    expected.block(PngOf(3, 2, 24, RGB(255, 255, 255))).block(PngOf(3, 2, 8, 255));
    // Two zero counts stand for the two empty guide lists, and the last tag ends the file.
    expected.tag("UIUI_Sec").u16(0).u16(0).tag("Rsrv_Sec");
    bool ok = false;
    const QByteArray file = SaveToBytes(doc, &ok);
    EXPECT_TRUE(ok);
    // Compared as spaced hex text so that a mismatch can be read in the failure message.
    EXPECT_EQ(file.toHex(' ').toStdString(), expected.data.toHex(' ').toStdString());
    EXPECT_EQ(boxes.Count(), 0u);
}

// A document with every layer kind, guides, palette and mask channel.
struct RichDocument {
    // Declared before the document, which keeps a pointer to it: members are destroyed in reverse
    // order, so the rulers outlive their user.
    doctest::FakeRulers rulers;
    CPhotoDoc doc;
    // These point at layers in the document's list, and the struct does not delete them itself.
    CTextLayer* text = nullptr;
    C3DTextLayer* threeD = nullptr;
    CLayer* plain = nullptr;

    explicit RichDocument(const QString& texturePath)
    {
        doctest::MakeNewDocument(doc, 6, 5);
        // The fixed seed gives the same pixels on each run.
        std::mt19937 rng(7);
        // The white background is layer 0, so this layer becomes number 1, the text 2 and the 3D
        // text 3. The round trip test fetches them by these numbers.
        plain = doctest::AddPlainLayer(doc, QStringLiteral("ﾚｲﾔー 1"), CRect(1, 1, 4, 3), 0);
        layertest::FillRandom(*plain, rng);
        plain->SetBlendMode(103);
        plain->SetOpacity(40);
        plain->SetVisible(false);
        plain->SetFillKind(FILL_TRANSPARENT);
        plain->SetID(7);

        text = new CTextLayer;
        layertest::MakeLayer(*text, 2, 0, 2, 2, {10, 20, 30}, 200);
        text->SetFlag(0);
        text->SetName(QStringLiteral("文字"));
        text->SetRTF(QStringLiteral("{\\rtf1\\ansicpg932 \\'82\\'a0}"));
        text->SetAntiAliased(true);
        doc.AddLayer(text, -1);

        threeD = new C3DTextLayer;
        layertest::MakeLayer(*threeD, 0, 1, 4, 4, {1, 2, 3}, 255);
        threeD->SetFlag(0);
        threeD->Settings().text = QStringLiteral("立体");
        threeD->SetName(threeD->Settings().text);
        threeD->Settings().faceName = QStringLiteral("IPAGothic");
        threeD->Settings().bold = TRUE;
        // This value and the two below have exact binary forms, so the test can compare them for
        // equality after loading.
        threeD->Settings().halfWidth = 1.25;
        threeD->Settings().rotateZ = -30.5f;
        threeD->Settings().scaleY = 2.0f;
        threeD->Settings().textColor = RGB(9, 8, 7);
        threeD->Settings().textureOn = TRUE;
        threeD->Settings().texturePath = texturePath;
        doc.AddLayer(threeD, -1);

        DocumentEdit(doc).SetColorMode(1);
        DocumentEdit(doc).SetFileDepth(8);
        DocumentEdit(doc).SetResolution(150);
        DocumentEdit(doc).Palette()[5] = RGBQUAD{1, 2, 3, 0};
        // The last palette entry is set as well, so a palette cut short would lose a value that
        // matters.
        DocumentEdit(doc).Palette()[255] = RGBQUAD{250, 251, 252, 0};
        DocumentEdit(doc).SetReserved(QStringLiteral("予約"));
        DocumentEdit(doc).MaskChannel().Mask()->Row(2)[3] = 77;
        DocumentEdit(doc).MaskChannel().SetOpacity(60);
        DocumentEdit(doc).MaskChannel().SetInUse(TRUE);
        rulers.top = {1, 5};
        rulers.left = {2};
        doc.SetGuideRulers(&rulers);
    }
};

// Leaves a real picture on disk, because the 3D layer refers to its texture by path.
QString WriteTexture(const QTemporaryDir& dir, int width, int height)
{
    KitBitmapHandle image;
    KitAllocateBitmap(&image, width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x)
            image.Row(y)[x] = BYTE(x * 10 + y);
    const QString path = dir.filePath(QStringLiteral("texture.png"));
    KitSaveFile(path, &image, KIT_FORMAT_PNG, 24, 0);
    KitFreeBitmap(&image);
    return path;
}

TEST_F(NativeFormat, RoundTripKeepsEveryLayerKindGuidesPaletteAndChannel)
{
    // The document is kept for the whole test, as its layers serve as the expected values.
    RichDocument rich(WriteTexture(dir, 3, 2));
    const QByteArray file = SaveToBytes(rich.doc);
    CPhotoDoc read;
    ASSERT_TRUE(LoadFromBytes(read, file));
    ASSERT_EQ(read.GetLayerCount(), 4);
    EXPECT_EQ(doctest::UserLayerNames(read), doctest::UserLayerNames(rich.doc));
    const CLayer* plain = read.GetUserLayerAt(1);
    EXPECT_EQ(CPhotoDoc::GetLayerKind(plain), LAYER_KIND_PLAIN);
    EXPECT_TRUE(layertest::SamePixels(*plain, *rich.plain));
    EXPECT_EQ(plain->GetRect(), rich.plain->GetRect());
    EXPECT_EQ(plain->GetBlendMode(), 103);
    EXPECT_EQ(plain->GetOpacity(), 40);
    EXPECT_FALSE(plain->IsVisible());
    EXPECT_EQ(plain->GetID(), 7);

    const auto* text = dynamic_cast<const CTextLayer*>(read.GetUserLayerAt(2));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetRTF(), rich.text->GetRTF());
    EXPECT_TRUE(text->IsAntiAliased());
    EXPECT_TRUE(layertest::SamePixels(*text, *rich.text));
    ASSERT_NE(text->GetSupersamplingBuffer(), nullptr);
    // The text layer is 2 pixels wide, so a buffer of width 8 holds four samples across each
    // pixel.
    EXPECT_EQ(text->GetSupersamplingBuffer()->Width, 8);
    EXPECT_EQ(text->GetSupersamplingBuffer()->BitsPerPixel, 1);

    const auto* threeD = dynamic_cast<const C3DTextLayer*>(read.GetUserLayerAt(3));
    ASSERT_NE(threeD, nullptr);
    EXPECT_EQ(threeD->GetSettings().text, QStringLiteral("立体"));
    EXPECT_EQ(threeD->GetSettings().faceName, QStringLiteral("IPAGothic"));
    EXPECT_TRUE(threeD->GetSettings().bold);
    EXPECT_EQ(threeD->GetSettings().halfWidth, 1.25);
    EXPECT_EQ(threeD->GetSettings().rotateZ, -30.5f);
    EXPECT_EQ(threeD->GetSettings().scaleY, 2.0f);
    EXPECT_EQ(threeD->GetSettings().textColor, RGB(9, 8, 7));
    EXPECT_TRUE(threeD->GetSettings().textureOn);
    // The loaded layer must name another path with a file behind it, so merely keeping the
    // writer's path would fail. The rewritten file must still match at the end, which means the
    // new path may not show in its bytes.
    EXPECT_NE(threeD->GetSettings().texturePath, rich.threeD->GetSettings().texturePath);
    EXPECT_TRUE(QFile::exists(threeD->GetSettings().texturePath));

    EXPECT_EQ(read.GetColorMode(), 1);
    EXPECT_EQ(read.GetFileDepth(), 8);
    EXPECT_EQ(read.GetResolution(), 150);
    EXPECT_EQ(std::memcmp(read.GetPalette(), rich.doc.GetPalette(), sizeof read.GetPalette()), 0);
    EXPECT_EQ(read.GetReserved(), QStringLiteral("予約"));
    EXPECT_EQ(read.GetMaskChannel().GetMask()->Row(2)[3], 77);
    EXPECT_EQ(read.GetMaskChannel().GetOpacity(), 60);
    EXPECT_TRUE(read.GetMaskChannel().IsInUse());
    // List 1 belongs to the top ruler and list 0 to the left one.
    EXPECT_EQ(read.GetGuides(1), (std::vector<int>{1, 5}));
    EXPECT_EQ(read.GetGuides(0), (std::vector<int>{2}));
    // Handed to the new window's rulers at its first update.
    doctest::FakeRulers rulers;
    read.SetGuideRulers(&rulers);
    read.ApplyStoredGuides();
    EXPECT_EQ(rulers.top, (std::vector<int>{1, 5}));
    EXPECT_EQ(rulers.left, (std::vector<int>{2}));
    // Nothing is lost or changed on the way: the document writes the same file.
    EXPECT_EQ(SaveToBytes(read), file);
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(NativeFormat, ThreeLayersOfKindsPlainPlainTextAreTaggedByClassIndex)
{
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 2, 2);
    doctest::AddPlainLayer(doc, QStringLiteral("b"), CRect(0, 0, 1, 1), 0);
    auto* text = new CTextLayer;
    text->Create(1, 1, FILL_TRANSPARENT, 0);
    doc.AddLayer(text, -1);
    const QByteArray file = SaveToBytes(doc);
    const qsizetype list = TagOffset(file, "Layr_Sec") + 9;
    // Twelve bytes: a count of 3, the new class mark, schema 1, a name length of 6, and the first
    // four letters of the name.
    EXPECT_EQ(file.mid(list, 12), QByteArray::fromHex("0300ffff01000600") + "CLay");
    // The name is written for the first object of the class alone. CTextLayer does not contain
    // this string, so it cannot disturb the count.
    EXPECT_EQ(file.count("CLayer"), 1);
    // The second plain layer refers to class index 1.
    EXPECT_TRUE(file.contains(QByteArray::fromHex("0180") + char(1) + "b"));
    // A class met for the first time is again written in full, here with a name length of 10.
    EXPECT_TRUE(file.contains(QByteArray::fromHex("ffff01000a00") + "CTextLayer"));
}

class FloatingWrite : public NativeFormat, public testing::WithParamInterface<bool> {};

TEST_P(FloatingWrite, MergesTheSelectionIntoItsLayerAndLeavesTheDocumentAlone)
{
    const bool hidden = GetParam();
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 8, 8);
    CLayer* layer = doctest::AddPlainLayer(doc, QStringLiteral("ﾚｲﾔー 1"), CRect(0, 0, 8, 8), RGB(0, 0, 255));
    regiontest::FakeHost host;
    DocumentEdit(doc).Region().Attach(&host);
    // Selects the 3 by 3 pixels from (1, 1) up to but not including (4, 4).
    DocumentEdit(doc).Region().CreateRect(1, 1, 4, 4, 0.0, REGION_NEW);
    doc.FloatSelectionForMove(FALSE);
    ASSERT_TRUE(doc.IsFloating());
    // The lifted pixels turn green so they can be told from the blue layer below. The rectangle is
    // counted from the floating layer's own corner.
    layerbits::Fill(DocumentEdit(doc).FloatingLayer().Image(), RGB(0, 255, 0), CRect(0, 0, 3, 3));
    DocumentEdit(doc).FloatingLayer().Offset(3, 3);
    if (hidden)
        doc.SetLayerVisible(1, FALSE);
    // Deep snapshots are needed because the checks after the save look for changes in the very
    // same layer objects.
    CLayer before;
    before.CopyFrom(layer, layer->GetName());
    CLayer floatingBefore;
    floatingBefore.CopyFrom(&doc.GetFloatingLayer(), QString());
    // Keeps the pointers, so replacing a layer by an equal copy would be noticed too.
    const std::vector<const CLayer*> listBefore(doc.GetLayers().begin(), doc.GetLayers().end());

    const QByteArray file = SaveToBytes(doc);

    EXPECT_EQ(std::vector<const CLayer*>(doc.GetLayers().begin(), doc.GetLayers().end()), listBefore);
    EXPECT_TRUE(doc.IsFloating());
    EXPECT_TRUE(layertest::SamePixels(*layer, before));
    EXPECT_TRUE(layertest::SamePixels(doc.GetFloatingLayer(), floatingBefore));
    // The selection started at (1, 1, 4, 4) and was moved by 3 in both directions; the save must
    // not drop it or move it back.
    EXPECT_EQ(doc.GetFloatingLayer().GetRect(), CRect(4, 4, 7, 7));
    EXPECT_FALSE(file.contains("CRgnLayer"));

    CPhotoDoc read;
    ASSERT_TRUE(LoadFromBytes(read, file));
    ASSERT_EQ(read.GetLayers().size(), 2u);
    const CLayer* saved = read.GetUserLayerAt(1);
    EXPECT_EQ(saved->IsVisible(), !hidden);
    // The point (5, 5) lies inside the moved selection, so it is green in the file. The point (2,
    // 2), from which the pixels were lifted, is still blue.
    EXPECT_EQ(layertest::ColourAt(*saved, 5, 5), (layertest::Bgr{0, 255, 0}));
    EXPECT_EQ(layertest::ColourAt(*saved, 2, 2), (layertest::Bgr{255, 0, 0}));
    // The file holds what dropping the selection gives.
    doc.DropRegionLayer(TRUE);
    // Comes last because dropping the selection changes the layer that the checks above expect
    // untouched.
    EXPECT_TRUE(layertest::SamePixels(*saved, *layer));
}

INSTANTIATE_TEST_SUITE_P(Visibility, FloatingWrite, testing::Bool(),
                         [](const auto& info) { return info.param ? "hidden" : "visible"; });

// The preview is the whole stack flattened over white, whether it is read
// from a current display cache or flattened band by band for a stale one
// (never made, or updated before the last change): a canvas of several bands
// with an offset, translucent Multiply layer and a floating selection that
// straddles the bands' edge.
enum class CacheState { Stale, Current, ChangedSinceUpdate };

std::string CacheStateName(CacheState state)
{
    return state == CacheState::Stale ? "stale" : state == CacheState::Current ? "current" : "changedSinceUpdate";
}

class PreviewWrite : public NativeFormat, public testing::WithParamInterface<CacheState> {};

TEST_P(PreviewWrite, IsTheFlattenedStackOverWhite)
{
    constexpr int kWidth = 300, kHeight = 1400;
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, kWidth, kHeight);
    // The layer starts 20 pixels left of the canvas, so its own columns and those of the canvas do
    // not line up.
    CLayer* layer = doctest::AddPlainLayer(doc, QStringLiteral("ﾚｲﾔー 1"), CRect(-20, 100, 250, 1300), RGB(0, 90, 200));
    layer->SetOpacity(60);
    layer->SetBlendMode(BLEND_MULTIPLY);
    regiontest::FakeHost host;
    // The selection host has to report the same size as the canvas of this test.
    host.size = CSize(kWidth, kHeight);
    DocumentEdit(doc).Region().Attach(&host);
    DocumentEdit(doc).Region().CreateRect(10, 500, 200, 700, 0.0, REGION_NEW);
    doc.FloatSelectionForMove(FALSE);
    ASSERT_TRUE(doc.IsFloating());
    // Covers the whole lifted area of 190 by 200 pixels.
    layerbits::Fill(DocumentEdit(doc).FloatingLayer().Image(), RGB(250, 20, 0), CRect(0, 0, 190, 200));
    // Updating before the move leaves a cache that was made but no longer fits the document.
    if (GetParam() == CacheState::ChangedSinceUpdate)
        doc.GetDisplayCache().Update(doc.GetLayers(), 1.0, nullptr);
    // Moves the selection to (50, 520, 240, 720). This is the last change to the document, so an
    // update after it gives a current cache.
    DocumentEdit(doc).FloatingLayer().Offset(40, 20);
    if (GetParam() == CacheState::Current)
        doc.GetDisplayCache().Update(doc.GetLayers(), 1.0, nullptr);
    // Proves that the case really is in the state it is named for; otherwise the three cases could
    // all take the same path unnoticed.
    ASSERT_EQ(doc.GetDisplayCache().IsCurrent(), GetParam() == CacheState::Current);

    // The expected picture is flattened in one piece and without the display cache, independently
    // of how the save gets its preview.
    CLayer flat;
    ASSERT_TRUE(flat.Create(kWidth, kHeight, FILL_TRANSPARENT, RGB(255, 255, 255)));
    flat.Flatten(doc.GetLayers(), nullptr);
    KitBitmapHandle* expected = layerbits::NewBitmap(kWidth, kHeight, 24);
    flat.DrawOverCheckerboard(expected, 0, nullptr);

    const QByteArray file = SaveToBytes(doc);
    // The tag's 9 bytes come first, then the 4-byte length, then the PNG data.
    const qsizetype at = TagOffset(file, "Prev_Sec") + 9;
    quint32 length = 0;
    std::memcpy(&length, file.constData() + at, 4);
    const QByteArray block = file.mid(at + 4, qsizetype(length));
    KitBitmapHandle preview;
    ASSERT_EQ(KitLoadBitmapFromMemory(block.constData(), std::size_t(block.size()), &preview, 0), KIT_SUCCESS);
    ASSERT_EQ(preview.BitsPerPixel, 24);
    // Counting rows gives one number on failure instead of a message for each of 1400 rows.
    int differingRows = 0;
    for (int y = 0; y < kHeight; ++y)
        differingRows += std::memcmp(preview.Row(y), expected->Row(y), std::size_t(kWidth) * 3) != 0;
    EXPECT_EQ(differingRows, 0);
    KitFreeBitmap(&preview);
    layerbits::DeleteBitmap(expected);
}

INSTANTIATE_TEST_SUITE_P(DisplayCache, PreviewWrite,
                         testing::Values(CacheState::Stale, CacheState::Current, CacheState::ChangedSinceUpdate),
                         [](const auto& info) { return CacheStateName(info.param); });

TEST_F(NativeFormat, OlderFileWithAHiddenFloatingLayerOpensWithoutAGhostLayer)
{
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 4, 4);
    // Serves as a valid frame; its layer list is exchanged for the handmade one further down.
    const QByteArray file = SaveToBytes(doc);
    // What an older writer put into the list: the floating layer after its source.
    CLayer background, source;
    background.Create(4, 4, FILL_WHITE, 0);
    source.Create(4, 4, FILL_COLOR, RGB(0, 0, 255));
    source.SetVisible(false);
    CRgnLayer floating;
    // Green pixels in a 2 by 2 area at (1, 1), which will be looked for in the source layer after
    // loading.
    layertest::MakeLayer(floating, 1, 1, 2, 2, {0, 255, 0}, 255);
    floating.SetVisible(false);
    QByteArray list;
    {
        // The inner scope closes archive and buffer, so all bytes are in the list before it is
        // used.
        QBuffer buffer(&list);
        buffer.open(QIODevice::WriteOnly);
        CArchive ar(&buffer, CArchive::store);
        const std::vector<const CLayer*> objects{&background, &source, &floating};
        ar.WriteObjectList(objects);
    }
    CPhotoDoc read;
    ASSERT_TRUE(LoadFromBytes(read, ReplaceSection(file, "Layr_Sec", "UIUI_Sec", list)));
    // The floating layer must be merged into the layer before it, although both are hidden, and
    // must not stay in the list.
    EXPECT_EQ(read.GetLayers().size(), 2u);
    EXPECT_EQ(read.GetLayerCount(), 2);
    EXPECT_EQ(layertest::ColourAt(*read.GetUserLayerAt(1), 1, 1), (layertest::Bgr{0, 255, 0}));
    // Outside the floating area the source keeps its blue.
    EXPECT_EQ(layertest::ColourAt(*read.GetUserLayerAt(1), 0, 0), (layertest::Bgr{255, 0, 0}));
}

TEST_F(NativeFormat, ExcludedLayersAreAbsent)
{
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 4, 4);
    doctest::AddPlainLayer(doc, QStringLiteral("消す"), CRect(0, 0, 2, 2), 0);
    doctest::AddPlainLayer(doc, QStringLiteral("top"), CRect(0, 0, 2, 2), 0);
    doc.DeleteLayer(1, FALSE);
    // Deleting only takes the layer out of use and leaves it in the list. Without this check the
    // test could pass with nothing left to exclude.
    ASSERT_EQ(doc.GetLayers().size(), 3u);
    const QByteArray file = SaveToBytes(doc);
    // Searches for the encoded name, so even a leftover record that the reader skips would be
    // found.
    EXPECT_FALSE(file.contains(ToCp932(QStringLiteral("消す"))));
    CPhotoDoc read;
    ASSERT_TRUE(LoadFromBytes(read, file));
    EXPECT_EQ(doctest::UserLayerNames(read), (std::vector<std::string>{"背景", "top"}));
    EXPECT_EQ(read.GetLayers().size(), 2u);
}

TEST_F(NativeFormat, AlteredTagsStillOpen)
{
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 2, 2);
    QByteArray file = SaveToBytes(doc);
    for (const char* tag : kTags) {
        const qsizetype at = TagOffset(file, tag);
        // A tag that is not found gives -1, and the loop would then change bytes of the signature
        // instead.
        ASSERT_GE(at, 0) << tag;
        // Starting at 1 spares the length byte, so the tag stays a readable string of eight
        // characters with other content.
        for (int i = 1; i <= 8; ++i)
            file[at + i] = char(file[at + i] ^ 0x5A);
    }
    CPhotoDoc read;
    EXPECT_TRUE(LoadFromBytes(read, file));
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(NativeFormat, WrongSignatureShowsTheMessageOnceAndDoesNotOpen)
{
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 2, 2);
    QByteArray file = SaveToBytes(doc);
    // Byte 0 is the length of the signature and byte 1 its first letter, so just the case of that
    // letter changes.
    file[1] = 'm';
    WriteFile(Path("wrong.kpt"), file);
    CPhotoDoc read;
    EXPECT_FALSE(read.ReadNativeFile(Path("wrong.kpt")));
    EXPECT_EQ(read.GetLayerCount(), 0);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("ﾌｧｲﾙ形式に誤りがあります。"));
    EXPECT_EQ(boxes.Last().type & MB_TYPEMASK, MB_OK);
}

// Every cut of the file fails to open, with one message and no layers.
void ExpectEveryCutRefused(const QByteArray& file, const std::vector<qsizetype>& cuts, MessageBoxHook& boxes)
{
    for (qsizetype cut : cuts) {
        // Clearing in each round makes the count below belong to this cut alone.
        boxes.Clear();
        CPhotoDoc read;
        EXPECT_FALSE(LoadFromBytes(read, file.left(cut))) << "cut at " << cut;
        EXPECT_EQ(read.GetLayers().size(), 0u) << "cut at " << cut;
        EXPECT_EQ(boxes.Count(), 1u) << "cut at " << cut;
    }
}

TEST_F(NativeFormat, TruncationAtEveryByteOfASmallFileNeverOpens)
{
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 2, 1);
    const QByteArray file = SaveToBytes(doc);
    std::vector<qsizetype> cuts;
    // Stops one byte short, because the complete file would open. Each cut costs a full load
    // attempt, so the document is kept to two pixels.
    for (qsizetype cut = 0; cut < file.size(); ++cut)
        cuts.push_back(cut);
    ExpectEveryCutRefused(file, cuts, boxes);
}

TEST_F(NativeFormat, TruncationAtEverySectionBoundaryNeverOpens)
{
    RichDocument rich(WriteTexture(dir, 3, 2));
    const QByteArray file = SaveToBytes(rich.doc);
    // Cuts an empty file, one with just the signature's length byte, and one ending right after
    // the signature, at 1 + 17 = 18.
    std::vector<qsizetype> cuts{0, 1, 18};
    for (const char* tag : kTags) {
        const qsizetype at = TagOffset(file, tag);
        // Cuts before the tag, after its length byte, after the tag and one byte into the section.
        // For the last tag the latter two fall at or past the end of the file and are removed
        // below.
        cuts.insert(cuts.end(), {at, at + 1, at + 9, at + 10});
    }
    for (const char* name : {"CLayer", "CTextLayer", "C3DTextLayer"}) {
        const qsizetype at = file.indexOf(name);
        // Six bytes lie before a class name: the new class mark, the schema and the name length,
        // two bytes each. The cuts fall before them, before the name and after it.
        cuts.insert(cuts.end(), {at - 6, at, at + qsizetype(std::strlen(name))});
    }
    cuts.push_back(file.size() - 1);
    // The last tag's end is the whole file.
    std::erase_if(cuts, [&](qsizetype cut) { return cut >= file.size(); });
    ExpectEveryCutRefused(file, cuts, boxes);
}

struct DamageCase {
    const char* label;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    QByteArray (*damage)(QByteArray file);
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.label; }

QByteArray Rename(QByteArray file, const char* from, const char* to)
{
    // The replacements used below are as long as the original name, so the stored name length
    // stays right and the class lookup is what has to refuse them.
    return file.replace(from, to);
}

// The document block: width, height, resolution, colour mode, file depth.
QByteArray PatchDocumentWord(QByteArray file, int word, std::uint32_t value)
{
    // Words are four bytes each and start right after the tag, so word 3, the colour mode, lies 12
    // bytes into the block.
    const qsizetype at = TagOffset(file, "Docu_Sec") + 9 + word * 4;
    std::memcpy(file.data() + at, &value, 4);
    return file;
}

class DamagedFile : public NativeFormat, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, ShowsTheMessageAndDoesNotOpen)
{
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 3, 3);
    // The text layer puts the class name into the file that several of the cases rename.
    auto* text = new CTextLayer;
    text->Create(1, 1, FILL_TRANSPARENT, 0);
    doc.AddLayer(text, -1);
    CPhotoDoc read;
    EXPECT_FALSE(LoadFromBytes(read, GetParam().damage(SaveToBytes(doc))));
    // Nothing read before the damage was noticed may remain in the document.
    EXPECT_EQ(read.GetLayers().size(), 0u);
    EXPECT_EQ(boxes.Count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, DamagedFile,
    testing::Values(
        // Registered classes that are not layers of the list.
        DamageCase{"maskLayerClass", [](QByteArray f) { return Rename(f, "CTextLayer", "CMaskLayer"); }},
        DamageCase{"toolLayerClass", [](QByteArray f) { return Rename(f, "CTextLayer", "CToolLayer"); }},
        DamageCase{"unknownClass", [](QByteArray f) { return Rename(f, "CTextLayer", "CTextLayez"); }},
        DamageCase{"schemaTwo",
                   [](QByteArray f) { return f.replace(QByteArray::fromHex("ffff01000600"), QByteArray::fromHex("ffff02000600")); }},
        DamageCase{"canvasWiderThanChannel", [](QByteArray f) { return PatchDocumentWord(f, 0, 4); }},
        DamageCase{"hugeCanvas", [](QByteArray f) { return PatchDocumentWord(f, 1, 0x7FFFFFFF); }},
        DamageCase{"colourModeSix", [](QByteArray f) { return PatchDocumentWord(f, 3, 6); }},
        DamageCase{"layerCountBeyondFile",
                   [](QByteArray f) {
                       const qsizetype at = TagOffset(f, "Layr_Sec") + 9;
                       // A 16-bit count of 0xFFFF means that a 32-bit count follows, here
                       // 0x7FFFFFFF, far more objects than the file holds.
                       return f.replace(at, 2, QByteArray::fromHex("ffffffffff7f"));
                   }},
        DamageCase{"previewLengthBeyondFile",
                   [](QByteArray f) {
                       const qsizetype at = TagOffset(f, "Prev_Sec") + 9;
                       // The length becomes 0x7FFFFFFF in little-endian order, with the preview
                       // data itself left in place.
                       return f.replace(at, 4, QByteArray::fromHex("ffffff7f"));
                   }}),
    [](const auto& info) { return info.param.label; });

// A canvas the program can make reopens, however wide: every layer, mask and
// the channel are PNG blocks that must come back at the program's limit.
TEST_F(NativeFormat, CanvasesUpToTheSizeLimitReopen)
{
    for (const int width : {16001, KIT_MAX_IMAGE_SIDE}) {
        CPhotoDoc doc;
        // A height of 2 keeps the memory small even at the greatest width.
        doctest::MakeNewDocument(doc, width, 2);
        CPhotoDoc read;
        ASSERT_TRUE(LoadFromBytes(read, SaveToBytes(doc))) << width;
        EXPECT_EQ(read.GetWidth(), width);
        ASSERT_EQ(read.GetLayerCount(), 1);
        EXPECT_EQ(read.GetUserLayerAt(0)->GetWidth(), width);
        EXPECT_EQ(boxes.Count(), 0u);
    }
}

// A canvas beyond the limit is refused as too large, not as a damaged file.
TEST_F(NativeFormat, CanvasBeyondTheSizeLimitSaysTheImageIsTooLarge)
{
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 4, 4);
    CPhotoDoc read;
    // One above the limit is the smallest width that must be refused, and the message has to be
    // the one about size.
    EXPECT_FALSE(LoadFromBytes(read, PatchDocumentWord(SaveToBytes(doc), 0, KIT_MAX_IMAGE_SIDE + 1)));
    EXPECT_EQ(read.GetLayers().size(), 0u);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, ImageTooLargeText());
}

// A layer's rectangle is worked out from its position and size in int.
TEST_F(NativeFormat, LayerWhoseRectangleLeavesIntIsRefused)
{
    for (const int x : {INT_MAX - 10, INT_MIN + 1}) {
        CPhotoDoc doc;
        doctest::MakeNewDocument(doc, 4, 4);
        DocumentEdit(doc).Layer(doc.GetUserLayerAt(0))->SetPosition(x, doc.GetUserLayerAt(0)->GetY());
        // The hook lives for the whole test, so it is cleared to count the messages of this round
        // alone.
        boxes.Clear();
        CPhotoDoc read;
        EXPECT_FALSE(LoadFromBytes(read, SaveToBytes(doc))) << x;
        EXPECT_EQ(read.GetLayers().size(), 0u);
        EXPECT_EQ(boxes.Count(), 1u);
    }
}

TEST_F(NativeFormat, FileWithoutResolutionOpensAt72)
{
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 2, 2);
    CPhotoDoc read;
    // Word 2 is the resolution. A stored 0 must be read as missing and replaced by 72.
    ASSERT_TRUE(LoadFromBytes(read, PatchDocumentWord(SaveToBytes(doc), 2, 0)));
    EXPECT_EQ(read.GetResolution(), 72);
}

TEST_F(NativeFormat, EmptyMaskChannelComesBackAtCanvasSize)
{
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 3, 2);
    // The channel is saved without any pixels. The opacity set next shows that its other values
    // are still written and read.
    DocumentEdit(doc).MaskChannel().FreeBitmaps();
    DocumentEdit(doc).MaskChannel().SetOpacity(30);
    CPhotoDoc read;
    ASSERT_TRUE(LoadFromBytes(read, SaveToBytes(doc)));
    // Checked first, since the sizes below mean little without a channel.
    ASSERT_TRUE(read.GetMaskChannel().HasChannel());
    EXPECT_EQ(read.GetMaskChannel().GetWidth(), 3);
    EXPECT_EQ(read.GetMaskChannel().GetHeight(), 2);
    EXPECT_EQ(read.GetMaskChannel().GetOpacity(), 30);
}

TEST_F(NativeFormat, GuideCountsAbove200KeepTheFirst200AndStayAligned)
{
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 2, 2);
    Bytes guides;
    guides.u16(250);
    for (int i = 0; i < 250; ++i)
        guides.u32(std::uint32_t(i));
    // The left list follows directly. A reader that stopped after 200 values without skipping the
    // other 50 would take value 200 for this count.
    guides.u16(1).u32(7);
    CPhotoDoc read;
    ASSERT_TRUE(LoadFromBytes(read, ReplaceSection(SaveToBytes(doc), "UIUI_Sec", "Rsrv_Sec", guides.data)));
    EXPECT_EQ(read.GetGuides(1).size(), 200u);
    // Values equal their index, so the last one kept must be 199.
    EXPECT_EQ(read.GetGuides(1)[199], 199);
    EXPECT_EQ(read.GetGuides(0), (std::vector<int>{7}));
}

TEST_F(NativeFormat, GuidesAreWrittenFromTheDocumentsOwnRulers)
{
    doctest::FakeRulers mine, other;
    mine.top = {3};
    other.top = {9, 9, 9};
    // The second document has rulers of its own, so guides taken from anywhere but the saved
    // document would show up as three nines.
    CPhotoDoc doc, active;
    doctest::MakeNewDocument(doc, 2, 2);
    doc.SetGuideRulers(&mine);
    active.SetGuideRulers(&other);
    CPhotoDoc read;
    ASSERT_TRUE(LoadFromBytes(read, SaveToBytes(doc)));
    EXPECT_EQ(read.GetGuides(1), (std::vector<int>{3}));
    EXPECT_TRUE(read.GetGuides(0).empty());
}

TEST_F(NativeFormat, SaveIsAtomicAndReportsFailure)
{
    const QString path = Path("doc.kpt");
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 2, 2);
    ASSERT_TRUE(doc.SaveNativeFile(path));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // These bytes are the reference for the failed save below.
    const QByteArray good = saved.readAll();
    saved.close();
    CPhotoDoc read;
    ASSERT_TRUE(read.ReadNativeFile(path));
    EXPECT_EQ(read.GetLayerCount(), 1);

    // A layer whose pixels cannot be encoded fails the write half-way.
    CLayer* broken = doctest::AddPlainLayer(doc, QStringLiteral("x"), CRect(0, 0, 2, 2), 0);
    // An impossible depth makes the encoder give up. It is set back right after the save, so the
    // bitmap is described correctly again before the document is destroyed.
    broken->Image()->BitsPerPixel = 13;
    EXPECT_FALSE(doc.SaveNativeFile(path));
    broken->Image()->BitsPerPixel = 24;
    EXPECT_EQ(boxes.Count(), 1u);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), good);
    // The folder holds nothing but the old file, so no partial file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("doc.kpt")});
    // A path that cannot be opened raises an exception, unlike the encoding failure above, which
    // returns FALSE after a message.
    EXPECT_THROW(doc.SaveNativeFile(Path("missing/doc.kpt")), CFileException);
    EXPECT_THROW(read.ReadNativeFile(Path("missing.kpt")), CFileException);
}

// The save shows its progress by rows: the preview, the channel and each
// layer's colour and coverage.
TEST_F(NativeFormat, SaveStepsTheProgressBarOnceARow)
{
    // Declared before the document that points to it, so it is destroyed later.
    doctest::ProgressLog progress;
    CPhotoDoc doc;
    doc.SetPanels(DocumentPanels{nullptr, &progress, nullptr});
    doctest::MakeNewDocument(doc, 40, 700);
    doctest::AddPlainLayer(doc, QStringLiteral("x"), CRect(5, 5, 25, 105), RGB(1, 2, 3));
    ASSERT_TRUE(doc.SaveNativeFile(Path("doc.kpt")));
    EXPECT_EQ(progress.text, QStringLiteral("進行状況"));
    // The preview and the channel take 700 rows each, the background 2 * 700 and the layer from
    // row 5 to 105 another 2 * 100, together 3000.
    EXPECT_EQ(progress.maximum, 700 + 700 + 2 * 700 + 2 * 100);
    // The bar must end exactly full, with neither missing nor surplus steps.
    EXPECT_EQ(progress.steps, progress.maximum);
    EXPECT_EQ(progress.begins, 1);
    EXPECT_EQ(progress.ends, 1);
}

TEST_F(NativeFormat, PreviewReaderGivesThePreviewOrTheChannelCoverage)
{
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 3, 2);
    doctest::AddPlainLayer(doc, QStringLiteral("red"), CRect(0, 0, 1, 1), RGB(255, 0, 0));
    DocumentEdit(doc).MaskChannel().Mask()->Row(1)[2] = 99;
    const QByteArray file = SaveToBytes(doc);
    // Points at the length of the preview block, just past the tag.
    const qsizetype preview = TagOffset(file, "Prev_Sec") + 9;
    std::uint32_t length = 0;
    std::memcpy(&length, file.constData() + preview, 4);
    // The same file with an empty preview block.
    const QByteArray withoutPreview = file.left(preview) + QByteArray(4, '\0') + file.mid(preview + 4 + length);
    WriteFile(Path("a.kpt"), file);
    WriteFile(Path("b.kpt"), withoutPreview);

    KitBitmapHandle image, coverage, coverageOnly;
    // The last argument chooses the picture: 0 reads the preview, 1 the coverage of the mask
    // channel.
    ASSERT_TRUE(ReadDocumentPreview(Path("a.kpt"), &image, 0));
    ASSERT_EQ(image.BitsPerPixel, 24);
    EXPECT_EQ(image.Width, 3);
    // Pixels are stored blue first, so index 2 is red and index 0 blue.
    EXPECT_EQ(image.Row(0)[2], 255);  // red over white
    EXPECT_EQ(image.Row(0)[0], 0);
    EXPECT_EQ(image.Row(1)[0], 255);
    ASSERT_TRUE(ReadDocumentPreview(Path("a.kpt"), &coverage, 1));
    ASSERT_TRUE(ReadDocumentPreview(Path("b.kpt"), &coverageOnly, 1));
    // The coverage must be the same whether the preview before it is full or empty, which shows
    // that the reader steps over the block by its stored length.
    for (const KitBitmapHandle* c : {&coverage, &coverageOnly}) {
        ASSERT_EQ(c->BitsPerPixel, 8);
        EXPECT_EQ(c->Row(1)[2], 99);
        EXPECT_EQ(c->Row(0)[0], 0);
    }
    KitFreeBitmap(&image);
    KitFreeBitmap(&coverage);
    KitFreeBitmap(&coverageOnly);
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(NativeFormat, PreviewReaderRefusesMissingEmptyForeignAndCutFiles)
{
    KitBitmapHandle out;
    // Written as a try block because the cause has to be checked as well as the type. The line
    // after the call is reached only when nothing was thrown.
    try {
        ReadDocumentPreview(Path("none.kpt"), &out, 0);
        ADD_FAILURE() << "no error for a missing file";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
    WriteFile(Path("empty.kpt"), QByteArray());
    // An empty file is refused silently, while a foreign signature brings up a message.
    EXPECT_FALSE(ReadDocumentPreview(Path("empty.kpt"), &out, 0));
    EXPECT_EQ(boxes.Count(), 0u);
    // The length byte 0x11 is right for 17 characters, so the differing version number alone makes
    // the signature foreign.
    WriteFile(Path("foreign.kpt"), QByteArray("\x11Merovel-Photo 2.0xxxx"));
    EXPECT_FALSE(ReadDocumentPreview(Path("foreign.kpt"), &out, 0));
    EXPECT_EQ(boxes.Count(), 1u);
    CPhotoDoc doc;
    doctest::MakeNewDocument(doc, 2, 2);
    // Signature, tag and block length take 18 + 9 + 4 = 31 bytes, so the cut falls 9 bytes into
    // the preview data.
    WriteFile(Path("cut.kpt"), SaveToBytes(doc).left(40));
    EXPECT_FALSE(ReadDocumentPreview(Path("cut.kpt"), &out, 1));
    // A failed read must leave the handle without pixels, so the caller has nothing to free.
    EXPECT_EQ(out.Bits(), nullptr);
}

} // namespace
