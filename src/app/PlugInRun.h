#pragma once

// One run of an effect plug-in on the current layer of a document window:
// the floating selection merged for the run and put back when the result is
// not taken, the data block filled from the layer and the selection, and
// the plug-in's result checked before it reaches the layer.

#include "app/merovel_plugin.h"

class IActiveDocumentWindow;

// interface11: the plug-in answers its result through MEROVEL_RESULT.
void RunPlugIn(IActiveDocumentWindow& window, MerovelPluginMain entry, bool interface11);
