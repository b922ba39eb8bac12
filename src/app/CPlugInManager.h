#pragma once

// The effect plug-ins: shared libraries in the plug-in folder, read once at
// start-up, sorted by category and name, each run on the current layer of
// the active document window with the plug-in interface of merovel_plugin.h.
// A plug-in's every answer is checked before the host uses it; a library is
// loaded only for the length of one command.

#include "app/merovel_plugin.h"
#include "platform/WinTypes.h"

#include <QString>

#include <functional>
#include <vector>

class IActiveDocumentWindow;

class CPlugInManager {
public:
    static constexpr UINT kFirstEffectId = 0xD000;
    static constexpr UINT kLastEffectId = 0xD7FF;
    static constexpr UINT kFirstInfoId = 0xD800;
    static constexpr UINT kLastInfoId = 0xDFFF;

    struct PlugInRecord {
        QString path;
        QString category;
        QString name;
        UINT effectId = 0;  // 0: no effects item (no category)
        UINT infoId = 0;
    };
    // One effects submenu: a category and its plug-ins, in menu order.
    struct Category {
        QString name;
        std::vector<size_t> records;
    };

    // Reads the folder's regular files once; FALSE when it is not a folder.
    BOOL LoadPlugIns(const QString& folder);
    const std::vector<PlugInRecord>& Records() const { return m_records; }
    const std::vector<Category>& Categories() const { return m_categories; }

    // FALSE when the id names no plug-in or its library does not load.
    BOOL RunFilter(IActiveDocumentWindow& window, UINT id);
    BOOL ShowAbout(UINT id);

private:
    void SortAndNumber();
    BOOL CallPlugIn(UINT firstId, UINT id, const std::function<void(MerovelPluginMain)>& call) const;

    std::vector<PlugInRecord> m_records;
    std::vector<Category> m_categories;
};
