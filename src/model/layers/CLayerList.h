#pragma once

#include <list>

class CLayer;

// The document's layers, bottom first. The document owns the layers; a list
// keeps positions stable while layers are inserted or taken out around them.
using CLayerList = std::list<CLayer*>;
