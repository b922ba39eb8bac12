#pragma once

// The layer bar's list of layers, which must redraw after every change of a
// document's layer list. The layer bar implements it.

class ILayerListView {
public:
    virtual ~ILayerListView() = default;

    virtual void RepaintLayerList() = 0;
};
