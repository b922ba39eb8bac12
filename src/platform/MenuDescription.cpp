/*
 * Turns the JSON menu description into a tree of MenuEntry values for one menu resource. Load
 * reads the file and passes it to Parse, which finds the menu and walks its popups through
 * ReadEntry and ReadItems, two functions that call each other for nested popups. A helper that
 * meets bad input calls Fail, whose exception ends the whole walk; Parse catches it and turns it
 * into nullopt and a message. The where text grows on the way down, so a message can read "menu
 * 128 popup 1 item 2: ...".
 */
#include "platform/MenuDescription.h"

#include "platform/Commands.h"

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Reports the first fault with the path of the entry that has it.
struct ParseError {
    QString message;
};

// Does not return, so the code after a failed check can rely on what was checked.
[[noreturn]] void Fail(const QString& where, const QString& what)
{
    throw ParseError{where + QStringLiteral(": ") + what};
}

QString RequireText(const QJsonObject& object, const char* key, const QString& where)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString() || value.toString().isEmpty())
        Fail(where, QStringLiteral("\"%1\" must be a non-empty text").arg(QLatin1String(key)));
    return value.toString();
}

UINT RequireNumber(const QJsonObject& object, const char* key, UINT max, const QString& where)
{
    // A missing or non-numeric value becomes -1 and fails the range test below.
    const double value = object.value(QLatin1String(key)).toDouble(-1);
    // The range is tested before the cast, because converting a double that does not fit a UINT is
    // undefined. The cast then exposes fractions: 12.5 becomes 12 and no longer matches.
    if (!(value >= 1 && value <= max) || value != double(UINT(value)))
        Fail(where, QStringLiteral("\"%1\" must be a whole number from 1 to %2").arg(QLatin1String(key)).arg(max));
    return UINT(value);
}

QList<QKeySequence> ReadKeys(const QJsonObject& object, const QString& where)
{
    QList<QKeySequence> keys;
    const QJsonValue value = object.value(QLatin1String("keys"));
    // Leaving "keys" out means no accelerators; an explicit null is not undefined and fails as not
    // being a list.
    if (value.isUndefined())
        return keys;
    if (!value.isArray())
        Fail(where, QStringLiteral("\"keys\" must be a list"));
    for (const QJsonValue& key : value.toArray()) {
        const QKeySequence sequence = QKeySequence::fromString(key.toString(), QKeySequence::PortableText);
        // The empty test must come before sequence[0], which needs at least one key.
        if (!key.isString() || sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown)
            Fail(where, QStringLiteral("bad key sequence \"%1\"").arg(key.toString()));
        keys.append(sequence);
    }
    return keys;
}

// Declared ahead because ReadEntry and ReadItems call each other.
std::vector<MenuEntry> ReadItems(const QJsonObject& popup, const QString& where);

// A framework command named in the description must carry its own number.
void CheckKnownName(const MenuEntry& entry, const QString& where)
{
    // Names that are not in the table, and an entry without a name, pass unchecked.
    for (const CommandIdName& known : kFrameworkCommandIds)
        if (entry.idName == QLatin1String(known.name) && entry.id != known.id)
            Fail(where, QStringLiteral("%1 is %2, not %3").arg(entry.idName).arg(known.id).arg(entry.id));
}

// The kind follows from which members are present, tested in this order: a true "separator" wins
// and nothing else is read, then "items" makes a popup, whose id and keys are ignored. What
// remains is a command and must have a valid id.
MenuEntry ReadEntry(const QJsonValue& value, const QString& where)
{
    if (!value.isObject())
        Fail(where, QStringLiteral("an entry must be an object"));
    const QJsonObject object = value.toObject();
    MenuEntry entry;
    if (object.value(QLatin1String("separator")).toBool()) {
        entry.kind = MenuEntry::Kind::Separator;
        return entry;
    }
    entry.text = RequireText(object, "text", where);
    if (object.contains(QLatin1String("items"))) {
        entry.kind = MenuEntry::Kind::Popup;
        entry.items = ReadItems(object, where);
        return entry;
    }
    // Menu command ids are 16-bit.
    entry.id = RequireNumber(object, "id", 0xFFFF, where);
    entry.idName = object.value(QLatin1String("command")).toString();
    CheckKnownName(entry, where);
    entry.keys = ReadKeys(object, where);
    return entry;
}

std::vector<MenuEntry> ReadItems(const QJsonObject& popup, const QString& where)
{
    const QJsonValue items = popup.value(QLatin1String("items"));
    if (!items.isArray())
        Fail(where, QStringLiteral("\"items\" must be a list"));
    std::vector<MenuEntry> entries;
    const QJsonArray array = items.toArray();
    // Numbered from 1 in messages, though the array index starts at 0.
    for (qsizetype i = 0; i < array.size(); ++i)
        entries.push_back(ReadEntry(array[i], where + QStringLiteral(" item %1").arg(i + 1)));
    return entries;
}

} // namespace

std::optional<MenuDescription> MenuDescription::Load(UINT resource, QString* error)
{
    QFile file(QString::fromLatin1(kResourcePath));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
        return std::nullopt;
    }
    return Parse(file.readAll(), resource, error);
}

// Only the menu asked for is read in full. Menus ahead of it need just a valid resource number,
// and those after it are not looked at, so the first of two with the same number wins. A
// description half built when a fault is thrown is discarded.
std::optional<MenuDescription> MenuDescription::Parse(const QByteArray& json, UINT resource, QString* error)
{
    try {
        QJsonParseError jsonError;
        const QJsonDocument document = QJsonDocument::fromJson(json, &jsonError);
        if (jsonError.error != QJsonParseError::NoError)
            Fail(QStringLiteral("offset %1").arg(jsonError.offset), jsonError.errorString());
        for (const QJsonValue& menuValue : document.object().value(QLatin1String("menus")).toArray()) {
            const QJsonObject menu = menuValue.toObject();
            // Built before the number is validated, so a menu whose number is missing is reported
            // as "menu 0".
            const QString where = QStringLiteral("menu %1").arg(menu.value(QLatin1String("resource")).toInt());
            if (RequireNumber(menu, "resource", 0xFFFF, where) != resource)
                continue;
            MenuDescription description;
            description.m_resource = resource;
            const QJsonArray popups = menu.value(QLatin1String("popups")).toArray();
            for (qsizetype i = 0; i < popups.size(); ++i) {
                const QString popupWhere = where + QStringLiteral(" popup %1").arg(i + 1);
                MenuEntry popup = ReadEntry(popups[i], popupWhere);
                if (popup.kind != MenuEntry::Kind::Popup)
                    Fail(popupWhere, QStringLiteral("a menu bar holds popups only"));
                description.m_popups.push_back(std::move(popup));
            }
            return description;
        }
        // Reached when no menu matched, also when the document has no "menus" list; the catch
        // below turns it into the error text.
        Fail(QStringLiteral("menu %1").arg(resource), QStringLiteral("not described"));
    } catch (const ParseError& e) {
        if (error)
            *error = e.message;
    }
    return std::nullopt;
}

// Uses only text, id and keys and does not look at the kind, so separators and nested popups are
// up to the caller. A non-null parent owns the action.
QAction* MenuDescription::CreateAction(const MenuEntry& item, QObject* parent)
{
    auto* action = new QAction(item.text, parent);
    SetCommandId(action, item.id);
    action->setShortcuts(item.keys);
    return action;
}
