/*
 * Gives OnPaint a back-buffer context; an empty paint region sets no clip.
 */
#include "platform/widgets/CPaintDC.h"

#include "platform/widgets/CWnd.h"

CPaintDC::CPaintDC(CWnd* wnd) : CDC(wnd ? &wnd->BackBuffer() : nullptr)
{
    if (wnd && !wnd->GetPaintRegion().isEmpty())
        SelectClipRgn(&wnd->GetPaintRegion());
}
