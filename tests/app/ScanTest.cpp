/*
 * Scans through SANE without hardware, first with the scanner class directly and then through the
 * main frame's acquire command. The configuration is written and announced in the environment
 * before the fixture starts, because SANE looks for it when it is first initialised. A last test
 * swaps in a scanner that reports itself unavailable and checks that the command then stops early.
 */
#include "MainFrameFixture.h"

#include "app/SaneScanner.h"
#include "kit/KitBitmapHandle.h"

#include <QFile>
#include <QTemporaryDir>

using namespace shelltest;

namespace {

// SANE's test backend alone, from a configuration folder of the test's own,
// so no scanner (and no other backend) is needed. SANE reads it once, at
// the process's first scan.
class ScanTest : public MainFrameFixture {
protected:
    void SetUp() override
    {
        Write("dll.conf", "test\n");
        // A solid white picture makes each pixel predictable, and 25 dpi keeps the page small.
        Write("test.conf", "number_of_devices 1\nmode Color\ndepth 8\nresolution 25\ntest-picture \"Solid white\"\n");
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(config.path()));
        MainFrameFixture::SetUp();
    }
    void TearDown() override { qunsetenv("SANE_CONFIG_DIR"); }
    void Write(const char* name, const char* text)
    {
        // The file is flushed and closed when this object goes out of scope, so the text is on
        // disk when Write returns.
        QFile file(config.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir config;
};

TEST_F(ScanTest, TheTestBackendScansAWhitePageInColour)
{
    SaneScanner scanner;
    ASSERT_TRUE(scanner.TwainAvailable());
    EXPECT_EQ(scanner.Devices(), QStringList{"test:0"});
    EXPECT_EQ(scanner.SelectTwainSource(), 1) << "one device needs no question";
    KitBitmapHandle page;
    // The scanner allocates the page and the caller releases it with KitFreeBitmap.
    ASSERT_EQ(scanner.TwainAcquire(&page), 1);
    EXPECT_GT(page.Width, 10);
    EXPECT_GT(page.Height, 10);
    EXPECT_EQ(page.BitsPerPixel, 24);
    // Three bytes per pixel at 24 bits, so the column is multiplied by 3. White has equal
    // channels, so their order does not matter here.
    const BYTE* middle = page.Row(page.Height / 2) + (page.Width / 2) * 3;
    EXPECT_EQ(middle[0], 255);
    EXPECT_EQ(middle[1], 255);
    EXPECT_EQ(middle[2], 255);
    KitFreeBitmap(&page);
}

TEST_F(ScanTest, AcquireOpensTheScanInANewDocument)
{
    ASSERT_TRUE(app.GetRouter().Execute(32887));
    ASSERT_EQ(FakeDocument::built.size(), 1u);
    // The fake starts with true here, so false shows that the value was taken from the
    // application's request.
    EXPECT_FALSE(FakeDocument::built[0]->fromValues);
    EXPECT_GT(FakeDocument::built[0]->width, 10);
    EXPECT_TRUE(FakeDocument::built[0]->title.isEmpty());
}

struct NoScanner : IKitScanner {
    int acquired = 0;
    BOOL TwainAvailable() override { return FALSE; }
    int SelectTwainSource() override { return 0; }
    int TwainAcquire(KitBitmapHandle*) override { return ++acquired; }
};

TEST_F(ScanTest, WithoutAScannerNothingHappens)
{
    auto none = std::make_unique<NoScanner>();
    // The frame takes ownership below; this plain pointer stays usable for as long as the frame
    // keeps the scanner.
    NoScanner* scanner = none.get();
    frame->SetScanner(std::move(none));
    app.GetRouter().Execute(32887);
    EXPECT_EQ(scanner->acquired, 0);
    EXPECT_TRUE(FakeDocument::built.empty());
    EXPECT_EQ(boxes.Count(), 0u);
}

} // namespace
