#include "kit/KitPngWriter.h"

#include "kit/KitFile.h"
#include "kit/KitLimits.h"
#include "platform/Archive.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Bands this large keep the loss of deflating each on its own small and the
// bands in flight a few megabytes.
constexpr std::size_t kBandBytes = 512 * 1024;
constexpr BYTE kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Deflate with a 32 KiB window and no preset dictionary; the level bits
// are only a hint, so one header serves every level.
constexpr BYTE kZlibHeader[2] = {0x78, 0x01};
constexpr BYTE kFilterSub = 1;
constexpr BYTE kFilterUp = 2;

void PutBigEndian(BYTE* at, quint32 value)
{
    at[0] = BYTE(value >> 24);
    at[1] = BYTE(value >> 16);
    at[2] = BYTE(value >> 8);
    at[3] = BYTE(value);
}

bool WriteChunk(const KitPngWriter::Sink& sink, const char* type, const BYTE* data, std::size_t size)
{
    BYTE head[8];
    PutBigEndian(head, quint32(size));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    // zlib answers the initial value for a null buffer, whatever it is given.
    if (size > 0)
        crc = crc32_z(crc, data, size);
    BYTE tail[4];
    PutBigEndian(tail, quint32(crc));
    return sink(reinterpret_cast<const char*>(head), sizeof head) &&
           (size == 0 || sink(reinterpret_cast<const char*>(data), size)) &&
           sink(reinterpret_cast<const char*>(tail), sizeof tail);
}

// The first row of a band has no row above it in the band: Sub; the others
// Up, a subtraction a byte (Paeth cost several times as much and did not
// make the benchmark's pictures smaller).
void FilterRow(const BYTE* above, const BYTE* row, std::size_t length, int bpp, BYTE* out)
{
    out[0] = above ? kFilterUp : kFilterSub;
    BYTE* d = out + 1;
    if (above) {
        for (std::size_t i = 0; i < length; ++i)
            d[i] = BYTE(row[i] - above[i]);
        return;
    }
    const std::size_t lead = std::min(length, std::size_t(bpp));
    std::copy_n(row, lead, d);
    for (std::size_t i = lead; i < length; ++i)
        d[i] = BYTE(row[i] - row[i - bpp]);
}

// One worker's buffers and deflate state, kept from band to band.
class BandEncoder {
public:
    explicit BandEncoder(int level)
    {
        m_ready = deflateInit2(&m_z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~BandEncoder()
    {
        if (m_ready)
            deflateEnd(&m_z);
    }
    BandEncoder(const BandEncoder&) = delete;
    BandEncoder& operator=(const BandEncoder&) = delete;

    struct Band {
        std::vector<BYTE> bytes;  // raw deflate, the zlib header before the first band's
        uLong adler = 1;          // of the filtered rows
        std::size_t filtered = 0;
        int rows = 0;
    };

    bool Encode(const KitPngWriter::Rows& rows, int first, int count, std::size_t rowBytes, int bpp, bool opening,
                bool closing, Band* band)
    {
        m_raw.resize(std::size_t(count) * rowBytes);
        if (!m_ready || !rows(first, count, m_raw.data()))
            return false;
        m_filtered.resize(std::size_t(count) * (rowBytes + 1));
        for (int r = 0; r < count; ++r) {
            const BYTE* row = m_raw.data() + std::size_t(r) * rowBytes;
            FilterRow(r > 0 ? row - rowBytes : nullptr, row, rowBytes, bpp,
                      m_filtered.data() + std::size_t(r) * (rowBytes + 1));
        }
        band->rows = count;
        band->filtered = m_filtered.size();
        band->adler = adler32_z(adler32(0, nullptr, 0), m_filtered.data(), m_filtered.size());
        return Deflate(opening, closing, band);
    }

private:
    // A band that does not close the stream ends with a sync flush, on a
    // byte boundary with no final block, so the next band's bits follow it.
    bool Deflate(bool opening, bool closing, Band* band)
    {
        if (deflateReset(&m_z) != Z_OK)
            return false;
        const std::size_t head = opening ? sizeof kZlibHeader : 0;
        band->bytes.resize(head + deflateBound(&m_z, uLong(m_filtered.size())) + 16);
        if (opening)
            std::memcpy(band->bytes.data(), kZlibHeader, head);
        m_z.next_in = m_filtered.data();
        m_z.avail_in = uInt(m_filtered.size());
        m_z.next_out = band->bytes.data() + head;
        m_z.avail_out = uInt(band->bytes.size() - head);
        const int result = deflate(&m_z, closing ? Z_FINISH : Z_SYNC_FLUSH);
        if (m_z.avail_in != 0 || (closing ? result != Z_STREAM_END : result != Z_OK))
            return false;
        band->bytes.resize(head + m_z.total_out);
        return true;
    }

    z_stream m_z{};
    bool m_ready = false;
    std::vector<BYTE> m_raw;
    std::vector<BYTE> m_filtered;
};

using Band = BandEncoder::Band;

// The bands of one write: workers take them in order, at most window ahead
// of the last one written.
class BandQueue {
public:
    BandQueue(int bands, int window) : m_done(std::size_t(bands)), m_window(window) {}

    // The next band to encode, or -1 when there is none or the write failed.
    int Take()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_failed || m_next >= Count() || m_next < m_written + m_window; });
        return m_failed || m_next >= Count() ? -1 : m_next++;
    }
    void Finish(int index, std::unique_ptr<Band> band)
    {
        {
            std::lock_guard lock(m_mutex);
            if (band)
                m_done[std::size_t(index)] = std::move(band);
            else
                m_failed = true;
        }
        m_changed.notify_all();
    }
    // Waits for band index; nullptr once the write failed.
    std::unique_ptr<Band> Wait(int index)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_failed || m_done[std::size_t(index)]; });
        return m_failed ? nullptr : std::move(m_done[std::size_t(index)]);
    }
    void Written(int index)
    {
        {
            std::lock_guard lock(m_mutex);
            m_written = index + 1;
        }
        m_changed.notify_all();
    }
    void Fail() { Finish(0, nullptr); }
    // With no worker but the writing thread, every band is encoded before
    // the first is written.
    void Unbound() { m_window = Count(); }
    int Count() const { return int(m_done.size()); }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<Band>> m_done;
    int m_window;
    int m_next = 0;
    int m_written = 0;
    bool m_failed = false;
};

bool WriteHeader(const KitPngWriter::Sink& sink, int width, int height, int channels, int dpi)
{
    BYTE ihdr[13] = {};
    PutBigEndian(ihdr, quint32(width));
    PutBigEndian(ihdr + 4, quint32(height));
    ihdr[8] = 8;
    ihdr[9] = channels == 3 ? 2 : 0;
    if (!sink(reinterpret_cast<const char*>(kSignature), sizeof kSignature) || !WriteChunk(sink, "IHDR", ihdr, 13))
        return false;
    if (dpi <= 0)
        return true;
    BYTE phys[9] = {};
    const auto perMetre = quint32(std::lround(dpi / 0.0254));
    PutBigEndian(phys, perMetre);
    PutBigEndian(phys + 4, perMetre);
    phys[8] = 1;
    return WriteChunk(sink, "pHYs", phys, sizeof phys);
}

} // namespace

KitPngWriter::KitPngWriter(int width, int height, int channels)
    : m_width(width), m_height(height), m_channels(channels)
{
}

int KitPngWriter::Write(const Rows& rows, const Sink& sink) const
{
    if (m_width <= 0 || m_height <= 0 || !KitSizeWithinLimit(m_width, m_height) || (m_channels != 1 && m_channels != 3))
        return KIT_ERROR_INVALID;
    if (!WriteHeader(sink, m_width, m_height, m_channels, m_dpi))
        return KIT_ERROR_FILE_WRITE;
    const std::size_t rowBytes = std::size_t(m_width) * std::size_t(m_channels);
    const int bandRows = int(std::clamp<std::size_t>(kBandBytes / (rowBytes + 1), 1, std::size_t(m_height)));
    const int bands = (m_height + bandRows - 1) / bandRows;
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int workers = std::min(m_threads > 0 ? m_threads : cores, bands);
    BandQueue queue(bands, workers + 2);

    auto work = [&] {
        BandEncoder encoder(std::clamp(m_level, 1, 9));
        for (int i; (i = queue.Take()) >= 0;) {
            auto band = std::make_unique<Band>();
            const int first = i * bandRows;
            bool encoded = false;
            try {
                encoded = encoder.Encode(rows, first, std::min(bandRows, m_height - first), rowBytes, m_channels,
                                         i == 0, i == bands - 1, band.get());
            } catch (const std::bad_alloc&) {
            }
            queue.Finish(i, encoded ? std::move(band) : nullptr);
        }
    };
    std::vector<std::thread> helpers;
    try {
        for (int i = 0; i < workers; ++i)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer workers only make the write slower.
    }
    if (helpers.empty()) {
        queue.Unbound();
        work();
    }

    bool written = true;
    uLong adler = adler32(0, nullptr, 0);
    for (int i = 0; i < bands && written; ++i) {
        std::unique_ptr<Band> band = queue.Wait(i);
        written = band != nullptr;
        if (!written)
            break;
        adler = adler32_combine(adler, band->adler, z_off_t(band->filtered));
        if (i == bands - 1) {
            band->bytes.resize(band->bytes.size() + 4);
            PutBigEndian(band->bytes.data() + band->bytes.size() - 4, quint32(adler));
        }
        written = WriteChunk(sink, "IDAT", band->bytes.data(), band->bytes.size());
        if (!written)
            queue.Fail();
        queue.Written(i);
        if (written && m_progress)
            m_progress(band->rows);
    }
    for (std::thread& helper : helpers)
        helper.join();
    return written && WriteChunk(sink, "IEND", nullptr, 0) ? KIT_SUCCESS : KIT_ERROR_FILE_WRITE;
}

UINT KitPngWriter::WriteBlock(CArchive& ar, const Rows& rows) const
{
    KitPngWriter writer = *this;
    writer.SetProgress([&ar](int count) { ar.StepProgress(count); });
    return ar.WriteSizedBlock([&](const CArchive::BlockSink& sink) { return writer.Write(rows, sink) == KIT_SUCCESS; });
}

KitPngWriter::Rows KitPngWriter::BitmapRows(const KitBitmapHandle* bitmap)
{
    return [bitmap](int first, int count, BYTE* out) {
        const int width = bitmap->Width;
        for (int r = 0; r < count; ++r) {
            const BYTE* src = bitmap->Row(first + r);
            if (bitmap->BitsPerPixel == 8) {
                std::memcpy(out, src, std::size_t(width));
                out += width;
                continue;
            }
            for (int x = 0; x < width; ++x, src += 3, out += 3) {
                out[0] = src[2];
                out[1] = src[1];
                out[2] = src[0];
            }
        }
        return true;
    };
}
