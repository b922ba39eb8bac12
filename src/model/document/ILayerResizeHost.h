#pragma once

// What the layer-resize mode needs of the main frame and its layer-resize
// tool. The main frame implements it; the model reaches no further up.

#include "platform/WinTypes.h"

class ILayerResizeHost {
public:
    virtual ~ILayerResizeHost() = default;

    // Switches to the layer-resize tool, gives it the frame to drag (the
    // current layer's rectangle) and arms it.
    virtual void ArmLayerResizeTool(const RECT& frame) = 0;
    // Resets the layer-resize tool and brings back the tool used before.
    virtual void RestorePreviousTool() = 0;
};
