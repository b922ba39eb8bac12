#include "app/WindowPlacement.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <climits>

namespace {

// One "%d" of sscanf: optional blanks and sign, then at least one digit.
bool ReadNumber(const QString& text, qsizetype& pos, int* value)
{
    qsizetype p = pos;
    while (p < text.size() && text[p].isSpace())
        ++p;
    qsizetype start = p;
    if (p < text.size() && (text[p] == u'-' || text[p] == u'+'))
        ++p;
    const qsizetype digits = p;
    while (p < text.size() && text[p] >= u'0' && text[p] <= u'9')
        ++p;
    if (p == digits)
        return false;
    *value = StrToInt(QStringView(text).mid(start, p - start));
    pos = p;
    return true;
}

int ClampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

// A side from its two saved edges: at least a pixel, and short enough that the
// window's far edge at start still fits in int.
int Side(int from, int to, qint64 start)
{
    return ClampToInt(std::min(std::max<qint64>(qint64(to) - from, 1), qint64(INT_MAX) - start));
}

// The saved offset moved into the work area, at least an icon inside the screen.
qint64 Corner(int saved, int areaStart, int screenSide, int iconSide)
{
    return std::max<qint64>(std::min<qint64>(qint64(saved) + areaStart, qint64(screenSide) - iconSide), areaStart);
}

} // namespace

std::optional<SavedPlacement> ParseWindowPlacement(const QString& stored)
{
    const QString text = stored.isEmpty() ? QString::fromLatin1(WindowPlacementText::kDefault) : stored;
    int values[5] = {};
    qsizetype pos = 0;
    for (int i = 0; i < 5; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != u',')
                return std::nullopt;
            ++pos;
        }
        if (!ReadNumber(text, pos, &values[i]))
            return std::nullopt;
    }
    return SavedPlacement{values[0], values[1], values[2], values[3], values[4]};
}

QString FormatWindowPlacement(const SavedPlacement& p)
{
    return QStringLiteral("%1,%2,%3,%4,%5").arg(p.showCmd).arg(p.top).arg(p.left).arg(p.bottom).arg(p.right);
}

PlacedWindow PlaceWindow(const SavedPlacement& saved, const QRect& workArea, const QSize& screen, const QSize& icon)
{
    PlacedWindow placed;
    placed.showCmd = saved.showCmd == SW_SHOWMINIMIZED ? SW_SHOWMAXIMIZED : saved.showCmd;
    // Worked in 64 bits: a damaged text may hold numbers whose sums leave int,
    // or a negative size; the window gets clamped values, never wrapped ones.
    const qint64 x = Corner(saved.left, workArea.left(), screen.width(), icon.width());
    const qint64 y = Corner(saved.top, workArea.top(), screen.height(), icon.height());
    placed.normal = QRect(ClampToInt(x), ClampToInt(y), Side(saved.left, saved.right, x), Side(saved.top, saved.bottom, y));
    return placed;
}

SavedPlacement PlacementToSave(int showCmd, const QRect& normal, const QRect& workArea)
{
    const qint64 left = qint64(normal.left()) - workArea.left();
    const qint64 top = qint64(normal.top()) - workArea.top();
    return {showCmd, ClampToInt(top), ClampToInt(left), ClampToInt(top + normal.height()),
            ClampToInt(left + normal.width())};
}
