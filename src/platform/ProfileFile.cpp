/*
 * Turns a QSettings map into registry-style text and back, the notation of each value carrying its
 * type: quotes for strings, a tag for numbers and bytes. Reading goes line by line and files each
 * value under the section header in force; writing regroups the flat, slash-separated keys into
 * sections. Quote and Unquote, like FormatValue and ParseValue, are pairs: a change to one needs
 * its counterpart in the other, or saved files no longer read back.
 */
#include "platform/ProfileFile.h"

#include <QMap>
#include <QStringList>

#include <optional>
#include <utility>

namespace merphoto {
namespace {

const QString kDwordTag = QStringLiteral("dword:");
const QString kHexTag = QStringLiteral("hex:");

// Line breaks must be escaped because the reader splits the file at them before it looks at
// quotes.
QString Quote(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        default: out += c; break;
        }
    }
    return out + u'"';
}

// Reads a quoted text starting at line[pos]; gives the text and the index
// after the closing quote.
std::optional<std::pair<QString, qsizetype>> Unquote(QStringView line, qsizetype pos)
{
    // For "a\"b"=, starting at 0, the text is a"b and the index is 6, that of the equals sign.
    if (pos >= line.size() || line[pos] != u'"')
        return std::nullopt;
    QString text;
    for (qsizetype i = pos + 1; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"')
            return std::pair{text, i + 1};
        if (c != u'\\') {
            text += c;
            continue;
        }
        // Steps onto the escaped character; a backslash at the end of the line leaves the text
        // unclosed.
        if (++i == line.size())
            return std::nullopt;
        switch (line[i].unicode()) {
        case u'n': text += u'\n'; break;
        case u'r': text += u'\r'; break;
        case u't': text += u'\t'; break;
        // Other escaped characters stand for themselves, which covers the backslash and the quote.
        default: text += line[i]; break;
        }
    }
    return std::nullopt;
}

QString FormatValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return kHexTag + QString::fromLatin1(v.toByteArray().toHex(','));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        // Eight hex digits with leading zeros: 255 gives dword:000000ff, and -1 gives
        // dword:ffffffff.
        return kDwordTag + QStringLiteral("%1").arg(uint(v.toLongLong()), 8, 16, QChar(u'0'));
    default:
        // Other types are saved as their text and come back as strings.
        return Quote(v.toString());
    }
}

std::optional<QVariant> ParseValue(QStringView text)
{
    if (text.startsWith(u'"')) {
        const auto quoted = Unquote(text, 0);
        // Anything after the closing quote makes the whole value unreadable.
        if (!quoted || quoted->second != text.size())
            return std::nullopt;
        return QVariant(quoted->first);
    }
    if (text.startsWith(kDwordTag)) {
        const QStringView digits = text.mid(kDwordTag.size());
        bool ok = false;
        // More than eight digits are refused even if the extra ones are zeros; with no digits ok
        // stays false.
        const uint number = digits.size() <= 8 ? digits.toUInt(&ok, 16) : 0;
        return ok ? std::optional<QVariant>(QVariant::fromValue(number)) : std::nullopt;
    }
    if (text.startsWith(kHexTag)) {
        QByteArray bytes;
        const QStringView list = text.mid(kHexTag.size());
        // An empty array is written as the bare tag. Splitting the empty list would give one empty
        // item, which the loop refuses.
        if (list.isEmpty())
            return QVariant(bytes);
        for (QStringView item : list.split(u',')) {
            bool ok = false;
            // Each item needs exactly two characters: "01,ff" gives the bytes 1 and 255, while
            // "1,ff" drops the whole value.
            const uint byte = item.size() == 2 ? item.toUInt(&ok, 16) : 0;
            if (!ok)
                return std::nullopt;
            bytes.append(char(byte));
        }
        return QVariant(bytes);
    }
    return std::nullopt;
}

QString NormalPath(QString path)
{
    return path.replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts).join(u'/');
}

// Keys as QSettings forms them: names separated by single slashes, so that
// every key read can be written back and read to the same key. A value
// without a name, or with a line break that a section line could not hold,
// is dropped.
QString NormalKey(const QString& section, const QString& name)
{
    const QString value = NormalPath(name);
    if (value.isEmpty() || section.contains(u'\r') || name.contains(u'\n') || name.contains(u'\r'))
        return QString();
    // Separators inside a name become part of the path: section "A" with the name "B\C" gives
    // "A/B/C", which is written back as "C" in section [A\B].
    const QString group = NormalPath(section);
    return group.isEmpty() ? value : group + u'/' + value;
}

} // namespace

bool ReadProfileFile(QIODevice& device, QSettings::SettingsMap& map)
{
    const QString all = QString::fromUtf8(device.readAll());
    QString section;
    for (QStringView line : QStringView(all).split(u'\n')) {
        // Also removes the carriage return of files with Windows line ends.
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            // The last bracket ends the header, so a section name may itself contain one: "[a]b]"
            // gives "a]b".
            const qsizetype end = line.lastIndexOf(u']');
            if (end > 0)
                section = line.mid(1, end - 1).toString();
            continue;
        }
        const auto name = Unquote(line, 0);
        if (!name || name->second >= line.size() || line[name->second] != u'=')
            continue;
        const auto value = ParseValue(line.mid(name->second + 1));
        const QString key = NormalKey(section, name->first);
        // When a key occurs twice, the later line wins.
        if (value && !key.isEmpty())
            map.insert(key, *value);
    }
    return true;
}

bool WriteProfileFile(QIODevice& device, const QSettings::SettingsMap& map)
{
    // Values of one section together, sections in order.
    QMap<QString, QStringList> sections;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // "A/B/x" splits into section "A/B" and name "x". Without a slash the index is -1, so
        // mid(0) below takes the whole key.
        const qsizetype slash = it.key().lastIndexOf(u'/');
        const QString section = slash < 0 ? QString() : it.key().left(slash);
        sections[section] << Quote(it.key().mid(slash + 1)) + u'=' + FormatValue(it.value());
    }
    QString out;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        // Values without a section get no header. Their empty key sorts first in the map, so they
        // stand before any header, where the reader's section is still empty.
        if (!it.key().isEmpty())
            out += u'[' + QString(it.key()).replace(u'/', u'\\') + QStringLiteral("]\n");
        out += it.value().join(u'\n') + QStringLiteral("\n\n");
    }
    const QByteArray bytes = out.toUtf8();
    // A short write or an error (-1) is reported as a failed save.
    return device.write(bytes) == bytes.size();
}

} // namespace merphoto
