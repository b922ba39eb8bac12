/*
 * Opens a context on a window's buffer and requests display when destroyed.
 */
#include "platform/widgets/CClientDC.h"

#include "platform/widgets/CWnd.h"

CClientDC::CClientDC(CWnd* wnd) : CDC(wnd ? &wnd->BackBuffer() : nullptr), m_wnd(wnd) {}

CClientDC::~CClientDC()
{
    if (m_wnd)
        m_wnd->ShowBackBuffer();
}
