/*
 * Offers SANE scanners through a TWAIN-style interface: listing sources, choosing one and
 * acquiring a page. A scan runs from TwainAcquire through ReadFrame, which cuts the byte stream
 * into lines, and AppendLine, which reduces each line to 8-bit samples, to ToBitmap, which makes a
 * 24-bit kit bitmap. Devices starts SANE when needed, so it has to run before a device is opened.
 * The chosen scanner is remembered by name in m_strSource and looked up again for each scan.
 */
#include "app/SaneScanner.h"

#include "kit/KitBitmapHandle.h"
#include "platform/widgets/ModalDialog.h"

#include <sane/sane.h>

#include <QInputDialog>

#include <vector>

namespace {

// The frames of one scan as 8-bit samples: grey or red, green, blue.
struct ScanImage {
    int width = 0;
    int height = 0;
    int channels = 0;
    // Rows follow each other without padding, so its size is width times channels times height;
    // ToBitmap relies on this to find a row.
    std::vector<SANE_Byte> samples;
};

// One sample per pixel and channel, from lines of 1, 8 or 16 bits.
void AppendLine(const SANE_Parameters& p, const SANE_Byte* line, ScanImage& image)
{
    // Colour lines hold three values per pixel, so 100 pixels give 300. Bytes beyond them are
    // padding and are skipped. At depth 1, value 10 is in byte 1 at bit 5, as the leftmost pixel
    // is the highest bit.
    const int values = p.pixels_per_line * (p.format == SANE_FRAME_RGB ? 3 : 1);
    for (int i = 0; i < values; ++i) {
        SANE_Byte value = 0;
        if (p.depth == 1)
            value = (line[i / 8] >> (7 - i % 8)) & 1 ? 0 : 255;  // 1 is black
        else if (p.depth == 16)
            value = line[2 * i + 1];  // the high byte, little-endian samples
        else
            value = line[i];
        image.samples.push_back(value);
    }
}

bool ReadFrame(SANE_Handle device, ScanImage& image)
{
    SANE_Parameters p;
    if (sane_start(device) != SANE_STATUS_GOOD || sane_get_parameters(device, &p) != SANE_STATUS_GOOD)
        return false;
    // One pass of grey or colour; three-pass scanners are not offered.
    if ((p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB) || p.bytes_per_line <= 0 ||
        p.pixels_per_line <= 0 || (p.depth != 1 && p.depth != 8 && p.depth != 16))
        return false;
    image.width = p.pixels_per_line;
    image.channels = p.format == SANE_FRAME_RGB ? 3 : 1;
    std::vector<SANE_Byte> line(size_t(p.bytes_per_line));
    size_t filled = 0;
    SANE_Byte chunk[32768];
    for (;;) {
        SANE_Int got = 0;
        const SANE_Status status = sane_read(device, chunk, sizeof chunk, &got);
        if (status == SANE_STATUS_EOF)
            break;
        if (status != SANE_STATUS_GOOD)
            return false;
        // A read may end in the middle of a line, so bytes gather in line until it is full. With
        // 2550 bytes per line, a full chunk of 32768 gives 12 lines and leaves 2168 bytes for the
        // 13th. An incomplete last line is dropped.
        for (SANE_Int i = 0; i < got; ++i) {
            line[filled++] = chunk[i];
            if (filled == line.size()) {
                AppendLine(p, line.data(), image);
                ++image.height;
                filled = 0;
            }
        }
    }
    // The height is counted from the lines received, because SANE may not know it in advance, as
    // with a hand scanner.
    return image.height > 0;
}

bool ToBitmap(const ScanImage& image, KitBitmapHandle* bitmap)
{
    if (KitAllocateBitmap(bitmap, image.width, image.height, 24) != 1)
        return false;
    const size_t stride = size_t(image.width) * size_t(image.channels);
    for (int y = 0; y < image.height; ++y) {
        const SANE_Byte* in = image.samples.data() + stride * size_t(y);
        BYTE* out = bitmap->Row(y);
        for (int x = 0; x < image.width; ++x, out += 3) {
            const SANE_Byte* pixel = in + size_t(x) * size_t(image.channels);
            // The kit's pixel is blue, green, red while SANE sends red first, so the channels are
            // swapped. Grey has one sample, which goes into all three bytes.
            out[0] = pixel[image.channels == 3 ? 2 : 0];
            out[1] = pixel[image.channels == 3 ? 1 : 0];
            out[2] = pixel[0];
        }
    }
    return true;
}

// SANE is started once for the process and ended at its exit: its backends
// are not made to be started again after an end.
bool StartSane()
{
    struct Session {
        bool started = false;
        Session()
        {
            SANE_Int version = 0;
            started = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
        }
        ~Session()
        {
            if (started)
                sane_exit();
        }
    };
    // Being static, it is built on the first call, and later calls return that same outcome, also
    // when the start failed.
    static Session session;
    return session.started;
}

} // namespace

QStringList SaneScanner::Devices()
{
    QStringList names;
    const SANE_Device** devices = nullptr;
    if (!StartSane() || sane_get_devices(&devices, SANE_TRUE) != SANE_STATUS_GOOD || !devices)
        return names;
    // SANE ends the device list with a null pointer.
    for (int i = 0; devices[i]; ++i)
        names << QString::fromUtf8(devices[i]->name);
    return names;
}

BOOL SaneScanner::TwainAvailable()
{
    return !Devices().isEmpty();
}

int SaneScanner::SelectTwainSource()
{
    const QStringList devices = Devices();
    // With one scanner there is nothing to ask, and with none the remembered name becomes empty
    // and the result is 0. Cancelling the dialog below keeps the earlier choice.
    if (devices.size() < 2) {
        m_strSource = devices.value(0);
        return devices.isEmpty() ? 0 : 1;
    }
    QInputDialog dialog;
    dialog.setWindowTitle(QStringLiteral("TWAIN選択"));
    dialog.setLabelText(QStringLiteral("ｽｷｬﾅ:"));
    dialog.setComboBoxItems(devices);
    dialog.setTextValue(devices.contains(m_strSource) ? m_strSource : devices.first());
    if (DoModal(&dialog) != IDOK)
        return 0;
    m_strSource = dialog.textValue();
    return 1;
}

int SaneScanner::TwainAcquire(KitBitmapHandle* bitmap)
{
    const QStringList devices = Devices();
    // The chosen scanner may have been unplugged since, or none chosen yet; the first one listed
    // is used then.
    const QString name = devices.contains(m_strSource) ? m_strSource : devices.value(0);
    SANE_Handle device = nullptr;
    if (name.isEmpty() || sane_open(name.toUtf8().constData(), &device) != SANE_STATUS_GOOD)
        return 0;
    ScanImage image;
    const bool scanned = ReadFrame(device, image);
    // SANE wants the cancel after a complete scan too, to end it, so it is called whether or not
    // the frame was read. The samples are in memory by now, and the device can be closed before
    // the bitmap is made.
    sane_cancel(device);
    sane_close(device);
    return scanned && ToBitmap(image, bitmap) ? 1 : 0;
}
