#pragma once

#include "platform/CDC.h"

class CWnd;

// The device context of OnPaint: the back buffer clipped to the area being
// painted.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
};
