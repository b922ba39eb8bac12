/*
 * Saves a generated picture as progressive JPEG and checks both the structure of the file and what
 * decoders make of it. One suite reads the list of scans, then decodes the file pass by pass to
 * show that each pass brings the picture closer to the original. The other saves the same picture
 * with and without passes and expects identical pixels. Both take their picture from the
 * ProgressiveJpegTest fixture, which makes it grey or coloured as the case asks.
 */
#include "kit/KitFile.h"

#include "KitFileTestSupport.h"
#include "support/JpegScans.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

using kittest::Bitmap;

namespace {

// 37 is four blocks of 8 and 5 columns more, 29 is three blocks and 5 rows more, so partly filled
// blocks at the right and bottom edges are tested too.
constexpr int kWidth = 37;  // not a whole number of blocks either way
constexpr int kHeight = 29;
// The largest channel difference a decoder may show at the best quality.
constexpr int kBestQualityError = 12;

// Gradients, a hard edge and fine noise, so every band of coefficients has something to carry.
int Detail(int x, int y, int channel)
{
    // The unsigned factor makes the product wrap modulo 2^32, which is well defined. The shift
    // keeps the top byte and the mask its lower six bits, so the noise runs from 0 to 63.
    const int noise = ((x * 73 + y * 151 + channel * 37) * 2654435761u >> 24) & 63;
    const int edge = x > kWidth / 2 ? 96 : 0;
    // The sum can reach about 400 and wraps at 256, which adds further sharp jumps beside the edge
    // after column 18.
    return (x * 3 + y * 2 + channel * 40 + edge + noise) & 255;
}

// Returns void because ASSERT_EQ needs that. It appends to greys, so the vector must arrive empty
// for entry v to be grey level v.
void MakePicture(bool grey, Bitmap* picture, std::vector<RGBQUAD>* greys)
{
    ASSERT_EQ(KitAllocateBitmap(picture->get(), kWidth, kHeight, grey ? 8 : 24), 1);
    const int channels = grey ? 1 : 3;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < channels; ++c)
                (*picture)->Row(y)[x * channels + c] = BYTE(Detail(x, y, c));
    for (int v = 0; v < 256; ++v)
        greys->push_back(RGBQUAD{BYTE(v), BYTE(v), BYTE(v), 0});
}

// The picture after each pass (every scansPerPass scans after the first) as
// the JPEG library shows it while a file arrives, without the smoothing that
// would guess at coefficients not yet sent.
std::vector<std::vector<BYTE>> DecodePasses(const QByteArray& file, int passes, int scansPerPass)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    // The error handler has to be in place before the decompressor is created. The library's
    // standard one ends the process on a fatal error, so a file it cannot decode stops the whole
    // test program.
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    // The library reads from these bytes in place, so file must stay alive until decompression is
    // finished.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.constData()), (unsigned long)file.size());
    jpeg_read_header(&info, TRUE);
    // Buffered mode allows several output passes over one file. It must be chosen after the header
    // is read, which resets the defaults, and before decompression starts.
    info.buffered_image = TRUE;
    info.do_block_smoothing = FALSE;
    // Blue first matches the bitmap's rows, so ErrorOf can compare byte by byte. Grey files keep
    // their single channel.
    if (info.num_components == 3)
        info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    const std::size_t rowBytes = std::size_t(info.output_width) * std::size_t(info.output_components);
    std::vector<std::vector<BYTE>> pictures;
    for (int pass = 0; pass < passes; ++pass) {
        // Scans count from 1. With three components the passes show the picture after scans 1, 4,
        // 7 and so on; with one component after scans 1, 2, 3.
        jpeg_start_output(&info, 1 + pass * scansPerPass);
        std::vector<BYTE> picture(rowBytes * info.output_height);
        while (info.output_scanline < info.output_height) {
            // output_scanline is the next row to be delivered and advances with each read, so it
            // also gives the place in the buffer.
            JSAMPROW row = picture.data() + rowBytes * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        // Ends this output pass; the library requires it before another one is started.
        jpeg_finish_output(&info);
        pictures.push_back(std::move(picture));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pictures;
}

// The total shows whether a pass improved the picture as a whole, the largest difference whether
// any single byte is too far off.
struct PictureError {
    long total = 0;
    int largest = 0;
};

PictureError ErrorOf(const std::vector<BYTE>& decoded, const KitBitmapHandle& picture)
{
    PictureError error;
    const int rowBytes = picture.Width * picture.BitsPerPixel / 8;
    for (int y = 0; y < picture.Height; ++y)
        for (int i = 0; i < rowBytes; ++i) {
            // The decoded rows are packed without gaps, so y * rowBytes finds them; the bitmap's
            // rows are reached through Row.
            const int d = std::abs(int(decoded[std::size_t(y * rowBytes + i)]) - picture.Row(y)[i]);
            error.total += d;
            error.largest = std::max(error.largest, d);
        }
    return error;
}

int QtError(const QString& path, const KitBitmapHandle& picture)
{
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB888);
    if (image.width() != picture.Width || image.height() != picture.Height)
        return 256;
    const int channels = picture.BitsPerPixel / 8;
    int worst = 0;
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
            for (int c = 0; c < 3; ++c) {
                // The bitmap keeps blue first, the image red first.
                const int wanted = picture.Row(y)[x * channels + (channels == 1 ? 0 : c)];
                // For colour, c = 0 compares blue with byte 2 of the image. For grey, all three
                // image channels are compared with the one grey value.
                const int got = image.constScanLine(y)[x * 3 + (channels == 1 ? c : 2 - c)];
                worst = std::max(worst, std::abs(wanted - got));
            }
    return worst;
}

struct PassCase {
    const char* name;
    bool grey;
    int requested;
    int passes;  // as the file must have them
};

// The picture of the case's kind, and a folder for its files.
template <class Case>
class ProgressiveJpegTest : public testing::TestWithParam<Case> {
protected:
    // The base class depends on the template parameter, so GetParam is only found through this.
    // Each test gets a new fixture, and with it the empty greys that MakePicture needs.
    void SetUp() override { MakePicture(this->GetParam().grey, &picture, &greys); }
    QTemporaryDir m_dir;
    Bitmap picture;
    std::vector<RGBQUAD> greys;
};

// Being no template itself, this class lets the test bodies use picture and m_dir without this->.
class ProgressiveJpegPasses : public ProgressiveJpegTest<PassCase> {};

TEST_P(ProgressiveJpegPasses, EachPassRefinesTheWholePicture)
{
    const PassCase c = GetParam();
    KitSaveOptions options;
    options.Passes = c.requested;
    const QString path = m_dir.filePath("passes.jpg");
    ASSERT_EQ(KitSaveFile(path, picture.get(), KIT_FORMAT_JPEG, 0, 2, &options), KIT_SUCCESS);
    const QByteArray file = kittest::ReadBytes(path);

    // One scan of every component's DC, then per pass a scan a component, the
    // bands following on from each other up to the last coefficient.
    const int components = c.grey ? 1 : 3;
    const std::vector<jpegtest::Scan> scans = jpegtest::ReadScans(file);
    // Four passes in colour make 1 + 3 * 3 = 10 scans, in grey 1 + 3 = 4.
    ASSERT_EQ(int(scans.size()), 1 + (c.passes - 1) * components);
    ASSERT_EQ(int(scans[0].components.size()), components);
    EXPECT_EQ(scans[0].Ss, 0);
    EXPECT_EQ(scans[0].Se, 0);
    // The first scan carries coefficient 0 only, so the next band has to start at 1.
    int bandEnd = 0;
    for (int pass = 1; pass < c.passes; ++pass)
        for (int k = 0; k < components; ++k) {
            // For example, pass 2 and component 1 of a colour file is scan 1 + 3 + 1 = 5, counted
            // from 0.
            const jpegtest::Scan& scan = scans[std::size_t(1 + (pass - 1) * components + k)];
            ASSERT_EQ(scan.components, std::vector<int>{scans[0].components[std::size_t(k)]}) << pass;
            EXPECT_EQ(scan.Ss, bandEnd + 1) << pass;
            EXPECT_GE(scan.Se, scan.Ss) << pass;
            EXPECT_EQ(scan.Ah, 0);
            EXPECT_EQ(scan.Al, 0);
            // Moved on only after the last component, because all components of a pass must start
            // at the same coefficient.
            if (k == components - 1)
                bandEnd = scan.Se;
        }
    // A block has 64 coefficients, 0 to 63; ending earlier would mean that some were never sent.
    EXPECT_EQ(bandEnd, 63);

    const auto pictures = DecodePasses(file, c.passes, components);
    ASSERT_EQ(int(pictures.size()), c.passes);
    // Only a placeholder: the first pass has nothing to be compared with.
    long previous = -1;
    for (int pass = 0; pass < c.passes; ++pass) {
        const PictureError error = ErrorOf(pictures[std::size_t(pass)], picture.handle);
        if (pass > 0) {
            EXPECT_LT(error.total, previous) << "pass " << pass + 1 << " adds nothing";
        }
        previous = error.total;
        // Earlier passes lack coefficients and may be far off, so only the finished picture has to
        // meet the limit.
        if (pass == c.passes - 1) {
            EXPECT_LE(error.largest, kBestQualityError);
        }
    }

    // The codec library and Qt read it too.
    Bitmap loaded;
    KitFileInfo info;
    ASSERT_EQ(KitLoadFile(path, loaded.get(), 0, &info), KIT_SUCCESS);
    EXPECT_EQ(loaded->BitsPerPixel, c.grey ? 8 : 24);
    // Grey files load as 8-bit indices, so the comparison is given a palette for each side: greys
    // for the original, info.Palette for the loaded one.
    EXPECT_LE(kittest::MaxDifference(picture.get(), greys.data(), loaded.get(), info.Palette), kBestQualityError);
    EXPECT_LE(QtError(path, picture.handle), kBestQualityError);
}

const PassCase kPassCases[] = {
    {"Colour3", false, 3, 3}, {"Colour4", false, 4, 4}, {"Colour5", false, 5, 5}, {"Colour6", false, 6, 6},
    {"Colour7", false, 7, 7}, {"Colour8", false, 8, 8}, {"Grey3", true, 3, 3},    {"Grey4", true, 4, 4},
    {"Grey5", true, 5, 5},    {"Grey6", true, 6, 6},    {"Grey7", true, 7, 7},    {"Grey8", true, 8, 8},
    // Counts no pass script serves are brought into range.
    {"OneBecomesTwo", false, 1, 2}, {"TwentyBecomesEight", true, 20, 8},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Passes, ProgressiveJpegPasses, testing::ValuesIn(kPassCases),
                         [](const testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

// A larger factor means lower quality: 26 stands for quality 91 and 28 for 90, as noted at the
// cases below.
struct SettingsCase {
    const char* name;
    bool grey;
    int factor;
};

class ProgressiveJpegSettings : public ProgressiveJpegTest<SettingsCase> {};

// Only the order of the coefficients differs from a baseline file: quality,
// chroma sampling and the transform are the same, so both decode alike.
TEST_P(ProgressiveJpegSettings, DecodesAsTheBaselineFileDoes)
{
    const SettingsCase c = GetParam();
    picture->XResolution = 150;
    picture->YResolution = 150;
    KitSaveOptions options;
    options.Passes = 4;
    const QString baselinePath = m_dir.filePath("baseline.jpg");
    const QString progressivePath = m_dir.filePath("progressive.jpg");
    ASSERT_EQ(KitSaveFile(baselinePath, picture.get(), KIT_FORMAT_JPEG, 0, c.factor), KIT_SUCCESS);
    ASSERT_EQ(KitSaveFile(progressivePath, picture.get(), KIT_FORMAT_JPEG, 0, c.factor, &options), KIT_SUCCESS);
    // Makes sure that the file saved without options really has a single scan; otherwise two
    // progressive files might be compared with each other.
    ASSERT_EQ(jpegtest::ReadScans(kittest::ReadBytes(baselinePath)).size(), 1u);

    Bitmap baseline, progressive;
    KitFileInfo baselineInfo, progressiveInfo;
    ASSERT_EQ(KitLoadFile(baselinePath, baseline.get(), 0, &baselineInfo), KIT_SUCCESS);
    ASSERT_EQ(KitLoadFile(progressivePath, progressive.get(), 0, &progressiveInfo), KIT_SUCCESS);
    EXPECT_EQ(progressive->BitsPerPixel, baseline->BitsPerPixel);
    // No tolerance is needed: the loss comes from rounding the coefficients, and sending them in
    // another order does not change their values.
    EXPECT_EQ(kittest::MaxDifference(baseline.get(), baselineInfo.Palette, progressive.get(), progressiveInfo.Palette),
              0);
    EXPECT_EQ(progressiveInfo.XResolution, 150);
    EXPECT_EQ(progressiveInfo.YResolution, 150);
}

INSTANTIATE_TEST_SUITE_P(Qualities, ProgressiveJpegSettings,
                         testing::Values(SettingsCase{"ColourBest", false, 2},
                                         // Qualities 91 and 90, either side of the change of transform.
                                         SettingsCase{"ColourAboveNinety", false, 26},
                                         SettingsCase{"ColourNinety", false, 28}, SettingsCase{"ColourMiddle", false, 60},
                                         SettingsCase{"ColourSmallest", false, 255},
                                         SettingsCase{"GreyMiddle", true, 60}),
                         [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

} // namespace
