// The ruler's scale, markers and guide work.

#include "view/CRuler.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include "model/document/CPhotoDoc.h"
#include "view/CChildFrame.h"
#include "view/CPhotoView.h"
#include "view/IViewToolHost.h"

namespace {

constexpr int kDefaultDpi = 72;
// A click adds a guide only while fewer than this many are held.
constexpr int kGuideLimit = 199;
// Tick lengths in pixels, measured inward from the ruler's bottom or right edge: labelled steps,
// then unlabelled steps and middle divisions, then the other divisions.
constexpr int kMajorTick = 17;
constexpr int kMediumTick = 7;
constexpr int kShortTick = 5;
// The caption's room on the top ruler, where no label stands.
constexpr int kCaptionWidth = 48;
constexpr int kMarkerOffset = 8;
constexpr int kHitMargin = 5;

struct Candidate {
    int value;
    int low, high;  // the zoomed length's range that picks it
};

// Later candidates that hold override earlier ones.
template <size_t N>
int Pick(const Candidate (&candidates)[N], const std::function<int(int)>& zoomedOf, int fallback)
{
    // Neighbouring ranges overlap, so the table order matters. For the pixel table at 30 percent
    // zoom, 100 becomes 30 and 200 becomes 60, both within their ranges, and 200 wins because it
    // comes later. The fallback stands when nothing fits.
    int chosen = fallback;
    for (const Candidate& c : candidates) {
        const int n = zoomedOf(c.value);
        if (n >= c.low && n <= c.high)
            chosen = c.value;
    }
    return chosen;
}

QSize MarkerSize(bool horizontal)
{
    return horizontal ? QSize(9, 9) : QSize(12, 12);
}

// Short divisions between two labels: as many as there is room for.
int Divisions(int zoomed)
{
    // The thresholds keep divisions roughly 5 pixels or more apart: 54 over ten gives 5.4, 24 over
    // five gives 4.8 and 14 over two gives 7. Zero means no short ticks are drawn.
    if (zoomed >= 54)
        return 10;
    if (zoomed >= 24)
        return 5;
    return zoomed >= 14 ? 2 : 0;
}

} // namespace

const char* CRuler::UnitName(int unit)
{
    switch (unit) {
    case 0: return "cm";
    case 1: return "inch";
    case 2: return "point";
    default: return "pixel";
    }
}

CRuler::Step CRuler::LabelStep(int unit, int dpi, const Zoom& zoomed)
{
    const int r = dpi > 0 ? dpi : kDefaultDpi;
    constexpr int kAny = 1 << 30;
    Step step;
    switch (unit) {
    // One centimetre is 1/2.54 inch, so 72 dpi gives 28 image pixels after truncation. At 2 dpi
    // this truncates to 0, which the max below raises to 1.
    case 0: step.image = int(r * 0.39370078740157477); break;
    case 1: step.image = r; break;
    case 2: {
        const Candidate points[] = {{12, 26, kAny}, {36, 30, 78}, {72, 28, 60}, {144, 28, 56}, {360, -kAny, 70}};
        // At 72 dpi and 100 percent zoom, 36 points measure 36 pixels, within 30 to 78, while 12
        // is too short and the larger steps are too long, so the step is 36 points.
        step.pointStep = Pick(points, [&](int k) { return zoomed(r * k / 72); }, 12);
        step.image = r * step.pointStep / 72;
        break;
    }
    default: {
        const Candidate pixels[] = {{2, 28, kAny},  {5, 32, 70},   {10, 35, 64},  {20, 30, 70},
                                    {50, 30, 75},   {100, 30, 60}, {200, 30, 60}, {500, -kAny, 75}};
        step.image = Pick(pixels, zoomed, 2);
        break;
    }
    }
    // A step of no pixels would never end the scale.
    step.image = std::max(step.image, 1);
    step.zoomed = zoomed(step.image);
    return step;
}

CRuler::CRuler(CChildFrame* frame, bool horizontal, QWidget* parent)
    : QWidget(parent), m_pFrame(frame), m_bHorizontal(horizontal)
{
    setAutoFillBackground(true);
}

// The offset between the view's client coordinates and this ruler's own: ToWidget subtracts it and
// ToImage adds it, so both must use the same value.
int CRuler::Origin() const
{
    return m_pFrame->GetRulerOrigin(Ruler());
}

int CRuler::ToWidget(int v) const
{
    const CPhotoView* view = m_pFrame->GetView();
    // Both coordinates get v because the view converts whole points; only the one along the
    // ruler's axis is read back. With no view, v passes through unconverted.
    POINT p{v, v};
    if (view)
        view->ImageToClient(&p);
    return (m_bHorizontal ? p.x : p.y) - Origin();
}

int CRuler::ToImage(int w) const
{
    const CPhotoView* view = m_pFrame->GetView();
    POINT p{w + Origin(), w + Origin()};
    if (view)
        view->ClientToImage(&p, FALSE);
    return m_bHorizontal ? p.x : p.y;
}

int CRuler::GuideCount() const
{
    return int(m_pFrame->GetRulerGuides(Ruler()).size());
}

void CRuler::SetGuide(int index, int position)
{
    // The list is edited as a copy and handed back whole, since the frame holds the guides. A
    // stale index, such as a selection kept after the list has shrunk, changes nothing.
    std::vector<int> guides = m_pFrame->GetRulerGuides(Ruler());
    if (index < 0 || index >= int(guides.size()))
        return;
    guides[size_t(index)] = position;
    m_pFrame->SetRulerGuides(Ruler(), guides);
    if (CPhotoView* view = m_pFrame->GetView())
        view->InvalidateView();
}

// Where markers overlap, the one earlier in the list wins. For a guide at widget position 100 on
// the top ruler the rectangle runs from 96 to 105, and the margin makes every x from 91 to 109 a
// hit.
int CRuler::HitMarker(QPoint p) const
{
    const std::vector<int> guides = m_pFrame->GetRulerGuides(Ruler());
    const QSize m = MarkerSize(m_bHorizontal);
    for (size_t k = 0; k < guides.size(); ++k) {
        const int q = ToWidget(guides[k]);
        const QRect r = m_bHorizontal ? QRect(QPoint(q - m.width() / 2, kMarkerOffset - 5),
                                              QPoint(q - m.width() / 2 + m.width(), kMarkerOffset + m.height()))
                                      : QRect(QPoint(kMarkerOffset + 5, q - m.height() / 2),
                                              QPoint(kMarkerOffset + m.width(), q - m.height() / 2 + m.height()));
        // The corners as given are the far edges: inside means short of them.
        const QRect hit = r.adjusted(-kHitMargin, -kHitMargin, kHitMargin - 1, kHitMargin - 1);
        if (hit.contains(p))
            return int(k);
    }
    return -1;
}

void CRuler::PaintScale(QPainter& painter, const CPhotoView* view)
{
    const IViewToolHost* host = view->GetToolHost();
    const int unit = host ? host->GetRulerUnit() : 3;
    const int dpi = view->GetDocument() ? view->GetDocument()->GetResolution() : kDefaultDpi;
    const Step step = LabelStep(unit, dpi, [view](int v) {
        view->ScaleToClientLength(&v);
        return v;
    });
    const int length = m_bHorizontal ? width() : height();
    const int thickness = m_bHorizontal ? height() : width();
    // Integer division truncates toward zero, and the extra step back covers both signs: with a
    // step of 50, image position 130 starts the scale at 50 and -130 starts it at -150. Starting
    // early lets the label and divisions of a step that begins off the ruler still reach into it.
    const int first = (ToImage(0) / step.image - 1) * step.image;
    const int last = ToImage(length);
    // Every pixel step is labelled; other units label values at least 40 pixels apart.
    int every = 50;
    // A centimetre step of 28 screen pixels fails with 1 and passes with 2 (56), so every second
    // value is labelled.
    for (const int k : {1, 2, 5, 10, 20, 50})
        if (unit == 3 || step.zoomed * k >= 40) {
            every = k;
            break;
        }
    const int divisions = Divisions(step.zoomed);
    auto tick = [&](int p, int len) {
        if (m_bHorizontal)
            painter.drawLine(p, thickness - 1, p, thickness - 1 - len);
        else
            painter.drawLine(thickness - 1, p, thickness - 1 - len, p);
    };
    for (int v = first; v <= last; v += step.image) {
        const int p = ToWidget(v);
        const int number = v / step.image;
        const int label = unit == 3 ? v : unit == 2 ? number * step.pointStep : number;
        if (number % every == 0) {
            tick(p, kMajorTick);
            const QString text = QString::number(label);
            if (!m_bHorizontal)
                painter.drawText(1, p + 10, text);
            else if (p > kCaptionWidth)
                painter.drawText(p + 2, 10, text);
        } else {
            tick(p, kMediumTick);
        }
        // Each position is computed from the whole step, so rounding does not add up: 56 pixels in
        // ten parts put the third tick at 16. Five parts have no middle tick; ten and two do.
        for (int i = 1; i < divisions; ++i)
            tick(p + step.zoomed * i / divisions, i * 2 == divisions ? kMediumTick : kShortTick);
    }
    if (m_bHorizontal) {
        // Painted after the loop, so that the caption covers the ticks that fell within its room.
        painter.fillRect(0, 0, kCaptionWidth, thickness, palette().window());
        painter.drawText(1, 10, QStringLiteral("単位: %1").arg(QString::fromLatin1(UnitName(unit))));
    }
}

void CRuler::PaintMarkers(QPainter& painter)
{
    const QSize m = MarkerSize(m_bHorizontal);
    painter.setBrush(QColor(192, 192, 192));
    for (const int g : m_pFrame->GetRulerGuides(Ruler())) {
        const int q = ToWidget(g);
        QPolygon shape;
        if (m_bHorizontal) {
            // The tip lies at x + 4, which is q, so the marker points down at the guide's exact
            // position.
            const int x = q - m.width() / 2;
            shape << QPoint(x, kMarkerOffset) << QPoint(x + 8, kMarkerOffset) << QPoint(x + 8, kMarkerOffset + 4)
                  << QPoint(x + 4, kMarkerOffset + 8) << QPoint(x, kMarkerOffset + 4);
        } else {
            const int y = q - 4;
            shape << QPoint(kMarkerOffset, y) << QPoint(kMarkerOffset + 4, y) << QPoint(kMarkerOffset + 8, y + 4)
                  << QPoint(kMarkerOffset + 4, y + 8) << QPoint(kMarkerOffset, y + 8);
        }
        painter.drawPolygon(shape);
    }
}

void CRuler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().windowText().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const CPhotoView* view = m_pFrame->GetView();
    if (!view)
        return;
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    PaintScale(painter, view);
    PaintMarkers(painter);
}

// Sets the selection that mouseMoveEvent and mouseReleaseEvent act on: the marker hit, or the
// guide just added.
void CRuler::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    m_nSelected = HitMarker(p);
    if (event->button() == Qt::RightButton) {
        if (m_nSelected >= 0) {
            std::vector<int> guides = m_pFrame->GetRulerGuides(Ruler());
            guides.erase(guides.begin() + m_nSelected);
            m_pFrame->SetRulerGuides(Ruler(), guides);
            if (CPhotoView* view = m_pFrame->GetView())
                view->InvalidateView();
        }
        // Guides after the erased one move down an index, so the old selection must not survive.
        m_nSelected = -1;
        return;
    }
    if (event->button() != Qt::LeftButton || m_nSelected >= 0 || !m_pFrame->GetView())
        return;
    std::vector<int> guides = m_pFrame->GetRulerGuides(Ruler());
    if (int(guides.size()) >= kGuideLimit)
        return;
    // The new guide follows the drag out across the canvas at once.
    guides.push_back(ToImage(m_bHorizontal ? p.x() : p.y()));
    m_pFrame->SetRulerGuides(Ruler(), guides);
    m_nSelected = int(guides.size()) - 1;
    m_pFrame->GetView()->InvalidateView();
}

void CRuler::mouseMoveEvent(QMouseEvent* event)
{
    if (m_nSelected < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint p = event->position().toPoint();
    // Only the position along the axis is checked. The pressed widget keeps receiving moves until
    // the release, so the pointer may be far out over the canvas.
    const int along = m_bHorizontal ? p.x() : p.y();
    // Beyond either end the guide stays where it was last inside.
    if (along < 0 || along >= (m_bHorizontal ? width() : height()))
        return;
    SetGuide(m_nSelected, ToImage(along));
}

// The selection outlives the release; the next press replaces it, and moves without the left
// button are ignored.
void CRuler::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_nSelected >= 0 && event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        SetGuide(m_nSelected, ToImage(m_bHorizontal ? p.x() : p.y()));
    }
}
