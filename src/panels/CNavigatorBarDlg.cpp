/*
 * Shows the active view's zoom as text, slider position and preview, and turns input on those
 * controls into zoom changes. Slider and typed input pass through the conversion functions to
 * ZoomTo, whereas the buttons use the view's own zoom steps and then refresh the page. At idle,
 * FollowActiveView compares the view with the values last shown and updates what differs.
 * OnInitDialog must run before the controls are used, since it creates them.
 */
#include "panels/CNavigatorBarDlg.h"

#include "platform/Numbers.h"
#include "platform/SysColors.h"
#include "platform/widgets/CPaintDC.h"
#include "view/CPhotoView.h"

#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

CNavigatorBarDlg::CNavigatorBarDlg() : CBarPageDlg(kTemplateId) {}

// Two straight lines meet at position 127, which is 100 %. Position 64 gives about 56.6 %;
// position 191 gives 100 + int(755.9) = 855 %, since the upper half moves in whole percents.
double CNavigatorBarDlg::ZoomFromSlider(int pos)
{
    if (pos <= 0)
        return 12.5;
    if (pos >= 255)
        return 1600.0;
    if (pos == 127)
        return 100.0;
    if (pos < 127)
        return pos * 0.6889763779527559 + 12.5;
    return 100.0 + int(1500.0 * (pos - 127) / 127);
}

// Not an exact inverse of ZoomFromSlider, so a position needn't survive a round trip: 200 % gives
// 127 + int(25600 / 1700) = 142, but position 142 stands for 277 %.
int CNavigatorBarDlg::SliderFromZoom(double z)
{
    if (z > 1600.0)
        return -1;
    if (z == 1600.0)
        return 255;
    if (z > 100.0)
        return 127 + int(double(int(128 * z)) / 1700);
    if (z == 100.0)
        return 127;
    if (z > 12.5)
        return int(z * 126 * 0.008888888888888889);
    return 0;
}

// Empty text means 100 %, and values outside 12.5 to 1600 are pulled to the nearest end. The
// position has its own scale here: 50 gives int(37.5 * 1.4514) = 54, and 200 gives int(8.47 + 127)
// = 135.
double CNavigatorBarDlg::ZoomFromText(const QString& text, int* pos)
{
    if (text.trimmed().isEmpty()) {
        *pos = 127;
        return 100.0;
    }
    const double z = StrToDouble(text);
    if (z < 12.5) {
        *pos = 0;
        return 12.5;
    }
    if (z >= 1600.0) {
        *pos = 255;
        return 1600.0;
    }
    if (z == 100.0)
        *pos = 127;
    else if (z < 100.0)
        *pos = int((z - 12.5) * 1.4514285714285715);
    else
        *pos = int((z - 100.0) * 0.08466666666666667 + 127);
    return z;
}

QString CNavigatorBarDlg::ZoomText(double percent)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", percent);
    return QString::fromLatin1(text);
}

void CNavigatorBarDlg::OnInitDialog(ViewSource activeView)
{
    m_activeView = std::move(activeView);
    m_zoomOut = new QPushButton(QStringLiteral("-"), this);
    m_zoomIn = new QPushButton(QStringLiteral("+"), this);
    m_zoomOut->setObjectName(QString::number(IDC_ZOOM_OUT));
    m_zoomIn->setObjectName(QString::number(IDC_ZOOM_IN));
    QObject::connect(m_zoomOut, &QPushButton::clicked, this, [this] { OnZoomButton(false); });
    QObject::connect(m_zoomIn, &QPushButton::clicked, this, [this] { OnZoomButton(true); });
    m_zoomText = new QLineEdit(this);
    m_zoomText->setObjectName(QString::number(IDC_ZOOM_TEXT));
    QObject::connect(m_zoomText, &QLineEdit::returnPressed, this, [this] { OnZoomTyped(); });
    m_preview.Create(this);
    m_slider.Create(CRect(0, 0, 90, 17), this, IDC_SLIDER);
    m_slider.SetRange(0, 255);
    m_slider.SetPos(127);
    // Set before the OnSize call, which would otherwise return without placing the controls.
    // Earlier size messages are skipped because the child widgets don't exist yet.
    m_bInitialised = true;
    OnSize(SIZE_RESTORED, width(), height());
    UpdateView(m_activeView ? m_activeView() : nullptr);
}

void CNavigatorBarDlg::UpdateView(CPhotoView* view)
{
    m_view = view;
    if (!m_bInitialised)
        return;
    m_preview.SetView(view);
    UpdateZoomDisplay();
    // These three values are what FollowActiveView compares against; without them each idle pass
    // would rebuild the thumbnail.
    m_dShownZoom = view ? view->GetZoom() : 0;
    m_ptShownScroll = view ? view->GetScrollPosition() : CPoint();
    m_nShownRender = view ? view->GetRenderDoneCount() : -1;
    EnableControls();
}

void CNavigatorBarDlg::FollowActiveView()
{
    CPhotoView* active = m_activeView ? m_activeView() : nullptr;
    // A different view, a new zoom or a finished render needs a full rebuild. Scrolling alone just
    // moves the rectangle, which spares redrawing the thumbnail.
    if (active != m_view.data() || (active && (active->GetZoom() != m_dShownZoom ||
                                               active->GetRenderDoneCount() != m_nShownRender))) {
        UpdateView(active);
    } else if (active && active->GetScrollPosition() != m_ptShownScroll) {
        m_ptShownScroll = active->GetScrollPosition();
        m_preview.UpdateViewRect();
    }
    // Runs on every pass, so the controls are also disabled when the view has been destroyed:
    // m_view is then null by itself and equals a null active view, and no update is triggered
    // above.
    EnableControls();
}

void CNavigatorBarDlg::EnableControls()
{
    const double zoom = m_view ? m_view->GetZoom() : 0;
    // GetZoom is a factor, not a percentage: 16.0 is 1600 % and 0.125 is 12.5 %.
    m_zoomIn->setEnabled(m_view && zoom < 16.0);
    m_zoomOut->setEnabled(m_view && zoom > 0.125);
    m_zoomText->setEnabled(m_view != nullptr);
    if (!m_view)
        m_zoomText->clear();
    m_slider.setEnabled(m_view != nullptr);
}

void CNavigatorBarDlg::UpdateZoomDisplay()
{
    if (!m_view)
        return;
    const double percent = m_view->GetZoom() * 100.0;
    m_zoomText->setText(ZoomText(percent));
    if (const int pos = SliderFromZoom(percent); pos >= 0)
        m_slider.SetPos(pos);
}

void CNavigatorBarDlg::ZoomTo(double percent)
{
    if (!m_view)
        return;
    CRect client;
    m_view->GetClientRect(&client);
    // The image point at the middle of the window is worked out before the zoom changes, because
    // the conversion depends on the current zoom and scroll position.
    CPoint centre(client.right / 2, client.bottom / 2);
    m_view->AddScrollOffset(&centre);
    m_view->ClientToImage(&centre, FALSE);
    m_view->SetZoomAt(percent / 100.0, centre.x, centre.y);
    m_zoomText->setText(ZoomText(percent));
    m_preview.SetView(m_view);
    // Recorded so that the next idle pass doesn't take this zoom for an outside change. The render
    // count is left alone, so a render that finishes later still refreshes the thumbnail.
    m_dShownZoom = m_view->GetZoom();
    m_ptShownScroll = m_view->GetScrollPosition();
}

void CNavigatorBarDlg::OnZoomTyped()
{
    int pos = 127;
    const double percent = ZoomFromText(m_zoomText->text(), &pos);
    ZoomTo(percent);
    m_slider.SetPos(pos);
}

void CNavigatorBarDlg::OnZoomButton(bool in)
{
    if (!m_view)
        return;
    in ? m_view->OnViewZoomIn() : m_view->OnViewZoomOut();
    UpdateView(m_view);
    // Clicking the button may have taken the focus; this returns the keyboard to the image.
    m_view->setFocus();
}

LRESULT CNavigatorBarDlg::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == UM_SLIDER_CHANGED) {
        ZoomTo(ZoomFromSlider(int(wParam)));
        return 1;
    }
    return CBarPageDlg::OnUserMessage(msg, wParam, lParam);
}

void CNavigatorBarDlg::OnSize(UINT type, int cx, int cy)
{
    CBarPageDlg::OnSize(type, cx, cy);
    if (!m_bInitialised)
        return;
    // At 204 by 128 the preview is 195 by 99 at (5, 4). Below it, zoom-out spans x 74 to 94, the
    // slider 94 to 184 and zoom-in 184 to 204, so the buttons touch the slider's ends.
    m_preview.SetGeometryNow(5, 4, cx - 9, cy - 29);
    m_slider.SetGeometryNow(cx - 110, cy - 15, 90, 17);
    m_zoomText->setGeometry(0, cy - 18, 60, 17);
    m_zoomOut->setGeometry(cx - 130, cy - 18, 20, 17);
    m_zoomIn->setGeometry(cx - 20, cy - 18, 20, 17);
}

void CNavigatorBarDlg::OnPaint()
{
    CPaintDC dc(this);
    dc.FillSolidRect(0, 0, width(), height(), GetSysColor(COLOR_BTNFACE));
    DrawSunkenFrame(&dc, 0, 0, width(), height() - 19);
}
