#pragma once

#include "platform/CDC.h"

class CWnd;

// A device context on a window's back buffer outside painting. When it goes
// out of scope the window shows what was drawn.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

private:
    CWnd* m_wnd;
};
