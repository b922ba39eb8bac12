#pragma once

// What a selection needs of the document and view it is bound to. The view
// implements it; tests use a stand-in. The model never reaches further up.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

class RegionHost {
public:
    virtual ~RegionHost() = default;

    // The canvas size in pixels.
    virtual CSize DocumentSize() const = 0;
    // 0 RGB, 1 indexed 256, 2 greyscale, 3 to 5 indexed 16, 4 and 2 colours.
    virtual int ColorMode() const = 0;
    // Merges a floating selection into its layer; TRUE when there was one.
    virtual BOOL DropFloatingSelection() = 0;
    // The stroke buffer paints only where this canvas-sized mask is not 0.
    virtual void SetStrokeGate(const KitBitmapHandle* gate) = 0;
    // Around long mask operations.
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}

    // The wait cursor of a host, if there is one, for a scope.
    class WaitCursor {
    public:
        explicit WaitCursor(RegionHost* host) : m_host(host)
        {
            if (m_host)
                m_host->BeginWaitCursor();
        }
        ~WaitCursor()
        {
            if (m_host)
                m_host->EndWaitCursor();
        }
        WaitCursor(const WaitCursor&) = delete;
        WaitCursor& operator=(const WaitCursor&) = delete;

    private:
        RegionHost* m_host;
    };
};
