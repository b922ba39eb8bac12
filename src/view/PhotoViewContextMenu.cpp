// The canvas's context menu: one of seven pop-ups of menu 362, chosen by
// the current tool, with its own greying over the usual command states.

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

#include "model/document/CPhotoDoc.h"
#include "platform/CommandIds.h"
#include "platform/CommandRouter.h"
#include "platform/Commands.h"
#include "platform/MenuDescription.h"
#include "platform/widgets/MenuBuilder.h"
#include "view/CPhotoView.h"
#include "view/IViewTool.h"

namespace {

constexpr UINT kContextMenu = 362;
enum : int { POPUP_DEFAULT, POPUP_REGION, POPUP_CROP, POPUP_BRUSH, POPUP_ERASE, POPUP_GRADATION, POPUP_HAND };

constexpr int kToolCount = 23;
// The pop-up of each tool index; -1: no menu.
constexpr int kPopupOfTool[kToolCount] = {
    POPUP_DEFAULT,  -1, POPUP_BRUSH, POPUP_BRUSH, POPUP_ERASE,     POPUP_ERASE,   POPUP_ERASE, POPUP_ERASE,
    POPUP_ERASE,    POPUP_ERASE, POPUP_DEFAULT, POPUP_BRUSH, -1, -1, -1, -1, POPUP_GRADATION, POPUP_HAND,
    -1,             POPUP_DEFAULT, POPUP_CROP, -1, POPUP_BRUSH};

void Grey(QMenu* menu, std::initializer_list<UINT> ids, bool grey)
{
    if (!grey)
        return;
    for (QAction* action : menu->actions())
        for (UINT id : ids)
            if (GetCommandId(action) == id)
                action->setEnabled(false);
}

} // namespace

int CPhotoView::ContextMenuIndex() const
{
    IViewTool* tool = CurrentTool();
    const int index = CurrentToolIndex();
    if (!tool || tool->Flags().buttonDown || index < 0 || index >= kToolCount)
        return -1;
    const int popup = kPopupOfTool[index];
    if (popup == POPUP_DEFAULT && index != VIEW_TOOL_CROP) {
        // Half a polygon has no menu: a right click would lose it.
        if (tool->IsShapeInProgress())
            return -1;
        return HasSelection() ? POPUP_REGION : POPUP_DEFAULT;
    }
    if (popup == POPUP_CROP)
        return HasSelection() ? POPUP_REGION : tool->IsCropArmed() ? POPUP_CROP : POPUP_DEFAULT;
    return popup;
}

QMenu* CPhotoView::BuildContextMenu(int popup)
{
    const std::optional<MenuDescription> menus = MenuDescription::Load(kContextMenu);
    if (!m_pRouter || !menus || popup < 0 || popup >= int(menus->Popups().size()))
        return nullptr;
    QMenu* menu = MenuBuilder(*m_pRouter).BuildPopup(menus->Popups()[std::size_t(popup)], this);
    // After the router's own refresh, which the builder connected first.
    connect(menu, &QMenu::aboutToShow, this, [this, popup, menu] { UpdateContextMenu(popup, menu); });
    return menu;
}

void CPhotoView::UpdateContextMenu(int popup, QMenu* menu)
{
    const bool busy = m_pDoc->IsCropMode() || m_pDoc->IsLayerResize();
    const bool selection = HasSelection();
    switch (popup) {
    case POPUP_DEFAULT:
        Grey(menu, {32792, 32801, 32803}, busy);
        Grey(menu, {32802}, busy || m_pDoc->GetLayerCount() == 1);
        break;
    case POPUP_REGION:
        Grey(menu, {32792, ID_EDIT_CUT, ID_EDIT_COPY, 32936}, busy);
        Grey(menu, {32793, 32794, 32796, 32797, ID_EDIT_CLEAR}, busy || !selection);
        Grey(menu, {ID_EDIT_COPY}, !selection);
        break;
    case POPUP_CROP:
        Grey(menu, {32965, 32967}, !m_pDoc->IsCropMode());
        break;
    default:
        break;
    }
}

void CPhotoView::contextMenuEvent(QContextMenuEvent* event)
{
    // From the keyboard the menu opens at the view's centre, not at a corner.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                  : mapToGlobal(rect().center());
    QMenu* menu = BuildContextMenu(ContextMenuIndex());
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}
