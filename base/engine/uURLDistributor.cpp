#include "engine/uURLDistributor.h"

#include "engine/uCrawlMessages.h"
#include "engine/uDomainCrawler32.h"
#include "engine/uURLWorker.h"

#include <QMutexLocker>

TURLDistributor::TURLDistributor(QObject *FormHandle, TDomainCrawler &crawler)
    : FFormHandle(FormHandle), FCrawler(crawler), FMaxAnalysisItems(crawler.FMaxAnalysisItems)
{
}

void TURLDistributor::AskWhetherDone()
{
    // Otherwise the main thread would be woken after every change only to find
    // the crawl going on; the rule itself still decides there.
    if (CrawlShouldEnd(FCrawler, FMaxAnalysisItems))
        PostCheckIfThreadingIsDone(FFormHandle);
}

TURLDistributor::~TURLDistributor()
{
    requestInterruption();
    wait();
}

void TURLDistributor::Execute()
{
    TDomainCrawler &crawler = FCrawler;
    TResultURLDictionary &dictionary = *crawler.ResultURLDictionary;
    FCurrentRootURL.clear();
    FCurrentItem = nullptr;
    while (!isInterruptionRequested()) {
        const quint64 changes = crawler.ChangeCount();
        qsizetype index;
        {
            QMutexLocker locker(&dictionary.Lock);
            index = dictionary.ScanFrom();
        }
        for (;; ++index) {
            TURLNodeTreeData *record = nullptr;
            {
                QMutexLocker locker(&dictionary.Lock);
                if (index >= dictionary.Count())
                    break;
                record = dictionary.At(index);
            }
            while (crawler.FPaused && !isInterruptionRequested())
                crawler.WaitForChange(crawler.ChangeCount(), 25);
            if (isInterruptionRequested())
                continue;
            // A crawl that is being stopped gets no more work.
            if (crawler.FStatus != csRunning)
                continue;
            FCurrentItem = record;
            bool waiting = false;
            {
                QMutexLocker locker(&dictionary.Lock);
                if (record->URLStatus == usNotAnalysed) {
                    record->URLStatus = usPending;
                    waiting = true;
                }
            }
            if (waiting)
                HandOver(record);
            {
                QMutexLocker locker(&dictionary.Lock);
                dictionary.AdvanceScan(index);
            }
            FCurrentRootURL.clear();
            FCurrentItem = nullptr;
        }
        if (isInterruptionRequested())
            break;
        if (crawler.FStatus == csRunning)
            AskWhetherDone();
        // The next walk starts when a worker has finished or admitted something.
        crawler.WaitForChange(changes, 25);
    }
}

bool TURLDistributor::HandOver(TURLNodeTreeData *record)
{
    TDomainCrawler &crawler = FCrawler;
    while (!isInterruptionRequested() && crawler.FStatus == csRunning) {
        // Read before looking, so a worker that becomes free meanwhile wakes the wait below.
        const quint64 changes = crawler.ChangeCount();
        for (TURLWorker *worker : crawler.URLWorkerThreadPool) {
            if (worker->FWorkStatus.load(std::memory_order_acquire) != 0)
                continue;
            {
                QMutexLocker locker(&crawler.ResultURLDictionary->Lock);
                worker->FCurrentURL = record->URL;
                worker->FCurrentRetryCount = record->URLRetryCount;
                worker->FCurrentID = record->DataSetID;
                worker->FCurrentURLSource = record->URLSource;
            }
            worker->FCurrentRootURL = FCurrentRootURL;
            worker->FCurrentURLLocation = crawler.IsInternalURL(worker->FCurrentURL) ? 0 : 1;
            worker->HandOverWork();
            return true;
        }
        // Every worker is busy: the counters change while the distributor
        // waits, and a walk over a growing dictionary can take as long as the
        // crawl. The end-of-crawl rule is applied meanwhile too, so that a URL
        // limit stops the crawl at the first check after it was reached.
        AskWhetherDone();
        crawler.WaitForChange(changes, 25);
    }
    return false;
}

void TURLDistributor::run()
{
    Execute();
    FCrawler.ThreadRunEnded();
}
