/*
 * Edits the foreground or background tool colour with R, G and B controls, a K control for grey
 * documents, and a spectrum strip. ToolColors holds the colours: the input handlers work out a new
 * one and set it there, and the listener registered by the constructor calls Refresh to bring
 * sliders, edits and swatches in line. m_nSelected says which of the two colours is being edited,
 * and m_typing marks the edit whose text Refresh should leave alone if it can.
 */
#include "panels/CColorBarDlg.h"

#include "app/CMainFrame.h"
#include "model/dialogs/DialogItems.h"
#include "model/document/PaletteHelpers.h"
#include "panels/CColorSlider.h"
#include "panels/CImageList.h"
#include "platform/CBrush.h"
#include "platform/CPen.h"
#include "platform/Gdi.h"
#include "platform/Numbers.h"
#include "platform/SysColors.h"
#include "platform/UserMessages.h"
#include "view/CMainFrameViewHost.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace {

constexpr UINT IDB_SPECTRUM = 209;
constexpr UINT IDC_EYEDROPPER = 278;
constexpr std::array<const char*, 4> kLabels = {"R", "G", "B", "K"};
// K shares the top row with R, as ShowGreyControls shows either K or the other three.
constexpr std::array<int, 4> kRowY = {5, 26, 47, 5};
constexpr CRect kSwatchArea{4, 3, 38, 37};

// The spectrum with its light-grey ground in the button face colour.
QImage LoadSpectrum()
{
    // With 32 bits a pixel, a scan line can be read and written as an array of QRgb below.
    QImage image = LoadResBitmap(IDB_SPECTRUM).convertToFormat(QImage::Format_RGB32);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const QRgb ground = qRgb(192, 192, 192);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0xFFFFFF) == (ground & 0xFFFFFF))
                row[x] = qRgb(GetRValue(face), GetGValue(face), GetBValue(face));
    }
    return image;
}

} // namespace

CColorBarDlg::CColorBarDlg(CMainFrame* frame, ToolColors& colors, QWidget* parent)
    : CBarPageDlg(IDD, parent), m_pFrame(frame), m_colors(colors),
      m_nColorListener(colors.AddListener([this](ToolColors::Which) { Refresh(); })), m_spectrum(LoadSpectrum())
{
    setMouseTracking(true);
    for (int channel = 0; channel < 4; ++channel) {
        const size_t i = size_t(channel);
        m_labels[i] = new QLabel(QString::fromLatin1(kLabels[i]), this);
        ::SetDlgCtrlID(m_labels[i], kLabelIds[i]);
        m_labels[i]->setGeometry(42, kRowY[i], 10, 15);
        m_sliders[i] = new CColorSlider(this);
        m_sliders[i]->SetDlgCtrlID(UINT(kSliderIds[i]));
        m_sliders[i]->Create(CRect(53, kRowY[i], 161, kRowY[i] + 15), this, channel, RGB(0, 0, 0));
        m_edits[i] = new QLineEdit(this);
        ::SetDlgCtrlID(m_edits[i], kEditIds[i]);
        m_edits[i]->setGeometry(161, kRowY[i] - 2, 32, 18);
        // Lets through a minus sign and up to four digits, so numbers outside 0 to 255 can be
        // typed; OnEditChange clamps them.
        m_edits[i]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,4}")),
                                                                 m_edits[i]));
        // textEdited comes from the user's typing and not from setText, so Refresh can write the
        // edits without starting another change.
        connect(m_edits[i], &QLineEdit::textEdited, this, [this, channel] { OnEditChange(channel); });
    }
    ShowGreyControls(false);
    Refresh();
}

CColorBarDlg::~CColorBarDlg()
{
    // The listener captures this page, so it has to be removed before the page is gone. The
    // ToolColors object must therefore outlive the page.
    m_colors.RemoveListener(m_nColorListener);
}

void CColorBarDlg::ShowGreyControls(bool grey)
{
    for (int channel = 0; channel < 4; ++channel) {
        // In grey mode this holds for the K channel alone, otherwise for the three colour
        // channels.
        const bool shown = (channel == CColorSlider::Grey) == grey;
        m_labels[size_t(channel)]->setVisible(shown);
        m_sliders[size_t(channel)]->setVisible(shown);
        m_edits[size_t(channel)]->setVisible(shown);
    }
}

void CColorBarDlg::OnDocumentChanged(int colorMode)
{
    const bool wasGrey = IsGrey();
    m_nColorMode = colorMode;
    // The bar calls this on its updates, so nothing is redrawn unless the page really changes
    // between grey and colour.
    if (wasGrey == IsGrey())
        return;
    ShowGreyControls(IsGrey());
    Invalidate(FALSE);
}

COLORREF CColorBarDlg::Shown(COLORREF colour) const
{
    if (!IsGrey())
        return colour;
    const int grey = GreyLevel(colour);
    return RGB(grey, grey, grey);
}

// The sliders and the edits show the selected colour; an edit being typed
// into keeps a text that reads as its value.
void CColorBarDlg::Refresh()
{
    const COLORREF colour = m_colors.Get(SelectedWhich());
    // K runs against the grey level: level 0 gives 255 and level 200 gives 55.
    const int values[] = {GetRValue(colour), GetGValue(colour), GetBValue(colour), 255 - GreyLevel(colour)};
    for (int channel = 0; channel < 4; ++channel) {
        m_sliders[size_t(channel)]->SetColor(colour);
        QLineEdit* edit = m_edits[size_t(channel)];
        const QString text = FormatInt(values[channel]);
        // Rewriting the edit in use would disturb the typing. With a value of 7 a typed "007"
        // stays, while a typed "300" was clamped to 255, no longer reads as the value and is
        // replaced.
        const bool typed = channel == m_typing && (edit->text().isEmpty() || StrToInt(edit->text()) == values[channel]);
        if (edit->text() != text && !typed)
            edit->setText(text);
    }
    Invalidate(FALSE);
}

// In grey mode k alone counts and the three colour arguments are ignored, so k = 55 sets all three
// to 200; in colour mode k is ignored.
void CColorBarDlg::Compose(int red, int green, int blue, int k)
{
    if (IsGrey())
        red = green = blue = 255 - k;
    m_colors.Set(SelectedWhich(), RGB(red, green, blue));
}

void CColorBarDlg::OnEditChange(int channel)
{
    QLineEdit* edit = m_edits[size_t(channel)];
    // An emptied edit waits for its new number.
    if (edit->text().isEmpty() || edit->text() == QStringLiteral("-"))
        return;
    const int value = std::clamp(StrToInt(edit->text()), 0, 255);
    const COLORREF colour = m_colors.Get(SelectedWhich());
    // The channels not being typed into keep the values of the current colour.
    int rgbk[] = {GetRValue(colour), GetGValue(colour), GetBValue(colour), 255 - GreyLevel(colour)};
    rgbk[channel] = value;
    // Set just around Compose, because the listener runs Refresh as a result of the colour being
    // set. Afterwards -1 matches no channel.
    m_typing = channel;
    Compose(rgbk[0], rgbk[1], rgbk[2], rgbk[3]);
    m_typing = -1;
}

void CColorBarDlg::OnSlider(int channel, int value)
{
    int rgb[] = {m_sliders[0]->GetValue(0), m_sliders[1]->GetValue(1), m_sliders[2]->GetValue(2)};
    // The K slider's stored value is treated as a grey level and turned into K here, whereas its
    // message already carries K and is used below as it is.
    int k = 255 - m_sliders[CColorSlider::Grey]->GetValue(CColorSlider::Grey);
    if (channel == CColorSlider::Grey)
        k = value;
    else
        rgb[channel] = value;
    Compose(rgb[0], rgb[1], rgb[2], k);
}

LRESULT CColorBarDlg::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The limit on wParam keeps the channel a valid index for the arrays in OnSlider.
    if (msg == UM_CHANNEL_SLIDER && wParam < 4) {
        OnSlider(int(wParam), int(lParam));
        return 0;
    }
    return CBarPageDlg::OnUserMessage(msg, wParam, lParam);
}

void CColorBarDlg::OnSize(UINT type, int cx, int cy)
{
    CBarPageDlg::OnSize(type, cx, cy);
    // The strip is 18 pixels high and keeps to the bottom edge: for a height of 132 it runs from
    // 112 up to, but not including, 130.
    m_rcSpectrum = CRect(2, cy - 20, cx, cy - 2);
}

// Tells whether a point picks a colour. For a strip from 112 to 130 the rows 113 to 128 do, since
// PtInRect leaves out the bottom and right edges.
bool CColorBarDlg::OnSpectrum(CPoint p) const
{
    // Its frame lines do not pick.
    return m_rcSpectrum.PtInRect(p) && p.y != m_rcSpectrum.bottom - 1 && p.x != m_rcSpectrum.left &&
           p.x != m_rcSpectrum.right - 1 && p.y > m_rcSpectrum.top;
}

COLORREF CColorBarDlg::SpectrumColor(CPoint point) const
{
    const QPoint at(point.x - m_rcSpectrum.left, point.y - m_rcSpectrum.top);
    // The strip follows the page's width and the bitmap does not, so points beyond the bitmap have
    // no pixel to read and give the button face colour.
    if (!m_spectrum.rect().contains(at))
        return GetSysColor(COLOR_BTNFACE);
    const QRgb pixel = m_spectrum.pixel(at);
    return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

void CColorBarDlg::PickSpectrum(CPoint point)
{
    SetCursorById(IDC_EYEDROPPER);
    m_colors.Set(SelectedWhich(), SpectrumColor(point));
}

void CColorBarDlg::OnLButtonDown(UINT, CPoint point)
{
    if (m_rcSpectrum.PtInRect(point)) {
        SetCapture();
        // A press on the strip's frame starts a drag as well, though it picks nothing until the
        // mouse moves inside.
        m_bDragging = true;
        if (OnSpectrum(point))
            PickSpectrum(point);
        return;
    }
    // The foreground swatch is drawn over the background one, so it is tested first and wins where
    // they overlap.
    if (kForegroundRect.PtInRect(point))
        m_nSelected = 0;
    else if (kBackgroundRect.PtInRect(point))
        m_nSelected = 1;
    else
        return;
    // The sliders and edits must now show the other colour, though no tool colour has changed and
    // so no listener would call this.
    Refresh();
    InvalidateRect(&kSwatchArea, TRUE);
}

void CColorBarDlg::OnMouseMove(UINT, CPoint point)
{
    // A drag that leaves the strip keeps the last picked colour and goes on when the mouse
    // returns.
    if (!OnSpectrum(point))
        return;
    if (m_bDragging) {
        PickSpectrum(point);
        return;
    }
    SetCursorById(IDC_EYEDROPPER);
    // Without a drag the colour under the mouse is only reported in the status bar; the tool
    // colour stays.
    if (m_pFrame)
        CMainFrameViewHost(m_pFrame).UpdateStatusBar(nullptr, -1, -1, SpectrumColor(point), -1, TRUE);
}

void CColorBarDlg::OnLButtonUp(UINT, CPoint)
{
    // A release can also follow a click on a swatch, which takes no capture, so another window's
    // capture is left alone.
    if (GetCapture() == this)
        ReleaseCapture();
    m_bDragging = false;
}

void CColorBarDlg::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    if (!m_spectrum.isNull()) {
        CDC source(&m_spectrum);
        dc->BitBlt(m_rcSpectrum.left, m_rcSpectrum.top, m_spectrum.width(), m_spectrum.height(), &source, 0, 0,
                   SRCCOPY);
    }
    DrawSwatches(dc);
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    dc->SelectObject(&shadow);
    DrawSunkenFrame(dc, client.left, client.top, client.right, client.bottom);
    // Replaces the shadow pen before that local object is destroyed.
    dc->SelectStockObject(BLACK_PEN);
}

// The order matters: the background swatch first, then the mark of the selected one, and the
// foreground swatch last so that it lies on top.
void CColorBarDlg::DrawSwatches(CDC* dc) const
{
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&black);
    CBrush background(Shown(m_colors.GetBackgroundColor()));
    dc->SelectObject(&background);
    dc->Rectangle(&kBackgroundRect);
    if (m_nSelected == 0) {
        CRect ring = kForegroundRect;
        // A white rectangle two pixels larger on each side; the foreground swatch drawn over it
        // later leaves a white ring with a black edge.
        ring.InflateRect(2, 2);
        CBrush white(RGB(255, 255, 255));
        dc->SelectObject(&white);
        dc->Rectangle(&ring);
    } else {
        // Two pixels outside the background swatch's visible edges.
        const CRect& b = kBackgroundRect;
        const CRect& f = kForegroundRect;
        // An open line of five points: it starts to the right of the foreground swatch, goes round
        // the background one and ends below the foreground swatch, so it does not cross that
        // swatch.
        const POINT outline[] = {{f.right + 1, b.top - 2}, {b.right + 1, b.top - 2}, {b.right + 1, b.bottom + 1},
                                 {b.left - 2, b.bottom + 1}, {b.left - 2, f.bottom + 1}};
        dc->Polyline(outline, 5);
    }
    CBrush foreground(Shown(m_colors.GetForegroundColor()));
    dc->SelectObject(&foreground);
    dc->Rectangle(&kForegroundRect);
    // The foreground brush and the black pen are locals, so both are replaced in the device
    // context before they go out of scope.
    dc->SelectStockObject(NULL_BRUSH);
    dc->SelectObject(oldPen);
}
