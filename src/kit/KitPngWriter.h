#pragma once

// A PNG stream written band by band without a copy of the picture: worker
// threads ask for bands of rows, filter and deflate each band on its own
// (zlib's fastest level unless asked otherwise), and the calling thread
// hands the bands to the sink in order as they are done, each as an IDAT
// chunk of one zlib stream. At most a few bands per worker are held at
// once, so a picture of any size costs a few megabytes beside its rows.
//
// Threads: Rows is called from the workers, several bands at once, and must
// only read what no one changes meanwhile; Sink and Progress are called on
// the thread that called Write.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

#include <cstddef>
#include <functional>

class CArchive;

class KitPngWriter {
public:
    // Fills count rows from first, each Width x channels bytes in the file's
    // order (red, green, blue, or grey), one after another at out. False
    // stops the write.
    using Rows = std::function<bool(int first, int count, BYTE* out)>;
    // Takes the next piece of the stream; false stops the write.
    using Sink = std::function<bool(const char* data, std::size_t size)>;
    // How many rows the last band handed to the sink held.
    using Progress = std::function<void(int rows)>;

    // channels 3 (colour) or 1 (grey), 8 bits each.
    KitPngWriter(int width, int height, int channels);

    // Writes a pHYs chunk when above 0.
    void SetResolution(int dotsPerInch) { m_dpi = dotsPerInch; }
    // zlib's level, 1 (the default, fastest) to 9 (smallest).
    void SetCompression(int level) { m_level = level; }
    // 0: one worker per core.
    void SetThreads(int count) { m_threads = count; }
    void SetProgress(Progress progress) { m_progress = std::move(progress); }

    // KIT_SUCCESS; KIT_ERROR_INVALID for a bad size, KIT_ERROR_FILE_WRITE
    // when the sink or the rows stopped it.
    int Write(const Rows& rows, const Sink& sink) const;

    // The stream as a block of the native document: its 32-bit length, then
    // the stream; the archive's progress steps once a row. Raises what
    // CArchive::WriteSizedBlock raises. Answers the stream's length.
    UINT WriteBlock(CArchive& ar, const Rows& rows) const;

    // The rows of a 24-bit (blue, green, red) or 8-bit bitmap, for a writer
    // of 3 or 1 channels.
    static Rows BitmapRows(const KitBitmapHandle* bitmap);

private:
    int m_width;
    int m_height;
    int m_channels;
    int m_dpi = 0;
    int m_threads = 0;
    int m_level = 1;
    Progress m_progress;
};
