#pragma once

// Works out a correction dialog's result away from the interface thread, so
// that a large layer never holds up the dialog. The preview keeps its own
// copies of the layer's image and coverage and of the selection; each
// request replaces the one still waiting, and the interface thread takes
// the newest finished result when it is told (ResultReady), or waits for
// the last request with Finish.
//
// Threads: the worker reads the unadjusted copy and the selection copy
// (never changed after construction) and writes only its own buffer, which
// it trades for the ready one under the lock. Unadjusted, Result and Mask
// belong to the interface thread.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <QObject>

#include "imageops/SelectionBlend.h"
#include "kit/KitBitmapHandle.h"

namespace imageops {

class CAdjustmentPreview : public QObject {
    Q_OBJECT
public:
    // Computes target from source: both 24-bit and of one size; they may be
    // the same bitmap.
    using Adjustment = std::function<void(const KitBitmapHandle& source, KitBitmapHandle* target)>;

    // image and mask: the layer's; selection: its mask is copied, null
    // without a selection; mix: how the selection weighs the result. Throws
    // std::bad_alloc when the copies do not fit in memory.
    CAdjustmentPreview(const KitBitmapHandle& image, const KitBitmapHandle& mask, const SelectionPlacement& selection,
                       SelectionMix mix);
    ~CAdjustmentPreview() override;
    CAdjustmentPreview(const CAdjustmentPreview&) = delete;
    CAdjustmentPreview& operator=(const CAdjustmentPreview&) = delete;

    void Request(Adjustment adjustment);
    // Waits until the last request is worked out and takes its result.
    void Finish();

    KitBitmapHandle* Unadjusted() { return &m_unadjusted; }
    KitBitmapHandle* Result() { return &m_result; }
    const KitBitmapHandle& GetResult() const { return m_result; }
    KitBitmapHandle* Mask() { return &m_mask; }
    const SelectionPlacement& Selection() const { return m_selection; }

    // The whole correction on one bitmap, as the worker runs it: within the
    // selection and weighted by it when there is one.
    static void Compute(const KitBitmapHandle& unadjusted, KitBitmapHandle* target, const SelectionPlacement& selection,
                        SelectionMix mix, const Adjustment& adjustment);

Q_SIGNALS:
    // A newer result is in Result().
    void ResultReady();

private:
    void FreeBitmaps();
    void Run();
    // Takes the ready result into Result(); false when there was none.
    bool TakeReady();

    KitBitmapHandle m_unadjusted, m_mask, m_selectionMask;
    KitBitmapHandle m_result, m_ready, m_work;
    SelectionPlacement m_selection;
    const SelectionMix m_mix;

    std::mutex m_lock;
    std::condition_variable m_wake;
    Adjustment m_pending;
    unsigned m_nRequested = 0;  // requests made
    unsigned m_nReady = 0;      // the request whose result is in m_ready
    unsigned m_nTaken = 0;      // the request whose result is in m_result
    bool m_bStop = false;
    std::thread m_worker;
};

} // namespace imageops
