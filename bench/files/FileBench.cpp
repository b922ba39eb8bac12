// Opening and native saving of large one-layer documents through the
// program's own paths (OnOpenDocument, SaveNativeFile), beside the codec
// library decoding the same file to PPM. Every case runs in a process of its
// own, so each high-water mark is that case's alone.
//
//   merphoto_file_bench [folder]   (the pictures are made there once)

#include "kit/KitBitmapHandle.h"
#include "kit/KitFile.h"
#include "model/document/CPhotoDoc.h"
#include "model/edits/DocumentImport.h"
#include "platform/MessageBox.h"
#include "ProcessMemory.h"

// Magick++ pulls <assert.h> in inside its own namespace; include it first so assert stays global.
#include <cassert>
#include <Magick++.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using benchmemory::ResetPeak;
using benchmemory::StatusKb;

// Prints one table row per picture, comparing the program's open and native save with a library
// decode. The parent process only forks, waits and prints: InChild runs each piece of work in a
// child, which sends a Figures struct back through a pipe. A picture that does not exist yet is
// made in a child too, so its pixels never enter the parent's memory, which later children would
// inherit. The cases run one after another and share the output files, which are removed at the
// end.
struct Picture {
    const char* name;
    int side;
    int format;
};

constexpr Picture kPictures[] = {
    {"bench-4096.png", 4096, KIT_FORMAT_PNG},
    {"bench-10000.jpg", 10000, KIT_FORMAT_JPEG},
};

// What one case sends back to the parent.
struct Figures {
    // The struct crosses the pipe as raw bytes, so its members must stay plain values; a string or
    // a pointer would mean nothing in the parent.
    double openSeconds = 0;
    double afterOpenMb = 0;
    double saveSeconds = 0;
    double savePeakMb = 0;
    // The higher of the open and save peaks. A library decode fills in only this, openSeconds and
    // ok.
    double peakMb = 0;
    double fileMb = 0;
    bool ok = false;
};

double Mb(long kb) { return double(kb) / 1024.0; }

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A photo-like picture: smooth gradients with noise in the low bits.
bool MakePicture(const Picture& picture, const QString& path)
{
    KitBitmapHandle bitmap;
    if (KitAllocateBitmap(&bitmap, picture.side, picture.side, 24) != 1)
        return false;
    // A fixed seed gives the same noise on every run, so pictures made again have the same pixels.
    std::uint32_t seed = 12345u;
    for (int y = 0; y < picture.side; ++y) {
        BYTE* row = bitmap.Row(y);
        for (int x = 0; x < picture.side; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top four bits give 0 to 15; the low bits of such a generator repeat after short
            // periods.
            const int noise = int(seed >> 28);
            // The gradient steps once in 24 pixels and wraps past 255: a step of 250 with noise 10
            // gives 4.
            row[x * 3] = BYTE((x / 24 + noise) & 255);
            row[x * 3 + 1] = BYTE((y / 24 + noise) & 255);
            row[x * 3 + 2] = BYTE(((x + y) / 48 + noise) & 255);
        }
    }
    const bool saved = KitSaveFile(path, &bitmap, picture.format, 24, 20) == KIT_SUCCESS;
    KitFreeBitmap(&bitmap);
    return saved;
}

Figures OpenAndSave(const QString& path, const QString& target)
{
    Figures figures;
    CPhotoDoc doc;
    auto start = std::chrono::steady_clock::now();
    if (!OnOpenDocument(doc, path, DocumentRequest{}))
        return figures;
    figures.openSeconds = SecondsSince(start);
    figures.afterOpenMb = Mb(StatusKb("VmRSS"));
    // Read before ResetPeak, which discards the opening's high-water mark so that the save gets a
    // peak of its own.
    const double openPeak = Mb(StatusKb("VmHWM"));
    ResetPeak();
    start = std::chrono::steady_clock::now();
    figures.ok = doc.SaveNativeFile(target);
    figures.saveSeconds = SecondsSince(start);
    figures.fileMb = double(QFileInfo(target).size()) / (1024.0 * 1024.0);
    figures.savePeakMb = Mb(StatusKb("VmHWM"));
    figures.peakMb = std::max(openPeak, figures.savePeakMb);
    return figures;
}

// The comparator as its own command line would run it, under the system's policy.
Figures MagickDecode(const QString& path, const QString& target, const char* coder)
{
    Figures figures;
    Magick::InitializeMagick(nullptr);
    const auto start = std::chrono::steady_clock::now();
    try {
        Magick::Image image;
        // The coder prefix names the format to decode, so the library does not have to work it out
        // from the file.
        image.read(std::string(coder) + ":" + path.toStdString());
        image.write("PPM:" + target.toStdString());
        figures.ok = true;
    } catch (const Magick::Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    figures.openSeconds = SecondsSince(start);
    figures.peakMb = Mb(StatusKb("VmHWM"));
    return figures;
}

// Runs the case in a child process and reads its figures from a pipe.
Figures InChild(const std::function<Figures()>& work)
{
    int ends[2];
    if (pipe(ends) != 0)
        return {};
    // The parent has no QGuiApplication of its own when it forks; each child creates one after the
    // fork.
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        int argc = 1;
        char name[] = "merphoto_file_bench";
        char* argv[] = {name, nullptr};
        QGuiApplication app(argc, argv);
        // Messages go to stderr and are answered with OK at once, so no case waits for a user.
        SetMessageBoxHandler([](const MessageBoxRequest& box) {
            std::fprintf(stderr, "message: %s\n", box.text.toUtf8().constData());
            return IDOK;
        });
        const Figures figures = work();
        [[maybe_unused]] const auto written = write(ends[1], &figures, sizeof figures);
        // Leaves without running exit handlers or flushing stdio. The child holds a copy of the
        // parent's unflushed table text, which a normal exit would print a second time.
        _exit(0);
    }
    // The parent must drop its own write end: if the child dies before writing, the read below
    // then sees end of file instead of blocking for ever.
    close(ends[1]);
    Figures figures;
    // A short or failed read gives default figures, whose ok is false, so a crashed child shows up
    // as a failed case.
    if (read(ends[0], &figures, sizeof figures) != sizeof figures)
        figures = {};
    close(ends[0]);
    waitpid(child, nullptr, 0);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before any fork, so every child inherits it and its QGuiApplication needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QDir::temp().filePath(QStringLiteral("merphoto-file-bench"));
    QDir().mkpath(folder);
    const QString kpt = QDir(folder).filePath(QStringLiteral("saved.kpt"));
    const QString ppm = QDir(folder).filePath(QStringLiteral("decoded.ppm"));
    std::printf("| file | open | memory after open | native save | save peak | peak memory | native file | "
                "codec library decode to PPM | its peak |\n|---|---|---|---|---|---|---|---|---|\n");
    for (const Picture& picture : kPictures) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(picture.name));
        if (!QFileInfo::exists(path) &&
            !InChild([&] { return Figures{.ok = MakePicture(picture, path)}; }).ok) {
            std::fprintf(stderr, "could not make %s\n", picture.name);
            return 1;
        }
        const Figures ours = InChild([&] { return OpenAndSave(path, kpt); });
        const char* coder = picture.format == KIT_FORMAT_PNG ? "PNG" : "JPEG";
        const Figures theirs = InChild([&] { return MagickDecode(path, ppm, coder); });
        const double pixels = double(picture.side) * picture.side;
        std::printf("| %d x %d %s | %.2f s | %.0f MB (%.1f bytes a pixel) | %.2f s | %.0f MB | %.0f MB | %.0f MB | "
                    "%.2f s | %.0f MB |%s\n",
                    picture.side, picture.side, coder, ours.openSeconds, ours.afterOpenMb,
                    ours.afterOpenMb * 1024 * 1024 / pixels, ours.saveSeconds, ours.savePeakMb, ours.peakMb,
                    ours.fileMb, theirs.openSeconds, theirs.peakMb, ours.ok && theirs.ok ? "" : " (failed)");
    }
    // Only the outputs go; the source pictures stay, and the next run with this folder skips
    // making them.
    QFile::remove(kpt);
    QFile::remove(ppm);
    return 0;
}
