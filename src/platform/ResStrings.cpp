#include "platform/ResStrings.h"

#include "platform/Numbers.h"

#include <QFile>
#include <QHash>

namespace {

// \n, \t and \\; a backslash before anything else stays as it is.
QString Unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == u'\\' && (next == u'n' || next == u't' || next == u'\\')) {
            out += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : QChar(u'\\');
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QHash<UINT, QString> ReadTable()
{
    QHash<UINT, QString> table;
    QFile file(QStringLiteral(":/strings/strings.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QString all = QString::fromUtf8(file.readAll());
    for (QStringView line : QStringView(all).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype tab = line.indexOf(u'\t');
        if (tab <= 0 || line.startsWith(u'#'))
            continue;
        const UINT id = StrToUInt(line.left(tab));
        if (id != 0)
            table.insert(id, Unescape(line.mid(tab + 1)));
    }
    return table;
}

} // namespace

QString LoadResString(UINT id)
{
    // A function-local static is initialised exactly once, even when several
    // threads ask at the same time.
    static const QHash<UINT, QString> table = ReadTable();
    return table.value(id);
}
