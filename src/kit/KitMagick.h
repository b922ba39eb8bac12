#pragma once

// Start-up and guard rails of the codec library: one initialisation for the
// process, resource limits that make a hostile file fail instead of exhausting
// the machine, and a policy that keeps every coder but ours out of reach.

#include <string>

namespace MagickCore { struct _ImageInfo; }

namespace kitmagick {

// Initialises the library once, from any thread; later calls return at once.
void EnsureInitialised();

// True when the coder is one of ours and decodes without an outside program.
bool IsUsableCoder(const std::string& coder);

// Gives a decode on this image a wall-clock budget: the library's own time
// limit counts from the first image of the process and ends the process, so
// each decode gets a deadline of its own through the progress monitor.
void SetDecodeDeadline(MagickCore::_ImageInfo* info, int seconds);
// True when the deadline set on the decode has passed (a cut-short decode).
bool DeadlinePassed(const MagickCore::_ImageInfo* info);

constexpr int kDecodeSeconds = 60;

} // namespace kitmagick
