// The fuzz target's seed corpus: small native files of each layer kind.
// Every seed must open and write itself again unchanged. With
// MERPHOTO_WRITE_NATIVE_SEEDS set to a folder (fuzz/corpus/native), the
// seeds are written there.

#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>

#include "model/document/DocumentEdit.h"
#include "model/document/DocumentTestSupport.h"
#include "model/layers/LayerTestSupport.h"
#include "model/selection/RegionTestSupport.h"
#include "model/layers/C3DTextLayer.h"
#include "model/layers/CTextLayer.h"
#include "platform/MessageBoxHook.h"

namespace {

// The build function gets a freshly constructed document and must set it up completely. The name
// labels failures and also becomes the file name when seeds are written, so two seeds must not
// share one.
struct Seed {
    const char* name;
    std::function<void(CPhotoDoc&)> build;
};

const Seed kSeeds[] = {
    {"new_white", [](CPhotoDoc& doc) { doctest::MakeNewDocument(doc, 2, 2); }},
    {"layers_guides_palette",
     [](CPhotoDoc& doc) {
         doctest::MakeNewDocument(doc, 4, 3);
         CLayer* layer = doctest::AddPlainLayer(doc, QStringLiteral("ﾚｲﾔー 1"), CRect(1, 0, 3, 2), RGB(1, 2, 3));
         layer->SetBlendMode(105);
         layer->SetOpacity(50);
         DocumentEdit(doc).SetColorMode(1);
         // RGBQUAD lists blue, green, red: three different values, so swapped channels would
         // change the entry.
         DocumentEdit(doc).Palette()[1] = RGBQUAD{9, 8, 7, 0};
         DocumentEdit(doc).MaskChannel().Mask()->Row(1)[1] = 128;
         DocumentEdit(doc).SetStoredGuides(1, {1, 3});
         DocumentEdit(doc).SetStoredGuides(0, {2});
     }},
    {"text_kinds",
     [](CPhotoDoc& doc) {
         doctest::MakeNewDocument(doc, 3, 3);
         auto* text = new CTextLayer;
         layertest::MakeLayer(*text, 0, 0, 2, 1, {0, 0, 0}, 255);
         text->SetRTF(QStringLiteral("{\\rtf1 a}"));
         doc.AddLayer(text, -1);
         auto* threeD = new C3DTextLayer;
         layertest::MakeLayer(*threeD, 1, 1, 2, 2, {5, 5, 5}, 128);
         threeD->Settings().text = QStringLiteral("3D");
         threeD->Settings().scaleX = 1.0f;
         doc.AddLayer(threeD, -1);
     }},
    {"floating_merged",
     [](CPhotoDoc& doc) {
         doctest::MakeNewDocument(doc, 4, 4);
         // The document is saved after this function has returned, so the host whose address
         // Attach receives is static and not a local.
         static regiontest::FakeHost host;
         host.size = CSize(4, 4);
         DocumentEdit(doc).Region().Attach(&host);
         DocumentEdit(doc).Region().CreateRect(1, 1, 3, 3, 0.0, REGION_NEW);
         doc.FloatSelectionForMove(TRUE);
         // The document is left with the selection still floating, shifted one pixel right and
         // down from where it was lifted.
         DocumentEdit(doc).FloatingLayer().Offset(1, 1);
     }},
};

TEST(NativeSeeds, EverySeedOpensAndWritesItselfAgain)
{
    // Declared outside the loop, so the count checked at the end covers the building, saving and
    // loading of every seed.
    MessageBoxHook boxes;
    const QByteArray target = qgetenv("MERPHOTO_WRITE_NATIVE_SEEDS");
    for (const Seed& seed : kSeeds) {
        CPhotoDoc doc;
        seed.build(doc);
        const QByteArray file = doctest::SaveToBytes(doc);
        CPhotoDoc read;
        // A seed that does not load ends the whole test, while a byte difference below is recorded
        // and the loop goes on.
        ASSERT_TRUE(doctest::LoadFromBytes(read, file)) << seed.name;
        EXPECT_EQ(doctest::SaveToBytes(read), file) << seed.name;
        if (target.isEmpty())
            continue;
        // The folder must already exist, because opening a QFile creates no directories. A seed
        // file already there is overwritten.
        QFile out(QDir(QString::fromLocal8Bit(target)).filePath(QString::fromLatin1(seed.name) + ".kpt"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << seed.name;
        out.write(file);
    }
    EXPECT_EQ(boxes.Count(), 0u);
}

} // namespace
