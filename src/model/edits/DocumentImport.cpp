/*
 * Builds a document's starting state through DocumentEdit: canvas size, layers, mask channel,
 * display cache and stroke buffer. An image file is loaded, reduced to 24 bits and made into one
 * layer, with its alpha kept aside for the mask channel. New images and 3-D text get their canvas
 * first and the layer afterwards. The order matters, because the buffers and an empty mask channel
 * take their size from the canvas size already stored in the document. Failures come back as
 * FALSE, and a layer not yet handed to the document is freed by its unique_ptr.
 */
#include "model/edits/DocumentImport.h"

#include "kit/KitBitmapOps.h"
#include "kit/KitColorResolution.h"
#include "kit/KitFile.h"
#include "kit/KitLimits.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/formats/FileHelpers.h"
#include "model/document/ICancelProgress.h"
#include "model/document/IPaintColors.h"
#include "model/document/ProgressScope.h"
#include "model/formats/NativeFormat.h"
#include "platform/MessageBox.h"

#include <QFileInfo>

#include <cstring>
#include <memory>
#include <optional>

namespace {

constexpr UINT IDS_UNSUPPORTED_FILE = 59449;
constexpr int kNativeType = 1;
constexpr int k3DTextType = 31;
constexpr int kDefaultResolution = 72;

QString BackgroundName() { return QStringLiteral("背景"); }

Text3DFileReader& InstalledText3DReader()
{
    // Made on the first call, so a reader can be installed from start-up code whatever the order
    // in which static objects are constructed.
    static Text3DFileReader reader;
    return reader;
}

// Frees a bitmap however the set-up ends.
struct OwnedBitmap {
    KitBitmapHandle bitmap;
    ~OwnedBitmap() { KitFreeBitmap(&bitmap); }
};

// The status bar's progress bar for the length of a load. Its length, the
// file's height, comes with the first rows, so the file is not described
// (for most coders, decoded) once more only for it.
class LoadProgress {
public:
    // The cast gives nullptr for a missing sink as well as for one that cannot cancel; such a load
    // always runs to its end.
    explicit LoadProgress(IProgressSink* sink) : m_sink(sink), m_cancel(dynamic_cast<ICancelProgress*>(sink)) {}

    // The toolkit's per-band call: one step per row, 0 to stop when the user cancelled.
    static int LoadRowCallback(const KitFileInfo* info, KitBitmapHandle*, BYTE*, int flags, int, int rowCount,
                               void* data)
    {
        auto* self = static_cast<LoadProgress*>(data);
        // The m_scope test keeps one progress bar per load even if a later band carries the
        // first-row flag again.
        if ((flags & KIT_ROWS_FIRST_ROW) && !self->m_scope)
            self->m_scope.emplace(self->m_sink, ProgressScope::Label(), info->Height);
        // Steps add up to the file's height: bands of 16, 16 and 8 rows fill a bar of length 40.
        if (self->m_scope)
            self->m_scope->Step(rowCount);
        return self->m_cancel && self->m_cancel->IsCancelRequested() ? 0 : 1;
    }

private:
    IProgressSink* m_sink;
    ICancelProgress* m_cancel;
    std::optional<ProgressScope> m_scope;
};

// The palette size for a depth, or 0 when no palette is to be read: 1 bit gives 2 entries, 4 bits
// 16, 8 bits 256, and 24 bits none.
int PaletteEntriesForDepth(int bits)
{
    return bits >= 1 && bits <= 8 ? 1 << bits : 0;
}

// Must see the bitmap as it was loaded: once ToTopDown24 has run, the depth is 24 and the file's
// own depth and palette can no longer be read from it.
void TakeColorMode(CPhotoDoc& doc, const KitBitmapHandle& bitmap)
{
    DocumentEdit edit(doc);
    edit.SetFileDepth(bitmap.BitsPerPixel);
    const int mode = ColorModeForDepth(bitmap.BitsPerPixel, bitmap);
    // A depth without a mode of its own gives -1, and the document keeps the mode it had.
    if (mode >= 0)
        edit.SetColorMode(mode);
    if (const int entries = PaletteEntriesForDepth(bitmap.BitsPerPixel))
        KitGetBitmapColors(&bitmap, 0, entries, edit.Palette());
}

// The load's failures the user is told of; a cancel is not one.
void ReportLoadFailure(int result, const QString& path)
{
    // The user asked for the cancel, so no message follows it.
    if (result == KIT_ERROR_ABORTED)
        return;
    if (result == KIT_ERROR_FILE_OPEN)
        AfxMessageBox(QStringLiteral("%1 を開くことができません。").arg(path), MB_OK | MB_ICONSTOP);
    else if (result == KIT_ERROR_TOO_LARGE)
        AfxMessageBox(ImageTooLargeText(), MB_OK);
    else
        AfxMessageBox(native::FormatErrorText(), MB_OK);
}

int LoadWithProgress(CPhotoDoc& doc, const QString& path, KitBitmapHandle* image, int page)
{
    // Lives only for this call, so the progress scope has ended before the caller shows any
    // failure message.
    LoadProgress progress(doc.GetPanels().progress);
    return KitLoadFileRows(path, image, 0, &LoadProgress::LoadRowCallback, &progress, page);
}

// Converts in place. The alpha keeps its depth and only has its row order fixed, so that its rows
// run the same way as the picture's.
bool ToTopDown24(KitBitmapHandle* image, KitBitmapHandle* alpha)
{
    if (image->BitsPerPixel != 24 &&
        KitChangeColorResolution(image, image, 24, KIT_CRF_BYTEORDER_BGR, nullptr, 0) != KIT_SUCCESS)
        return false;
    // The alpha is unallocated for files of depths without one, and is then passed over.
    for (KitBitmapHandle* bitmap : {image, alpha})
        if (bitmap->Allocated && bitmap->ViewPerspective != 0 && KitFixViewPerspective(bitmap) != KIT_SUCCESS)
            return false;
    return true;
}

// The layer name of an imported file: its name less the last four characters.
QString LayerNameForPath(const QString& path)
{
    // "photo.jpg" becomes "photo"; a name shorter than four characters gives an empty layer name
    // rather than a negative length.
    const QString name = QFileInfo(path).fileName();
    return name.left(std::max<qsizetype>(0, name.size() - 4));
}

// An imported file's alpha makes the mask channel when it has more than a
// single value (the file may have none).
bool AlphaMakesChannel(const KitBitmapHandle& alpha)
{
    // An alpha of 255 everywhere counts as one value and masks nothing in particular, so the
    // channel is then made empty instead.
    return alpha.Allocated && KitColorCount(&alpha) > 1;
}

// The mask channel from the alpha of an imported file, or empty.
BOOL CreateMaskChannel(CPhotoDoc& doc, const KitBitmapHandle& alpha, bool fromAlpha)
{
    DocumentEdit edit(doc);
    if (fromAlpha)
        return edit.MaskChannel().CreateFromImageMask(&alpha);
    // Uses the document's size, so the canvas size has to be set before this call.
    return edit.MaskChannel().CreateMask(doc.GetWidth(), doc.GetHeight());
}

// The display cache's overlay copy starts as the channel. Both are made
// zero, so a channel made empty needs no copy, and neither's pages are
// touched before the user paints on the channel.
void ConnectMaskChannel(CPhotoDoc& doc, bool channelMadeEmpty)
{
    DocumentEdit edit(doc);
    // The cache keeps a pointer to the document's own channel, not a copy, so the channel must
    // stay where it is while the cache uses it.
    doc.GetDisplayCache().m_pMaskChannel = &doc.GetMaskChannel();
    if (!channelMadeEmpty)
        edit.MaskChannel().CopyTo(&doc.GetDisplayCache().m_OverlayCopy, nullptr);
}

// Either both buffers exist afterwards or neither does: when the stroke buffer fails, the display
// cache already made is freed.
BOOL CreateViewBuffers(CPhotoDoc& doc)
{
    DocumentEdit edit(doc);
    if (!doc.GetDisplayCache().Create(doc.GetWidth(), doc.GetHeight()))
        return FALSE;
    if (!edit.ToolLayer().Allocate(doc.GetWidth(), doc.GetHeight())) {
        doc.GetDisplayCache().Free();
        return FALSE;
    }
    return TRUE;
}

void ShowWholeCanvas(CPhotoDoc& doc)
{
    doc.GetDisplayCache().Update(doc.GetLayers(), 1.0, nullptr);
}

// The canvas of a new document: size, resolution, display cache, stroke
// buffer and an empty mask channel; nothing of them is left on failure.
BOOL CreateCanvas(CPhotoDoc& doc, int width, int height, int resolution)
{
    DocumentEdit edit(doc);
    // Stored before CreateViewBuffers, which reads the size back from the document.
    edit.SetCanvasSize(width, height);
    edit.SetResolution(resolution > 0 ? resolution : kDefaultResolution);
    if (!CreateViewBuffers(doc))
        return FALSE;
    // The view buffers already exist here, so a failure has to release both of them by hand.
    if (!edit.MaskChannel().CreateMask(width, height)) {
        doc.GetDisplayCache().Free();
        edit.ToolLayer().FreeBitmaps();
        return FALSE;
    }
    ConnectMaskChannel(doc, true);
    return TRUE;
}

// The common end of making a new image. created is the result of the caller's own layer set-up;
// when it is FALSE, the layer is freed on return and the document's layer list is untouched.
BOOL AddFirstLayer(CPhotoDoc& doc, std::unique_ptr<CLayer> layer, BOOL created, const QString& name)
{
    if (!created)
        return FALSE;
    layer->SetName(name);
    // Ownership passes to the document here; the name is set before, so the layer enters the list
    // already named.
    doc.AddLayer(layer.release(), -1);
    ShowWholeCanvas(doc);
    return TRUE;
}

// The alpha goes back to the caller, which makes the mask channel from it once the layer is in
// place. The layer itself is made from the 24-bit picture alone.
BOOL ImportAsLayer(CPhotoDoc& doc, const QString& path, int page, KitBitmapHandle* alpha)
{
    OwnedBitmap image;
    if (!LoadBitmapFile(doc, path, &image.bitmap, alpha, page))
        return FALSE;
    auto layer = std::make_unique<CLayer>();
    if (!layer->TakeImage(&image.bitmap, FILL_COLOR))
        return FALSE;
    layer->SetName(LayerNameForPath(path));
    doc.AddLayer(layer.release(), -1);
    return TRUE;
}

// A native file read: the topmost user layer becomes current (a floating
// selection the file brought is never a place to paint on).
BOOL TakeTopUserLayer(CPhotoDoc& doc)
{
    DocumentEdit edit(doc);
    const int count = doc.GetLayerCount();
    // The count check keeps an empty document from asking for user layer -1. With three user
    // layers, position 2 is looked up and turned into an index in the full list.
    CLayer* top = count > 0 ? edit.Layer(doc.GetUserLayerAt(count - 1)) : nullptr;
    if (!top)
        return FALSE;
    edit.SetCurrentLayer(top);
    edit.SetTargetLayer(top);
    return TRUE;
}

} // namespace

// Only depths 5 to 8 look at the pixels, giving 2 for a greyscale bitmap and 1 otherwise; the
// other depths are decided by the number alone.
int ColorModeForDepth(int bits, const KitBitmapHandle& bitmap)
{
    switch (bits) {
    case 1: return 5;
    case 2: return 4;
    case 3:
    case 4: return 3;
    case 5:
    case 6:
    case 7:
    case 8: return KitIsGreyscale(&bitmap) == 1 ? 2 : 1;
    case 16:
    case 24:
    case 32: return 0;
    default: return -1;
    }
}

BOOL LoadBitmapFile(CPhotoDoc& doc, const QString& path, KitBitmapHandle* image, KitBitmapHandle* alpha, int page)
{
    DocumentEdit edit(doc);
    // Native and 3-D text files have readers of their own in OnOpenDocument and are refused here,
    // as are unknown types.
    const int type = GetFileTypeIndex(path);
    if (type < 0 || type == kNativeType || type == k3DTextType) {
        AfxMessageBox(IDS_UNSUPPORTED_FILE, MB_OK);
        return FALSE;
    }
    // Only GIF files have pages the open dialog lets the user choose.
    const int loadPage = std::strcmp(FileTypeExtension(type), ".GIF") == 0 ? std::max(1, page) : 1;
    const int result = LoadWithProgress(doc, path, image, loadPage);
    if (result != KIT_SUCCESS) {
        KitFreeBitmap(image);
        ReportLoadFailure(result, path);
        return FALSE;
    }
    // The colour mode and the alpha are both taken before ToTopDown24, since a 24-bit bitmap holds
    // neither the palette nor the alpha.
    TakeColorMode(doc, *image);
    if ((image->BitsPerPixel == 16 || image->BitsPerPixel == 32) && KitGetBitmapAlpha(image, alpha) != KIT_SUCCESS)
        return FALSE;
    if (!ToTopDown24(image, alpha))
        return FALSE;
    // CreateMaskChannel and CreateViewBuffers rely on this size later in the import.
    edit.SetCanvasSize(image->Width, image->Height);
    // Later unit conversions divide by the resolution.
    edit.SetResolution(image->XResolution > 0 ? image->XResolution : kDefaultResolution);
    return TRUE;
}

BOOL SetUpOpenedDocument(CPhotoDoc& doc, const QString& path, int page)
{
    DocumentEdit edit(doc);
    OwnedBitmap alpha;
    // Stays false for a native file, so that the channel read with it is copied to the overlay.
    bool channelMadeEmpty = false;
    if (path.isEmpty()) {
        if (!TakeTopUserLayer(doc))
            return FALSE;
    } else {
        if (!ImportAsLayer(doc, path, page, &alpha.bitmap))
            return FALSE;
        channelMadeEmpty = !AlphaMakesChannel(alpha.bitmap);
        if (!CreateMaskChannel(doc, alpha.bitmap, !channelMadeEmpty))
            return FALSE;
    }
    // Both paths meet here: by now the canvas size is known, from the native file or from the
    // imported image.
    if (!CreateViewBuffers(doc))
        return FALSE;
    ConnectMaskChannel(doc, channelMadeEmpty);
    ShowWholeCanvas(doc);
    return TRUE;
}

void SetText3DFileReader(Text3DFileReader reader)
{
    InstalledText3DReader() = std::move(reader);
}

BOOL Open3DTextFile(CPhotoDoc& doc, const QString& path)
{
    DocumentEdit edit(doc);
    const Text3DFileReader& reader = InstalledText3DReader();
    // An empty std::function tests false, which is the state until a reader is installed.
    if (!reader) {
        AfxMessageBox(IDS_UNSUPPORTED_FILE, MB_OK);
        return FALSE;
    }
    // The layer comes first because its size decides the canvas; if the canvas then fails, the
    // unique_ptr frees the layer.
    std::unique_ptr<C3DTextLayer> layer = reader(path);
    if (!layer || !CreateCanvas(doc, layer->GetWidth(), layer->GetHeight(), kDefaultResolution))
        return FALSE;
    doc.AddLayer(layer.release(), -1);
    ShowWholeCanvas(doc);
    return TRUE;
}

BOOL OnOpenDocument(CPhotoDoc& doc, const QString& path, const DocumentRequest& request)
{
    DocumentEdit edit(doc);
    const int type = GetFileTypeIndex(path);
    if (type < 0)
        return FALSE;
    if (type == kNativeType) {
        // The empty path tells SetUpOpenedDocument that the layers are already read and only the
        // current layer and the view buffers are still to be set up.
        if (!doc.ReadNativeFile(path) || !SetUpOpenedDocument(doc, QString()))
            return FALSE;
        edit.SetNeedsNative(TRUE);
    } else if (type == k3DTextType) {
        if (!Open3DTextFile(doc, path))
            return FALSE;
        edit.SetNeedsNative(TRUE);
    } else {
        if (!SetUpOpenedDocument(doc, path, request.m_nOpenFrame))
            return FALSE;
        edit.SetNeedsNative(FALSE);
    }
    return TRUE;
}

BOOL CreateNewImage(CPhotoDoc& doc, int width, int height, int resolution, int background)
{
    DocumentEdit edit(doc);
    // Checked before the canvas is created, so a size over the limit allocates nothing.
    if (!KitSizeWithinLimit(width, height)) {
        AfxMessageBox(ImageTooLargeText(), MB_OK);
        return FALSE;
    }
    if (!CreateCanvas(doc, width, height, resolution))
        return FALSE;
    auto layer = std::make_unique<CLayer>();
    if (background == FILL_TRANSPARENT) {
        // A transparent layer starts at size 0 x 0, while the canvas already has the full size.
        const BOOL created = layer->Create(0, 0, FILL_TRANSPARENT, 0);
        return AddFirstLayer(doc, std::move(layer), created, doc.MakeNewLayerName());
    }
    const IPaintColors* colors = doc.GetPanels().colors;
    // Without a colour source, a background-colour image is filled with 0, which is black.
    const COLORREF fill = background == FILL_COLOR && colors ? colors->GetBackgroundColor() : 0;
    // Any value other than transparent or background colour falls back to white.
    const int kind = background == FILL_COLOR ? FILL_COLOR : FILL_WHITE;
    const BOOL created = layer->Create(width, height, kind, fill);
    return AddFirstLayer(doc, std::move(layer), created, BackgroundName());
}

// The canvas takes width and height while the layer is made from the bitmap; OnNewDocument passes
// the bitmap's own size, so there the two agree.
BOOL CreateFromBitmap(CPhotoDoc& doc, const KitBitmapHandle* bitmap, int width, int height, int resolution,
                      int fillKind)
{
    DocumentEdit edit(doc);
    if (!bitmap || !CreateCanvas(doc, width, height, resolution))
        return FALSE;
    auto layer = std::make_unique<CLayer>();
    const BOOL created = layer->CreateFromBitmaps(bitmap, nullptr, fillKind);
    const QString name = fillKind == FILL_TRANSPARENT ? doc.MakeNewLayerName() : BackgroundName();
    return AddFirstLayer(doc, std::move(layer), created, name);
}

BOOL OnNewDocument(CPhotoDoc& doc, DocumentRequest& request)
{
    DocumentEdit edit(doc);
    if (request.m_bNewFromValues) {
        if (!CreateNewImage(doc, request.m_nNewWidth, request.m_nNewHeight, request.m_nNewResolution,
                            request.m_nNewBackground))
            return FALSE;
        edit.SetNeedsNative(request.m_nNewBackground == FILL_TRANSPARENT);
    } else {
        const KitBitmapHandle* bitmap = request.m_pNewBitmap;
        // The null test comes first, so the bitmap's fields are read only when there is one.
        if (!bitmap || !CreateFromBitmap(doc, bitmap, bitmap->Width, bitmap->Height, bitmap->XResolution, FILL_COLOR))
            return FALSE;
        edit.SetNeedsNative(FALSE);
    }
    if (!request.m_strNewTitle.isEmpty())
        doc.SetTitle(request.m_strNewTitle);
    // Reached only on success; a failed build leaves the request as it was. With the flag back to
    // TRUE, the next call no longer reads the bitmap pointer.
    if (!request.m_bNewFromValues) {
        request.m_bNewFromValues = TRUE;
        request.m_strNewTitle.clear();
    }
    return TRUE;
}
