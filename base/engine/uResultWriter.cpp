/*
 * Runs the result database's writer thread: run opens a TURLRowWriter, publishes the open state,
 * then loops serving URL-row inserts ahead of queued pages and committing on a timer. Workers call
 * InsertURLRow, which blocks on a request kept on their own stack until the writer marks it Done,
 * and Submit, which blocks on FRoom until HasRoom admits the page. The queues, FOpenState,
 * FFinishing and FFailure are shared under FLock, and the database calls run with it released.
 * Fail keeps the first reason; after it WritePage drops pages and RunInserts answers with that
 * reason. RequestFinish lets the loop drain the queue, commit once more and free the writer.
 */
#include "engine/uResultWriter.h"

#include "routines/uExceptionText.h"
#include "resultdb/uFirebirdEmbedded.h"

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A queued page counts with its source and link rows against this bound, so a
// writer that falls behind holds pages back instead of memory.
constexpr qsizetype MaxQueuedBytes = 64 * 1024 * 1024;

// Estimates a page's weight as two bytes per character of its link strings, its source and its
// string-typed update values, plus 64 per link row; non-string update values add nothing. Example:
// one link row with a 20-character URL and a 10-character tag, and no source or update, gives 64 +
// 2 * 30 = 124.
qsizetype PageBytes(const TPageWrite &page)
{
    qsizetype bytes = 0;
    for (const TPageWrite::TLinkRow &row : page.LinkRows)
        bytes += 64 + 2 * (row.URL.size() + row.LinkSource.size());
    if (page.Source)
        bytes += 2 * page.Source->size();
    if (page.Update)
        for (const auto &value : page.Update->Values)
            if (value.second.typeId() == QMetaType::QString)
                bytes += 2 * qsizetype(value.second.toString().size());
    return bytes;
}

// A failed statement logs the query's error line (100120) before the step's own.
TEngineError QueryFailure(const QString &tid, const QString &error, const QString &component = QStringLiteral("QSqlQuery"))
{
    return {.Code = 100120, .Source = tid, .Message = error, .Details = {component}};
}

// Each link-row failure is logged as a pair, QueryFailure first and then this line naming the URL
// and its parent, both here and in the handler set in run.
TEngineError LinkRowFailure(const QString &tid, const QString &error, const QString &url, const QString &parentURL)
{
    return {.Code = 100020, .Source = tid, .Message = error, .Details = {url, parentURL},
            .Operation = QStringLiteral("AddItemToDataBase - Insert AnalyseResultParentURLTable")};
}

TEngineError RowFailure(const QString &tid, const QString &error, const char *table)
{
    return {.Code = 100080, .Source = tid, .Message = error,
            .Operation = QStringLiteral("UrlworkerExecute - Update ") + QLatin1String(table)};
}

} // namespace

TResultWriter::TResultWriter(const QString &definitionName, TLog log, TFailed failed)
    : FDefinitionName(definitionName), FLog(std::move(log)), FFailed(std::move(failed))
{
    setObjectName(QStringLiteral("ResultWriter"));
}

TResultWriter::~TResultWriter()
{
    // A running writer drains and commits its queue before the object goes.
    Finish();
}

QString TResultWriter::Tid() const
{
    // FOSThreadId is set at the start of run, so before that this gives "0".
    return QString::number(FOSThreadId);
}

bool TResultWriter::Available()
{
    std::unique_lock<std::mutex> lock(FLock);
    // Only run changes FOpenState, so the thread must have been started or this waits forever.
    FAnswered.wait(lock, [this] { return FOpenState != 0; });
    return FOpenState == 1;
}

TResult<qint32> TResultWriter::InsertURLRow(const QString &url, const QString &linkSource)
{
    // The request and the strings it points to live on this frame; the wait below keeps them alive
    // until the writer has set Done.
    TInsertRequest request{&url, &linkSource};
    std::unique_lock<std::mutex> lock(FLock);
    // A recorded failure, a failed open or a finish request answers at once without queuing, so no
    // caller is left waiting once the loop has ended.
    if (!FFailure.isEmpty())
        return TFailure{FFailure};
    if (FOpenState == 2 || FFinishing)
        return TFailure{QStringLiteral("The result database is not open.")};
    FInserts.push_back(&request);
    FWork.notify_one();
    request.Answered.wait(lock, [&request] { return request.Done; });
    return std::move(request.Result);
}

void TResultWriter::Submit(TPageWrite page)
{
    // Counted before page is moved into the queue; run subtracts the same number when it takes the
    // page.
    const qsizetype bytes = PageBytes(page);
    std::unique_lock<std::mutex> lock(FLock);
    // Also woken by a failed open, after which the page is dropped without a word.
    FRoom.wait(lock, [this] { return FOpenState == 2 || HasRoom(); });
    if (FOpenState == 2)
        return;
    FQueuedBytes += bytes;
    FPages.push_back({std::move(page), bytes});
    FWork.notify_one();
    // run wakes one submitter per page taken; this passes a second free slot on so it is not lost.
    if (HasRoom())
        FRoom.notify_one();
}

// Example: with 10 pages holding 64 MB queued, FQueuedBytes reaches MaxQueuedBytes and a new page
// waits, while an empty queue takes any one page.
bool TResultWriter::HasRoom() const
{
    // One page always fits, however large; more wait for room.
    return FPages.empty() || (FPages.size() < MaxQueuedPages && FQueuedBytes < MaxQueuedBytes);
}

void TResultWriter::Finish()
{
    RequestFinish();
    // QThread::wait returns once run has returned, after its final commit.
    wait();
    // The thread's end as the thread sanitizer can see it (Qt reports it
    // through its own uninstrumented mutex).
    (void)FRunEnded.load(std::memory_order_acquire);
}

QString TResultWriter::Failure() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FFailure;
}

bool TResultWriter::Failed() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return !FFailure.isEmpty();
}

void TResultWriter::Fail(const QString &reason)
{
    {
        std::lock_guard<std::mutex> lock(FLock);
        // Only the first reason is kept and reported; later calls return without calling FFailed.
        if (!FFailure.isEmpty())
            return;
        // An empty reason is stored as text so that an empty FFailure keeps meaning no failure.
        FFailure = reason.isEmpty() ? QStringLiteral("unknown database error") : reason;
    }
    // The handler runs outside FLock, so it can call Failure or Failed without blocking on the
    // lock.
    if (FFailed)
        FFailed(reason);
}

void TResultWriter::RequestFinish()
{
    {
        std::lock_guard<std::mutex> lock(FLock);
        FFinishing = true;
    }
    FWork.notify_all();
}

void TResultWriter::run()
{
    // Set first so that log lines of a failed open already carry this thread's number.
    FOSThreadId = qint64(gettid());
    try {
        // An EDatabaseError leaves FWriter null, which becomes the failed open state below.
        FWriter = std::make_unique<TURLRowWriter>(FDefinitionName);
        // Failures reported through this callback are logged under FCurrentTid, the worker of the
        // page WritePage last began.
        FWriter->SetLinkRowFailureHandler([this](const QString &url, const QString &parentURL, const QString &error) {
            FLog(QueryFailure(FCurrentTid, error));
            FLog(LinkRowFailure(FCurrentTid, error, url, parentURL));
            Fail(error);
        });
    } catch (const EDatabaseError &e) {
        FLog({.Code = 100100, .Source = Tid(), .Message = ExceptionText(e), .Details = {QStringLiteral("TDBConnection")}});
        Fail(ExceptionText(e));
    }

    std::unique_lock<std::mutex> lock(FLock);
    // Wakes callers in Available and waiting submitters; after a failed open, submitters drop
    // their pages.
    FOpenState = FWriter ? 1 : 2;
    FAnswered.notify_all();
    FRoom.notify_all();
    Clock::time_point lastCommit = Clock::now();
    // FFinishing is part of the predicate so that a finish request ends either wait.
    const auto hasWork = [this] { return !FInserts.empty() || !FPages.empty() || FFinishing; };
    for (;;) {
        RunInserts(lock);
        if (!FPages.empty()) {
            TPageWrite page = std::move(FPages.front().Page);
            // Room is freed and one submitter woken before the page is written, so it can queue
            // its page meanwhile.
            FQueuedBytes -= FPages.front().Bytes;
            FPages.pop_front();
            FRoom.notify_one();
            WritePage(page, lock);
        } else if (FFinishing) {
            break;
        } else if (FWritten) {
            // With uncommitted writes the wait ends no later than the next commit is due.
            FWork.wait_until(lock, lastCommit + CommitInterval, hasWork);
        } else {
            FWork.wait(lock, hasWork);
        }
        // Example: after a write 100 ms past the last commit, the wait ends at 250 ms and the
        // commit runs then, without the lock so workers can queue meanwhile.
        if (FWritten && Clock::now() - lastCommit >= CommitInterval) {
            lock.unlock();
            CommitNow();
            lock.lock();
            lastCommit = Clock::now();
        }
    }
    lock.unlock();
    // The final commit follows the last page; the writer is then freed on its own thread.
    CommitNow();
    FWriter.reset();
    FRunEnded.store(true, std::memory_order_release);
}

// Each request is taken under the lock and run without it, since Failed, Failure and Fail take or
// need the lock free.
void TResultWriter::RunInserts(std::unique_lock<std::mutex> &lock)
{
    while (!FInserts.empty()) {
        TInsertRequest *request = FInserts.front();
        FInserts.pop_front();
        lock.unlock();
        // After a failure, or with no connection, requests are answered with the reason instead of
        // being written.
        if (FWriter && !Failed()) {
            request->Result = FWriter->InsertURLRow(*request->URL, *request->LinkSource);
            FWritten = true;
            if (!request->Result.Ok())
                Fail(request->Result.Error());
        } else {
            request->Result = TFailure{FWriter ? Failure() : QStringLiteral("The result database is not open.")};
        }
        lock.lock();
        request->Done = true;
        // Under the lock: the request lives on its caller's stack and goes
        // once the caller sees Done.
        request->Answered.notify_one();
    }
}

// Holds the lock on entry and on return, releasing it for the database calls.
void TResultWriter::WritePage(TPageWrite &page, std::unique_lock<std::mutex> &lock)
{
    // After a failure the page is discarded unwritten.
    if (!FWriter || !FFailure.isEmpty())
        return;
    lock.unlock();
    // FCurrentTid is only touched on this thread and needs no lock.
    FCurrentTid = page.Tid;
    int gathered = 0;
    for (const TPageWrite::TLinkRow &row : page.LinkRows) {
        if (const TStatus written = FWriter->InsertLinkRow(row.ParentID, row.URL, row.ParentURL, row.LinkSource);
            !written.Ok()) {
            FLog(QueryFailure(page.Tid, written.Error()));
            FLog(LinkRowFailure(page.Tid, written.Error(), row.URL, row.ParentURL));
            Fail(written.Error());
            break;
        }
        // A page of many links does not hold up the new URLs other workers find.
        if (++gathered % TURLRowWriter::LinkRowsPerBlock == 0) {
            // Example: were LinkRowsPerBlock 100, a 250-link page would stop after rows 100 and
            // 200 to serve waiting inserts.
            lock.lock();
            RunInserts(lock);
            lock.unlock();
        }
    }
    // Called even when an insert above failed; its own failure is logged with TURLRowWriter as the
    // component.
    if (const TStatus written = FWriter->WriteLinkRows(); !written.Ok()) {
        FLog(QueryFailure(page.Tid, written.Error(), QStringLiteral("TURLRowWriter")));
        Fail(written.Error());
    }
    // Source and update are skipped once any step has failed.
    if (page.Source && !Failed()) {
        if (const TStatus written = FWriter->InsertSource(page.SourceParentID, page.SourceURL, *page.Source);
            !written.Ok()) {
            FLog(QueryFailure(page.Tid, written.Error()));
            FLog(RowFailure(page.Tid, written.Error(), "AnalyseResultURLSourceTable"));
            Fail(written.Error());
        }
    }
    if (page.Update && !Failed()) {
        if (const TStatus written = FWriter->UpdateURLRow(*page.Update); !written.Ok()) {
            FLog(QueryFailure(page.Tid, written.Error()));
            FLog(RowFailure(page.Tid, written.Error(), "AnalyseResultURLTable"));
            Fail(written.Error());
        }
    }
    // Set even when every step failed, so CommitNow still runs for this page.
    FWritten = true;
    lock.lock();
}

void TResultWriter::CommitNow()
{
    // An idle writer issues no commits.
    if (!FWriter || !FWritten)
        return;
    if (const TStatus committed = FWriter->Commit(); !committed.Ok()) {
        FLog(QueryFailure(Tid(), committed.Error(), QStringLiteral("TURLRowWriter")));
        Fail(committed.Error());
    }
    // Cleared even after a failed commit; that failure is already recorded and stops later writes.
    FWritten = false;
}
