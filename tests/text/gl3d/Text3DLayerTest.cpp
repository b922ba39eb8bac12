#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "model/layers/C3DTextLayer.h"
#include "platform/ArchiveTestSupport.h"
#include "text/gl3d/CText3D.h"
#include "text/gl3d/Text3DRender.h"
#include "text/gl3d/Text3DSettings.h"

namespace {

std::unique_ptr<C3DTextLayer> LoadLayer(const QByteArray& bytes)
{
    auto layer = std::make_unique<C3DTextLayer>();
    archivetest::Load(*layer, bytes);
    return layer;
}

bool SamePixels(const KitBitmapHandle* a, const KitBitmapHandle* b)
{
    if (a->Width != b->Width || a->Height != b->Height || a->BitsPerPixel != b->BitsPerPixel)
        return false;
    for (int y = 0; y < a->Height; ++y)
        if (std::memcmp(a->Row(y), b->Row(y), std::size_t(a->Width * a->BitsPerPixel / 8)) != 0)
            return false;
    return true;
}

} // namespace

// A document read again holds everything the layer needs to be drawn as
// it was: the settings and, in a file of the layer's own, the texture.
TEST(Text3DLayer, DrawsTheSameAfterItsRecordIsReadAgain)
{
    QTemporaryDir dir;
    const QString texture = dir.filePath(QStringLiteral("stripes.png"));
    QImage stripes(64, 64, QImage::Format_RGB888);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            stripes.setPixelColor(x, y, (x / 8) % 2 ? QColor(250, 200, 0) : QColor(0, 90, 250));
    ASSERT_TRUE(stripes.save(texture));

    CText3D model;
    model.SetText(QStringLiteral("Re 3D"));
    model.m_fRotateX = -15.0f;
    model.m_fExtrusion = 2.0f;
    ASSERT_TRUE(model.LoadTexture(texture));
    C3DTextLayer layer;
    ASSERT_TRUE(layer.Create(90, 40, 0, 0));
    layer.SetPosition(7, 9);
    ASSERT_TRUE(RenderText3DLayer(model, layer, 90, 40, true));
    StoreSettingsInLayer(model, true, layer);
    const QByteArray record = archivetest::Store(layer);
    ASSERT_TRUE(QFile::remove(texture));

    std::unique_ptr<C3DTextLayer> read = LoadLayer(record);
    ASSERT_TRUE(read->Settings().textureOn);
    const QString embedded = read->Settings().texturePath;
    ASSERT_TRUE(QFile::exists(embedded));
    EXPECT_TRUE(SamePixels(read->GetImage(), layer.GetImage()));

    CText3D again;
    LoadSettingsFromLayer(*read, again);
    C3DTextLayer redrawn;
    ASSERT_TRUE(redrawn.Create(90, 40, 0, 0));
    ASSERT_TRUE(RenderText3DLayer(again, redrawn, 90, 40, read->Settings().antiAlias));
    EXPECT_TRUE(SamePixels(redrawn.GetImage(), layer.GetImage()));
    EXPECT_TRUE(SamePixels(redrawn.GetMask(), layer.GetMask()));

    // Each layer read has a file of its own, in a folder only the user can
    // enter, and the file goes with the last layer that uses it.
    std::unique_ptr<C3DTextLayer> second = LoadLayer(record);
    EXPECT_NE(second->Settings().texturePath, embedded);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(QFileInfo(embedded).path()).permissions() & others, QFile::Permissions());
    read.reset();
    EXPECT_FALSE(QFile::exists(embedded));
    EXPECT_TRUE(QFile::exists(second->Settings().texturePath));
}

// Re-rendering at another size keeps the place; a zero side makes no layer.
TEST(Text3DLayer, RenderingSizesTheLayerAndRefusesZeroSides)
{
    CText3D model;
    C3DTextLayer layer;
    ASSERT_TRUE(layer.Create(30, 20, 0, 0));
    layer.SetPosition(4, 5);
    ASSERT_TRUE(RenderText3DLayer(model, layer, 50, 10, false));
    EXPECT_EQ(layer.GetRect(), CRect(4, 5, 54, 15));
    EXPECT_TRUE(layer.HasPixels());
    for (const auto& [w, h] : {std::pair{0, 10}, std::pair{10, 0}}) {
        EXPECT_FALSE(RenderText3DLayer(model, layer, w, h, false));
        EXPECT_EQ(layer.GetRect(), CRect(4, 5, 54, 15));
        C3DTextLayer fresh;
        EXPECT_FALSE(fresh.Create(w, h, 0, 0));
    }
}

TEST(Text3DLayer, NamesAreTheTextCutAtFortyTwoBytesBetweenCharacters)
{
    const std::pair<QString, QString> cases[] = {
        {QString(50, QLatin1Char('a')), QString(42, QLatin1Char('a'))},
        {QString(21, QChar(0x6F22)), QString(21, QChar(0x6F22))},
        // 41 bytes, then a double-byte character that does not fit.
        {QString(41, QLatin1Char('a')) + QChar(0x6F22), QString(41, QLatin1Char('a'))},
        // Half-width katakana are one byte each.
        {QString(45, QChar(0xFF71)), QString(42, QChar(0xFF71))},
    };
    for (const auto& [text, name] : cases) {
        EXPECT_EQ(LayerNameForText(text), name);
    }
}
