/*
 * Combines a percentage field with an arrow that opens a slider in a floating window. m_nValue is
 * the shared value: typing and slider messages both set it and pass it to the notify window, while
 * SetValue changes it silently. While the slider is open the button holds the mouse capture, so it
 * receives the presses and moves meant for the slider and forwards them in the slider's
 * coordinates. Init has to run, with the button already at its final size, before the button is
 * used.
 */
#include "panels/CPopupSliderButton.h"

#include "panels/CCustomMiniDockFrameWnd.h"
#include "panels/CDibSection.h"
#include "app/CMainFrame.h"
#include "platform/Numbers.h"
#include "platform/SysColors.h"
#include "platform/widgets/CPaintDC.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <algorithm>

namespace {

constexpr int kSliderBarWidth = 102;
constexpr int kSliderBarHeight = 15;

// The main window, or the button's own window where there is none.
QWidget* MainWindowOf(QWidget* button)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (dynamic_cast<CMainFrame*>(window))
            return window;
    return button->window();
}

// Each entry holds a start x, an end x and a y, relative to (x0, y0). LineTo leaves out the end
// point as in GDI, so {4, 9, 4} covers x 4 to 8, five pixels.
void ArrowLines(CDC* dc, int x0, int y0, const int (*lines)[3], int count, COLORREF color)
{
    CPen pen(PS_SOLID, 1, color);
    CPen* old = dc->SelectObject(&pen);
    for (int i = 0; i < count; ++i) {
        dc->MoveTo(x0 + lines[i][0], y0 + lines[i][2]);
        dc->LineTo(x0 + lines[i][1], y0 + lines[i][2]);
    }
    dc->SelectObject(old);
}

} // namespace

CPopupSliderButton::CPopupSliderButton()
{
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
}

CPopupSliderButton::~CPopupSliderButton()
{
    if (CCustomMiniDockFrameWnd* frame = m_sliderBar.GetFloatingFrame()) {
        // The bar is a member of this object, but Qt deletes a widget's children along with it. It
        // is taken out of the frame first, or the frame would delete it too.
        m_sliderBar.setParent(nullptr);
        delete frame;
    }
}

BOOL CPopupSliderButton::Init(QWidget* notify)
{
    m_pNotify = notify;
    // The layout is computed once from the current size. A button of 60 by 20 gets a field 38 wide
    // and 16 high at (2, 2), and an arrow area from (39, 1) to (59, 19).
    const int l = 0, t = 0, r = width(), b = height(), h = b - t;
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("IDC_%1").arg(kEditId));
    m_edit->setFrame(false);
    m_edit->setGeometry(l + 2, t + 2, std::max(r - h - (l + 2), 0), std::max(b - 2 - (t + 2), 0));
    // A raster face asked for at 3 points comes out at its smallest size, about 8.
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(std::max(h - 6, 8));
    m_edit->setFont(font);
    // Just enough for "100%".
    m_edit->setMaxLength(4);
    m_edit->setEnabled(m_bEnabled);
    m_edit->show();
    // textEdited comes only from the user's typing, not from setText, so ShowValue can rewrite the
    // field without sending a notification.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { OnEditChanged(); });
    connect(m_edit, &QLineEdit::editingFinished, this, [this] { OnEditDone(); });
    m_rcArrow = CRect(r - h - 1, t + 1, r - 1, b - 1);
    m_sliderBar.Create(QStringLiteral("PopupSlider"), MainWindowOf(this), kSliderBarId, kSliderBarWidth,
                       kSliderBarHeight, 0, 100);
    m_sliderBar.SetOwnerButton(this);
    CCustomMiniDockFrameWnd::FloatBar(&m_sliderBar, MainWindowOf(this), CPoint(0, 0), false);
    ShowValue();
    return TRUE;
}

void CPopupSliderButton::ShowValue()
{
    if (m_edit)
        m_edit->setText(QStringLiteral("%1%").arg(m_nValue));
}

// Neither limits the value nor tells the notify window, so the caller passes 0 to 100.
void CPopupSliderButton::SetValue(int value)
{
    m_nValue = value;
    ShowValue();
}

// The source is 0 for a typed value, otherwise the lParam of the slider message that brought the
// change.
void CPopupSliderButton::Notify(LPARAM source)
{
    SendUserMessage(TargetOf(m_pNotify), UM_SLIDER_CHANGED, WPARAM(m_nValue), source);
}

// The user typed: the leading number of what the field holds, kept to 0..100.
void CPopupSliderButton::OnEditChanged()
{
    if (!m_bEnabled || !m_pNotify)
        return;
    QString text = m_edit->text().left(4);
    text.remove(QLatin1Char('%'));
    const int typed = StrToInt(text);
    m_nValue = std::clamp(typed, 0, 100);
    // The field is rewritten only when the number was out of range, as with 250, which becomes
    // 100. Otherwise the text and the cursor are left alone while the user types, and OnEditDone
    // puts the percent sign back.
    if (typed != m_nValue)
        ShowValue();
    Notify(0);
}

void CPopupSliderButton::OnEditDone()
{
    if (m_bEnabled && m_pNotify)
        ShowValue();
}

// Takes over a change sent as UM_SLIDER_CHANGED and sends it on to the notify window, which
// therefore hears from this button alone.
LRESULT CPopupSliderButton::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != UM_SLIDER_CHANGED)
        return 0;
    m_nValue = int(wParam);
    ShowValue();
    Notify(lParam);
    return 0;
}

CPoint CPopupSliderButton::ToDialog(CPoint point)
{
    // The dialog sits in another top level window, so the point goes by way of the screen.
    ClientToScreen(&point);
    const QPoint local = m_sliderBar.GetDialog().mapFromGlobal(QPoint(point.x, point.y));
    return CPoint(local.x(), local.y());
}

void CPopupSliderButton::OnLButtonDown(UINT, CPoint point) { Press(point, false); }
void CPopupSliderButton::OnLButtonDblClk(UINT, CPoint point) { Press(point, true); }

void CPopupSliderButton::Press(CPoint point, bool doubleClick)
{
    CCustomSlider* slider = m_sliderBar.GetDialog().GetSlider();
    // Brings the slider to the current value first, since typing may have changed it since it was
    // last used.
    slider->SetPos(m_nValue);
    const CPoint inDialog = ToDialog(point);
    const CPanelWnd& dialog = m_sliderBar.GetDialog();
    const bool inSlider = dialog.isVisible() && dialog.rect().contains(inDialog.x, inDialog.y);
    if (m_rcArrow.PtInRect(point) && !m_bOpen) {
        Open();
        // The slider lies in another window; with the capture, the presses and moves over it come
        // to this button, which passes them on.
        SetCapture();
    } else if (m_bOpen && inSlider) {
        slider->SetDragging(true);
        // The slider expects its own client coordinates, not the dialog's.
        const QPoint at = slider->mapFrom(&dialog, QPoint(inDialog.x, inDialog.y));
        slider->SendMouseMessage(WM_LBUTTONDOWN, MK_LBUTTON, CPoint(at.x(), at.y()));
        SetCapture();
    } else {
        // Any other press closes the slider, including one on the arrow while it is open.
        Close();
        ReleaseCapture();
        CPoint screen = point;
        ClientToScreen(&screen);
        // The capture brought this press here although it may have been aimed at another panel
        // window, so it is handed to the one under the pointer. Leaving out this window keeps
        // Press from calling itself.
        auto* under = dynamic_cast<CPanelWnd*>(QApplication::widgetAt(QPoint(screen.x, screen.y)));
        if (under && under != this) {
            const QPoint local = under->mapFromGlobal(QPoint(screen.x, screen.y));
            const CPoint at(local.x(), local.y());
            // After a double click the press is queued and runs once this handler has returned.
            // With the target as context, Qt drops the call if that window is destroyed before
            // then.
            if (doubleClick)
                QMetaObject::invokeMethod(under, [under, at] { under->SendMouseMessage(WM_LBUTTONDOWN, MK_LBUTTON, at); },
                                          Qt::QueuedConnection);
            else
                under->SendMouseMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        }
    }
    Invalidate(FALSE);
}

void CPopupSliderButton::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_bOpen)
        return;
    CCustomSlider* slider = m_sliderBar.GetDialog().GetSlider();
    const CPoint inDialog = ToDialog(point);
    const QPoint at = slider->mapFrom(&m_sliderBar.GetDialog(), QPoint(inDialog.x, inDialog.y));
    slider->SendMouseMessage(WM_MOUSEMOVE, flags, CPoint(at.x(), at.y()));
}

// Ends the drag but leaves the slider open; closing it takes another press outside it.
void CPopupSliderButton::OnLButtonUp(UINT, CPoint)
{
    m_sliderBar.GetDialog().GetSlider()->SetDragging(false);
    Invalidate(FALSE);
}

void CPopupSliderButton::Open()
{
    m_sliderBar.GetDialog().GetSlider()->SetPos(m_nValue);
    CPoint corner(width(), height());
    ClientToScreen(&corner);
    const int dialogWidth = m_sliderBar.GetDialog().width();
    // Places the slider's right edge 2 pixels left of the button's and its top 3 below: with the
    // corner at x 500 and a dialog 102 wide, it starts at 396.
    CCustomMiniDockFrameWnd::FloatBar(&m_sliderBar, MainWindowOf(this), CPoint(corner.x - dialogWidth - 2, corner.y + 3));
    m_bOpen = true;
}

// May be called when the slider is already closed. The frame is only hidden here; the destructor
// deletes it.
void CPopupSliderButton::Close()
{
    m_bOpen = false;
    if (CCustomMiniDockFrameWnd* frame = m_sliderBar.GetFloatingFrame())
        frame->ShowBar(false);
}

void CPopupSliderButton::changeEvent(QEvent* event)
{
    CPanelWnd::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    m_bEnabled = isEnabled();
    // The state can change before Init has made the field; Init then applies m_bEnabled to it.
    if (m_edit)
        m_edit->setEnabled(m_bEnabled);
    Invalidate(FALSE);
}

void CPopupSliderButton::OnPaint()
{
    CPaintDC dc(this);
    const int r = width(), b = height(), h = b;
    // Everything is drawn into this image and copied to the window in one step at the end, so no
    // half drawn button is seen.
    CDibSection image;
    if (!image.Create(r, b, 24))
        return;
    CDC* mem = image.GetDC();
    CRect rc(0, 0, r, b);
    mem->FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    mem->Draw3dRect(&rc, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    rc.DeflateRect(1, 1);
    mem->Draw3dRect(&rc, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_SCROLLBAR));
    // For a button of 60 by 20 this is (40, 2) to (58, 18).
    CRect arrow(r - h, 2, r - 2, b - 2);
    const int x0 = arrow.left, y0 = arrow.top;
    if (m_bOpen) {
        mem->Draw3dRect(&arrow, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
        arrow.DeflateRect(1, 1);
        mem->FillSolidRect(&arrow, GetSysColor(COLOR_BTNFACE));
        // One pixel right of and below the closed arrow, which makes the button look pressed.
        static const int down[][3] = {{4, 9, 4}, {5, 8, 5}, {6, 7, 6}};
        ArrowLines(mem, x0, y0, down, 3, RGB(0, 0, 0));
    } else {
        mem->Draw3dRect(&arrow, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        arrow.DeflateRect(1, 1);
        mem->Draw3dRect(&arrow, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        arrow.DeflateRect(1, 1);
        mem->FillSolidRect(&arrow, GetSysColor(COLOR_BTNFACE));
        static const int up[][3] = {{3, 8, 3}, {4, 7, 4}, {5, 6, 5}};
        static const int shadow[][3] = {{3, 8, 2}, {4, 7, 3}, {5, 6, 4}};
        static const int light[][3] = {{7, 9, 3}, {6, 8, 4}, {6, 7, 5}};
        if (m_bEnabled) {
            ArrowLines(mem, x0, y0, up, 3, RGB(0, 0, 0));
        } else {
            // The disabled arrow looks engraved: a shadow arrow with a highlight along its lower
            // right edge.
            ArrowLines(mem, x0, y0, shadow, 3, GetSysColor(COLOR_BTNSHADOW));
            ArrowLines(mem, x0, y0, light, 3, GetSysColor(COLOR_BTNHIGHLIGHT));
        }
    }
    image.Draw(&dc, 0, 0);
}
