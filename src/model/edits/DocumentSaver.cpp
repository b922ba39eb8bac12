/*
 * Saves a document either whole, in the native KPT format, or flattened into one of the formats of
 * the export table. The menu commands and the close question refresh the document's needs-native
 * flag where the choice depends on it, pick a path by its extension or through AskSaveName, and
 * end in SaveNative or Export. Export flattens the canvas into a temporary bitmap and WriteExport
 * passes it to a writer or to the host's option dialog. SaveNative clears the modified flag
 * itself, while Export leaves that to its callers.
 */
#include "model/edits/DocumentSaver.h"

#include "kit/KitFile.h"
#include "kit/KitFormats.h"
#include "model/formats/FileHelpers.h"
#include "model/layers/CLayer.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/document/FlatRows.h"
#include "platform/ArchiveException.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <array>

namespace {

// Bundles the arguments of all flat writers, so that one function pointer type fits every table
// row. It holds references and borrowed pointers, so it must not outlive the call it is built for.
struct FlatArgs {
    KitBitmapHandle* image;
    const QString& path;
    int mode;
    const RGBQUAD* palette;
    const KitBitmapHandle* coverage;
    const SaveWriter& write;
};

using FlatWriter = int (*)(const FlatArgs&);

// The save function is a template argument, not a run-time one, so each instance is an ordinary
// function whose address can stand in the constexpr table.
template <int (*Save)(KitBitmapHandle*, const QString&, int, const RGBQUAD*, const SaveWriter&)>
int Plain(const FlatArgs& a)
{
    return Save(a.image, a.path, a.mode, a.palette, a.write);
}

// For formats that also store a coverage mask. a.coverage is null when the document has no mask
// channel.
template <int (*Save)(KitBitmapHandle*, const KitBitmapHandle*, const QString&, int, const RGBQUAD*,
                      const SaveWriter&)>
int WithAlpha(const FlatArgs& a)
{
    return Save(a.image, a.coverage, a.path, a.mode, a.palette, a.write);
}

// Colour mode and palette are not passed on, which is why this format needs an adapter of its own.
int Jpeg(const FlatArgs& a)
{
    return SaveJpegFile(a.image, a.path, a.write);
}

// One row of the export table. Entries without a writer of their own are
// written at the given code and depth.
struct ExportEntry {
    const char* ext;
    // Also decides whether the row can be used at all: HasWriter looks it up even for rows with a
    // writer of their own.
    int code;
    ExportOptions options;
    FlatWriter writer;
    // Read for rows without a writer; the others carry 0 here.
    int bits;
    const char* sizeMessage;  // refuses canvases over 255 pixels a side
};

// Rows are found by extension and not by code, since WMF and EMF share one code and one writer.
// The array size has to match the number of rows: a larger one would leave rows with a null
// extension, and a smaller one does not compile.
constexpr std::array<ExportEntry, 18> kExportTable{{
    {"BMP", KIT_FORMAT_BMP, ExportOptions::Bmp, Plain<SaveBmpFile>, 0, nullptr},
    {"JPG", KIT_FORMAT_JPEG, ExportOptions::Jpeg, Jpeg, 0, nullptr},
    {"PCX", KIT_FORMAT_PCX, ExportOptions::None, Plain<SavePcxFile>, 0, nullptr},
    {"TGA", KIT_FORMAT_TGA, ExportOptions::Tga, WithAlpha<SaveTgaFile>, 0, nullptr},
    {"TIF", KIT_FORMAT_TIF, ExportOptions::Tiff, WithAlpha<SaveTiffFile>, 0, nullptr},
    {"PNG", KIT_FORMAT_PNG, ExportOptions::None, Plain<SavePngFile>, 0, nullptr},
    {"PSD", KIT_FORMAT_PSD, ExportOptions::None, Plain<SavePsdFile>, 0, nullptr},
    {"WMF", KIT_FORMAT_WMF, ExportOptions::None, Plain<SaveMetafile>, 0, nullptr},
    {"EMF", KIT_FORMAT_WMF, ExportOptions::None, Plain<SaveMetafile>, 0, nullptr},
    {"GIF", KIT_FORMAT_GIF, ExportOptions::Gif, Plain<SaveGifFile>, 0, nullptr},
    {"ICO", KIT_FORMAT_ICO, ExportOptions::None, nullptr, 24,
     "ICOﾌｧｲﾙは 255 X 255 以上のｻｲｽﾞを指定できません。"},
    {"CUR", KIT_FORMAT_CUR, ExportOptions::None, nullptr, 24,
     "CURﾌｧｲﾙは 255 X 255 以上のｻｲｽﾞを指定できません。"},
    {"PCT", KIT_FORMAT_PCT, ExportOptions::None, nullptr, 24, nullptr},
    {"SGI", KIT_FORMAT_SGI, ExportOptions::None, nullptr, 24, nullptr},
    {"FPX", KIT_FORMAT_FPX, ExportOptions::None, nullptr, 24, nullptr},
    {"EPS", KIT_FORMAT_EPS, ExportOptions::None, nullptr, 0, nullptr},
    {"RAS", KIT_FORMAT_RAS, ExportOptions::None, nullptr, 24, nullptr},
    {"XWD", KIT_FORMAT_XWD, ExportOptions::None, nullptr, 24, nullptr},
}};

// The largest side still accepted for rows with a size message: 255 passes, 256 is refused.
constexpr int kMaxIconSide = 255;

// The extension the save paths go by: the last three characters, upper-cased.
QString ExtensionOf(const QString& path)
{
    // Counts characters and does not look for the dot: "photo.bmp" gives "BMP", while "photo.jpeg"
    // gives "PEG", which no table row has.
    return path.right(3).toUpper();
}

bool IsNative(const QString& path)
{
    return ExtensionOf(path) == QLatin1String("KPT");
}

// Returns null for an extension without a row. KPT has none either, so the save paths test for the
// native format before they come here.
const ExportEntry* FindExportEntry(const QString& path)
{
    const QString ext = ExtensionOf(path);
    for (const ExportEntry& entry : kExportTable)
        if (ext == QLatin1String(entry.ext))
            return &entry;
    return nullptr;
}

bool HasWriter(const ExportEntry& entry)
{
    // A table row alone is not enough; the kit must also have a write format for its code.
    return kitformats::HasWriter(kitformats::FindWriteFormat(entry.code));
}

// Label and pattern alternate, so filter number n has its pattern at index 2n - 1. AskSaveName
// stores the chosen number in the profile, so inserting or reordering pairs changes what a stored
// number selects.
constexpr std::array<const char*, 38> kSaveFilter{{
    "KPT Files (*.KPT)", "*.KPT",           "BMP Files  (*.BMP)", "*.BMP",
    "JPEG Files (*.JPG)", "*.JPG",          "GIF Files (*.GIF)",  "*.GIF",
    "PCX Files  (*.PCX)", "*.PCX",          "PNG Files (*.PNG)",  "*.PNG",
    "PhotoShop 3.0 Files (*.PSD)", "*.PSD", "TARGA Files  (*.TGA)", "*.TGA",
    "TIFF Files (*.TIF)", "*.TIF",          "WMF Files  (*.WMF)", "*.WMF",
    "ICO Files  (*.ICO)", "*.ICO",          "CUR Files  (*.CUR)", "*.CUR",
    "FPX Files  (*.FPX)", "*.FPX",          "EMF Files  (*.EMF)", "*.EMF",
    "XWD Files  (*.XWD)", "*.XWD",          "EPS Files  (*.EPS)", "*.EPS",
    "RAS Files  (*.RAS)", "*.RAS",          "PCT Files  (*.PCT)", "*.PCT",
    "SGI Files  (*.SGI)", "*.SGI",
}};

// The extension of filter number index (1-based): "*.BMP" gives "BMP".
QString FilterExtension(const QString& filter, int index)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Splitting at the bars gives label, pattern, label, pattern: index 2 leads to part 3,
    // "*.BMP". An index past the end, such as a stored 5 against the one-entry native filter,
    // gives an empty string, and CompleteName then takes the default extension.
    const int pattern = index * 2 - 1;
    if (index < 1 || pattern >= parts.size())
        return QString();
    return parts[pattern].section(QLatin1Char('.'), -1);
}

// A name typed without an extension gets the chosen filter's, spelt as the
// default extension when they are the same.
QString CompleteName(const QString& path, const QString& filter, int filterIndex, const QString& defaultExt)
{
    // With filter 2 "sketch" becomes "sketch.BMP"; with filter 1 and the default "kpt" it becomes
    // "sketch.kpt". A name that has a suffix is kept, whatever the filter says.
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    QString ext = FilterExtension(filter, filterIndex);
    if (ext.isEmpty() || ext.contains(QLatin1Char('*')) || ext.compare(defaultExt, Qt::CaseInsensitive) == 0)
        ext = defaultExt;
    return path + QLatin1Char('.') + ext;
}

QString FolderOf(const QString& path)
{
    // Looks for forward slashes, as Qt paths have them: "C:/pics/a.bmp" gives "C:/pics". Without a
    // slash the result is empty, which AskSaveName later treats as no stored folder.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString CauseText(CFileException::Cause cause)
{
    // Causes the user would deal with in the same way share a sentence; hardIO and
    // genericException both end in the default one.
    switch (cause) {
    case CFileException::fileNotFound:
    case CFileException::badPath:
        return QStringLiteral("フォルダが見つかりません。");
    case CFileException::accessDenied:
    case CFileException::sharingViolation:
    case CFileException::lockViolation:
        return QStringLiteral("書き込みが許可されていません。");
    case CFileException::diskFull:
        return QStringLiteral("ディスクの空き容量が足りません。");
    default:
        return QStringLiteral("書き込み中にエラーが発生しました。");
    }
}

void ReportSaveFailure(const QString& path, CFileException::Cause cause)
{
    AfxMessageBox(QStringLiteral("%1 を保存できませんでした。\n%2").arg(QDir::toNativeSeparators(path), CauseText(cause)),
                  MB_OK | MB_ICONEXCLAMATION);
}

// The cause a failed write most likely had, from what the folder allows.
CFileException::Cause CauseOfFailedWrite(const QString& path, int result)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        return CFileException::badPath;
    // An existing file that is write-protected counts as denied even when its folder can be
    // written to.
    if (!folder.isWritable() || (QFileInfo::exists(path) && !QFileInfo(path).isWritable()))
        return CFileException::accessDenied;
    return result == KIT_ERROR_FILE_WRITE ? CFileException::hardIO : CFileException::genericException;
}

// Pairs the host's begin and end calls by scope, so the wait cursor also ends when an exception
// leaves the block.
class WaitCursor {
public:
    explicit WaitCursor(IDocumentSaveHost& host) : m_host(host) { m_host.BeginWaitCursor(); }
    ~WaitCursor() { m_host.EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    IDocumentSaveHost& m_host;
};

// Owns the flattened bitmap, so that each return from Export frees it. The handle is initialised
// first because the destructor runs even when nothing was allocated.
struct ExportBitmap {
    KitBitmapHandle h;
    ExportBitmap() { InitBitmapHandle(&h); }
    ~ExportBitmap() { KitFreeBitmap(&h); }
    ExportBitmap(const ExportBitmap&) = delete;
    ExportBitmap& operator=(const ExportBitmap&) = delete;
};

// The cases of the close question.
enum CloseCase { CLOSE_UNTITLED, CLOSE_NATIVE, CLOSE_CONVERT, CLOSE_EXPORT };

} // namespace

// m_writer is the function that finally writes the file: it is handed to the format writers and to
// the option dialog, and called directly for rows without a writer.
DocumentSaver::DocumentSaver(CPhotoDoc& doc, IDocumentSaveHost& host) : m_doc(doc), m_host(host), m_writer(KitSaveFile)
{
}

bool DocumentSaver::CanExport(const QString& path)
{
    const ExportEntry* entry = FindExportEntry(path);
    return entry && HasWriter(*entry);
}

QString DocumentSaver::SaveFilter()
{
    QString filter;
    // Yields "label|pattern|label|pattern||"; the second bar at the end closes the list.
    for (const char* part : kSaveFilter)
        filter += QString::fromUtf8(part) + QLatin1Char('|');
    return filter + QLatin1Char('|');
}

QString DocumentSaver::NativeFilter()
{
    return QStringLiteral("KPT Files (*.KPT)|*.KPT||");
}

BOOL DocumentSaver::ComputeNeedsNative()
{
    // Sets the flag that decides between native and flat saving. A flat file is enough for a
    // single layer that is not transparent, is visible and has full opacity, with no mask channel
    // in use; two layers, or one at 99 percent, already need the native format.
    DocumentEdit edit(m_doc);
    const CLayer* only = m_doc.GetLayerCount() == 1 ? m_doc.GetUserLayerAt(0) : nullptr;
    // A hidden or faded layer, or a mask channel in use, would be lost in a flat file.
    const bool flat = only && only->GetFillKind() != FILL_TRANSPARENT && only->IsVisible() && only->GetOpacity() >= 100 &&
                      !m_doc.GetMaskChannel().IsInUse();
    edit.SetNeedsNative(flat ? FALSE : TRUE);
    return m_doc.NeedsNative();
}

BOOL DocumentSaver::OnFileSave()
{
    ComputeNeedsNative();
    const QString path = m_doc.GetPathName();
    if (path.isEmpty())
        return SaveUntitled();
    if (IsNative(path))
        return SaveNative(path, TRUE, TRUE);
    // A format nothing here writes goes the Save As way too, rather than
    // failing with nothing said.
    if (m_doc.NeedsNative() || !CanExport(path))
        return OnFileSaveAs();
    // Saving again under the document's own flat name asks for no options and leaves the path
    // alone.
    if (!Export(path, TRUE, FALSE, FALSE))
        return FALSE;
    // Export does not clear the flag, so it is done here, after the write succeeded.
    m_doc.SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL DocumentSaver::OnFileSaveAs()
{
    // Save As may come straight from the menu, after edits Save never saw.
    ComputeNeedsNative();
    const QString path = m_doc.GetPathName();
    if (path.isEmpty())
        return SaveUntitled();
    const QString name = QFileInfo(path).fileName();
    // The name is offered without its extension, "a.b.bmp" as "a.b", so that AskSaveName can add
    // the one of the chosen filter.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    QString chosen;
    if (!AskSaveName({kSaveAsFolder, kSaveAsFilter, true}, dot < 0 ? name : name.left(dot), SaveFilter(),
                     QStringLiteral("KPT"), &chosen))
        return FALSE;
    return SaveToChosenPath(chosen);
}

BOOL DocumentSaver::OnFileSaveCopy()
{
    const QString title = m_doc.GetCleanTitle();
    const int dot = title.lastIndexOf(QLatin1Char('.'));
    // A title is cut at its last dot when the document has a path, since the dot then starts an
    // extension: "photo.bmp" suggests "photo copy". An untitled document's title is kept whole.
    const QString base = m_doc.GetPathName().isEmpty() || dot < 0 ? title : title.left(dot);
    QString chosen;
    if (!AskSaveName({kSaveCopyFolder, kSaveCopyFilter, true}, base + QStringLiteral(" copy"), SaveFilter(),
                     QStringLiteral("KPT"), &chosen))
        return FALSE;
    // The path is not taken over in either branch, so the document keeps its own name, and the
    // copy has its own folder and filter keys in the profile.
    if (IsNative(chosen))
        return SaveNative(chosen, TRUE, FALSE);
    return Export(chosen, TRUE, FALSE, TRUE);
}

BOOL DocumentSaver::SaveUntitled()
{
    QString chosen;
    if (!AskSaveName({kSaveAsFolder, kSaveAsFilter, true}, UntitledName(), SaveFilter(), QStringLiteral("KPT"),
                     &chosen))
        return FALSE;
    return SaveToChosenPath(chosen);
}

BOOL DocumentSaver::SaveToChosenPath(const QString& path)
{
    DocumentEdit edit(m_doc);
    if (IsNative(path)) {
        const BOOL old = m_doc.NeedsNative();
        // The flag is already set while the native file is written, and put back if that fails, so
        // that a failed save leaves it as it was.
        edit.SetNeedsNative(TRUE);
        if (!SaveNative(path, TRUE, TRUE)) {
            edit.SetNeedsNative(old);
            return FALSE;
        }
        return TRUE;
    }
    // Only a document a flat file holds whole takes the flat file's name;
    // any other keeps its own and stays modified: the flat file is a copy.
    const BOOL flat = !m_doc.NeedsNative();
    // A document with two layers exported to "x.bmp" gets flat as FALSE: the file is written, but
    // path and modified flag stay. A single opaque, visible layer takes the new name and becomes
    // unmodified.
    if (!Export(path, TRUE, flat, TRUE))
        return FALSE;
    if (flat)
        m_doc.SetModifiedFlag(FALSE);
    return TRUE;
}

// TRUE tells the caller it may go on: nothing was modified, the user declined to save, or the save
// succeeded. FALSE means the user cancelled somewhere or the save failed.
BOOL DocumentSaver::SaveModified()
{
    if (!m_doc.IsModified())
        return TRUE;
    // Refreshed before the cases are told apart, because edits since the last save may have made a
    // flat file insufficient.
    ComputeNeedsNative();
    const QString path = m_doc.GetPathName();
    const QFileInfo file(path);
    CloseCase closeCase = CLOSE_EXPORT;
    QString name = file.fileName();
    if (path.isEmpty()) {
        closeCase = CLOSE_UNTITLED;
        name = UntitledName();
    } else if (file.suffix().compare(QLatin1String("kpt"), Qt::CaseInsensitive) == 0) {
        closeCase = CLOSE_NATIVE;
    } else if (m_doc.NeedsNative() || !CanExport(path)) {
        // A format nothing here writes is offered as a native file too.
        closeCase = CLOSE_CONVERT;
        name = file.completeBaseName() + QStringLiteral(".kpt");
    }
    const int answer =
        AfxMessageBox(QStringLiteral("%1 への変更を保存しますか?").arg(name), MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDCANCEL)
        return FALSE;
    if (answer == IDNO)
        return TRUE;
    return AnswerSaveQuestion(closeCase, name);
}

// Carries out the save the user agreed to. The dialogs here use keys with write off, so the folder
// and filter stored for Save As stay as they are, and no case gives the document a new path.
BOOL DocumentSaver::AnswerSaveQuestion(int closeCase, const QString& name)
{
    const QString path = m_doc.GetPathName();
    QString chosen;
    switch (closeCase) {
    case CLOSE_UNTITLED:
        if (!AskSaveName({kSaveAsFolder, kSaveAsFilter, false}, name, SaveFilter(), QStringLiteral("KPT"), &chosen))
            return FALSE;
        return IsNative(chosen) ? SaveNative(chosen, TRUE, FALSE) : Export(chosen, TRUE, FALSE, FALSE);
    case CLOSE_NATIVE:
        return SaveNative(path, TRUE, FALSE);
    case CLOSE_CONVERT: {
        const QFileInfo file(path);
        // The suggestion includes the document's own folder: "/pics/photo.bmp" is offered as
        // "/pics/photo.kpt".
        const QString initial = file.path() + QLatin1Char('/') + name;
        if (!AskSaveName({kSaveAsFolder, kSaveAsFilter, false}, initial, NativeFilter(), QStringLiteral("kpt"),
                         &chosen))
            return FALSE;
        if (!IsNative(chosen))
            chosen += QStringLiteral(".kpt");
        return SaveNative(chosen, TRUE, FALSE);
    }
    default:
        // The document's own flat file is written again without the option dialog.
        return Export(path, TRUE, FALSE, FALSE);
    }
}

// Asks until the answer can be used or the user cancels. *path may already hold a rejected name
// when the result is false, so callers use it after true alone.
bool DocumentSaver::AskSaveName(const DialogKeys& keys, const QString& initialFile, const QString& filter,
                                const QString& defaultExt, QString* path)
{
    const QString section = QString::fromLatin1(kSection);
    SaveFileRequest request;
    request.filter = filter;
    request.defaultExt = defaultExt;
    request.initialFolder = GetProfileString(section, QString::fromLatin1(keys.folder));
    // The program's folder is not the user's to write in here.
    if (request.initialFolder.isEmpty())
        request.initialFolder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    request.initialFile = initialFile;
    // Without a stored number the first filter is preselected, which is KPT in both filter lists.
    request.filterIndex = GetProfileInt(section, QString::fromLatin1(keys.filter), 1);
    SaveFileChoice choice;
    for (;;) {
        if (!m_host.RunSaveDialog(request, &choice))
            return false;
        *path = CompleteName(choice.path, filter, choice.filterIndex, defaultExt);
        // The completed name and the filter go back into the request, so a repeated dialog starts
        // from the last answer and not from the first suggestion.
        request.initialFile = *path;
        request.filterIndex = choice.filterIndex;
        const QFileInfo file(*path);
        // Tested before the overwrite question, as a file in a missing folder cannot exist.
        if (!file.absoluteDir().exists()) {
            AfxMessageBox(QStringLiteral("フォルダ %1 が見つかりません。").arg(QDir::toNativeSeparators(file.absolutePath())),
                          MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        // Declining to overwrite leads back to the dialog and does not cancel the save.
        if (file.exists() &&
            AfxMessageBox(QStringLiteral("%1 は既に存在します。\n上書きしますか?").arg(file.fileName()),
                          MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            continue;
        break;
    }
    // Stored after the answer was accepted, so cancelled and rejected attempts leave no trace in
    // the profile.
    if (keys.write) {
        WriteProfileString(section, QString::fromLatin1(keys.folder), FolderOf(*path));
        WriteProfileInt(section, QString::fromLatin1(keys.filter), choice.filterIndex);
    }
    return true;
}

BOOL DocumentSaver::SaveNative(const QString& path, BOOL addToRecent, BOOL setPath)
{
    BOOL saved = FALSE;
    {
        const WaitCursor wait(m_host);
        // CFileException is reported and turned into FALSE; other exceptions pass through to the
        // caller. A plain FALSE from SaveNativeFile shows no message here.
        try {
            saved = m_doc.SaveNativeFile(path);
        } catch (const CFileException& e) {
            ReportSaveFailure(path, e.m_cause);
        }
    }
    if (!saved)
        return FALSE;
    // A copy saved elsewhere leaves the document's own file as old as it was.
    if (setPath || path == m_doc.GetPathName())
        m_doc.SetModifiedFlag(FALSE);
    if (setPath)
        m_doc.SetPathName(path);
    if (addToRecent)
        m_host.AddToRecentFileList(path);
    return TRUE;
}

// Tests format and size before it allocates the canvas bitmap, so a refusal costs nothing. The
// path and the recent list are touched after a successful write alone, and the modified flag is
// not touched at all.
BOOL DocumentSaver::Export(const QString& path, BOOL addToRecent, BOOL setPath, BOOL askOptions)
{
    const ExportEntry* entry = FindExportEntry(path);
    if (!entry || !HasWriter(*entry)) {
        AfxMessageBox(QStringLiteral("%1 はこの形式では保存できません。").arg(QFileInfo(path).fileName()),
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (entry->sizeMessage && (m_doc.GetWidth() > kMaxIconSide || m_doc.GetHeight() > kMaxIconSide)) {
        AfxMessageBox(QString::fromUtf8(entry->sizeMessage), MB_OK);
        return FALSE;
    }
    ExportBitmap bitmap;
    if (!FlattenCanvas(&bitmap.h)) {
        AfxMessageBox(QStringLiteral("メモリが不足しているため保存できません。"), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // One int carries both the kit's result codes and the IDCANCEL of the option dialog, which is
    // why both are compared below.
    const int result = WriteExport(path, &bitmap.h, askOptions);
    if (result != KIT_SUCCESS) {
        // A cancelled option dialog is the user's choice, not a failure to report.
        if (result == KIT_ERROR_TOO_LARGE)
            AfxMessageBox(TooLargeForFormatText(), MB_OK | MB_ICONEXCLAMATION);
        else if (result != IDCANCEL)
            ReportSaveFailure(path, CauseOfFailedWrite(path, result));
        return FALSE;
    }
    if (setPath)
        m_doc.SetPathName(path);
    if (addToRecent)
        m_host.AddToRecentFileList(path);
    return TRUE;
}

int DocumentSaver::WriteExport(const QString& path, KitBitmapHandle* bitmap, BOOL askOptions)
{
    // Dereferenced without a test: Export has already found the row for this same path, and
    // another caller would have to do so too.
    const ExportEntry& entry = *FindExportEntry(path);
    const KitBitmapHandle* coverage = m_doc.GetMaskChannel().HasChannel() ? m_doc.GetMaskChannel().GetMask() : nullptr;
    // With options the host's dialog does the writing itself, through the writer in the request,
    // and its result is returned. A PNG goes past this even when askOptions is set, because its
    // row has no options.
    if (askOptions && entry.options != ExportOptions::None) {
        ExportOptionsRequest request;
        request.kind = entry.options;
        request.path = path;
        request.bitmap = bitmap;
        request.colorMode = m_doc.GetColorMode();
        request.palette = m_doc.GetPalette();
        request.coverage = coverage;
        request.channelInUse = m_doc.GetMaskChannel().IsInUse();
        request.writer = m_writer;
        return m_host.RunExportOptions(request);
    }
    if (entry.writer)
        return entry.writer({bitmap, path, m_doc.GetColorMode(), m_doc.GetPalette(), coverage, m_writer});
    return m_writer(path, bitmap, entry.code, entry.bits, 0, nullptr);
}

bool DocumentSaver::FlattenCanvas(KitBitmapHandle* bitmap) const
{
    const int width = m_doc.GetWidth();
    const int height = m_doc.GetHeight();
    // If the rows cannot be filled the bitmap stays allocated; the caller's ExportBitmap frees it.
    if (KitAllocateBitmap(bitmap, width, height, 24) != 1 || !FlatRows(m_doc).FillBitmap(bitmap))
        return false;
    // One resolution serves both axes. Without a positive one the fields stay as the allocation
    // left them.
    if (m_doc.GetResolution() > 0)
        bitmap->XResolution = bitmap->YResolution = m_doc.GetResolution();
    return true;
}

QString DocumentSaver::UntitledName() const
{
    const QString title = m_doc.GetCleanTitle();
    return title.isEmpty() ? QStringLiteral("無題") : title;
}
