/*
 * Shows a canvas in two steps: ComposeDisplay renders the whole canvas into m_bmDisplay, and Draw
 * copies the source rectangle out of it and scales that to the client. A zoom change goes through
 * SetZoom, which works out the visible size, clamps the pan, updates the source rectangle and
 * composes again. Dragging moves only the pan and the source rectangle, since the composed copy
 * already covers the canvas. Without a mask, Draw reads the image directly.
 */
#include "model/dialogs/CPreviewWnd.h"

#include "kit/KitBitmapOps.h"
#include "kit/KitPaint.h"
#include "kit/KitResize.h"
#include "model/dialogs/DialogItems.h"
#include "model/dialogs/PreviewComposition.h"
#include "platform/Numbers.h"
#include "platform/SysColors.h"
#include "platform/widgets/CPaintDC.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCheckerScreenPixels = 16;

} // namespace

CPreviewWnd::CPreviewWnd() : CWnd(nullptr)
{
    InitBitmapHandle(&m_bmDisplay);
}

CPreviewWnd::~CPreviewWnd()
{
    KitFreeBitmap(&m_bmDisplay);
}

BOOL CPreviewWnd::Create(KitBitmapHandle* image, KitBitmapHandle* mask, const RECT* rect, QWidget* parent, UINT id,
                         int placeLeft, int placeTop, int placeRight, int placeBottom, int canvasWidth,
                         int canvasHeight, int opacity)
{
    if (!rect)
        return FALSE;
    m_rcPlace = RECT{placeLeft, placeTop, placeRight, placeBottom};
    m_nCanvasWidth = std::max(canvasWidth, 0);
    m_nCanvasHeight = std::max(canvasHeight, 0);
    m_nOpacity = std::clamp(opacity, 0, 100);
    if (image) {
        if (image->ViewPerspective != 0)
            KitFixViewPerspective(image);
        m_pImage = image;
    }
    m_pMask = mask;
    const int width = std::max(int(rect->right - rect->left), 0);
    const int height = std::max(int(rect->bottom - rect->top), 0);
    m_rcClient = RECT{0, 0, width, height};
    // Half the overhang centres the view: a canvas 500 wide in a window 200 wide starts at pan
    // 150.
    m_ptPan.x = m_nCanvasWidth > width ? int((m_nCanvasWidth - width) * 0.5) : 0;
    m_ptPan.y = m_nCanvasHeight > height ? int((m_nCanvasHeight - height) * 0.5) : 0;
    // Needs the client size, canvas size and pan set above; it derives the visible size and source
    // rectangle that painting uses.
    SetZoom(1.0f, FALSE);
    setParent(parent);
    SetDlgCtrlID(this, int(id));
    setGeometry(rect->left, rect->top, width, height);
    show();
    return TRUE;
}

void CPreviewWnd::SetZoom(float zoom, BOOL redraw)
{
    // Outside the owners' range the visible size could overflow.
    m_dZoom = std::isnan(zoom) ? 1.0 : std::clamp(double(zoom), double(kMinZoom), double(kMaxZoom));
    const int clientWidth = m_rcClient.right - m_rcClient.left;
    const int clientHeight = m_rcClient.bottom - m_rcClient.top;
    // A client 200 wide at zoom 2 shows 100 canvas pixels. The canvas size caps this, which keeps
    // the upper limits in ClampPan from going negative.
    m_nVisibleWidth = std::min(int(clientWidth / m_dZoom), m_nCanvasWidth);
    m_nVisibleHeight = std::min(int(clientHeight / m_dZoom), m_nCanvasHeight);
    m_nDisplayedWidth = int(m_nCanvasWidth * m_dZoom);
    m_nDisplayedHeight = int(m_nCanvasHeight * m_dZoom);
    // The top-left corner stays where it was, as far as the canvas allows.
    ClampPan();
    UpdateSourceRect();
    // The checker cell depends on the zoom, so a new zoom needs a new composition.
    ComposeDisplay();
    if (redraw)
        Invalidate(TRUE);
}

void CPreviewWnd::ClampPan()
{
    m_ptPan.x = std::clamp(int(m_ptPan.x), 0, m_nCanvasWidth - m_nVisibleWidth);
    m_ptPan.y = std::clamp(int(m_ptPan.y), 0, m_nCanvasHeight - m_nVisibleHeight);
}

void CPreviewWnd::UpdateSourceRect()
{
    m_rcSource = RECT{m_ptPan.x, m_ptPan.y, m_ptPan.x + m_nVisibleWidth, m_ptPan.y + m_nVisibleHeight};
}

BOOL CPreviewWnd::Refresh(KitBitmapHandle* image, KitBitmapHandle* mask)
{
    m_pImage = image;
    m_pMask = mask;
    ComposeDisplay();
    Invalidate(TRUE);
    return TRUE;
}

QString CPreviewWnd::ZoomText(float zoom)
{
    // Zoom 0.125 gives 12.5, which is cut to 12.
    return FormatInt(int(zoom * 100.0f)) + QLatin1Char('%');
}

int CPreviewWnd::GetCheckerCell() const
{
    // Dividing by the zoom keeps the squares about 16 screen pixels wide: 8 canvas pixels at zoom
    // 2, 128 at 1/8.
    return std::max(int(kCheckerScreenPixels / m_dZoom + 0.5), 1);
}

bool CPreviewWnd::EnsureDisplayCopy()
{
    // Made here rather than only at Create, so a mask handed over later by
    // Refresh has a canvas to compose into.
    if (m_bmDisplay.Allocated && m_bmDisplay.Width == m_nCanvasWidth && m_bmDisplay.Height == m_nCanvasHeight)
        return true;
    return KitAllocateBitmap(&m_bmDisplay, m_nCanvasWidth, m_nCanvasHeight, 24) == 1;
}

BOOL CPreviewWnd::ComposeDisplay()
{
    // A mask of at most one pixel each way counts as nothing to compose, and the display copy
    // stays as it was.
    if (!m_pMask || (m_pMask->Width <= 1 && m_pMask->Height <= 1))
        return FALSE;
    if (!m_pImage || !EnsureDisplayCopy())
        return FALSE;
    return preview::ComposeOverChecker(&m_bmDisplay, *m_pImage, *m_pMask, m_rcPlace,
                                       preview::OpacityThreshold(m_nOpacity), GetCheckerCell());
}

CRect CPreviewWnd::GetDestinationRect() const
{
    CRect dest(m_rcClient);
    const int clientWidth = dest.Width();
    const int clientHeight = dest.Height();
    // A picture narrower than the client is centred: 100 in 200 gives left 50 and right 150. A
    // wider one fills the client, and the source rectangle does the cropping.
    if (m_nDisplayedWidth < clientWidth) {
        dest.left += int((clientWidth - m_nDisplayedWidth) * 0.5);
        dest.right = dest.left + m_nDisplayedWidth;
    }
    if (m_nDisplayedHeight < clientHeight) {
        dest.top += int((clientHeight - m_nDisplayedHeight) * 0.5);
        dest.bottom = dest.top + m_nDisplayedHeight;
    }
    return dest;
}

const KitBitmapHandle* CPreviewWnd::PictureSource() const
{
    const KitBitmapHandle* source = m_pMask ? &m_bmDisplay : m_pImage;
    return source && source->Allocated && source->Bits() ? source : nullptr;
}

BOOL CPreviewWnd::Draw(CDC* pDC)
{
    pDC->FillSolidRect(&m_rcClient, GetSysColor(COLOR_3DFACE));
    const CRect dest = GetDestinationRect();
    const KitBitmapHandle* source = PictureSource();
    if (source && !dest.IsRectEmpty()) {
        KitBitmapHandle part;
        InitBitmapHandle(&part);
        const CRect visible(m_rcSource);
        // Works on a copy, as KitResizeBitmap changes its argument in place and the source must
        // stay at canvas size.
        if (KitCopyBitmapRect(&part, source, visible.left, visible.top, visible.Width(), visible.Height()) == 1
            && KitResizeBitmap(&part, dest.Width(), dest.Height(), KIT_RESIZE_SMOOTH) == 1) {
            const RECT whole{0, 0, part.Width, part.Height};
            KitPaintBitmap(pDC, &part, &whole, nullptr, &dest, nullptr, SRCCOPY);
        }
        KitFreeBitmap(&part);
    }
    CGdiObject* oldPen = pDC->SelectStockObject(BLACK_PEN);
    // The right and bottom edges of dest are exclusive, so the frame runs at right - 1 and bottom
    // - 1 to stay within it.
    pDC->MoveTo(dest.left, dest.top);
    pDC->LineTo(dest.right - 1, dest.top);
    pDC->LineTo(dest.right - 1, dest.bottom - 1);
    pDC->LineTo(dest.left, dest.bottom - 1);
    pDC->LineTo(dest.left, dest.top);
    pDC->SelectObject(oldPen);
    return TRUE;
}

void CPreviewWnd::OnPaint()
{
    CPaintDC dc(this);
    Draw(&dc);
}

void CPreviewWnd::OnLButtonDown(UINT, CPoint point)
{
    if (!CRect(m_rcClient).PtInRect(point))
        return;
    // Capture keeps the moves and the release coming when the pointer leaves the window.
    SetCapture();
    m_ptPress = point;
    m_ptPanAtPress = m_ptPan;
    m_bDragging = TRUE;
}

void CPreviewWnd::OnMouseMove(UINT, CPoint point)
{
    if (!m_bDragging)
        return;
    // Measured from the press, not from the last move, so truncation doesn't add up. A pointer 40
    // pixels left of the press at zoom 2 moves the pan by +20.
    m_ptPan.x = m_ptPanAtPress.x + int((m_ptPress.x - point.x) / m_dZoom);
    m_ptPan.y = m_ptPanAtPress.y + int((m_ptPress.y - point.y) / m_dZoom);
    ClampPan();
    UpdateSourceRect();
    Invalidate(TRUE);
}

void CPreviewWnd::OnLButtonUp(UINT, CPoint)
{
    if (GetCapture() == this)
        ReleaseCapture();
    m_bDragging = FALSE;
}
