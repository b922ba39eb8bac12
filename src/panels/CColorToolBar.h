#pragma once

// The main window's command tool bar: one button per command of its
// resource, each an action of the command router, so a button is enabled
// and runs exactly as its menu item does. Shows 24-bit images with a
// separate set for disabled buttons.

#include "panels/CImageList.h"
#include "platform/WinTypes.h"

#include <QToolBar>

class CommandRouter;

class CColorToolBar : public QToolBar {
public:
    explicit CColorToolBar(QWidget* parent);

    // Builds the buttons of the tool bar resource (0 in its list is a
    // separator); each takes its tip from the menu item of its command
    // among the menus given. FALSE for an unknown resource.
    BOOL LoadToolBar(UINT resource, CommandRouter& router, const QList<QAction*>& menus);
    int GetButtonCount() const;
    // The images of both bitmaps, cx x cy each, masked with light grey,
    // go to the buttons in order.
    BOOL LoadImages(int count, int cx, int cy, UINT normalBitmap, UINT disabledBitmap);

private:
    QList<QAction*> Buttons() const;

    CImageList m_normal;
    CImageList m_disabled;
};
