/*
 * Fills bitmaps with predictable pixels, records what a save dialog hands to its writer and runs
 * such a dialog to its end. RunDialog changes the controls inside DoModal; on acceptance the
 * dialog calls the function from Writer(), which stores a copy of the request and then saves it or
 * answers the fixed result. Only() is read after that.
 */
#include "SaveDialogTestSupport.h"

#include "kit/KitBitmapOps.h"

#include <Magick++.h>

#include <algorithm>

namespace savedlgtest {

void FillColours(KitBitmapHandle* bitmap, int width, int height)
{
    ASSERT_EQ(KitAllocateBitmap(bitmap, width, height, 24), 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = bitmap->Row(y) + 3 * x;
            p[0] = BYTE((x * 5 + y * 3) & 255);
            // The max keeps a bitmap of one row from dividing by zero; otherwise the last row
            // reaches 255.
            p[1] = BYTE(y * 255 / std::max(height - 1, 1));
            p[2] = BYTE(x * 255 / std::max(width - 1, 1));
        }
}

void FillCoverage(KitBitmapHandle* bitmap, int width, int height)
{
    ASSERT_EQ(KitAllocateBitmap(bitmap, width, height, 8), 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->Row(y)[x] = BYTE((x * 16 + y) & 255);
}

bool IsGreyPalette(const KitBitmapHandle& bitmap)
{
    return std::all_of(bitmap.Palette, bitmap.Palette + bitmap.PaletteCount, [](const RGBQUAD& q) {
        return q.rgbRed == q.rgbGreen && q.rgbGreen == q.rgbBlue;
    });
}

std::vector<RGBQUAD> DistinctPalette(int count)
{
    // The size is 256 whatever count is, with zeros after the used entries, so count must not
    // exceed 256. Green, 255 - i, alone keeps the colours distinct.
    std::vector<RGBQUAD> palette(256);
    for (int i = 0; i < count; ++i)
        palette[size_t(i)] = RGBQUAD{BYTE(i * 37 & 255), BYTE(255 - i), BYTE(i * 91 & 255), 0};
    return palette;
}

CSaveOptionDlg::Writer RecordingWriter::Writer()
{
    // Captures this, so the recorder must outlive the use of the function. m_result is read at
    // each call, so FailWith also works after Writer().
    return [this](const QString& path, const KitBitmapHandle* bitmap, int format, int bits, int quality,
                  const KitSaveOptions* options) {
        WriteRequest request;
        request.path = path;
        request.format = format;
        request.bits = bits;
        request.quality = quality;
        if (options)
            request.options = *options;
        // Shared because a Bitmap cannot be copied, while the request is copied into the list.
        request.bitmap = std::make_shared<Bitmap>();
        EXPECT_EQ(KitCopyBitmap(request.bitmap->get(), bitmap), 1);
        m_requests.push_back(request);
        return m_result ? *m_result : KitSaveFile(path, bitmap, format, bits, quality, options);
    };
}

const WriteRequest& RecordingWriter::Only() const
{
    // EXPECT does not stop the test, so an empty request stands in when nothing was written; its
    // bitmap is null.
    static const WriteRequest none;
    EXPECT_EQ(m_requests.size(), 1u);
    return m_requests.empty() ? none : m_requests.back();
}

bool IsInterlacedFile(const QString& path)
{
    Magick::Image image;
    image.ping(path.toStdString());
    return image.interlaceType() != MagickCore::NoInterlace;
}

std::string CompressionOf(const QString& path)
{
    Magick::Image image;
    image.ping(path.toStdString());
    return MagickCore::CommandOptionToMnemonic(MagickCore::MagickCompressOptions, ssize_t(image.compressType()));
}

int RunDialog(CSaveOptionDlg* dialog, const std::function<void(QDialog*)>& script, int answer)
{
    ModalDialogHook hook([&](QDialog* shown) {
        if (script)
            script(shown);
        return answer;
    });
    return dialog->DoModal();
}

} // namespace savedlgtest
