#pragma once

// Scanning as the main frame uses it: choose a source, ask whether scanning
// is possible, acquire one image into an empty bitmap (1 on success). The
// implementation comes with the shell.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

class IKitScanner {
public:
    virtual ~IKitScanner() = default;

    // Nonzero when a scanner source can be used.
    virtual BOOL TwainAvailable() = 0;
    virtual int SelectTwainSource() = 0;
    virtual int TwainAcquire(KitBitmapHandle* bitmap) = 0;
};
