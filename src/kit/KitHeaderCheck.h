#pragma once

// Headers whose stated lengths the codec library believes before it reads:
// some of its coders allocate what a header states, in gigabytes, before
// finding the file too short. Such a file is refused here as damaged.

#include <QByteArray>

namespace kitheader {

// True when the header of bytes, read by the named coder, states more data
// than the bytes hold.
bool StatesMoreThanFile(const char* coder, const QByteArray& bytes);

} // namespace kitheader
