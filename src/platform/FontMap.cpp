#include "platform/FontMap.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

struct FaceMapping {
    const char* faces;     // GDI face names, '|' separated
    const char* families;  // installed families, first found wins
};

const QString kJapaneseGothic = QStringLiteral("IPAPGothic|IPAGothic|Droid Sans Fallback");
const QString kLatinSans = QStringLiteral("Liberation Sans|Nimbus Sans|DejaVu Sans");

// Proportional faces go to proportional families and fixed-pitch ones to
// fixed-pitch families, so text keeps its width behaviour.
const FaceMapping kFaceMap[] = {
    {"ＭＳ Ｐゴシック|MS PGothic|MS UI Gothic|ＭＳ ＵＩ ゴシック|Meiryo|メイリオ", "IPAPGothic|IPAGothic|Droid Sans Fallback"},
    {"ＭＳ ゴシック|MS Gothic|System|Terminal", "IPAGothic|IPAPGothic|Droid Sans Fallback"},
    {"ＭＳ Ｐ明朝|MS PMincho", "IPAPMincho|IPAMincho"},
    {"ＭＳ 明朝|MS Mincho", "IPAMincho|IPAPMincho"},
    {"MS Sans Serif|MS Shell Dlg|MS Shell Dlg 2|Arial|Helvetica|Tahoma|Verdana|Microsoft Sans Serif",
     "Liberation Sans|Nimbus Sans|DejaVu Sans"},
    {"Times New Roman|MS Serif|Times", "Liberation Serif|Nimbus Roman|DejaVu Serif"},
    {"Courier New|Courier|Fixedsys", "Liberation Mono|Nimbus Mono PS|DejaVu Sans Mono"},
};

bool IsInstalled(const QString& family)
{
    // The font database is costly to ask; the installed set does not change
    // while the program runs. Text is also drawn from worker threads.
    static std::mutex mutex;
    static QHash<QString, bool> known;
    const QString key = family.toCaseFolded();
    std::lock_guard lock(mutex);
    const auto it = known.constFind(key);
    if (it != known.constEnd())
        return *it;
    const bool installed = QFontDatabase::families().contains(family, Qt::CaseInsensitive);
    known.insert(key, installed);
    return installed;
}

QString FirstInstalled(const QString& candidates)
{
    for (const QString& family : candidates.split(u'|')) {
        if (IsInstalled(family))
            return family;
    }
    return candidates.section(u'|', 0, 0);
}

const FaceMapping* FindFace(const QString& face)
{
    const QString trimmed = face.trimmed();
    for (const FaceMapping& m : kFaceMap) {
        for (const QString& name : QString::fromUtf8(m.faces).split(u'|')) {
            if (name.compare(trimmed, Qt::CaseInsensitive) == 0)
                return &m;
        }
    }
    return nullptr;
}

// GDI rounds the point-size conversions half away from zero; pixel sizes
// here follow the same habit.
int RoundHalfAway(double v) { return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

} // namespace

QString MapFontFamily(const QString& face, BYTE charSet)
{
    if (const FaceMapping* m = FindFace(face))
        return FirstInstalled(QString::fromUtf8(m->families));
    if (!face.trimmed().isEmpty() && IsInstalled(face.trimmed()))
        return face.trimmed();
    return FirstInstalled(charSet == SHIFTJIS_CHARSET ? kJapaneseGothic : kLatinSans);
}

QFont FontFromLogFont(const LOGFONT& font)
{
    QFont q(MapFontFamily(font.lfFaceName, font.lfCharSet));
    constexpr int kDefaultHeight = 12;
    if (font.lfHeight < 0) {
        q.setPixelSize(-font.lfHeight);
    } else {
        // A cell height: scale the em so that ascent + descent match it.
        const int cell = font.lfHeight > 0 ? font.lfHeight : kDefaultHeight;
        QFont probe(q);
        probe.setPixelSize(100);
        const double cellAt100 = QFontMetricsF(probe).height();
        q.setPixelSize(std::max(1, RoundHalfAway(cell * 100.0 / std::max(1.0, cellAt100))));
    }
    q.setWeight(QFont::Weight(std::clamp(font.lfWeight == 0 ? int(FW_NORMAL) : int(font.lfWeight), 1, 1000)));
    q.setItalic(font.lfItalic != 0);
    q.setUnderline(font.lfUnderline != 0);
    q.setStrikeOut(font.lfStrikeOut != 0);
    if (font.lfQuality == NONANTIALIASED_QUALITY)
        q.setStyleStrategy(QFont::NoAntialias);
    if (font.lfWidth > 0) {
        const double natural = QFontMetricsF(q).averageCharWidth();
        if (natural > 0)
            q.setStretch(std::clamp(RoundHalfAway(font.lfWidth * 100.0 / natural), 1, 4000));
    }
    return q;
}
