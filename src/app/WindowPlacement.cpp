#include "app/WindowPlacement.h"

#include "platform/Numbers.h"

#include <algorithm>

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
    // A damaged text may give a negative size; a window needs at least a pixel.
    const int width = std::max(saved.right - saved.left, 1);
    const int height = std::max(saved.bottom - saved.top, 1);
    const int x = std::max(std::min(saved.left + workArea.left(), screen.width() - icon.width()), workArea.left());
    const int y = std::max(std::min(saved.top + workArea.top(), screen.height() - icon.height()), workArea.top());
    placed.normal = QRect(x, y, width, height);
    return placed;
}

SavedPlacement PlacementToSave(int showCmd, const QRect& normal, const QRect& workArea)
{
    const int left = normal.left() - workArea.left();
    const int top = normal.top() - workArea.top();
    return {showCmd, top, left, top + normal.height(), left + normal.width()};
}
