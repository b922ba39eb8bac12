/*
 * Keeps a ready-made picture of a document's mask channel and copies it to the screen on each
 * paint. SetDocument builds it for the control's size at that moment and OnPaint does not scale,
 * so SetDocument has to be called again after a resize or a change to the mask.
 */
#include "panels/CThumbnailWnd.h"

#include "kit/KitBitmapDC.h"
#include "model/document/CPhotoDoc.h"
#include "platform/Gdi.h"
#include "platform/SysColors.h"
#include "platform/widgets/CPaintDC.h"

#include <QPainter>

#include <algorithm>

void CThumbnailWnd::Create(QWidget* parent)
{
    // Created empty; SetDocument makes no picture until the control is more than 6 pixels each
    // way.
    CreateChild(parent, kId, CRect(0, 0, 0, 0));
    show();
}

// Width and height of the document must not be 0. For 800 by 400 in a client of 106 by 86 the
// scale is min(0.125, 0.2) = 0.125, giving 100 by 50 at (3, 18).
CRect CThumbnailWnd::ThumbnailRect(int w, int h, int cw, int ch, double* scale)
{
    *scale = std::min(double(cw - 6) / w, double(ch - 6) / h);
    // A very thin document still gets a line of thumbnail.
    const int tw = std::max(1, int(w * *scale + 0.5)), th = std::max(1, int(h * *scale + 0.5));
    CRect rect(0, 0, tw, th);
    rect.OffsetRect(int((cw - tw) * 0.5), int((ch - th) * 0.5));
    return rect;
}

void CThumbnailWnd::SetDocument(const CPhotoDoc* doc)
{
    m_thumbnail = QImage();
    m_dScale = 0;
    m_rcThumbnail = CRect();
    if (doc && doc->GetWidth() > 0 && doc->GetHeight() > 0 && width() > 6 && height() > 6) {
        m_rcThumbnail = ThumbnailRect(doc->GetWidth(), doc->GetHeight(), width(), height(), &m_dScale);
        KitBitmapHandle drawn;
        InitBitmapHandle(&drawn);
        if (KitAllocateBitmap(&drawn, m_rcThumbnail.Width(), m_rcThumbnail.Height(), 24) == 1) {
            doc->GetMaskChannel().DrawMask(&drawn);
            m_thumbnail = QImage(width(), height(), QImage::Format_RGB32);
            const COLORREF face = GetSysColor(COLOR_BTNFACE);
            m_thumbnail.fill(QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
            QPainter painter(&m_thumbnail);
            painter.drawImage(m_rcThumbnail.left, m_rcThumbnail.top, KitBitmapDC::WrapRows(drawn));
        }
        // Runs whether or not the allocation succeeded, and only after the rows have been painted
        // into m_thumbnail.
        KitFreeBitmap(&drawn);
    }
    Invalidate(FALSE);
}

void CThumbnailWnd::OnPaint()
{
    CPaintDC dc(this);
    if (!isEnabled() || m_thumbnail.isNull()) {
        dc.FillSolidRect(0, 0, width(), height(), GetSysColor(COLOR_BTNFACE));
        return;
    }
    CDC source(&m_thumbnail);
    dc.BitBlt(0, 0, width(), height(), &source, 0, 0, SRCCOPY);
}
