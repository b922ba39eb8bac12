// Save, Save As, Save a Copy, the untitled save and the close question,
// driven through a scripted save host.

#include "model/document/DocumentEdit.h"
#include "model/edits/SaveTestSupport.h"
#include "model/formats/FileHelpers.h"

#include "kit/KitBitmapOps.h"
#include "platform/MessageBoxHook.h"
#include "platform/Profile.h"
#include "platform/ProfileSandbox.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using savetest::MakeOpenedDocument;
using savetest::ReadAll;
using savetest::ScriptedSaveHost;

namespace {

class DocumentSaverTest : public testing::Test {
protected:
    // Names are taken as UTF-8 and placed in the temporary folder, which is removed together with
    // the fixture.
    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QString Section() const { return QString::fromLatin1(DocumentSaver::kSection); }

    QTemporaryDir m_dir;
    ProfileSandbox m_profile;
    MessageBoxHook m_boxes;
    ScriptedSaveHost m_host;
    CPhotoDoc m_doc;
    // Bound to the document and host above, so it must stay declared after them: members are built
    // in this order and destroyed in reverse.
    DocumentSaver m_saver{m_doc, m_host};
};

// One change applied to a freshly opened one-layer document, and whether that document then needs
// the native format.
struct NeedsNativeCase {
    const char* name;
    std::function<void(CPhotoDoc&)> change;
    BOOL expected;
};

class NeedsNativeTest : public testing::TestWithParam<NeedsNativeCase> {};

TEST_P(NeedsNativeTest, OnlyAVisibleOpaqueLayerWithoutChannelIsFlat)
{
    ScriptedSaveHost host;
    CPhotoDoc doc;
    MakeOpenedDocument(doc, QString());
    GetParam().change(doc);
    DocumentSaver saver(doc, host);
    EXPECT_EQ(saver.ComputeNeedsNative(), GetParam().expected);
    // The computation also leaves its answer in the document, where other code can read it without
    // a saver.
    EXPECT_EQ(doc.NeedsNative(), GetParam().expected);
}

// The first case leaves the flat document alone and the others each break one condition. Opacity
// 99 is the nearest value below full, so there is no tolerance, and a document with no layers at
// all counts as needing the native format too.
INSTANTIATE_TEST_SUITE_P(
    Rule, NeedsNativeTest,
    testing::Values(NeedsNativeCase{"OneOpaqueLayer", [](CPhotoDoc&) {}, FALSE},
                    NeedsNativeCase{"TransparentFill",
                                    [](CPhotoDoc& d) { DocumentEdit(d).Layer(d.GetUserLayerAt(0))->SetFillKind(FILL_TRANSPARENT); }, TRUE},
                    NeedsNativeCase{"Hidden", [](CPhotoDoc& d) { DocumentEdit(d).Layer(d.GetUserLayerAt(0))->SetVisible(false); }, TRUE},
                    NeedsNativeCase{"Faded", [](CPhotoDoc& d) { DocumentEdit(d).Layer(d.GetUserLayerAt(0))->SetOpacity(99); }, TRUE},
                    NeedsNativeCase{"ChannelInUse", [](CPhotoDoc& d) { DocumentEdit(d).MaskChannel().SetInUse(TRUE); }, TRUE},
                    NeedsNativeCase{"TwoLayers",
                                    [](CPhotoDoc& d) {
                                        doctest::AddPlainLayer(d, QStringLiteral("b"), CRect(0, 0, 2, 2), 0);
                                    },
                                    TRUE},
                    NeedsNativeCase{"NoLayer", [](CPhotoDoc& d) { d.DeleteAllLayers(); }, TRUE}),
    [](const testing::TestParamInfo<NeedsNativeCase>& info) { return std::string(info.param.name); });

TEST_F(DocumentSaverTest, SaveOfFlatDocumentRewritesItsFileWithoutDialog)
{
    const QString path = Path("x.bmp");
    MakeOpenedDocument(m_doc, path);
    ASSERT_TRUE(m_saver.OnFileSave());
    EXPECT_TRUE(m_host.dialogs.empty());
    EXPECT_TRUE(m_host.options.empty());
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetPathName(), path);
    // MakeOpenedDocument sets the path without creating a file, so whatever loads here was written
    // by the save.
    savetest::Loaded file(path);
    ASSERT_EQ(file.result, 1);
    EXPECT_EQ(KitGetPixel(&file.h, 3, 2), RGB(200, 40, 90));
}

// Two layers do not fit in a BMP, so Save turns into Save As. Writing a flattened file there is
// allowed, but it does not become the document's file.
TEST_F(DocumentSaverTest, SaveOfLayeredDocumentOffersSaveAsAndKeepsItsName)
{
    const QString path = Path("x.bmp");
    MakeOpenedDocument(m_doc, path);
    doctest::AddPlainLayer(m_doc, QStringLiteral("b"), CRect(0, 0, 2, 2), RGB(0, 0, 255));
    WriteProfileString(Section(), QStringLiteral("SaveAs"), m_dir.path());
    // The key must be spelled exactly like this, since it is the one the saver reads. The filter
    // index counts from 1, so 2 is the BMP entry and comes back below as the request's
    // filterIndex.
    WriteProfileInt(Section(), QStringLiteral("SaveAsFileter"), 2);
    m_host.Choose(Path("copy.bmp"), 2);

    ASSERT_TRUE(m_saver.OnFileSave());
    ASSERT_EQ(m_host.dialogs.size(), 1u);
    const SaveFileRequest& request = m_host.dialogs[0];
    EXPECT_EQ(request.filter, DocumentSaver::SaveFilter());
    // The suggested name is the document's own without folder or extension; the folder travels
    // separately in initialFolder.
    EXPECT_EQ(request.initialFile, QStringLiteral("x"));
    EXPECT_EQ(request.initialFolder, m_dir.path());
    EXPECT_EQ(request.filterIndex, 2);
    EXPECT_EQ(request.defaultExt, QStringLiteral("KPT"));
    ASSERT_EQ(m_host.options.size(), 1u);
    EXPECT_EQ(m_host.options[0].kind, ExportOptions::Bmp);
    EXPECT_TRUE(QFile::exists(Path("copy.bmp")));
    EXPECT_FALSE(QFile::exists(path));
    // The BMP lost the layers, so the document keeps its old path and stays modified. The written
    // file still goes on the recent list.
    EXPECT_EQ(m_doc.GetPathName(), path);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_host.recent, std::vector<QString>{Path("copy.bmp")});
}

// A hidden, faded or channel-masked single layer written flat over the
// original would lose the picture: Save must ask instead.
TEST_F(DocumentSaverTest, SaveOfHiddenSingleLayerDoesNotOverwriteTheOriginal)
{
    const QString path = Path("x.png");
    // Known content on disk makes an overwrite visible; the picture itself need not be a valid PNG
    // because it is never loaded here.
    savetest::WriteAll(path, "original");
    MakeOpenedDocument(m_doc, path);
    DocumentEdit(m_doc).Layer(m_doc.GetUserLayerAt(0))->SetVisible(false);
    // An empty path from the host stands for a cancelled dialog.
    m_host.Choose(QString());  // cancels Save As
    EXPECT_FALSE(m_saver.OnFileSave());
    EXPECT_EQ(m_host.dialogs.size(), 1u);
    EXPECT_EQ(ReadAll(path), QByteArray("original"));
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(DocumentSaverTest, SaveOfFormatWithoutWriterBehavesAsSaveAs)
{
    // Both documents are flat, so it is the extension alone that sends Save to the dialog.
    for (const char* name : {"scan.pcd", "drawing.wmf"}) {
        SCOPED_TRACE(name);
        CPhotoDoc doc;
        ScriptedSaveHost host;
        DocumentSaver saver(doc, host);
        MakeOpenedDocument(doc, Path(name));
        host.Choose(Path("scan.png"), 6);
        ASSERT_TRUE(saver.OnFileSave());
        ASSERT_EQ(host.dialogs.size(), 1u);
        // One flat layer: the PNG holds the whole document and becomes its file.
        EXPECT_EQ(doc.GetPathName(), Path("scan.png"));
        EXPECT_FALSE(doc.IsModified());
        EXPECT_FALSE(QFile::exists(Path(name)));
        // Both rounds save to the same name. A file left over from the first would raise the
        // overwrite question in the second and break the box count below.
        QFile::remove(Path("scan.png"));
    }
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(DocumentSaverTest, SaveAsNativeRenamesAndClearsModified)
{
    MakeOpenedDocument(m_doc, Path("a.jpg"));
    // The second layer makes the document need the native format, so only a native file can take
    // over as its file and clear the modified flag.
    doctest::AddPlainLayer(m_doc, QStringLiteral("b"), CRect(1, 1, 3, 3), RGB(0, 255, 0));
    m_host.Choose(Path("a.kpt"));
    ASSERT_TRUE(m_saver.OnFileSaveAs());
    EXPECT_TRUE(m_doc.NeedsNative());
    EXPECT_EQ(m_doc.GetPathName(), Path("a.kpt"));
    EXPECT_EQ(m_doc.GetCleanTitle(), QStringLiteral("a.kpt"));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_host.recent, std::vector<QString>{Path("a.kpt")});
    EXPECT_EQ(m_host.waits, 0);
    // A completed Save As remembers the folder of the chosen file for the next dialog.
    EXPECT_EQ(GetProfileString(Section(), QStringLiteral("SaveAs")), m_dir.path());

    // Reading the file into a fresh document shows that both layers were stored, in order, and not
    // a merged picture.
    CPhotoDoc back;
    ASSERT_TRUE(back.ReadNativeFile(Path("a.kpt")));
    EXPECT_EQ(doctest::UserLayerNames(back), (std::vector<std::string>{"a", "b"}));
}

TEST_F(DocumentSaverTest, FailedNativeSaveAsRestoresTheFlagAndKeepsTheName)
{
    // A folder of that name: the file cannot be created.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("busy.kpt")));
    MakeOpenedDocument(m_doc, Path("flat.png"));
    m_host.Choose(Path("busy.kpt"));
    // The folder counts as an existing file, so the overwrite question comes first and the write
    // fails only after Yes. That makes two boxes, the last of them the error naming the file.
    m_boxes.Answer(IDYES);  // "already exists": overwrite
    EXPECT_FALSE(m_saver.OnFileSaveAs());
    // A one-layer document does not need the native format, and a failed attempt to write one must
    // not leave it marked as if it did.
    EXPECT_FALSE(m_doc.NeedsNative());
    EXPECT_EQ(m_doc.GetPathName(), Path("flat.png"));
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_host.recent.empty());
    ASSERT_EQ(m_boxes.Count(), 2u);
    EXPECT_TRUE(m_boxes.Last().text.contains(QStringLiteral("busy.kpt")));
}

// The document's path decides here: one opaque layer would fit a flat format, yet a .kpt document
// is written as native and without a dialog.
TEST_F(DocumentSaverTest, SaveOfNativeDocumentWritesNativeEvenWithOneLayer)
{
    MakeOpenedDocument(m_doc, Path("one.kpt"));
    ASSERT_TRUE(m_saver.OnFileSave());
    EXPECT_TRUE(m_host.dialogs.empty());
    EXPECT_FALSE(m_doc.IsModified());
    CPhotoDoc back;
    ASSERT_TRUE(back.ReadNativeFile(Path("one.kpt")));
    EXPECT_EQ(back.GetLayerCount(), 1);
}

TEST_F(DocumentSaverTest, NameWithoutExtensionTakesTheChosenFilters)
{
    MakeOpenedDocument(m_doc, QString());
    m_doc.SetTitle(QStringLiteral("pic"));
    // The extension is copied from the filter's pattern with its capitals, so index 6 turns
    // "typed" into "typed.PNG". Index 1 below gives ".KPT" the same way.
    m_host.Choose(Path("typed"), 6);  // "PNG Files (*.PNG)"
    ASSERT_TRUE(m_saver.OnFileSave());
    EXPECT_EQ(m_host.dialogs[0].initialFile, QStringLiteral("pic"));
    EXPECT_EQ(m_doc.GetPathName(), Path("typed.PNG"));
    EXPECT_FALSE(m_doc.IsModified());
    // The chosen filter is stored under the same key that preselects it in the next Save As
    // dialog.
    EXPECT_EQ(GetProfileInt(Section(), QStringLiteral("SaveAsFileter"), 0), 6);

    m_host.Choose(Path("native"), 1);
    ASSERT_TRUE(m_saver.OnFileSaveAs());
    EXPECT_EQ(m_doc.GetPathName(), Path("native.KPT"));
}

TEST_F(DocumentSaverTest, OverwriteQuestionNoAsksForAnotherName)
{
    savetest::WriteAll(Path("taken.png"), "keep");
    MakeOpenedDocument(m_doc, QString());
    // Two answers are queued because No to the overwrite question opens the dialog again instead
    // of giving up.
    m_host.Choose(Path("taken.png"), 6);
    m_host.Choose(Path("free.png"), 6);
    m_boxes.Answer(IDNO);
    ASSERT_TRUE(m_saver.SaveUntitled());
    ASSERT_EQ(m_host.dialogs.size(), 2u);
    // The second dialog starts from the refused name with its full path, so the user can edit it.
    EXPECT_EQ(m_host.dialogs[1].initialFile, Path("taken.png"));
    EXPECT_EQ(ReadAll(Path("taken.png")), QByteArray("keep"));
    EXPECT_EQ(m_doc.GetPathName(), Path("free.png"));
    EXPECT_TRUE(m_boxes.Last().text.contains(QStringLiteral("taken.png")));
}

TEST_F(DocumentSaverTest, UntitledSaveCancelledKeepsEverything)
{
    MakeOpenedDocument(m_doc, QString());
    m_host.Choose(QString());
    EXPECT_FALSE(m_saver.OnFileSave());
    // With neither a path nor a title set, the dialog falls back to this placeholder name.
    EXPECT_EQ(m_host.dialogs[0].initialFile, QStringLiteral("無題"));
    EXPECT_TRUE(m_doc.IsModified());
    // A cancelled save must leave the document both unnamed and modified, so that a later close
    // still asks.
    EXPECT_TRUE(m_doc.GetPathName().isEmpty());
}

TEST_F(DocumentSaverTest, SaveCopyKeepsTheDocumentAndItsOwnProfileKeys)
{
    MakeOpenedDocument(m_doc, Path("photo.bmp"));
    m_host.Choose(Path("photo copy.kpt"), 1);
    ASSERT_TRUE(m_saver.OnFileSaveCopy());
    // The suggestion is the base name plus " copy", which keeps the copy from landing on the
    // document's own file by default.
    EXPECT_EQ(m_host.dialogs[0].initialFile, QStringLiteral("photo copy"));
    EXPECT_EQ(m_doc.GetPathName(), Path("photo.bmp"));
    // The document's own file is not the copy: it still has unsaved changes.
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(QFile::exists(Path("photo copy.kpt")));
    EXPECT_EQ(GetProfileString(Section(), QStringLiteral("SaveAsCopy")), m_dir.path());
    // Save a Copy has its own folder and filter keys, and this filter key is spelled differently
    // from the Save As one. The empty SaveAs value below shows that the two do not mix.
    EXPECT_EQ(GetProfileInt(Section(), QStringLiteral("SaveAsCopyFilter"), 0), 1);
    EXPECT_TRUE(GetProfileString(Section(), QStringLiteral("SaveAs")).isEmpty());

    // A flat PNG of a flat document would become its file under Save As; as a copy it must not
    // rename the document.
    m_host.Choose(Path("flat.png"), 6);
    ASSERT_TRUE(m_saver.OnFileSaveCopy());
    EXPECT_EQ(m_doc.GetPathName(), Path("photo.bmp"));
    EXPECT_TRUE(QFile::exists(Path("flat.png")));
}

// A picture size for one extension, and whether the export is expected to write it. A refused size
// must leave no file and show one message.
struct IconCase {
    const char* ext;
    int width;
    int height;
    bool written;
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class IconSizeTest : public DocumentSaverTest, public testing::WithParamInterface<IconCase> {};

TEST_P(IconSizeTest, IconsAndCursorsStopAt255)
{
    const IconCase& c = GetParam();
    const QString path = Path("icon.") + QString::fromLatin1(c.ext);
    MakeOpenedDocument(m_doc, QString(), c.width, c.height);
    EXPECT_EQ(bool(m_saver.Export(path, FALSE, FALSE, FALSE)), c.written);
    EXPECT_EQ(QFile::exists(path), c.written);
    if (c.written) {
        EXPECT_EQ(m_boxes.Count(), 0u);
    } else {
        ASSERT_EQ(m_boxes.Count(), 1u);
        // The message starts with the extension in capitals, whatever case the path used.
        EXPECT_EQ(m_boxes.Last().text, QString::fromLatin1(c.ext).toUpper() +
                                           QStringLiteral("ﾌｧｲﾙは 255 X 255 以上のｻｲｽﾞを指定できません。"));
    }
}

// The limit holds for each side by itself: 255 x 255 is written, while 256 in either the width or
// the height is refused. The "CUR" case shows that the extension is matched without regard to
// case. The generated names use only letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Limit, IconSizeTest,
                         testing::Values(IconCase{"ico", 255, 255, true}, IconCase{"ico", 256, 255, false},
                                         IconCase{"cur", 255, 256, false}, IconCase{"CUR", 255, 255, true}),
                         [](const testing::TestParamInfo<IconCase>& info) {
                             return std::string(info.param.ext) + "_" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(DocumentSaverTest, ExportOfUnknownExtensionSaysSo)
{
    MakeOpenedDocument(m_doc, QString());
    // "jpeg" is refused although "jpg" is written elsewhere: the extension must match a known one
    // exactly, apart from case.
    for (const char* name : {"x.jpeg", "x.emf", "x.wmf", "x.fpx"}) {
        // The boxes add up over the loop, so they are cleared to count exactly one for each name.
        m_boxes.Clear();
        EXPECT_FALSE(m_saver.Export(Path(name), TRUE, TRUE, FALSE)) << name;
        EXPECT_FALSE(QFile::exists(Path(name)));
        EXPECT_EQ(m_boxes.Count(), 1u) << name;
    }
    // A refused export must have no side effects: no recent entry and no new document path.
    EXPECT_TRUE(m_host.recent.empty());
    EXPECT_TRUE(m_doc.GetPathName().isEmpty());
}

// PostScript is written; a picture too wide for the PICT writer is refused with
// a message that says so, not the write error.
TEST_F(DocumentSaverTest, ExportSaysWhenTheFormatCannotTakeTheSize)
{
    // One row is enough to pass the width limit while keeping the picture small.
    MakeOpenedDocument(m_doc, QString(), 10000, 1);
    EXPECT_FALSE(m_saver.Export(Path("wide.pct"), FALSE, FALSE, FALSE));
    EXPECT_FALSE(QFile::exists(Path("wide.pct")));
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Last().text, TooLargeForFormatText());

    m_boxes.Clear();
    // The same picture goes through as EPS, so the refusal belongs to the PICT format and not to
    // the document.
    EXPECT_TRUE(m_saver.Export(Path("wide.eps"), FALSE, FALSE, FALSE));
    EXPECT_TRUE(savetest::ReadAll(Path("wide.eps")).startsWith("%!PS-Adobe-3.0 EPSF-3.0"));
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(DocumentSaverTest, CancelledOptionDialogFailsWithoutMessage)
{
    MakeOpenedDocument(m_doc, QString());
    // The scripted answer is what the options step returns. IDCANCEL is the user's own choice, so
    // the export fails without a box.
    m_host.optionsAnswer = IDCANCEL;
    EXPECT_FALSE(m_saver.Export(Path("x.jpg"), TRUE, TRUE, TRUE));
    EXPECT_EQ(m_boxes.Count(), 0u);
    // The same field can carry an error code instead. That is a real failure and must be reported
    // in one box.
    m_host.optionsAnswer = KIT_ERROR_FILE_WRITE;
    EXPECT_FALSE(m_saver.Export(Path("x.jpg"), TRUE, TRUE, TRUE));
    EXPECT_EQ(m_boxes.Count(), 1u);
    EXPECT_TRUE(m_doc.GetPathName().isEmpty());
}

// The close question by case: what it names, and what Yes does.
TEST_F(DocumentSaverTest, CloseQuestionNamesTheFileByCase)
{
    // A file that can hold the document is named as it is. Otherwise the question shows the base
    // name with .kpt, either because layers would be lost or because, as with PCD, the format has
    // no writer. Capitals in the base name are kept.
    struct Case {
        const char* path;
        bool layered;
        const char* shown;
    } cases[] = {
        {"Pics/A.KPT", false, "A.KPT"},
        {"Pics/Shot.Png", false, "Shot.Png"},
        {"Pics/Shot.Png", true, "Shot.kpt"},
        {"Pics/Scan.PCD", false, "Scan.kpt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CPhotoDoc doc;
        ScriptedSaveHost host;
        DocumentSaver saver(doc, host);
        MakeOpenedDocument(doc, Path(c.path));
        if (c.layered)
            doctest::AddPlainLayer(doc, QStringLiteral("b"), CRect(0, 0, 1, 1), 0);
        m_boxes.Clear();
        // Cancel returns FALSE, which keeps the document open.
        m_boxes.Answer(IDCANCEL);
        EXPECT_FALSE(saver.SaveModified());
        EXPECT_EQ(m_boxes.Last().text, QString::fromUtf8(c.shown) + QStringLiteral(" への変更を保存しますか?"));
        // The type also carries icon and default button bits; the mask leaves only the button set
        // to compare.
        EXPECT_EQ(m_boxes.Last().type & MB_TYPEMASK, MB_YESNOCANCEL);
        // No returns TRUE, so closing goes on with nothing saved and no dialog shown.
        m_boxes.Answer(IDNO);
        EXPECT_TRUE(saver.SaveModified());
        EXPECT_TRUE(host.dialogs.empty());
    }
    m_boxes.Clear();
    // An unmodified document closes without any question.
    m_doc.SetModifiedFlag(FALSE);
    EXPECT_TRUE(m_saver.SaveModified());
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(DocumentSaverTest, CloseOfLayeredFlatFileOffersNativeFileKeepingFolderCase)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("MixedCase")));
    MakeOpenedDocument(m_doc, Path("MixedCase/Holiday.JPG"));
    doctest::AddPlainLayer(m_doc, QStringLiteral("b"), CRect(0, 0, 1, 1), 0);
    m_boxes.Answer(IDYES);
    // The added extension follows the whole typed name and does not replace ".png", giving
    // "Holiday.png.kpt".
    m_host.Choose(Path("MixedCase/Holiday.png"));  // not native: ".kpt" is added
    ASSERT_TRUE(m_saver.SaveModified());
    ASSERT_EQ(m_host.dialogs.size(), 1u);
    // Only the native filter is offered here, unlike the full list of Save As, since another
    // format would drop the layers.
    EXPECT_EQ(m_host.dialogs[0].filter, QStringLiteral("KPT Files (*.KPT)|*.KPT||"));
    EXPECT_EQ(m_host.dialogs[0].defaultExt, QStringLiteral("kpt"));
    // The suggestion is a full path: the folder keeps its capitals and only the extension is
    // changed.
    EXPECT_EQ(m_host.dialogs[0].initialFile, Path("MixedCase/Holiday.kpt"));
    EXPECT_TRUE(QFile::exists(Path("MixedCase/Holiday.png.kpt")));
    // The flat file under the document's old name must not be written on the way.
    EXPECT_FALSE(QFile::exists(Path("MixedCase/Holiday.JPG")));
}

TEST_F(DocumentSaverTest, CloseYesSavesByCase)
{
    // N: the native file itself.
    MakeOpenedDocument(m_doc, Path("n.kpt"));
    m_boxes.Answer(IDYES);
    ASSERT_TRUE(m_saver.SaveModified());
    EXPECT_TRUE(QFile::exists(Path("n.kpt")));
    EXPECT_TRUE(m_host.dialogs.empty());

    // E: the flat file, no options.
    CPhotoDoc flat;
    // This saver shares the fixture's host, so the empty options list below covers the native save
    // above as well.
    DocumentSaver flatSaver(flat, m_host);
    MakeOpenedDocument(flat, Path("e.jpg"));
    m_boxes.Answer(IDYES);
    ASSERT_TRUE(flatSaver.SaveModified());
    EXPECT_TRUE(QFile::exists(Path("e.jpg")));
    EXPECT_TRUE(m_host.options.empty());

    // U: Yes, then cancelling the dialog keeps the document open; the
    // profile is read but not written.
    CPhotoDoc untitled;
    DocumentSaver untitledSaver(untitled, m_host);
    MakeOpenedDocument(untitled, QString());
    m_boxes.Answer(IDYES);
    m_host.Choose(QString());
    // Yes followed by a cancelled dialog counts as not saved, so the close must not go on.
    EXPECT_FALSE(untitledSaver.SaveModified());
    m_boxes.Answer(IDYES);
    // Index 4 is chosen here, and the GIF is written without its options being asked.
    m_host.Choose(Path("u.gif"), 4);
    ASSERT_TRUE(untitledSaver.SaveModified());
    EXPECT_TRUE(QFile::exists(Path("u.gif")));
    EXPECT_TRUE(m_host.options.empty());
    // Save As would have stored the folder under this key; the close path leaves it empty even
    // after a successful save.
    EXPECT_TRUE(GetProfileString(Section(), QStringLiteral("SaveAs")).isEmpty());
}

TEST(SaveFilterTest, FilterListIsTheNineteenFormatsInOrder)
{
    const QStringList parts = DocumentSaver::SaveFilter().split(QLatin1Char('|'));
    // Each of the 19 formats gives a label and a pattern, 38 parts, and the closing "||" splits
    // into two empty ones: 38 + 2 = 40.
    ASSERT_EQ(parts.size(), 40);
    EXPECT_EQ(parts[0], QStringLiteral("KPT Files (*.KPT)"));
    // Filter index n has its label at part 2(n - 1), so BMP, index 2, sits at part 2. Reordering
    // the list would change what a stored index means. The double space is part of the label.
    EXPECT_EQ(parts[2], QStringLiteral("BMP Files  (*.BMP)"));
    EXPECT_EQ(parts[12], QStringLiteral("PhotoShop 3.0 Files (*.PSD)"));
    EXPECT_EQ(parts[36], QStringLiteral("SGI Files  (*.SGI)"));
    EXPECT_EQ(parts[37], QStringLiteral("*.SGI"));
    EXPECT_TRUE(parts[38].isEmpty() && parts[39].isEmpty());
    // Walks the patterns at the odd positions 1 to 37 and checks each against the label before it,
    // so that the extension shown to the user is the one the filter applies.
    for (int i = 1; i < 38; i += 2) {
        EXPECT_TRUE(parts[i - 1].contains(parts[i])) << parts[i].toStdString();
    }
}

} // namespace
