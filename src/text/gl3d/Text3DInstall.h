#pragma once

// Puts the 3-D text into the program, once at start-up: the reader of
// ".k3d" files for the documents.

namespace text3d {

void Install();

} // namespace text3d
