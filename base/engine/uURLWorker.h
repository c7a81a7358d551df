#pragma once
// One thread of the crawl's worker pool: waits for a URL from the distributor,
// fetches it (HEAD, and GET for internal pages of a parsable type), lets the
// page analysis parse it, admits the links found and writes the results.

#include "engine/uCrawlRecords.h"
#include "routines/uHTTPClient.h"
#include "engine/uResultWriter.h"
#include "engine/uSiteRobotsTxt.h"
#include "engine/uURLWorkerState.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class TDomainCrawler;

class TURLWorker : public QThread, public TURLWorkerState
{
public:
    // Copies the crawl settings of the controller; the thread is started by the caller.
    TURLWorker(int ThreadCounter, const TDomainCrawler &crawler);
    ~TURLWorker() override;

    // Called by the distributor after it has written the hand-over fields.
    void HandOverWork();
    // Ends a request in flight at once (the URL then goes back as waiting).
    void AbortRequest();

    std::atomic<int> FWorkStatus{0};
    int FThreadStatus = 0;
    // Where this worker's new records (1025) and progress (1026) go; nullptr
    // when the host does not read them.
    QObject *FRecordsHandle = nullptr;
    QObject *FProgressHandle = nullptr;

    // Copies of the controller's settings that the worker reads.
    int FCreationDelay;
    QString FParsedURLProtocol;
    int FThreadPrio;
    bool FAnalyseOnlySingleURL;
    int FMaxRetryCount, FMaxSleepTime;
    qint32 FMaxAnalysisItems;
    bool FDetectCSSFiles, FDetectXMLFiles, FStripOffParams;
    int FSleepTimeIncrementor;
    bool FDetectHTags;
    bool FAddBlocker = false;
    int FMaxURLLevel;
    QString FRootURL;
    int FThreadCounter;
    QString FPageRankServiceURL;

    // Admission of a candidate text of a kind found on the page being parsed;
    // the link source stored is the text itself unless one is given.
    void AddURLItem(const QString &text, quint16 kind, const QString &linkSource = {});
    void AddItemToDataBase(const QString &CurrentURLString, const QString &CurrentLinkSource);

protected:
    void run() override;

private:
    void Execute();
    // Waits for the hand-over; false when termination was requested first.
    bool WaitForWork();
    // Sleeps in short steps; false when termination was requested.
    bool SleepInterruptibly(qint64 ms);
    // Works on the handed-over URL; false when it was aborted by Stop.
    bool ProcessURL();
    // HEAD and, for parsable internal pages, GET; false when aborted.
    bool Fetch();
    // Whether the site's robots.txt lets the URL be fetched (always, unless the
    // crawl respects it); Unknown when the fetch of robots.txt was aborted.
    TRobotsVerdict RobotsVerdict();
    // The redirects the request followed, also when it failed after them.
    void AddRedirects(const THTTPResponse &response);
    // Whether a response is a redirect to another URL, which the URL then stands for.
    static bool IsRedirectOfItsOwn(const THTTPResponse &response, const QString &requestURL);
    // A URL that answered with a redirect: its own status and the target as a link of it.
    void TakeRedirect(const THTTPResponse &response);
    void TakeContentLength(const THTTPResponse &response);
    bool HandleFailedRequest(const THTTPResponse &response, bool head);
    // The delay a 429 or 503 asks for through Retry-After, within the maximum.
    void TakeRetryAfter(const THTTPResponse &response);
    void TakeResponseFacts(const THTTPResponse &response);
    void ComputeURLLevel();
    void CountPageRank();
    void WriteResults();
    void SendBack();
    void FinishHandOver();
    // Hands the page's link rows, and what else the page writes, to the writers.
    void SubmitPage(TPageWrite page);
    void OnConnectionEvent(const QString &text);
    // An engine failure line of this worker (its thread number unless given).
    void Log(TEngineError error);
    QString Tid() const;

    TDomainCrawler &FCrawler;
    // How requests are made, from the controller.
    const THTTPClientSettings FRequestSettings;
    // The crawl's writers, when its database is open.
    TResultWriter *FWriter = nullptr;
    TResultWriter *FLinkRowWriter = nullptr;
    std::vector<TPageWrite::TLinkRow> FPageLinkRows;
    std::unique_ptr<THTTPClient> idHTTP;
    qint64 FOSThreadId = 0;
    std::mutex FWorkMutex;
    std::condition_variable FWorkSignal;
};
