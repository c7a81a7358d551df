/*
 * Delivers crawl messages to a window object as events, either queued or sent at once; a missing
 * receiver drops them. Progress messages are merged: only one may be queued at a time, and the
 * flag set when posting is cleared by the event's destructor.
 */
#include "uCrawlMessages.h"

#include <QCoreApplication>

#include <atomic>

namespace {
std::atomic<bool> ProgressMessagePending{false};
}

TCrawlMessageEvent::~TCrawlMessageEvent()
{
    // Delivered (or dropped with its receiver): the next progress message may go.
    if (FPendingProgress)
        ProgressMessagePending.store(false, std::memory_order_release);
}

void PostCrawlMessage(QObject *formHandle, int message, quintptr lParam)
{
    if (formHandle)
        QCoreApplication::postEvent(formHandle, new TCrawlMessageEvent(message, lParam));
}

void PostProgressMessage(QObject *formHandle)
{
    // The exchange sets the flag and tells whether it was already set, so a second progress
    // message is dropped until the first is gone.
    if (!formHandle || ProgressMessagePending.exchange(true, std::memory_order_acq_rel))
        return;
    auto *event = new TCrawlMessageEvent(WM_PROGRESS, 0);
    event->FPendingProgress = true;
    QCoreApplication::postEvent(formHandle, event);
}

void SendCrawlMessage(QObject *formHandle, int message, quintptr lParam)
{
    if (!formHandle)
        return;
    TCrawlMessageEvent event(message, lParam);
    QCoreApplication::sendEvent(formHandle, &event);
}
