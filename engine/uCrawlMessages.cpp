#include "uCrawlMessages.h"

#include <QCoreApplication>

void PostCrawlMessage(QObject *formHandle, int message, quintptr lParam)
{
    if (formHandle)
        QCoreApplication::postEvent(formHandle, new TCrawlMessageEvent(message, lParam));
}

void SendCrawlMessage(QObject *formHandle, int message, quintptr lParam)
{
    if (!formHandle)
        return;
    TCrawlMessageEvent event(message, lParam);
    QCoreApplication::sendEvent(formHandle, &event);
}
