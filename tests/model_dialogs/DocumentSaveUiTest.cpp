// Saving through the real dialogs, driven by the modal hook: the file
// dialog picks the name, the format's option dialog its settings, and the
// written file shows them.

#include "model/document/DocumentEdit.h"
#include "model/edits/SaveTestSupport.h"
#include "SaveDialogTestSupport.h"

#include "kit/KitBitmapOps.h"
#include "model/dialogs/CBmpOptionDlg.h"
#include "model/dialogs/CGifInterlaceDlg.h"
#include "model/dialogs/CJpegOptionDlg.h"
#include "model/dialogs/CTgaOptionDlg.h"
#include "model/dialogs/CTiffOptionDlg.h"
#include "model/dialogs/DocumentSaveUi.h"
#include "platform/MessageBoxHook.h"
#include "platform/ProfileSandbox.h"
#include "support/JpegScans.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSaveFile>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>

using savedlgtest::Item;

namespace {

constexpr int kWidth = 48;
constexpr int kHeight = 32;

// A many-coloured picture; the palette of the indexed modes is grey-free.
void MakeDocument(CPhotoDoc& doc, const QString& path, int mode)
{
    savetest::MakeOpenedDocument(doc, path, kWidth, kHeight);
    savedlgtest::FillColours(DocumentEdit(doc).Layer(doc.GetUserLayerAt(0))->Image(), kWidth, kHeight);
    // The mode is set before the palette is filled, so nothing the mode change may put there
    // outlasts the loop below.
    DocumentEdit(doc).SetColorMode(mode);
    // Products wrap at 256: entry 0 is (0, 20, 255) and entry 1 is (37, 111, 202). No entry is
    // grey, because equal red and blue would need i * 90 to be 255 modulo 256, and i * 90 is even.
    // The reds are all different, since 37 is odd, so no two entries match.
    for (int i = 0; i < 256; ++i)
        DocumentEdit(doc).Palette()[i] = RGBQUAD{BYTE(i * 37), BYTE(i * 91 + 20), BYTE(255 - i * 53), 0};
    KitBitmapHandle* coverage = DocumentEdit(doc).MaskChannel().Mask();
    // The ramp reaches 47 * 5 + 31 = 266, which the cast wraps to 10. ExpectAlphaIsInvertedChannel
    // computes the same formula with the same cast, so the two must change together.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            coverage->Row(y)[x] = BYTE(x * 5 + y);
}

// Answers the file dialog with target and the option dialog with script.
class SaveScript {
public:
    SaveScript(QString target, std::function<void(QDialog*)> options)
        : m_target(std::move(target)), m_options(std::move(options)),
          m_hook([this](QDialog* dialog) { return Respond(dialog); })
    {
    }
    int FileDialogs() const { return m_files; }
    int OptionDialogs() const { return m_optionDialogs; }

private:
    // Runs inside the modal loop of each dialog, and the value returned here ends that dialog.
    int Respond(QDialog* dialog)
    {
        // Whatever is not a QFileDialog counts as an option dialog, so an unexpected extra dialog
        // shows up in OptionDialogs().
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            ++m_files;
            files->selectFile(m_target);
            return IDOK;
        }
        ++m_optionDialogs;
        if (m_options)
            m_options(dialog);
        return IDOK;
    }

    QString m_target;
    // May be empty, in which case the option dialog is accepted as it opened; calling an empty
    // std::function would throw, hence the test in Respond.
    std::function<void(QDialog*)> m_options;
    int m_files = 0;
    int m_optionDialogs = 0;
    // Must stay the last member: its callback uses the members above through this, so it is
    // installed after they are built and removed before they are destroyed.
    ModalDialogHook m_hook;
};

class DocumentSaveUiTest : public testing::Test {
protected:
    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir m_dir;
    ProfileSandbox m_profile;
    MessageBoxHook m_boxes;
    std::vector<QString> m_recent;
    // The callback collects the paths the UI reports, which lets a test see whether a save got
    // that far. It writes to m_recent, so it is declared after it.
    DocumentSaveUi m_ui{nullptr, [this](const QString& path) { m_recent.push_back(path); }};
};

TEST_F(DocumentSaveUiTest, FileDialogShowsTheRequestAndReturnsTheChoice)
{
    SaveFileRequest request;
    request.filter = DocumentSaver::SaveFilter();
    request.initialFolder = m_dir.path();
    request.initialFile = QStringLiteral("start");
    // Counted from 1, while nameFilters() counts from 0: 3 must show the JPEG entry, and picking
    // shownFilters[1] must come back as 2.
    request.filterIndex = 3;
    QStringList shownFilters;
    QString shownSelected;
    QString shownFolder;
    // The dialog exists only while RunSaveDialog is running, so the hook copies what it shows into
    // locals that are checked afterwards.
    ModalDialogHook hook([&](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        // ASSERT_NE returns without a value and would not compile in a lambda returning int, so a
        // wrong dialog is recorded here and cancelled below.
        EXPECT_NE(files, nullptr);
        if (!files)
            return IDCANCEL;
        shownFilters = files->nameFilters();
        shownSelected = files->selectedNameFilter();
        shownFolder = files->directory().absolutePath();
        EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
        // value(1) gives an empty string when the list is too short; the size is checked once the
        // dialog has closed.
        files->selectNameFilter(shownFilters.value(1));
        files->selectFile(m_dir.filePath(QStringLiteral("picked.bmp")));
        return IDOK;
    });
    SaveFileChoice choice;
    ASSERT_TRUE(m_ui.RunSaveDialog(request, &choice));
    ASSERT_EQ(shownFilters.size(), 19);
    EXPECT_EQ(shownFilters[0], QStringLiteral("KPT Files (*.KPT)"));
    EXPECT_EQ(shownSelected, QStringLiteral("JPEG Files (*.JPG)"));
    EXPECT_EQ(shownFolder, QDir(m_dir.path()).absolutePath());
    EXPECT_EQ(QFileInfo(choice.path).fileName(), QStringLiteral("picked.bmp"));
    // An entry whose description has a doubled blank still gives its index.
    EXPECT_EQ(choice.filterIndex, 2);

    // The first hook is still in scope and would answer IDOK, so the false result also shows that
    // the newer hook is the one asked.
    ModalDialogHook cancel([](QDialog*) { return IDCANCEL; });
    EXPECT_FALSE(m_ui.RunSaveDialog(request, &choice));
}

// One save: the document's mode and channel, what is done in the option dialog, and a check run on
// the written file. An empty options takes the dialog's defaults, but check must be set because
// the test calls it unconditionally.
struct OptionCase {
    const char* name;
    const char* file;
    int mode;
    BOOL channelInUse;
    std::function<void(QDialog*)> options;
    std::function<void(const QString& path)> check;
};

// Googletest finds this by argument-dependent lookup and prints the case by name instead of
// dumping its bytes.
void PrintTo(const OptionCase& c, std::ostream* os)
{
    *os << c.name;
}

void ExpectAlphaIsInvertedChannel(const QString& path)
{
    savetest::Loaded back(path, 0);
    // A failed ASSERT leaves this helper but not its caller; here that is enough, because the
    // check is the last step of the test.
    ASSERT_EQ(back.result, 1);
    // Even the 256-colour document has to come back at 32 bits, since an indexed file could not
    // hold the alpha beside the colours.
    ASSERT_EQ(back.h.BitsPerPixel, 32);
    KitBitmapHandle alpha;
    InitBitmapHandle(&alpha);
    ASSERT_EQ(KitGetBitmapAlpha(&back.h, &alpha), 1);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The file holds the complement of the channel: at x = 10, y = 4 the channel is 54 and
            // the alpha 201; at x = 47, y = 31 it has wrapped to 10 and the alpha is 245.
            ASSERT_EQ(alpha.Row(y)[x], 255 - BYTE(x * 5 + y)) << x << "," << y;
        }
    KitFreeBitmap(&alpha);
}

void CheckRle(QDialog* dialog)
{
    Item<QCheckBox>(dialog, CBmpOptionDlg::IDC_RLE)->setChecked(true);
}

std::function<void(const QString&)> ExpectRleAtBits(int bits)
{
    // Captures bits by value, because the closure is stored in the case table and called long
    // after this function has returned.
    return [bits](const QString& path) {
        EXPECT_EQ(savedlgtest::CompressionOf(path), "RLE");
        KitFileInfo info;
        ASSERT_EQ(KitGetFileInfo(path, &info), 1);
        EXPECT_EQ(info.BitsPerPixel, bits);
    };
}

class SaveAsOptionsTest : public DocumentSaveUiTest, public testing::WithParamInterface<OptionCase> {};

TEST_P(SaveAsOptionsTest, OptionReachesTheWrittenFile)
{
    const OptionCase& c = GetParam();
    CPhotoDoc doc;
    MakeDocument(doc, Path("start.png"), c.mode);
    DocumentEdit(doc).MaskChannel().SetInUse(c.channelInUse);
    DocumentSaver saver(doc, m_ui);
    const QString target = Path(c.file);
    // Has to exist before OnFileSaveAs, which blocks in the dialogs it answers. The script leaves
    // the name filter alone, so the format follows from the extension of the target.
    SaveScript script(target, c.options);
    ASSERT_TRUE(saver.OnFileSaveAs()) << m_boxes.Last().text.toStdString();
    EXPECT_EQ(script.FileDialogs(), 1);
    EXPECT_EQ(script.OptionDialogs(), 1);
    EXPECT_EQ(m_recent, std::vector<QString>{target});
    c.check(target);
}

// TgaAlphaRgb has the channel out of use and TiffAlpha256Colours has it in use, yet both share one
// check: the alpha is written either way.
INSTANTIATE_TEST_SUITE_P(
    Formats, SaveAsOptionsTest,
    testing::Values(
        OptionCase{"BmpRle256Colours", "rle.bmp", 1, FALSE, CheckRle, ExpectRleAtBits(8)},
        OptionCase{"BmpRle4Colours", "rle4.bmp", 4, FALSE, CheckRle, ExpectRleAtBits(4)},
        OptionCase{"JpegFivePasses", "five.jpg", 0, FALSE,
                   [](QDialog* d) { Item<QComboBox>(d, CJpegOptionDlg::IDC_LEVEL)->setCurrentIndex(2); },
                   [](const QString& p) {
                       QFile file(p);
                       ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                       // The DC pass, then four passes of a scan for each of the three components.
                       EXPECT_EQ(jpegtest::ReadScans(file.readAll()).size(), 13u);
                   }},
        OptionCase{"TiffLzw", "lzw.tif", 0, FALSE,
                   [](QDialog* d) { Item<QCheckBox>(d, CTiffOptionDlg::IDC_LZW)->setChecked(true); },
                   [](const QString& p) { EXPECT_EQ(savedlgtest::CompressionOf(p), "LZW"); }},
        OptionCase{"TgaAlphaRgb", "alpha.tga", 0, FALSE, nullptr, ExpectAlphaIsInvertedChannel},
        OptionCase{"TiffAlpha256Colours", "alpha.tif", 1, TRUE, nullptr, ExpectAlphaIsInvertedChannel},
        OptionCase{"TgaNoAlphaAt24Bits", "plain.tga", 0, FALSE,
                   [](QDialog* d) { Item<QAbstractButton>(d, CTgaOptionDlg::IDC_DEPTH_24)->click(); },
                   [](const QString& p) {
                       KitFileInfo info;
                       ASSERT_EQ(KitGetFileInfo(p, &info), 1);
                       // The same kind of document gives 32 bits in TgaAlphaRgb; choosing the
                       // 24-bit radio has to drop the alpha.
                       EXPECT_EQ(info.BitsPerPixel, 24);
                   }},
        OptionCase{"GifInterlaced16Colours", "rows.gif", 3, FALSE,
                   [](QDialog* d) { Item<QAbstractButton>(d, CGifInterlaceDlg::IDC_ROW_INTERLACE)->click(); },
                   [](const QString& p) { EXPECT_TRUE(savedlgtest::IsInterlacedFile(p)); }}),
    [](const testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

TEST_F(DocumentSaveUiTest, JpegRateChangesTheFileSize)
{
    qint64 sizes[2] = {};
    const char* rates[2] = {"2", "255"};
    for (int i = 0; i < 2; ++i) {
        // A new document for each rate, so the second save starts from the same picture and not
        // from one already saved as best.jpg.
        CPhotoDoc doc;
        MakeDocument(doc, QString(), 0);
        DocumentSaver saver(doc, m_ui);
        const QString target = Path(i == 0 ? "best.jpg" : "small.jpg");
        SaveScript script(target, [&](QDialog* d) {
            auto* edit = Item<QLineEdit>(d, CJpegOptionDlg::IDC_RATE);
            // With the old text selected, the typed digits replace it; without selectAll they
            // would be added to the rate already there.
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(rates[i]));
        });
        ASSERT_TRUE(saver.OnFileSaveAs());
        sizes[i] = QFileInfo(target).size();
        // A single flat layer: the file is now the document.
        EXPECT_EQ(doc.GetPathName(), target);
        EXPECT_FALSE(doc.IsModified());
    }
    // An empty file would pass the ratio check below, so it is ruled out first.
    EXPECT_GT(sizes[1], 0);
    // The higher rate must give less than half the size: if rate 2 gives 10000 bytes, rate 255 has
    // to stay below 5000.
    EXPECT_LT(sizes[1] * 2, sizes[0]);
}

// A writer that fills the disk halfway through: it gets as far as the
// temporary file, never to the rename.
TEST_F(DocumentSaveUiTest, OptionDialogWriteFailingMidwayKeepsTheOriginal)
{
    const QString target = Path("kept.bmp");
    savetest::WriteAll(target, "yesterday");
    CPhotoDoc doc;
    MakeDocument(doc, target, 0);
    doctest::AddPlainLayer(doc, QStringLiteral("b"), CRect(0, 0, 4, 4), RGB(1, 2, 3));
    DocumentSaver saver(doc, m_ui);
    saver.SetWriter([](const QString& path, const KitBitmapHandle* bitmap, int format, int bits, int quality,
                       const KitSaveOptions* options) {
        QByteArray bytes;
        // Encoded in memory first, so that the length is known and exactly the first half of a
        // real file can be written.
        const int encoded = KitSaveBitmapToMemory(bitmap, &bytes, format, bits, quality, options);
        QSaveFile file(path);
        if (encoded != 1 || !file.open(QIODevice::WriteOnly))
            return KIT_ERROR_FILE_WRITE;
        // QSaveFile replaces its target only in commit(). None follows, so the destructor discards
        // the half-written temporary file and the target keeps its content.
        file.write(bytes.left(bytes.size() / 2));
        return KIT_ERROR_FILE_WRITE;
    });
    // Set before the save starts, since the question comes up while OnFileSave is running.
    m_boxes.Answer(IDYES);  // overwrite kept.bmp
    SaveScript script(target, nullptr);
    EXPECT_FALSE(saver.OnFileSave());
    EXPECT_EQ(script.OptionDialogs(), 1);
    EXPECT_EQ(savetest::ReadAll(target), QByteArray("yesterday"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(m_recent.empty());
    // The overwrite question and then the failure message, which is the last one and must name the
    // file.
    ASSERT_EQ(m_boxes.Count(), 2u);
    EXPECT_TRUE(m_boxes.Last().text.contains(QStringLiteral("kept.bmp")));
    // QSaveFile names its temporary file after the target, so a leftover one would match "kept"
    // and make this 2; hidden files are listed in case it is one.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("kept")).size(), 1);
}

} // namespace
