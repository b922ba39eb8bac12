#pragma once

// Shared pieces of the save option dialog tests: bitmaps, a writer that
// records what a dialog asked to write (and writes it), and running a
// dialog through the modal hook with a script of control changes.

#include "kit/KitBitmapHandle.h"
#include "kit/KitFile.h"
#include "model/dialogs/CSaveOptionDlg.h"
#include "model/dialogs/DialogItems.h"
#include "platform/widgets/ModalDialog.h"

#include <QDialog>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace savedlgtest {

struct Bitmap {
    KitBitmapHandle h;
    Bitmap() { InitBitmapHandle(&h); }
    ~Bitmap() { KitFreeBitmap(&h); }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    KitBitmapHandle* get() { return &h; }
    KitBitmapHandle* operator->() { return &h; }
};

// A 24-bit picture with many colours (red across, green down, blue mixed).
void FillColours(KitBitmapHandle* bitmap, int width, int height);
// An 8-bit coverage with value (x * 16 + y) & 255.
void FillCoverage(KitBitmapHandle* bitmap, int width, int height);
// No palette, or one of grey levels only.
bool IsGreyPalette(const KitBitmapHandle& bitmap);
// count distinct colours.
std::vector<RGBQUAD> DistinctPalette(int count);

struct WriteRequest {
    QString path;
    int format = 0;
    int bits = 0;
    int quality = 0;
    std::optional<KitSaveOptions> options;
    std::shared_ptr<Bitmap> bitmap;  // a copy of what was handed over
};

// Records every write and passes it on to KitSaveFile (or answers a fixed result).
class RecordingWriter {
public:
    CSaveOptionDlg::Writer Writer();
    void FailWith(int result) { m_result = result; }
    const std::vector<WriteRequest>& Requests() const { return m_requests; }
    // The only request; fails the test when there was not exactly one.
    const WriteRequest& Only() const;

private:
    std::vector<WriteRequest> m_requests;
    std::optional<int> m_result;
};

// Read back with the codec library: whether a GIF file is interlaced, and a
// file's compression as the library names it ("LZW", "RLE", "None", ...).
bool IsInterlacedFile(const QString& path);
std::string CompressionOf(const QString& path);

// Shows the dialog through DoModal; script sets the controls, then the hook
// answers answer. DoModal's result.
int RunDialog(CSaveOptionDlg* dialog, const std::function<void(QDialog*)>& script, int answer = IDOK);

template <class T>
T* Item(const QWidget* dialog, int id)
{
    T* item = GetDlgItem<T>(dialog, id);
    EXPECT_NE(item, nullptr) << "control " << id;
    return item;
}

} // namespace savedlgtest
