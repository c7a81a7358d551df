#pragma once
// The crawl controller: holds the crawl's settings, owns the records and
// counters, creates the result database, starts and stops the crawl threads,
// writes the settings and statistics rows and keeps the crawl's log file.

#include "engine/uCrawlRecords.h"
#include "engine/uEngineLog.h"
#include "engine/uSiteRobotsTxt.h"
#include "routines/uHTTPClient.h"

#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <functional>
#include <memory>
#include <vector>

class TDomainWorker;
class TURLDistributor;
class TURLWorker;
class TResultWriter;
class THostLookupCache;

// What the reload of a stored crawl needs of its progress window (the window
// itself belongs to the user interface; the engine only calls these).
struct TReloadProgressHooks
{
    // Shows the window with the bar's maximum.
    std::function<void(qint64 maximum)> Show;
    // Advances the bar to position and sets the label ("loading dataset %d of %d ...").
    std::function<void(qint64 position, qint64 maximum)> Step;
    // True once the user has pressed Cancel.
    std::function<bool()> Cancelled;
    // Closes and frees the window.
    std::function<void()> Close;
};

// The controller's state; a reload of a stored crawl runs as csRunning too.
enum TCrawlStatus : int { csIdle = 0, csRunning = 1, csStopping = 2 };

class TDomainCrawler
{
public:
    TDomainCrawler();
    ~TDomainCrawler();
    TDomainCrawler(const TDomainCrawler &) = delete;
    TDomainCrawler &operator=(const TDomainCrawler &) = delete;

    // Prepares an idle controller for a new crawl and copies the user's settings.
    void Reset();
    // Copies the user's settings into an idle controller (Reset does it too).
    void CopySettings();
    // Runs the crawl set up by Reset and the caller. Throws EDatabaseError when the
    // result database cannot be created; FStatus then stays csRunning until Stop.
    void Start();
    // Ends the crawl, waits for its threads and writes the statistics row.
    // Called while Start runs (by an event handled during its waits), it only
    // asks Start to stop the crawl as soon as it has begun it.
    void Stop();
    void AddRootURLItem();
    void UpdateSettings();
    void UpdateStatistics();
    // Builds what the schema leaves for the end of a crawl (the link table's
    // URL index); run by Stop once every row is written.
    void BuildFinishingIndices();
    // Writes the click depth of every row reached from the start URL's row
    // (uStoredClickDepths.h); run by Stop after the statistics row. A failure
    // is logged and leaves the depths NULL: the crawl's rows stay as they are.
    void WriteClickDepths();
    // Called by each crawl thread as the last thing it does. Stop reads the
    // count once every thread has ended: the thread sanitizer sees that every
    // thread's work comes before what Stop does next (it cannot see the end
    // of a QThread, which Qt reports through its own uninstrumented mutex).
    void ThreadRunEnded() { FThreadRunsEnded.fetch_add(1, std::memory_order_release); }
    void PrepareFirebirdEmbeddedDB();
    // Rebuilds settings, counters and records from a stored result database
    // (main thread; sends its messages synchronously). Throws EDatabaseError
    // when the file cannot be opened as a database at all.
    void ReloadDatabase(const QString &DatabaseFilename, const TReloadProgressHooks &progress = {});
    // Appends one line to the crawl's log; callable from any thread.
    void WriteToLOGFile(const QString &LOGText);
    // Records a MIME type met during the crawl (sorted, no duplicates); any thread.
    void AddMimeType(const QString &mimeType);
    QStringList MimeTypes() const;

    // How every request of the crawl's workers (URL workers and domain worker)
    // is made: user agent, Accept "*/*", Cache-Control "no-cache", redirect
    // limit, time-outs, certificate check, proxy, and the host lookups the
    // crawl's clients share. The callers set their maximum body size.
    THTTPClientSettings RequestSettings() const;

    // Whether a URL lies under the start URL (or its host with or without "www.");
    // rootURL replaces the start URL when given.
    bool IsInternalURL(const QString &url, const QString &rootURL = QString()) const;

    // Crawl threads wait for one another on these: every finished, sent-back or
    // admitted URL counts as a change. WaitForChange returns at once when the
    // count has moved on from seen, otherwise after the next change or ms.
    void NotifyChange();
    quint64 ChangeCount() const;
    void WaitForChange(quint64 seen, int ms);

    // A write to the result file failed: the crawl stops as soon as the
    // end-of-crawl rule runs, and its host says why instead of reporting
    // success. The first reason is kept; any thread.
    void ReportWriteFailure(const QString &reason);
    // The first failed write's reason; empty while every write succeeded.
    QString WriteFailure() const;
    bool HasWriteFailure() const { return FWriteFailed.load(std::memory_order_acquire); }

    // Every failure of the engine: its line goes to the crawl's log (log mode
    // 1) and to the logging category "quillet.engine"; any thread.
    void LogEngineError(const TEngineError &error);
    // "CoreEngine Error <code> - [DOMAINCRAWLER] - <msg><suffix>".
    void LogControllerError(int code, const QString &msg, const QString &suffix = QString());
    // A failed database step: the line of the error handler of the connection
    // (100100) or of the query (100120), then the step's own line.
    void LogDatabaseError(int handlerCode, int stepCode, const QString &msg, const QString &suffix = QString());

    QObject *FFormHandle = nullptr;
    // Whether the host reads the records (1025) and the counters (1026) as
    // the crawl threads report them; the command line reads the counters on
    // a timer of its own and no records, so they post none to it. The host's
    // crawl session sets them before Start; Reset makes both true.
    bool FAnnounceRecords = true;
    bool FAnnounceProgress = true;
    // Where the crawl threads post 1025 and 1026: the window handle, or
    // nobody (nullptr) while nothing listens.
    QObject *RecordsHandle() const { return FAnnounceRecords ? FFormHandle : nullptr; }
    QObject *ProgressHandle() const { return FAnnounceProgress ? FFormHandle : nullptr; }
    std::atomic<TCrawlStatus> FStatus{csIdle};
    int FMaxThreadPoolCount = 10;
    std::atomic<bool> FCancelled{false};
    std::atomic<bool> FPaused{false};
    std::unique_ptr<TProgressData> FProgressData;
    std::unique_ptr<TGlobalAnalysisData> FGlobalAnalysisData;
    TDomainWorker *FDomainWorkerThread = nullptr;
    TURLDistributor *FURLDistributorThread = nullptr;
    QDateTime FStartTime;
    QDateTime FStopTime;
    qint64 FNeededTime = 0; // milliseconds between start and stop
    QString FResultDataBaseFileName;
    qint64 FMaxAnalysisItems = 0;
    QString FAnalyseURL;
    QString FParsedURLProtocol;
    QString FParsedURLHost;
    QString FURLName;
    QString FWWWURLName;
    bool FUseProxyServer = false;
    QString FProxyServer;
    QString FProxyUsername;
    QString FProxyPassword;
    int FProxyServerPort = 8080;
    TAnalyserMode FAnalyserMode = amNone;
    int FCreationDelay = 250;
    int FMaxHTTPRedirect = 5;
    int FReadTimeOut = 10000;
    int FConnectionTimeOut = 25000;
    int FTotalTimeOut = 120000; // ms per request
    int FMinimumSpeed = 100;    // bytes/s
    int FThreadPrio = 3;
    bool FAnalyseOnlySingleURL = false;
    int FMaxRetryCount = 5;
    int FMaxSleepTime = 5000;
    bool FDetectImages = true;
    bool FDetectCSSFiles = true;
    bool FDetectXMLFiles = true;
    bool FDetectGooglePR = false;
    bool FStripOffParams = false;
    int FSleepTimeIncrementor = 5;
    bool FDetectHTags = true;
    int FMaxAuthRetries = 5;
    bool FHTMLTagAnalysis = true;
    bool FCSSTagAnalysis = true;
    QString FUserAgent;
    bool FExtractURLContentForAnalysis = true;
    bool FAnalyseExternalURLs = false;
    // Whether the site's robots.txt decides which of its URLs are fetched.
    bool FRespectRobotsTxt = false;
    // The site's robots.txt rules, once a URL worker has fetched them.
    TSiteRobotsTxt FRobotsTxt;
    int FScreenShotWidth = 1024;
    int FScreenShotHeight = 768;
    QString FGeoIpInfoApiKey;
    int FGeoIpInfoAnalysationDepth = 1;
    int FMaxURLLevel = 10;
    int FLOGMode = 0;
    QString FLogFileName;
    std::unique_ptr<QFile> FLOGFile;
    bool FOnlyDomainAnalysis = false;
    int FMinTitleLength = 30;
    int FMaxTitleLength = 60;
    int FMinDescriptionLength = 70;
    int FMaxDescriptionLength = 160;
    int FMinKeywordsLength = 150;
    int FMaxKeywordsLength = 175;
    int FNeededSeconds = 0;
    int FCurrentID = 0;
    std::vector<TURLWorker *> URLWorkerThreadPool;
    // Write what the URL workers find into the result database: URL rows,
    // sources and row updates on one thread, link rows (the bulk) on another.
    std::unique_ptr<TResultWriter> FResultWriter;
    std::unique_ptr<TResultWriter> FLinkRowWriter;
    std::unique_ptr<TResultURLDictionary> ResultURLDictionary;
    // Host names looked up during the crawl (new for every Start).
    std::shared_ptr<THostLookupCache> FHostLookups;

    // Outside services and connection settings that live in the user's settings.
    QString FDatabasePassword;
    QString FPageRankServiceURL;
    bool FAcceptInvalidTLSCertificates = false;
    QString FDNSServer;
    QString FWhoisServer;
    QString FWhoisServerDE;
    QString FGeoIpInfoServiceURL;

private:
    void OpenLOGFile();
    void CloseLOGFile();
    void StopCrawlThreads();

    mutable std::mutex FChangeLock;
    std::condition_variable FChangeCondition;
    quint64 FChangeCount = 0;
    std::mutex FLOGLock;
    mutable std::mutex FMimeTypeListLock;
    QStringList FMimeTypeList;
    std::atomic<int> FThreadRunsEnded{0};
    // Start is on the stack (main thread only), and a Stop came meanwhile.
    bool FStarting = false;
    bool FStopAfterStart = false;
    mutable std::mutex FWriteFailureLock;
    QString FWriteFailure;
    std::atomic<bool> FWriteFailed{false};
};

// The one controller of the process, created by the program's main window.
extern TDomainCrawler *DomainCrawler;

// The end-of-crawl rule, applied on the main thread whenever message 1029
// arrives: stops the crawl when a write failed, when the URL limit is reached
// or when every known URL is finished and no thread is busy. True when it
// stopped the crawl.
bool CheckIfThreadingIsDone(TDomainCrawler &crawler);
// Whether the rule would stop the crawl now, with a URL limit of
// maxAnalysisItems (0: none). Reads atomics only: any thread.
bool CrawlShouldEnd(const TDomainCrawler &crawler, qint64 maxAnalysisItems);
