#pragma once

// A white picture saved in a folder and opened in the running program as a
// document (new documents come from the file commands, which this program
// does not have yet); its view, or null when it could not be opened.

#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/CMerPhotoApp.h"
#include "view/CChildFrame.h"
#include "view/CPhotoView.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMdiSubWindow>

inline CPhotoView* OpenWhiteDocument(CMerPhotoApp& app, const QString& folder, int width, int height)
{
    const QString path = QDir(folder).filePath(QStringLiteral("white.png"));
    QImage white(width, height, QImage::Format_RGB888);
    white.fill(Qt::white);
    if (!white.save(path) || !app.OpenDocumentFile(path))
        return nullptr;
    QApplication::processEvents();
    auto* child = dynamic_cast<CChildFrame*>(app.GetMainFrame()->GetMDIClient()->subWindowList().value(0));
    return child ? child->GetView() : nullptr;
}
