#pragma once

// What the display cache needs of the canvas view that shows its document.
// The view implements it; tests use a stand-in. The model reaches no further
// up than this.

#include "platform/UserMessage.h"

class IPhotoViewSink : public CMessageTarget {
public:
    // The zoom factor, 1/8 to 16 (1.0 = 100 %). Read on the user-interface
    // thread when a render starts; the view stops the render before it
    // changes the zoom.
    virtual double GetZoom() const = 0;

    // Asks for a repaint of the whole view, without erasing. Called on the
    // render workers after every tile, by several at once, so an
    // implementation only queues the repaint for its own thread.
    virtual void InvalidateView() = 0;

    // OnUserMessage receives UM_RENDER_DONE (both parameters 0) on the view's
    // thread once a render has finished every tile.
};
