#pragma once

// A progress display the user can interrupt (Esc during a long load). The
// document asks a progress sink for it; a sink without it cannot be cancelled.

class ICancelProgress {
public:
    virtual ~ICancelProgress() = default;

    // Polled once per band of rows; true stops the operation cleanly.
    virtual bool IsCancelRequested() const = 0;
};
