#pragma once
// The numbered messages by which the crawl reports to the main window. Crawl
// threads post them (never wait for an answer); the reload of a stored crawl,
// which runs on the main thread, sends some of them synchronously.

#include <QEvent>
#include <QObject>

#include <atomic>

enum TCrawlMessage : int {
    WM_USER = 1024,
    WM_ADDITEM = WM_USER + 1,              // 1025: records were added; lParam their count then
    WM_PROGRESS = WM_USER + 2,             // 1026
    WM_ANALYSISSTART = WM_USER + 3,        // 1027
    WM_ANALYSISSTOP = WM_USER + 4,         // 1028
    WM_CHECKIFTHREADINGISDONE = WM_USER + 5, // 1029
    WM_DATABASELOADED = WM_USER + 7,       // 1031
    WM_DATABASENOTLOADED = WM_USER + 8,    // 1032
    WM_DATABASELOADCANCELLED = WM_USER + 11, // 1035
};

// A message as a Qt event: type() is the message number, LParam its argument.
class TCrawlMessageEvent : public QEvent
{
public:
    TCrawlMessageEvent(int message, quintptr lParam)
        : QEvent(QEvent::Type(message)), WParam(0), LParam(lParam)
    {
    }
    ~TCrawlMessageEvent() override;
    // For a coalesced message: the next one of its kind may be posted from
    // now on. A receiver that reads shared state calls this before reading,
    // so that a change made while it reads is announced again.
    void ReleasePending();
    const quintptr WParam;
    const quintptr LParam;
    // The flag that says a message of this kind waits in the queue (coalesced
    // messages only); cleared when the message is delivered or dropped.
    std::atomic<bool> *FPendingFlag = nullptr;
};

// Posts a message to the window; does nothing when there is none.
void PostCrawlMessage(QObject *formHandle, int message, quintptr lParam = 0);
// Posts 1025 (records were added) unless one still waits in the queue: its
// receiver reads every record added since it last looked, in the dictionary's
// order. lParam is the number of records known when it was posted.
void PostRecordsAddedMessage(QObject *formHandle, qsizetype count);
// Posts a progress message (1026) from a crawl thread unless one of these still
// waits in the queue: it only asks the window to read the counters, and a page
// with a thousand links would otherwise wake the main thread a thousand times.
// The controller's own progress messages (start, stop) always go.
void PostProgressMessage(QObject *formHandle);
// The same for one link of a page: also dropped when one went less than
// LinkProgressIntervalMs ago. The worker posts again when it has finished the
// page, so the counters of every finished page are shown; a page of many links
// reports a few times a second meanwhile instead of thousands of times, each of
// which would wake the main thread.
void PostLinkProgressMessage(QObject *formHandle);
inline constexpr int LinkProgressIntervalMs = 50;
// Posts 1029 from the distributor unless one still waits in the queue: the
// check it asks for reads the counters when it runs, so a second one waiting
// behind it would find the same.
void PostCheckIfThreadingIsDone(QObject *formHandle);
// Delivers a message at once (main thread only).
void SendCrawlMessage(QObject *formHandle, int message, quintptr lParam = 0);
