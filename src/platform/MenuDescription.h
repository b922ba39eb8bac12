#pragma once

// Menus by resource number, read from the description in ":/menus/menus.json".
// A menu resource is a list of popups; a popup holds command items,
// separators and nested popups. An item's text carries its "&" mnemonic and,
// after "\t", the accelerator text shown; its keys are the accelerators.
//
//   { "menus": [ { "resource": 128, "popups": [ { "text": "...", "items": [
//       { "text": "...\tCtrl+O", "command": "ID_FILE_OPEN", "id": 57601, "keys": ["Ctrl+O"] },
//       { "separator": true },
//       { "text": "...", "items": [ ... ] } ] } ] } ] }

#include "platform/WinTypes.h"

#include <QByteArray>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

class QAction;
class QObject;

struct MenuEntry {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    QString text;
    UINT id = 0;
    QString idName;
    QList<QKeySequence> keys;
    std::vector<MenuEntry> items;
};

class MenuDescription {
public:
    static constexpr const char* kResourcePath = ":/menus/menus.json";

    // The menu with that resource number; nullopt and a reason in error when
    // the description is damaged or has no such menu.
    static std::optional<MenuDescription> Load(UINT resource, QString* error = nullptr);
    static std::optional<MenuDescription> Parse(const QByteArray& json, UINT resource, QString* error = nullptr);

    // A QAction with the item's command id, text and accelerators.
    static QAction* CreateAction(const MenuEntry& item, QObject* parent);

    UINT ResourceId() const { return m_resource; }
    const std::vector<MenuEntry>& Popups() const { return m_popups; }

private:
    UINT m_resource = 0;
    std::vector<MenuEntry> m_popups;
};
