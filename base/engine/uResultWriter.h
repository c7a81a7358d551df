#pragma once
// The crawl's writer of URL rows, link rows, page sources and row updates: one
// thread with one connection, fed by the URL workers.
//
// Workers that write into the same tables at the same time keep waiting for
// each other inside the database engine; a single writer does not, and it
// lets a worker go on with its next URL while its page is being written.
//
// A new URL's row is written at once and its ID handed back (the caller waits;
// these go before any queued page). A finished page's link rows, source and row
// update are queued and written in order. What is written is committed at
// least every CommitInterval and when the writer finishes.
//
// A write that fails (a full disk, a damaged file, a connection that cannot be
// opened) ends the writing: the first failure is reported once through the
// failure handler, later pages are dropped and new rows are refused with that
// reason. A crawl that goes on after it would only pretend to be recorded.

#include "engine/uEngineLog.h"
#include "resultdb/uURLRowWriter.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// What a worker writes for one page it worked on.
struct TPageWrite
{
    struct TLinkRow {
        qint32 ParentID;
        QString URL;
        QString ParentURL;
        QString LinkSource; // the linking page's own tag
    };
    QString Tid; // the worker's thread number, for log lines
    std::vector<TLinkRow> LinkRows;
    std::optional<QString> Source; // the page source, when it is kept
    qint32 SourceParentID = -1;
    QString SourceURL;
    std::optional<TURLRowUpdate> Update;
};

class TResultWriter : public QThread
{
public:
    using TLog = std::function<void(const TEngineError &)>;
    // Called once, on the writer's thread, with the reason of the first failed write.
    using TFailed = std::function<void(const QString &reason)>;
    // The connection is opened on the writer's own thread, named by definitionName.
    TResultWriter(const QString &definitionName, TLog log, TFailed failed = {});
    ~TResultWriter() override;

    // Waits until the connection is open or failed; false when it failed.
    bool Available();
    // The ID of the new URL's row, written before anything queued.
    TResult<qint32> InsertURLRow(const QString &url, const QString &linkSource);
    // Queues a page; waits while too much is queued already.
    void Submit(TPageWrite page);
    // Writes everything queued, commits and ends the thread.
    void Finish();
    // The same without waiting: the thread ends by itself (isFinished()).
    void RequestFinish();
    // The reason of the first failed write; empty while every write succeeded.
    QString Failure() const;

    static constexpr std::chrono::milliseconds CommitInterval{250};
    static constexpr size_t MaxQueuedPages = 64;

protected:
    void run() override;

private:
    struct TInsertRequest {
        const QString *URL;
        const QString *LinkSource;
        TResult<qint32> Result = TFailure{};
        bool Done = false;
        // Its caller waits on this alone: one answer wakes one worker.
        std::condition_variable Answered;
    };
    // Runs the waiting inserts; called on the writer thread with the lock held.
    void RunInserts(std::unique_lock<std::mutex> &lock);
    void WritePage(TPageWrite &page, std::unique_lock<std::mutex> &lock);
    void CommitNow();
    // Records the first failure and reports it; called on the writer thread
    // without the lock held.
    void Fail(const QString &reason);
    bool Failed() const; // takes the lock
    bool HasRoom() const; // with the lock held
    QString Tid() const;

    QString FDefinitionName;
    TLog FLog;
    TFailed FFailed;
    std::unique_ptr<TURLRowWriter> FWriter; // only used on the writer thread
    qint64 FOSThreadId = 0;
    QString FCurrentTid;
    bool FWritten = false; // something is written and not yet committed
    std::atomic<bool> FRunEnded{false};

    mutable std::mutex FLock;
    QString FFailure; // the first failed write's reason
    std::condition_variable FWork;  // the writer waits for requests
    // Callers wait for the open state on FAnswered, for their new row's ID on
    // their request's own Answered and for room in the queue on FRoom. Room is passed on to one
    // waiter at a time: a page taken from the queue wakes one, and a waiter that
    // queued its page wakes the next if room is left. Waking every waiting
    // worker for every page written costs more than the writing.
    std::condition_variable FAnswered;
    std::condition_variable FRoom;
    int FOpenState = 0;             // 0 opening, 1 open, 2 failed
    bool FFinishing = false;
    std::deque<TInsertRequest *> FInserts;
    struct TQueuedPage {
        TPageWrite Page;
        qsizetype Bytes; // counted against the bound while queued
    };
    std::deque<TQueuedPage> FPages;
    qsizetype FQueuedBytes = 0;
};
