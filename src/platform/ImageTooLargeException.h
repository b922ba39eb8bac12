#pragma once

// Raised while reading a native document whose canvas, layer or block is
// beyond the program's size limit, so the reader can say the image is too
// large rather than that the file is damaged.

#include "platform/ArchiveException.h"

class CImageTooLargeException : public CException {
public:
    const char* what() const noexcept override { return "image beyond the size limit"; }
};
