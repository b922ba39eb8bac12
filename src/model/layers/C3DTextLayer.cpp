/*
 * Keeps a rendered 3-D text as image and mask together with the settings behind it. On storing,
 * the texture file named in the settings is read, encoded as PNG and embedded in the record; on
 * loading, the embedded bytes go into a temporary file and the settings point at that. Layers
 * copied from one another share ownership of this file through a shared_ptr, so the path and the
 * pointer have to travel together.
 */
#include "model/layers/C3DTextLayer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include "kit/KitBitmapOps.h"
#include "kit/KitFile.h"
#include "kit/KitResize.h"
#include "model/layers/LayerBitmaps.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(C3DTextLayer, CLayer, 1)

namespace {

// Reduces an image larger than width x height in both directions so that it
// fits, keeping its proportions.
void FitTexture(KitBitmapHandle* image, int width, int height)
{
    if (image->Width <= width || image->Height <= height)
        return;
    // The product is formed in 64 bits, since two large sides multiplied can exceed an int before
    // the division brings the value down.
    if (image->Width > image->Height)
        KitResizeBitmap(image, int(qint64(height) * image->Width / image->Height), height, KIT_RESIZE_SMOOTH);
    else
        KitResizeBitmap(image, width, int(qint64(width) * image->Height / image->Width), KIT_RESIZE_SMOOTH);
}

// The folder of the embedded textures: made once, readable by the user
// only, removed with what is left in it when the program ends.
QString TextureFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/merphoto-textures-XXXXXX"));
    // If the private folder could not be made, textures go straight into the system's temporary
    // directory.
    return folder.isValid() ? folder.path() : QDir::tempPath();
}

} // namespace

C3DTextLayer::C3DTextLayer()
{
    SetFlag(0);
}

C3DTextLayer::~C3DTextLayer() = default;

BOOL C3DTextLayer::Create(int width, int height, int, COLORREF)
{
    if (width < 1 || height < 1) {
        FreeBitmaps();
        SetPosition(0, 0);
        return FALSE;
    }
    return CLayer::Create(width, height, FILL_TRANSPARENT, 0);
}

BOOL C3DTextLayer::Render3D(int width, int height)
{
    if (width < 1 || height < 1)
        return FALSE;
    KitBitmapHandle* image = layerbits::NewBitmap(width, height, 24);
    KitBitmapHandle* mask = image ? layerbits::NewBitmap(width, height, 8) : nullptr;
    // A null mask covers both failures, because the mask is not attempted without an image.
    // Nothing has been installed yet, so the layer keeps its bitmaps and size.
    if (!mask) {
        layerbits::DeleteBitmap(image);
        return FALSE;
    }
    InstallBitmaps(image, mask);
    SetSize(width, height);
    return TRUE;
}

void C3DTextLayer::CopySettingsFrom(const C3DTextLayer& s)
{
    m_Settings = s.m_Settings;
    m_pTextureFile = s.m_pTextureFile;
}

BOOL C3DTextLayer::CopyTextFrom(const CLayer* source, const QString& name)
{
    if (!CopyFrom(source, name))
        return FALSE;
    if (const auto* text = dynamic_cast<const C3DTextLayer*>(source)) {
        CopySettingsFrom(*text);
        SetName(text->m_Settings.text);
    }
    return TRUE;
}

void C3DTextLayer::CopyTo(CLayer* target, const RECT* rect)
{
    if (!HasPixels() || !target->GetImage() || !target->GetMask())
        return;
    // The whole mask is cleared before the intersection is tested, so a rect that misses the layer
    // leaves an all-zero mask rather than the target's earlier one.
    layerbits::Fill(target->Mask(), 0, CRect(0, 0, target->Mask()->Width, target->Mask()->Height));
    CRect r = GetRect();
    if (rect)
        r &= CRect(*rect);
    if (r.IsRectEmpty())
        return;
    // Converts canvas to layer coordinates: for a layer at (10, 20) and a copied area starting at
    // (15, 25), reading starts at (5, 5) and writing at (15, 25).
    const int sx = r.left - GetX(), sy = r.top - GetY();
    layerbits::CopyBlock(target->Image(), r.left, r.top, Image(), sx, sy, r.Width(), r.Height());
    layerbits::CopyBlock(target->Mask(), r.left, r.top, Mask(), sx, sy, r.Width(), r.Height());
}

QByteArray C3DTextLayer::EncodeTexture()
{
    KitBitmapHandle image;
    QByteArray block;
    if (KitLoadFile(m_Settings.texturePath, &image, 0) == 1) {
        FitTexture(&image, GetWidth(), GetHeight());
        // Clearing the block on failure lets StoreTexture test for emptiness alone.
        if (KitSaveBitmapToMemory(&image, &block, KIT_FORMAT_PNG, 24) != 1)
            block.clear();
    }
    KitFreeBitmap(&image);
    return block;
}

void C3DTextLayer::StoreTexture(CArchive& ar)
{
    const QByteArray block = m_Settings.textureOn ? EncodeTexture() : QByteArray();
    if (block.isEmpty()) {
        m_Settings.textureOn = FALSE;
        // Flag 0 stands without a size after it, which is why LoadTexture reads the size only
        // after a nonzero flag.
        ar << UINT(0);
        return;
    }
    ar << UINT(1) << UINT(block.size());
    ar.Write(block.constData(), std::size_t(block.size()));
}

void C3DTextLayer::LoadTexture(CArchive& ar)
{
    UINT flag = 0, size = 0;
    ar >> flag;
    m_Settings.textureOn = flag != 0;
    m_Settings.texturePath.clear();
    m_pTextureFile.reset();
    if (!m_Settings.textureOn)
        return;
    ar >> size;
    const QByteArray block = ar.ReadBytes(size);
    KitBitmapHandle image;
    // Decoding is only a check, and the bitmap is dropped at once. A block that does not decode
    // fails the whole load, whereas trouble with the temporary file below just turns the texture
    // off.
    const bool decoded = KitLoadBitmapFromMemory(block.constData(), std::size_t(block.size()), &image, 0) == 1;
    KitFreeBitmap(&image);
    if (!decoded)
        throw CArchiveException(CArchiveException::genericException);
    // A file of its own, created exclusively in the program's private
    // folder, so no other layer or process can take its place or read it.
    auto file = std::make_shared<QTemporaryFile>(TextureFolder() + QStringLiteral("/~tximgXXXXXX.png"));
    // The block has already been taken from the archive, so giving up here leaves the read
    // position at the end of this record's texture.
    if (!file->open() || file->write(block) != block.size() || !file->flush()) {
        m_Settings.textureOn = FALSE;
        return;
    }
    file->close();
    m_pTextureFile = std::move(file);
    m_Settings.texturePath = m_pTextureFile->fileName();
}

void C3DTextLayer::Serialize(CArchive& ar)
{
    CLayer::Serialize(ar);
    Text3DSettings& s = m_Settings;
    if (ar.IsStoring()) {
        ar << UINT(s.antiAlias) << UINT(s.bold) << UINT(s.italic) << s.halfWidth << s.halfHeight;
        ar << s.deviation << s.distance << s.extrusion << s.lightX << s.lightY << s.lightZ;
        ar << s.moveX << s.moveY << s.rotateX << s.rotateY << s.rotateZ << s.scaleX << s.scaleY << s.scaleZ;
        ar << s.faceName << s.text << UINT(s.textColor);
        StoreTexture(ar);
        return;
    }
    // Flags and colour travel as UINT, so they are read into temporaries first. Both branches must
    // list the fields in the same order and with the same types, since nothing in the record names
    // them; the texture comes last.
    UINT antiAlias, bold, italic, colour;
    ar >> antiAlias >> bold >> italic >> s.halfWidth >> s.halfHeight;
    ar >> s.deviation >> s.distance >> s.extrusion >> s.lightX >> s.lightY >> s.lightZ;
    ar >> s.moveX >> s.moveY >> s.rotateX >> s.rotateY >> s.rotateZ >> s.scaleX >> s.scaleY >> s.scaleZ;
    ar >> s.faceName >> s.text >> colour;
    s.antiAlias = BOOL(antiAlias);
    s.bold = BOOL(bold);
    s.italic = BOOL(italic);
    s.textColor = colour;
    LoadTexture(ar);
}
