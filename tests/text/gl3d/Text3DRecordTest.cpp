#include <cstring>

#include <gtest/gtest.h>

#include "platform/ArchiveTestSupport.h"
#include "text/gl3d/CText3D.h"

namespace {

using archivetest::Load;
using archivetest::Store;

float FloatAt(const QByteArray& bytes, int offset)
{
    float value;
    std::memcpy(&value, bytes.constData() + offset, 4);
    return value;
}

} // namespace

TEST(Text3DRecord, StoresTheFieldsInTheFilesOrder)
{
    CText3D model;
    model.SetBold(TRUE);
    model.SetTextColor(RGB(1, 2, 3));
    model.m_fDistance = 7.5f;
    model.m_fScaleZ = -2.0f;
    model.SetBackColor(RGB(9, 8, 7));
    model.SetFontFace(QStringLiteral("Face"));
    model.SetText(QStringLiteral("ab"));
    const QByteArray bytes = Store(model);
    // Three words, two doubles, fourteen floats, two words, then three strings.
    ASSERT_EQ(bytes.size(), 3 * 4 + 2 * 8 + 14 * 4 + 2 * 4 + 1 + (1 + 4) + (1 + 2));
    EXPECT_EQ(bytes.left(12), QByteArray("\x01\0\0\0\0\0\0\0\x01\x02\x03\0", 12));
    EXPECT_EQ(FloatAt(bytes, 32), 7.5f);
    EXPECT_EQ(FloatAt(bytes, 80), -2.0f);
    EXPECT_EQ(bytes.mid(84, 8), QByteArray("\x09\x08\x07\0\0\0\0\0", 8));
    EXPECT_EQ(bytes.mid(92), QByteArray("\0\x04" "Face\x02" "ab", 9));

    CText3D loaded;
    Load(loaded, bytes);
    EXPECT_EQ(Store(loaded), bytes);
    EXPECT_EQ(loaded.GetFontFace(), QStringLiteral("Face"));
    EXPECT_TRUE(loaded.IsBold());
}

// The flag and path are taken as they are; the image is read only by the
// copy that renders the model.
TEST(Text3DRecord, ATextureFlagKeepsThePathWithoutReadingIt)
{
    CText3D source;
    QByteArray bytes = Store(source);
    bytes[88] = 1;  // texture on
    const QByteArray path("/nowhere/texture.bmp");
    bytes.insert(92, QByteArray(1, char(path.size())) + path);
    bytes.remove(92 + 1 + path.size(), 1);
    CText3D loaded;
    Load(loaded, bytes);
    EXPECT_TRUE(loaded.IsTextureOn());
    EXPECT_EQ(loaded.GetTexturePath(), QString::fromLatin1(path));
}

// The glyph table has room for 128 names; a longer text draws its start.
TEST(Text3DRecord, LongTextsAreBoundedByTheGlyphTable)
{
    CText3D model;
    ASSERT_TRUE(model.Create(4, 4));
    model.InitGL();
    model.SetText(QString(129, QLatin1Char('x')));
    EXPECT_EQ(model.GetGlyphCount(), CText3D::kMaxGlyphs);
    EXPECT_EQ(model.GetText().size(), 129);
    model.SetText(QString());
    EXPECT_EQ(model.GetGlyphCount(), 0);
    EXPECT_EQ(model.m_dHalfHeight, 0.0);
}
