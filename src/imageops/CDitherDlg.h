#pragma once

// The colour reduction of a mode change: the user picks a dithering method
// and a palette kind, every choice is applied at once to the whole image,
// its colours are written into the document's palette and the reduced image
// is shown in the zoomable preview and, while "ﾌﾟﾚﾋﾞｭｰ" is ticked, in the
// view through the preview callback. The result stays with the dialog until
// the dialog object is destroyed, so the caller reads it after the dialog
// ended, whether the preview was ticked or not.
//
// Threads: a reduction of a large image takes a while, so each runs on a
// worker that reads only the source copy (never changed after the
// constructor) and its own result and palette; the interface thread takes
// the finished result over, one job at a time, and a choice made meanwhile
// starts when the running job ends. OK waits for the last choice's result;
// the destructor waits for a running job.

#include <functional>
#include <future>
#include <optional>

#include <QDialog>

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

class CPreviewWnd;
class CPreviewZoomBar;
class QCheckBox;
class QComboBox;

namespace imageops {

class CDitherDlg : public QDialog {
public:
    enum : int {
        IDD = 376,
        IDC_DITHER = 1491,
        IDC_PALETTE = 1492,
        IDC_PREVIEW = 1493,
        IDC_ZOOM_OUT = 1494,
        IDC_ZOOM_IN = 1495,
        IDC_ZOOM_TEXT = 1496,
        IDC_PREVIEW_PLACE = 1497,
        IDC_PREVIEW_WINDOW = 1139,
    };
    static constexpr int kPreviewSide = 240;

    // What the view is given to show: the layer's image and mask.
    using PreviewSink = std::function<void(const KitBitmapHandle& image, const KitBitmapHandle& mask)>;

    // image and mask are copied; palette is the document's, rewritten by
    // every application.
    CDitherDlg(int mode, const KitBitmapHandle& image, const KitBitmapHandle& mask, RECT layerRect, int docWidth,
               int docHeight, RGBQUAD* palette, PreviewSink view, int opacity, QWidget* parent = nullptr);
    ~CDitherDlg() override;

    // The reduced image of the last choice, 24 bits.
    const KitBitmapHandle& GetResult() const { return m_bmResult; }
    CPreviewWnd* GetPreviewWindow() const { return m_pPreview; }

    // Reduces with the lists' choice and shows the result once it is done.
    void Apply();
    // Until the result of the lists' present choice is shown.
    void WaitForResult();
    // OK, as QDialog's.
    void accept() override;

private:
    struct Choice {
        int dither = 0;
        int paletteKind = 0;
    };
    struct Reduction {
        KitBitmapHandle image{};
        RGBQUAD palette[256] = {};
        bool ok = false;
    };
    void Start(Choice choice);
    // The running job's result (waiting for it), then the next queued choice.
    void Collect();
    void Show(Reduction& reduction);
    void SetPreviewOn(bool on);

    int m_nMode;
    RGBQUAD* m_pPalette;
    PreviewSink m_view;
    KitBitmapHandle m_bmSource;
    KitBitmapHandle m_bmResult;
    KitBitmapHandle m_bmMask;
    bool m_bPreview = true;
    std::future<Reduction> m_job;
    std::optional<Choice> m_queued;
    QComboBox* m_dither;
    QComboBox* m_palette;
    QCheckBox* m_preview;
    CPreviewZoomBar* m_zoomBar;
    CPreviewWnd* m_pPreview = nullptr;
};

} // namespace imageops
