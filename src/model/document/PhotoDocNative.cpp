// The native document file: signature, scrambled section tags, flattened
// preview, mask channel, document block, the layers as an object list, and
// the guide lines.

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <vector>

#include <QFile>
#include <QSaveFile>

#include "kit/KitFile.h"
#include "kit/KitLimits.h"
#include "kit/KitPngWriter.h"
#include "model/layers/C3DTextLayer.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/document/FlatRows.h"
#include "model/document/ProgressScope.h"
#include "model/layers/CTextLayer.h"
#include "model/layers/LayerBitmaps.h"
#include "model/formats/FileHelpers.h"
#include "platform/ImageTooLargeException.h"
#include "model/formats/NativeFormat.h"
#include "model/formats/ScrambleTag.h"
#include "platform/Archive.h"
#include "platform/MessageBox.h"

namespace {

constexpr int kReservedBlockSize = 40;
constexpr int kDefaultResolution = 72;
constexpr int kLastColorMode = 5;

void WriteTag(CArchive& ar, const char* literal)
{
    QByteArray tag(literal);
    ScrambleTag8(tag);
    ar.WriteStringBytes(tag);
}

// Tags are read and dropped unchecked, so files with other tag bytes open.
void SkipTag(CArchive& ar)
{
    ar.ReadStringBytes();
}

// layer with floating dropped onto it, as dropping the selection would leave
// it; the document's own layers stay as they are.
std::unique_ptr<CLayer> MergedCopy(const CLayer& layer, const CRgnLayer& floating, int docWidth, int docHeight)
{
    auto copy = std::make_unique<CLayer>();
    if (!copy->CopyFrom(&layer, layer.GetName()))
        throw CArchiveException(CArchiveException::genericException);
    copy->SetVisible(layer.IsVisible());
    copy->SetFillKind(layer.GetFillKind());
    CRgnLayer lift;
    if (!lift.CopyFrom(&floating, floating.GetName()))
        throw CArchiveException(CArchiveException::genericException);
    lift.DropOnto(copy.get(), docWidth, docHeight);
    return copy;
}

// A channel written empty is made anew at the canvas size, keeping the
// settings its record gave.
bool RecreateEmptyChannel(CMaskLayer& channel, int width, int height)
{
    if (channel.GetMask() || channel.GetWidth() != 0 || channel.GetHeight() != 0)
        return false;
    const int opacity = channel.GetOpacity();
    const BOOL visible = channel.IsVisible();
    if (!channel.CreateMask(width, height))
        return false;
    channel.SetOpacity(opacity);
    channel.SetVisible(visible);
    return true;
}

} // namespace

void CPhotoDoc::Serialize(CArchive& ar)
{
    SerializeNative(ar);
}

bool CPhotoDoc::SerializeNative(CArchive& ar)
{
    DocumentEdit edit(*this);
    bool tooLarge = false;
    try {
        if (ar.IsStoring()) {
            ar << m_strHeader;
            WriteTag(ar, native::kPreviewTag);
            SerializePreview(ar);
            SerializeMaskChannel(ar);
            ar << m_strReserved;
            WriteTag(ar, native::kDocumentTag);
            WriteDocumentBlock(ar);
            WriteTag(ar, native::kLayersTag);
            SerializeLayers(ar);
            WriteTag(ar, native::kGuidesTag);
            SerializeGuides(ar);
            WriteTag(ar, native::kReservedTag);
            ar.Flush();
            return true;
        }
        QString signature;
        ar >> signature;
        if (signature != m_strHeader) {
            AfxMessageBox(native::FormatErrorText(), MB_OK);
            return false;
        }
        SkipTag(ar);
        SerializePreview(ar);
        SerializeMaskChannel(ar);
        ar >> m_strReserved;
        SkipTag(ar);
        ReadDocumentBlock(ar);
        SkipTag(ar);
        SerializeLayers(ar);
        SkipTag(ar);
        SerializeGuides(ar);
        SkipTag(ar);
        return true;
    } catch (const CImageTooLargeException&) {
        tooLarge = true;
    } catch (const CException&) {
    } catch (const std::bad_alloc&) {
    }
    // What a damaged file held up to the error must not open under its
    // name, where the next save would write it back truncated.
    if (ar.IsLoading())
        DeleteAllLayers();
    AfxMessageBox(tooLarge ? ImageTooLargeText() : native::FormatErrorText(), MB_OK);
    return false;
}

UINT CPhotoDoc::SerializePreview(CArchive& ar)
{
    if (ar.IsLoading()) {
        UINT length = 0;
        ar >> length;
        ar.ReadBytes(length);
        return length;
    }
    const FlatRows flat(*this);
    const std::ptrdiff_t stride = std::ptrdiff_t(m_nWidth) * 3;
    return KitPngWriter(m_nWidth, m_nHeight, 3).WriteBlock(ar, [&flat, stride](int first, int count, BYTE* out) {
        return flat.Fill(first, count, out, stride, true);
    });
}

void CPhotoDoc::SerializeMaskChannel(CArchive& ar)
{
    m_MaskChannel.Serialize(ar);
}

void CPhotoDoc::WriteDocumentBlock(CArchive& ar)
{
    ar << m_nWidth << m_nHeight << UINT(m_nResolution) << UINT(m_nColorMode) << UINT(m_nFileDepth);
    ar.Write(m_Palette, sizeof m_Palette);
    const char reserved[kReservedBlockSize] = {};
    ar.Write(reserved, sizeof reserved);
}

void CPhotoDoc::ReadDocumentBlock(CArchive& ar)
{
    int width = 0, height = 0;
    UINT resolution = 0, colorMode = 0, fileDepth = 0;
    ar >> width >> height >> resolution >> colorMode >> fileDepth;
    ar.Read(m_Palette, sizeof m_Palette);
    char reserved[kReservedBlockSize];
    ar.Read(reserved, sizeof reserved);
    // The canvas must fit the toolkit's limits, and the mask channel's
    // decoded coverage must match it: the display cache, the stroke buffer
    // and every canvas loop rely on that size.
    if (width > KIT_MAX_IMAGE_SIDE || height > KIT_MAX_IMAGE_SIDE)
        throw CImageTooLargeException();
    if (width <= 0 || height <= 0 || colorMode > kLastColorMode)
        throw CArchiveException(CArchiveException::genericException);
    const bool channelFits =
        m_MaskChannel.HasChannel() && m_MaskChannel.GetWidth() == width && m_MaskChannel.GetHeight() == height;
    if (!channelFits && !RecreateEmptyChannel(m_MaskChannel, width, height))
        throw CArchiveException(CArchiveException::genericException);
    m_nWidth = width;
    m_nHeight = height;
    // Later code divides by the resolution; a file without one gets the
    // toolkit's default.
    m_nResolution = resolution == 0 || resolution > INT_MAX ? kDefaultResolution : int(resolution);
    m_nColorMode = int(colorMode);
    m_nFileDepth = int(std::min<UINT>(fileDepth, INT_MAX));
}

void CPhotoDoc::SerializeLayers(CArchive& ar)
{
    if (ar.IsStoring())
        WriteLayerList(ar);
    else
        ReadLayerList(ar);
}

void CPhotoDoc::WriteLayerList(CArchive& ar)
{
    // The stroke buffer and the floating layer are never written as objects
    // of their own: a floating selection goes into the layer it covers,
    // hidden or not, so that it cannot come back as a layer nobody reaches.
    std::vector<std::unique_ptr<CLayer>> merged;
    std::vector<const CLayer*> written;
    for (auto it = m_Layers.begin(); it != m_Layers.end(); ++it) {
        const CLayer* layer = *it;
        if (!IsUserLayer(layer))
            continue;
        const auto next = std::next(it);
        const bool covered = next != m_Layers.end() && *next == &m_RgnLayer && m_bFloating &&
                             !m_RgnLayer.IsExcluded() && m_RgnLayer.IsActive();
        if (covered) {
            merged.push_back(MergedCopy(*layer, m_RgnLayer, m_nWidth, m_nHeight));
            written.push_back(merged.back().get());
        } else {
            written.push_back(layer);
        }
    }
    ar.WriteObjectList(written);
}

void CPhotoDoc::ReadLayerList(CArchive& ar)
{
    DeleteAllLayers();
    auto layers = ar.ReadObjectList<CLayer>({RUNTIME_CLASS(CLayer), RUNTIME_CLASS(CTextLayer),
                                             RUNTIME_CLASS(C3DTextLayer), RUNTIME_CLASS(CRgnLayer)});
    for (auto& layer : layers) {
        auto* floating = dynamic_cast<CRgnLayer*>(layer.get());
        if (!floating) {
            m_Layers.push_back(layer.release());
            continue;
        }
        // Older files keep a hidden floating selection after the layer it was
        // lifted from: it goes back into that layer.
        if (m_Layers.empty()) {
            auto plain = std::make_unique<CLayer>();
            if (!plain->CopyFrom(floating, floating->GetName()))
                throw CArchiveException(CArchiveException::genericException);
            plain->SetVisible(floating->IsVisible());
            m_Layers.push_back(plain.release());
            continue;
        }
        floating->DropOnto(m_Layers.back(), m_nWidth, m_nHeight);
    }
}

void CPhotoDoc::SerializeGuides(CArchive& ar)
{
    if (ar.IsLoading()) {
        ReadGuideList(ar, m_GuidesA, &m_nGuideCountA);
        ReadGuideList(ar, m_GuidesB, &m_nGuideCountB);
        return;
    }
    for (int ruler : {1, 0}) {
        const std::vector<int> guides = GetGuides(ruler);
        const int count = std::min<int>(int(guides.size()), kMaxGuides);
        ar << WORD(count);
        for (int i = 0; i < count; ++i)
            ar << guides[std::size_t(i)];
    }
}

void CPhotoDoc::ReadGuideList(CArchive& ar, int* positions, int* count)
{
    WORD stored = 0;
    ar >> stored;
    ar.CheckBytesLeft(quint64(stored) * sizeof(int));
    // The first 200 are kept; the rest are read past to stay aligned.
    *count = std::min<int>(stored, kMaxGuides);
    for (int i = 0; i < stored; ++i) {
        int position = 0;
        ar >> position;
        if (i < kMaxGuides)
            positions[i] = position;
    }
}

int CPhotoDoc::SavedRows() const
{
    // The preview and the mask channel, then each layer's colour and coverage.
    qint64 rows = 2 * qint64(m_nHeight);
    for (const CLayer* layer : m_Layers)
        if (IsUserLayer(layer))
            rows += 2 * qint64(layer->GetHeight());
    return int(std::min<qint64>(rows, INT_MAX));
}

BOOL CPhotoDoc::SaveNativeFile(const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw CFileException(CFileException::CauseFromFileError(file.error()), path);
    bool written = false;
    {
        const ProgressScope progress(m_panels.progress, ProgressScope::Label(), SavedRows());
        CArchive ar(&file, CArchive::store);
        ar.SetProgress([&progress](int rows) { progress.Step(rows); });
        written = SerializeNative(ar);
    }
    if (!written) {
        file.cancelWriting();
        return FALSE;
    }
    if (!file.commit())
        throw CFileException(CFileException::CauseFromFileError(file.error()), path);
    return TRUE;
}

BOOL CPhotoDoc::ReadNativeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CFileException(CFileException::CauseFromFileError(file.error()), path);
    CArchive ar(&file, CArchive::load);
    if (!SerializeNative(ar))
        return FALSE;
    if (GetLayerCount() == 0) {
        AfxMessageBox(native::FormatErrorText(), MB_OK);
        return FALSE;
    }
    return TRUE;
}
