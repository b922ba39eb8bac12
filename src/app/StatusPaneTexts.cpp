/*
 * Each pane is formatted on its own from the raw values, with numbers padded to a minimum width
 * and dashes standing in for what is unknown.
 */
#include "app/StatusPaneTexts.h"

namespace {

const QString kDashes = QStringLiteral("---");

QString Pair(int a, int b)
{
    return QString::asprintf("%4d, %4d", a, b);
}

} // namespace

std::array<QString, 5> FormatStatusPanes(const CRect* layer, int x, int y, COLORREF colour, int alpha, BOOL valid)
{
    if (!valid)
        return {QStringLiteral("---, ---"), QStringLiteral("--- X ---"), QStringLiteral("---, ---"),
                QStringLiteral("---, ---,  ---"), kDashes};
    std::array<QString, 5> panes;
    // A null or empty rectangle puts dashes in both layer panes and leaves the other three alone.
    const bool hasLayer = layer && layer->Width() > 0 && layer->Height() > 0;
    panes[0] = hasLayer ? Pair(layer->left, layer->top) : QStringLiteral("---, ---");
    panes[1] = hasLayer ? QString::asprintf("%4d X %4d", layer->Width(), layer->Height()) : QStringLiteral("--- X ---");
    // One negative coordinate is enough to dash the whole pair: x = -1, y = 20 shows no position.
    panes[2] = x >= 0 && y >= 0 ? Pair(x, y) : QStringLiteral("---, ---");
    panes[3] = QString::asprintf("%3d, %3d, %3d", int(GetRValue(colour)), int(GetGValue(colour)), int(GetBValue(colour)));
    // The percentage with 1/255 as a single-precision factor, rounded.
    panes[4] = alpha < 0 ? kDashes : QString::asprintf("%3d%%", int(alpha * 100 * 0.003921569f + 0.5));
    return panes;
}
