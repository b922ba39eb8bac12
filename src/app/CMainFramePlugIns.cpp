// The effects menu built from the plug-ins' categories, the plug-in
// information items in the Help menu, and running them.

#include "app/CMainFrame.h"

#include "app/CMerPhotoApp.h"
#include "model/document/CPhotoDoc.h"
#include "platform/Commands.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// Builds the plug-in menus from the loaded records and runs the chosen plug-in by its command id.
// Each record supplies two ids, one for its effect and one for its information item. LoadPlugIns
// creates the actions, while MapPlugInCommands covers both id ranges with shared handlers, so no
// plug-in needs a handler of its own.
constexpr int kEffectsMenuPosition = 4;

QAction* CommandAction(QMenu* menu, const QString& text, UINT id, CommandRouter& router)
{
    QAction* action = menu->addAction(text);
    SetCommandId(action, id);
    router.AddAction(action);
    return action;
}

} // namespace

void CMainFrame::LoadPlugIns()
{
    m_plugIns.LoadPlugIns(m_strPluginFolder);
    CommandRouter& router = m_app->GetRouter();
    // Taken before the effects menu is inserted, so the position and the last entry refer to the
    // bar as it was. With fewer than five menus value() gives null, and Qt then appends the new
    // menu.
    const QList<QAction*> popups = menuBar()->actions();
    auto* effects = new QMenu(QStringLiteral("効果(&E)"), this);
    menuBar()->insertMenu(popups.value(kEffectsMenuPosition), effects);
    const auto& records = m_plugIns.Records();
    for (const CPlugInManager::Category& category : m_plugIns.Categories()) {
        QMenu* popup = effects->addMenu(category.name);
        // Categories hold indexes into records, so both must come from the same load.
        for (size_t index : category.records)
            CommandAction(popup, records[index].name, records[index].effectId, router);
    }
    // The last menu on the bar is taken as Help. Without one, the effects menu still stands and
    // only the information items are left out.
    QMenu* help = popups.isEmpty() ? nullptr : popups.last()->menu();
    if (!help)
        return;
    QMenu* info = help->addMenu(QStringLiteral("ﾌﾟﾗｸﾞｲﾝ情報..."));
    for (const CPlugInManager::PlugInRecord& record : records)
        CommandAction(info, record.name, record.infoId, router);
}

void CMainFrame::MapPlugInCommands()
{
    MapCommandRange(CPlugInManager::kFirstEffectId, CPlugInManager::kLastEffectId, [this](UINT id) {
        if (IActiveDocumentWindow* window = GetActiveDocumentWindow())
            m_plugIns.RunFilter(*window, id);
    });
    MapUpdateRange(CPlugInManager::kFirstEffectId, CPlugInManager::kLastEffectId,
                   [this](CCmdUI* ui) { ui->Enable(CanRunPlugIn()); });
    MapCommandRange(CPlugInManager::kFirstInfoId, CPlugInManager::kLastInfoId,
                    [this](UINT id) { m_plugIns.ShowAbout(id); });
    MapUpdateRange(CPlugInManager::kFirstInfoId, CPlugInManager::kLastInfoId,
                   [this](CCmdUI* ui) { ui->Enable(!IsActiveWindowInPendingEdit()); });
}

// An effect works on a plain layer's pixels, outside crop, layer-resize
// and mask channel editing.
bool CMainFrame::CanRunPlugIn() const
{
    const IActiveDocumentWindow* window = GetActiveDocumentWindow();
    const CPhotoDoc* doc = window ? window->GetDocument() : nullptr;
    if (!doc || IsActiveWindowInPendingEdit() || doc->GetMaskChannel().IsChannelMode())
        return false;
    const CLayer* layer = doc->GetUserLayerAt(doc->GetCurrentLayerIndex());
    // A missing current layer also disables the effects.
    return layer && CPhotoDoc::GetLayerKind(layer) == LAYER_KIND_PLAIN;
}
