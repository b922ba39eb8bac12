#pragma once

// Receives the URLs the program hands to the desktop (installed with
// QDesktopServices::setUrlHandler for a scheme, slot "Open").

#include <QList>
#include <QObject>
#include <QUrl>

namespace shelltest {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void Open(const QUrl& url) { urls << url; }
};

} // namespace shelltest
