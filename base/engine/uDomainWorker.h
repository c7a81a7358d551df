#pragma once
// The domain worker: one thread per crawl beside the URL workers that gathers
// the facts of the site as a whole (start page, "robots.txt", "humans.txt",
// sitemaps, page rank, DNS records, location, whois record, favicon and touch
// icon) into the one row of AnalyseResultDomainTable.

#include "routines/uHTTPClient.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class TDomainCrawler;
class TDBConnection;
class EDatabaseError;
class TDNSResolver;
class TWhoisClient;
class QSqlQuery;

// The sitemap URLs that the "Sitemap: " lines of a robots.txt name, in their
// order, duplicates included: the marker in any letter case with one blank
// after the colon; each URL as it stands in the text up to the next line feed
// (a carriage return before it stays); a line without a following line feed
// is not used.
QStringList SitemapURLsOfRobotsTxt(const QString &robotsText);

class TDomainWorker : public QThread
{
public:
    // Takes the crawl's redirect limit, time-outs, start time and outside
    // service settings from crawler, and starts running at once.
    TDomainWorker(QObject *FormHandle, const QString &ResultDataBaseFileName, const QString &RootURL,
                  const QString &UserAgent, int ThreadPrio, bool UseProxyServer, const QString &ProxyServer,
                  const QString &ProxyUsername, const QString &ProxyPassword, int ProxyServerPort,
                  TDomainCrawler &crawler);
    // Requests termination, cuts a request in flight and waits for the thread.
    ~TDomainWorker() override;

    // Thread-safe: ends the request, DNS lookup or whois query in flight at
    // once; every later one fails at once. The steps still run to their end,
    // so the row keeps what was gathered.
    void AbortRequest();
    // Thread-safe: every HTTP request of the worker may last at most ms from
    // now on (the one in flight counted from this call), so that a slow server
    // cannot hold the end of a cancelled crawl while quick steps still finish.
    void LimitRequestTime(int ms);

    // Waits at most ms for the analysis to be over: its steps done and the
    // thread's status back at 0 (also when the thread ended early). Status 0
    // alone is not enough, as the status is 0 before the thread has begun.
    bool WaitForAnalysisDone(int ms);

    // 1 while the worker is busy, 0 before and after.
    std::atomic<int> FThreadStatus{0};
    // Where its progress messages go; nullptr when the host does not read them.
    QObject *FFormHandle = nullptr;
    QString FAnalyseURL;
    QString FParsedURLProtocol;
    QString FParsedURLHost;
    QString FURLName;
    QString FWWWURLName;
    QString FResultDataBaseFileName;
    // Stored, not applied: the domain worker runs at the normal priority.
    int FThreadPrio = 3;
    bool FUseProxyServer = false;
    QString FProxyServer;
    QString FProxyUsername;
    QString FProxyPassword;
    int FProxyServerPort = 0;
    int FMaxHTTPRedirect = 5;
    int FReadTimeOut = 10000;
    int FConnectionTimeOut = 25000;
    QString FUserAgent;
    QString FCurrentURL;
    QString FCurrentRootURL;

protected:
    void run() override;

private:
    // Everything gathered for the row.
    struct TDomainValues;
    class TFinishedStateGuard;

    void Execute();
    // Runs one guarded step; a failure is logged with code unless it is a
    // request answered with 404. Returns the failure's message; empty when
    // the step succeeded (or met a 404).
    template <typename TStep>
    QString RunStep(int code, TStep &&step);
    void Log(int code, const QString &msg);
    // Logs a failed statement (100120) and gives the error to throw.
    EDatabaseError QueryError(const QSqlQuery &query);
    void PostProgress();
    // GET of url; throws with the client's message when the request fails.
    THTTPResponse Fetch(const QString &url, qint64 maxBodySize);
    QString FetchText(const QString &url, qint64 maxBodySize);
    QByteArray FetchIcon(const QString &url);

    void InsertDomainRow(const TDomainValues &v);
    void FetchSitemaps(TDomainValues &v);
    void FetchSitemap(TDomainValues &v, const QString &url, int code);
    void ResolveDNS(TDomainValues &v);
    void LookUpGeoInfo(TDomainValues &v);
    void LookUpWhois(TDomainValues &v);
    void UpdateDomainRow(const TDomainValues &v);
    void StoreImages(const TDomainValues &v);
    void WaitForTermination();

    TDomainCrawler &FCrawler;
    // "scheme://host[:port]/" of the start URL: robots.txt, humans.txt, the
    // default sitemap and the icons live at the host's root, not below a page.
    QString FSiteRoot;
    // Settings of the crawl taken over at creation.
    QDateTime FStartTime;
    QString FDNSServer;
    QString FWhoisServer;
    QString FWhoisServerDE;
    QString FGeoIpInfoServiceURL;
    QString FGeoIpInfoApiKey;
    int FGeoIpInfoAnalysationDepth = 1;
    QString FPageRankServiceURL;
    bool FAcceptInvalidTLSCertificates = false;
    // How requests are made, from the controller.
    const THTTPClientSettings FRequestSettings;

    std::unique_ptr<TDBConnection> con;
    std::unique_ptr<QSqlQuery> conquery;
    // libcurl brings the TLS layer and the cookie store inside the client.
    std::unique_ptr<THTTPClient> idHTTP;
    std::unique_ptr<TDNSResolver> idDNSResolver;
    std::unique_ptr<TWhoisClient> idWhois;

    // Guards the clients against AbortRequest from another thread, and the
    // status hand-over to WaitForAnalysisDone.
    std::mutex FLock;
    std::condition_variable FSignal;
    std::atomic<bool> FAborted{false};
    int FRequestTimeLimit = 0; // ms, 0: none; under FLock
    bool FAnalysisDone = false;
};
