/*
 * Fills a tool bar from a list of command ids, with tips taken from the menus and icons from two
 * bitmaps. LoadToolBar has to run before LoadImages, which sets icons on the buttons that exist by
 * then. Separators have no image, so Buttons leaves them out and the image index counts buttons
 * alone.
 */
#include "panels/CColorToolBar.h"

#include "panels/ToolBarResource.h"
#include "platform/CommandIds.h"
#include "platform/Commands.h"

#include <QMenu>
#include <QRegularExpression>

namespace {

QAction* FindMenuAction(const QList<QAction*>& actions, UINT id)
{
    // Searches depth first, so the first match in menu order wins; null means no menu has the
    // command.
    for (QAction* action : actions) {
        if (GetCommandId(action) == id)
            return action;
        if (QMenu* menu = action->menu())
            if (QAction* found = FindMenuAction(menu->actions(), id))
                return found;
    }
    return nullptr;
}

// A menu text without its mnemonic, ellipsis and shortcut, as a tip.
QString TipOfMenuText(QString text)
{
    text = text.section(QLatin1Char('\t'), 0, 0);
    // Must come before the single & is dropped, or Colour(&C)... would end as Colour(C) instead of
    // Colour.
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    text.remove(QStringLiteral("..."));
    return text.remove(QLatin1Char('&'));
}

} // namespace

CColorToolBar::CColorToolBar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("CColorToolBar"));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

BOOL CColorToolBar::LoadToolBar(UINT resource, CommandRouter& router, const QList<QAction*>& menus)
{
    const std::vector<UINT>* buttons = ToolBarButtons(resource);
    // An unknown resource leaves the present buttons in place, as clear() comes later.
    if (!buttons)
        return FALSE;
    clear();
    for (UINT id : *buttons) {
        if (id == 0) {
            addSeparator();
            continue;
        }
        const QAction* item = FindMenuAction(menus, id);
        // The bar shows icons only, so this text serves as the tip; it is empty when no menu has
        // the command.
        QAction* button = addAction(item ? TipOfMenuText(item->text()) : QString());
        SetCommandId(button, id);
        router.AddAction(button);
    }
    return TRUE;
}

QList<QAction*> CColorToolBar::Buttons() const
{
    QList<QAction*> buttons = actions();
    buttons.removeIf([](const QAction* action) { return action->isSeparator(); });
    return buttons;
}

int CColorToolBar::GetButtonCount() const
{
    return int(Buttons().size());
}

BOOL CColorToolBar::LoadImages(int count, int cx, int cy, UINT normalBitmap, UINT disabledBitmap)
{
    m_normal.Create(LoadToolBarBitmap(normalBitmap, cx, cy), cx, cy, kToolBarMaskColor);
    m_disabled.Create(LoadToolBarBitmap(disabledBitmap, cx, cy), cx, cy, kToolBarMaskColor);
    // On FALSE the buttons keep their icons, though both image lists have been replaced by then.
    if (m_normal.GetImageCount() < count || m_disabled.GetImageCount() < count)
        return FALSE;
    setIconSize(QSize(cx, cy));
    const QList<QAction*> buttons = Buttons();
    for (int i = 0; i < count && i < buttons.size(); ++i) {
        QIcon icon(m_normal.GetMaskedPixmap(i));
        icon.addPixmap(m_disabled.GetMaskedPixmap(i), QIcon::Disabled);
        buttons[i]->setIcon(icon);
    }
    return TRUE;
}
