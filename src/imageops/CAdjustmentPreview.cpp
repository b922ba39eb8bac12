/*
 * Runs corrections on a worker thread and hands the results over by swapping bitmaps: the worker
 * fills m_work and trades it for m_ready, and TakeReady trades m_ready for m_result, so no pixels
 * are copied under the lock. Three counters number the latest request, the ready result and the
 * taken one. One condition variable serves both directions, waking the worker for a request and
 * Finish for a result.
 */
#include "imageops/CAdjustmentPreview.h"

#include <new>
#include <utility>

#include "kit/KitBitmapOps.h"

namespace imageops {

CAdjustmentPreview::CAdjustmentPreview(const KitBitmapHandle& image, const KitBitmapHandle& mask,
                                       const SelectionPlacement& selection, SelectionMix mix)
    : m_selection(selection), m_mix(mix)
{
    // All six are initialised before the first copy, because FreeBitmaps releases all of them even
    // when copying stopped partway.
    for (KitBitmapHandle* b : {&m_unadjusted, &m_mask, &m_selectionMask, &m_result, &m_ready, &m_work})
        InitBitmapHandle(b);
    bool copied = KitCopyBitmap(&m_unadjusted, &image) == 1 && KitCopyBitmap(&m_mask, &mask) == 1 &&
                  KitCopyBitmap(&m_result, &image) == 1 && KitCopyBitmap(&m_ready, &image) == 1 &&
                  KitCopyBitmap(&m_work, &image) == 1;
    if (selection.mask) {
        copied = copied && KitCopyBitmap(&m_selectionMask, selection.mask) == 1;
        m_selection.mask = &m_selectionMask;
    }
    if (!copied) {
        // A constructor that throws gets no destructor call, so the bitmaps are released here.
        FreeBitmaps();
        throw std::bad_alloc();
    }
    m_worker = std::thread([this] { Run(); });
}

void CAdjustmentPreview::FreeBitmaps()
{
    for (KitBitmapHandle* b : {&m_unadjusted, &m_mask, &m_selectionMask, &m_result, &m_ready, &m_work})
        KitFreeBitmap(b);
}

CAdjustmentPreview::~CAdjustmentPreview()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_bStop = true;
    }
    m_wake.notify_all();
    // A computation in progress still uses the bitmaps, so they are freed only after the join.
    m_worker.join();
    FreeBitmaps();
}

void CAdjustmentPreview::Request(Adjustment adjustment)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_pending = std::move(adjustment);
        ++m_nRequested;
    }
    m_wake.notify_all();
}

void CAdjustmentPreview::Finish()
{
    {
        std::unique_lock<std::mutex> hold(m_lock);
        // If requests 4 and 5 arrive while 3 is computed, 5 replaces 4 and m_nReady goes from 3 to
        // 5, which ends the wait. Without any request both are 0 and it returns at once.
        m_wake.wait(hold, [this] { return m_nReady == m_nRequested; });
    }
    TakeReady();
}

void CAdjustmentPreview::Compute(const KitBitmapHandle& unadjusted, KitBitmapHandle* target,
                                 const SelectionPlacement& selection, SelectionMix mix, const Adjustment& adjustment)
{
    if (!selection.mask) {
        adjustment(unadjusted, target);
        return;
    }
    // The target still holds an older result, so the pixels outside the selection have to be reset
    // first.
    KitCopyBitmapData(target, &unadjusted);
    ApplyWithinSelection(
        target, selection, [&adjustment](KitBitmapHandle* crop) { adjustment(*crop, crop); }, mix);
}

void CAdjustmentPreview::Run()
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_bStop || m_pending; });
        if (m_bStop)
            return;
        const Adjustment adjustment = std::exchange(m_pending, nullptr);
        // Read under the same lock as the adjustment, so the number belongs to it even if a new
        // request arrives during Compute.
        const unsigned request = m_nRequested;
        hold.unlock();
        Compute(m_unadjusted, &m_work, m_selection, m_mix, adjustment);
        hold.lock();
        std::swap(m_work, m_ready);
        m_nReady = request;
        m_wake.notify_all();
        QMetaObject::invokeMethod(
            this, [this] {
                if (TakeReady())
                    Q_EMIT ResultReady();
            },
            Qt::QueuedConnection);
    }
}

bool CAdjustmentPreview::TakeReady()
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Finish may already have taken this result; the queued call then stops here and emits no
    // signal.
    if (m_nReady == m_nTaken)
        return false;
    std::swap(m_ready, m_result);
    m_nTaken = m_nReady;
    return true;
}

} // namespace imageops
