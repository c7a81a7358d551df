#pragma once
#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the desktop's browser: registered with
// QDesktopServices::setUrlHandler(scheme, &opened, "open"), it records what
// would have been opened.
class TTestOpenedURLs : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void open(const QUrl &url) { Opened << url; }
};
