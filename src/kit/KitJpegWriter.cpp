#include "kit/KitJpegWriter.h"

#include "kit/KitFile.h"
#include "kit/KitPixelAccess.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace kitjpeg {
namespace {

constexpr int kLastCoefficient = DCTSIZE2 - 1;
// Baseline files, which the codec library writes, have full-resolution chroma
// from quality 90 up and the fast integer transform up to 90, the exact one
// above; a progressive file must differ from them only in the order of its
// coefficients.
constexpr int kFullChromaQuality = 90;
constexpr int kFastTransformQuality = 90;
constexpr int kMaxDensity = 65535;

// A pass refines the whole picture once. The first carries the DC of every
// component in one scan; each further pass carries one band of AC
// coefficients of every component, a scan per component, since AC scans may
// hold only one. Band b is the b-th diagonal of the zig-zag order, and the
// last band everything after the one before it, so each pass adds the next
// finer detail and the coarse detail the eye sees first comes early.
int BandStart(int band) { return band * (band + 1) / 2; }
int BandEnd(int band, int bands) { return band < bands ? band * (band + 3) / 2 : kLastCoefficient; }

std::vector<jpeg_scan_info> ScanScript(int passes, int components)
{
    std::vector<jpeg_scan_info> script;
    jpeg_scan_info dc{};
    dc.comps_in_scan = components;
    for (int c = 0; c < components; ++c)
        dc.component_index[c] = c;
    script.push_back(dc);
    const int bands = passes - 1;
    for (int band = 1; band <= bands; ++band)
        for (int c = 0; c < components; ++c) {
            jpeg_scan_info ac{};
            ac.comps_in_scan = 1;
            ac.component_index[0] = c;
            ac.Ss = BandStart(band);
            ac.Se = BandEnd(band, bands);
            script.push_back(ac);
        }
    return script;
}

struct ErrorExit {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void Escape(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorExit*>(info->err)->jump, 1);
}

void Quiet(j_common_ptr) {}

// The file grows in the caller's array, so a failed write leaves nothing to free.
constexpr std::size_t kChunk = 16384;

struct Destination {
    jpeg_destination_mgr manager;
    QByteArray* out;
    JOCTET chunk[kChunk];
};

Destination* DestinationOf(j_compress_ptr info)
{
    return reinterpret_cast<Destination*>(info->dest);
}

void StartChunk(j_compress_ptr info)
{
    Destination* d = DestinationOf(info);
    d->manager.next_output_byte = d->chunk;
    d->manager.free_in_buffer = kChunk;
}

boolean FlushChunk(j_compress_ptr info)
{
    Destination* d = DestinationOf(info);
    d->out->append(reinterpret_cast<const char*>(d->chunk), qsizetype(kChunk));
    StartChunk(info);
    return TRUE;
}

void FinishChunks(j_compress_ptr info)
{
    Destination* d = DestinationOf(info);
    d->out->append(reinterpret_cast<const char*>(d->chunk), qsizetype(kChunk - d->manager.free_in_buffer));
}

// Colour rows go in as blue, green, red, the order the bitmaps keep.
void FillRow(const KitBitmapHandle& bitmap, bool grey, int y, JSAMPLE* out)
{
    if (grey)
        std::copy_n(bitmap.Row(y), bitmap.Width, out);
    else
        kitpx::ReadRowBgr(bitmap, y, out);
}

void Configure(const KitBitmapHandle& bitmap, const ProgressiveJpeg& settings, const std::vector<jpeg_scan_info>& script,
               jpeg_compress_struct* info)
{
    info->image_width = JDIMENSION(bitmap.Width);
    info->image_height = JDIMENSION(bitmap.Height);
    info->input_components = settings.Grey ? 1 : 3;
    info->in_color_space = settings.Grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(info);
    const int quality = std::clamp(settings.Quality, 1, 100);
    jpeg_set_quality(info, quality, TRUE);
    info->dct_method = quality > kFastTransformQuality ? JDCT_ISLOW : JDCT_IFAST;
    info->optimize_coding = TRUE;
    if (quality >= kFullChromaQuality)
        for (int c = 0; c < info->num_components; ++c)
            info->comp_info[c].h_samp_factor = info->comp_info[c].v_samp_factor = 1;
    if (bitmap.XResolution > 0) {
        info->density_unit = 1;
        info->X_density = UINT16(std::min(bitmap.XResolution, kMaxDensity));
        info->Y_density = UINT16(std::min(bitmap.YResolution > 0 ? bitmap.YResolution : bitmap.XResolution, kMaxDensity));
    }
    info->scan_info = script.data();
    info->num_scans = int(script.size());
}

// Everything the library touches is in plain locals, so its error exit may jump out.
bool Compress(const KitBitmapHandle& bitmap, const ProgressiveJpeg& settings, const std::vector<jpeg_scan_info>& script,
              JSAMPLE* row, Destination* destination)
{
    jpeg_compress_struct info;
    ErrorExit error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = Escape;
    error.manager.output_message = Quiet;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    destination->manager.init_destination = StartChunk;
    destination->manager.empty_output_buffer = FlushChunk;
    destination->manager.term_destination = FinishChunks;
    info.dest = &destination->manager;
    Configure(bitmap, settings, script, &info);
    jpeg_start_compress(&info, TRUE);
    JSAMPROW rows[1] = {row};
    for (int y = 0; y < bitmap.Height; ++y) {
        FillRow(bitmap, settings.Grey, y, row);
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

int EncodeProgressive(const KitBitmapHandle& bitmap, const ProgressiveJpeg& settings, QByteArray* out)
{
    if (!bitmap.Bits() || bitmap.Width <= 0 || bitmap.Height <= 0 || !out)
        return KIT_ERROR_INVALID;
    if (bitmap.Width > JPEG_MAX_DIMENSION || bitmap.Height > JPEG_MAX_DIMENSION)
        return KIT_ERROR_TOO_LARGE;
    const bool grey = settings.Grey && bitmap.BitsPerPixel == 8;
    ProgressiveJpeg used = settings;
    used.Grey = grey;
    const std::vector<jpeg_scan_info> script =
        ScanScript(std::clamp(settings.Passes, kMinPasses, kMaxPasses), grey ? 1 : 3);
    std::vector<JSAMPLE> row(std::size_t(bitmap.Width) * (grey ? 1 : 3));
    out->clear();
    auto destination = std::make_unique<Destination>();
    destination->out = out;
    if (Compress(bitmap, used, script, row.data(), destination.get()))
        return KIT_SUCCESS;
    out->clear();
    return KIT_ERROR_FILE_FORMAT;
}

} // namespace kitjpeg
