/*
 * Turns crawl messages into Qt events for the window object. Each coalesced kind has one atomic
 * flag: a post sets it, and the event's destructor or an earlier ReleasePending clears it, so at
 * most one of each kind waits in the queue. Link progress is also throttled by time before it
 * reaches the coalesced progress post.
 */
#include "engine/uCrawlMessages.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>

namespace {

std::atomic<bool> RecordsMessagePending{false};
std::atomic<bool> ProgressMessagePending{false};
std::atomic<bool> CheckMessagePending{false};

void PostCoalesced(QObject *formHandle, int message, std::atomic<bool> &pending, quintptr lParam = 0)
{
    // exchange returns the old value, so only the thread that turns the flag from false to true
    // posts; the others return.
    if (!formHandle || pending.exchange(true, std::memory_order_acq_rel))
        return;
    auto *event = new TCrawlMessageEvent(message, lParam);
    event->FPendingFlag = &pending;
    QCoreApplication::postEvent(formHandle, event);
}

} // namespace

TCrawlMessageEvent::~TCrawlMessageEvent()
{
    // Delivered (or dropped with its receiver): the next one of its kind may go.
    ReleasePending();
}

void TCrawlMessageEvent::ReleasePending()
{
    if (FPendingFlag)
        FPendingFlag->store(false, std::memory_order_release);
    FPendingFlag = nullptr;
}

void PostCrawlMessage(QObject *formHandle, int message, quintptr lParam)
{
    if (formHandle)
        QCoreApplication::postEvent(formHandle, new TCrawlMessageEvent(message, lParam));
}

void PostRecordsAddedMessage(QObject *formHandle, qsizetype count)
{
    PostCoalesced(formHandle, WM_ADDITEM, RecordsMessagePending, quintptr(count));
}

void PostProgressMessage(QObject *formHandle)
{
    PostCoalesced(formHandle, WM_PROGRESS, ProgressMessagePending);
}

void PostLinkProgressMessage(QObject *formHandle)
{
    if (!formHandle)
        return;
    using Clock = std::chrono::steady_clock;
    static std::atomic<Clock::rep> lastPost{0};
    const Clock::rep now = Clock::now().time_since_epoch().count();
    const Clock::rep interval = std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::milliseconds(LinkProgressIntervalMs)).count();
    Clock::rep last = lastPost.load(std::memory_order_relaxed);
    // Of several threads that pass the interval test together, only the one whose compare-exchange
    // stores its time posts.
    if (now - last < interval || !lastPost.compare_exchange_strong(last, now, std::memory_order_relaxed))
        return;
    PostProgressMessage(formHandle);
}

void PostCheckIfThreadingIsDone(QObject *formHandle)
{
    PostCoalesced(formHandle, WM_CHECKIFTHREADINGISDONE, CheckMessagePending);
}

void SendCrawlMessage(QObject *formHandle, int message, quintptr lParam)
{
    if (!formHandle)
        return;
    // A stack event without a pending flag: sendEvent delivers it synchronously and its destructor
    // releases nothing.
    TCrawlMessageEvent event(message, lParam);
    QCoreApplication::sendEvent(formHandle, &event);
}
