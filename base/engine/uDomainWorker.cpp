#include "engine/uDomainWorker.h"

#include "routines/uCharsetDecoder.h"
#include "resultdb/uConnectionDefinitions.h"
#include "engine/uCrawlMessages.h"
#include "engine/uDNSResolver.h"
#include "engine/uDomainCrawler32.h"
#include "routines/uExceptionText.h"
#include "resultdb/uFirebirdEmbedded.h"
#include "routines/uGlobalRoutines.h"
#include "routines/uGooglePR.h"
#include "routines/uIPGeoInfo.h"
#include "resultdb/uProgramDatabases.h"
#include "resultdb/uResultDBSchema.h"
#include "engine/uRobotsTxt.h"
#include "engine/uURLPreparation.h"
#include "engine/uWhoisClient.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <exception>
#include <iterator>

namespace {

// Every size and count below bounds what one site (or one outside service) can
// make the worker hold or do; whatever lies beyond a bound is not read.
constexpr qint64 MiB = 1024 * 1024;
// The start page: the same bound as for every page of the crawl.
constexpr qint64 MaxStartPageSize = 32 * MiB;
// "robots.txt" and "humans.txt" are read up to MaxRobotsTxtSize.
// One sitemap, and all sitemap bodies together.
constexpr qint64 MaxSitemapSize = 10 * MiB;
constexpr qint64 MaxSitemapContentSize = 32 * MiB;
// Sitemaps named in robots.txt that are fetched; any further ones are listed
// only. The default sitemap comes on top.
constexpr int MaxRobotsSitemapFetches = 50;
// An icon larger than this is not an icon; it is not stored.
constexpr qint64 MaxIconSize = 1 * MiB;
// The whois answer, and the whole exchange after connecting.
constexpr qint64 MaxWhoisAnswerSize = 1 * MiB;
constexpr int MaxWhoisDuration = 60000;
// Longest wait for each DNS answer: the crawl's read time-out, within these bounds.
constexpr int MinDNSWait = 1000;
constexpr int MaxDNSWait = 5000;
// Tries of the statement that stores the images.
constexpr int MaxStoreTries = 3;

const QString SitemapSeparator = QStringLiteral("#|SMS|#");
const QString DomainTable = QStringLiteral("AnalyseResultDomainTable");

// A request that failed; StatusCode is the answer's status, -1 when none came.
class EFetchError : public EQuilletError
{
public:
    EFetchError(const QString &msg, int statusCode) : EQuilletError(msg), StatusCode(statusCode) {}
    int StatusCode;
};

// A response body as text, in the character set that the response or the
// document itself names.
QString BodyText(const THTTPResponse &response)
{
    return DecodeText(response.Body, response.Charset).Text;
}

// The DNS columns, in the order of the domain row.
const char *const DNSColumns[] = {"DOMAINIPV4", "DOMAINIPV6",      "NAMESERVER", "CPU",
                                  "OS",         "RESPONSIBLEMAIL", "ERRORMAIL",  "EXCHANGESERVER"};

} // namespace

QStringList SitemapURLsOfRobotsTxt(const QString &robotsText)
{
    // Nine characters: a blank after the colon belongs to the marker.
    static const QString marker = QStringLiteral("SITEMAP: ");
    QStringList urls;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = robotsText.indexOf(marker, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        const qsizetype start = at + marker.size();
        // The line feed is looked for from the URL's tenth character on.
        // Without one there, no later marker has one either: the rest of the
        // text is not searched again for every marker it holds.
        const qsizetype lineFeed = robotsText.indexOf(QLatin1Char('\n'), start + 9);
        if (lineFeed < 0)
            break;
        const QString url = robotsText.mid(start, lineFeed - start);
        if (!url.isEmpty())
            urls << url;
        from = lineFeed + 1;
    }
    return urls;
}

struct TDomainWorker::TDomainValues
{
    QString URLSource;
    int HTTPStatus = -1;
    int PageRank = -1;
    QString RobotsTxt;
    QString HumansTxt;
    // Sorted without regard to case; an entry that differs only in case is a duplicate.
    QStringList SitemapList;
    QString SitemapContentList;
    qint64 SitemapContentSize = 0;
    QString DNS[std::size(DNSColumns)];
    TGeoInfo GeoInfo;
    QString ReverseDNSLookup;
    QByteArray FavIcon;
    QByteArray MobileIcon;
    // Nothing captures a screenshot: there is no browser in this program, and
    // Qt's own HTML rendering is not what a browser shows. The column keeps an
    // empty value.
    QByteArray ScreenShot;
    QString FavIconFile;
    QString MobileIconFile;
    // Outside lookups that failed, one line each: "DNS", "GEO" or "WHOIS", a
    // tab and why (LOOKUPFAILURES), so that the window can say why a value is missing.
    QString LookupFailures;

    void LookupFailed(const char *lookup, const QString &why)
    {
        if (!why.isEmpty())
            LookupFailures += QLatin1String(lookup) + QLatin1Char('\t') + QString(why).replace(QLatin1Char('\n'), QLatin1Char(' ')) +
                              QLatin1Char('\n');
    }

    QString &Column(const char *name)
    {
        for (size_t i = 0; i < std::size(DNSColumns); ++i)
            if (qstrcmp(DNSColumns[i], name) == 0)
                return DNS[i];
        throw std::logic_error("unknown DNS column");
    }

    // False when the list holds the URL already.
    bool AddSitemap(const QString &url)
    {
        const auto less = [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
        const auto it = std::lower_bound(SitemapList.begin(), SitemapList.end(), url, less);
        if (it != SitemapList.end() && it->compare(url, Qt::CaseInsensitive) == 0)
            return false;
        SitemapList.insert(it, url);
        return true;
    }
};

// Brings the worker into its finished state on every way out of Execute: the
// active-thread count given back, the status at 0, the waiting Stop woken.
class TDomainWorker::TFinishedStateGuard
{
public:
    explicit TFinishedStateGuard(TDomainWorker &worker) : FWorker(worker) {}
    ~TFinishedStateGuard() { Finish(); }
    TFinishedStateGuard(const TFinishedStateGuard &) = delete;
    TFinishedStateGuard &operator=(const TFinishedStateGuard &) = delete;

    void CountActiveThread()
    {
        FWorker.FCrawler.FProgressData->Increment(&TProgressData::FActiveThreads);
        FCounted = true;
    }

    void Finish()
    {
        if (FFinished)
            return;
        FFinished = true;
        if (FCounted)
            FWorker.FCrawler.FProgressData->Increment(&TProgressData::FActiveThreads, -1);
        FWorker.PostProgress();
        {
            std::lock_guard<std::mutex> lock(FWorker.FLock);
            FWorker.FThreadStatus.store(0);
            FWorker.FAnalysisDone = true;
        }
        FWorker.FSignal.notify_all();
        FWorker.FCrawler.NotifyChange();
    }

private:
    TDomainWorker &FWorker;
    bool FCounted = false;
    bool FFinished = false;
};

TDomainWorker::TDomainWorker(QObject *FormHandle, const QString &ResultDataBaseFileName, const QString &RootURL,
                             const QString &UserAgent, int ThreadPrio, bool UseProxyServer,
                             const QString &ProxyServer, const QString &ProxyUsername,
                             const QString &ProxyPassword, int ProxyServerPort, TDomainCrawler &crawler)
    : FFormHandle(FormHandle),
      FAnalyseURL(RootURL),
      FResultDataBaseFileName(ResultDataBaseFileName),
      FThreadPrio(ThreadPrio),
      FUseProxyServer(UseProxyServer),
      FProxyServer(ProxyServer),
      FProxyUsername(ProxyUsername),
      FProxyPassword(ProxyPassword),
      FProxyServerPort(ProxyServerPort),
      FMaxHTTPRedirect(crawler.FMaxHTTPRedirect),
      FReadTimeOut(crawler.FReadTimeOut),
      FConnectionTimeOut(crawler.FConnectionTimeOut),
      FUserAgent(UserAgent),
      FCurrentURL(RootURL),
      FCurrentRootURL(RootURL),
      FCrawler(crawler),
      FSiteRoot(URLOrigin(RootURL)),
      FStartTime(crawler.FStartTime),
      FDNSServer(crawler.FDNSServer),
      FWhoisServer(crawler.FWhoisServer),
      FWhoisServerDE(crawler.FWhoisServerDE),
      FGeoIpInfoServiceURL(crawler.FGeoIpInfoServiceURL),
      FGeoIpInfoApiKey(crawler.FGeoIpInfoApiKey),
      FGeoIpInfoAnalysationDepth(crawler.FGeoIpInfoAnalysationDepth),
      FPageRankServiceURL(crawler.FPageRankServiceURL),
      FAcceptInvalidTLSCertificates(crawler.FAcceptInvalidTLSCertificates),
      FRequestSettings(crawler.RequestSettings())
{
    const TSiteAddress site = SiteAddressOf(RootURL);
    FParsedURLHost = site.Host;
    FParsedURLProtocol = site.Protocol;
    FURLName = site.URLName;
    // An address or localhost has no www form: nothing is named for it.
    FWWWURLName = HostHasWWWForm(site.Host) ? site.WWWURLName : QString();
    FThreadStatus.store(0);
    start();
}

TDomainWorker::~TDomainWorker()
{
    requestInterruption();
    AbortRequest();
    wait();
}

void TDomainWorker::AbortRequest()
{
    {
        std::lock_guard<std::mutex> lock(FLock);
        FAborted.store(true);
        if (idHTTP)
            idHTTP->Abort();
        if (idDNSResolver)
            idDNSResolver->Abort();
        if (idWhois)
            idWhois->Abort();
    }
    FSignal.notify_all();
}

void TDomainWorker::LimitRequestTime(int ms)
{
    std::lock_guard<std::mutex> lock(FLock);
    FRequestTimeLimit = ms;
    if (idHTTP)
        idHTTP->LimitRequestTime(ms);
}

bool TDomainWorker::WaitForAnalysisDone(int ms)
{
    std::unique_lock<std::mutex> lock(FLock);
    return FSignal.wait_for(lock, std::chrono::milliseconds(qMax(0, ms)),
                            [this] { return (FAnalysisDone && FThreadStatus.load() == 0) || isFinished(); });
}

void TDomainWorker::Log(int code, const QString &msg)
{
    FCrawler.LogEngineError({.Code = code, .Source = QStringLiteral("DOMAINWORKER"), .Message = msg});
}

void TDomainWorker::PostProgress()
{
    PostCrawlMessage(FFormHandle, WM_PROGRESS);
}

EDatabaseError TDomainWorker::QueryError(const QSqlQuery &query)
{
    // The query's error handler writes its line before the step writes its own.
    const QString msg = query.lastError().text();
    Log(100120, msg);
    return EDatabaseError(msg);
}

template <typename TStep>
QString TDomainWorker::RunStep(int code, TStep &&step)
{
    QString msg;
    try {
        step();
        return {};
    } catch (const EFetchError &e) {
        // A document the site does not have is no error worth a line. Its
        // status decides, not a "404" somewhere in the message (a port or a
        // path can hold one too).
        if (e.StatusCode == 404)
            return {};
        msg = ExceptionText(e);
    } catch (const EDatabaseError &e) {
        // The site's facts could not be stored: the crawl stops as for any failed write.
        msg = ExceptionText(e);
        FCrawler.ReportWriteFailure(msg);
    } catch (...) {
        msg = CurrentExceptionText();
    }
    Log(code, msg);
    return msg;
}

void TDomainWorker::Execute()
{
    TFinishedStateGuard finished(*this);
    // Declared after the guard, so the objects are freed (on this thread, which
    // owns the database connection) before the finished state is set.
    struct TObjectsGuard
    {
        TDomainWorker &W;
        ~TObjectsGuard()
        {
            W.conquery.reset();
            W.con.reset();
            std::lock_guard<std::mutex> lock(W.FLock);
            W.idHTTP.reset();
            W.idDNSResolver.reset();
            W.idWhois.reset();
        }
    } objects{*this};

    try {
        {
            std::lock_guard<std::mutex> lock(FLock);
            idHTTP = std::make_unique<THTTPClient>();
            idDNSResolver = std::make_unique<TDNSResolver>();
            idWhois = std::make_unique<TWhoisClient>();
            if (FRequestTimeLimit > 0)
                idHTTP->LimitRequestTime(FRequestTimeLimit);
            if (FAborted.load()) {
                idHTTP->Abort();
                idDNSResolver->Abort();
                idWhois->Abort();
            }
        }
        FThreadStatus.store(1);

        try {
            con = std::make_unique<TDBConnection>(QString::fromLatin1(VarnholtDatabaseConnection));
            conquery = std::make_unique<QSqlQuery>(con->Database());
        } catch (const EDatabaseError &e) {
            Log(100100, ExceptionText(e));
            FCrawler.ReportWriteFailure(ExceptionText(e));
            return;
        }

        finished.CountActiveThread();

        idHTTP->Settings() = FRequestSettings;

        TDomainValues v;
        RunStep(100260, [&] { InsertDomainRow(v); });
        PostProgress();

        // libcurl keeps a connection for the next request to the same server
        // and closes it itself; nothing is left to disconnect after a step.
        RunStep(100400, [&] {
            const THTTPResponse response = Fetch(FCurrentURL, MaxStartPageSize);
            v.URLSource = BodyText(response);
            v.HTTPStatus = response.StatusCode;
        });
        PostProgress();

        RunStep(100270, [&] {
            v.RobotsTxt = FetchText(JoinURL(FSiteRoot, QStringLiteral("robots.txt")), MaxRobotsTxtSize);
        });
        PostProgress();

        RunStep(100480, [&] { v.PageRank = GetPageRank(FCurrentURL, FPageRankServiceURL); });
        PostProgress();

        RunStep(100280, [&] {
            v.HumansTxt = FetchText(JoinURL(FSiteRoot, QStringLiteral("humans.txt")), MaxRobotsTxtSize);
        });
        PostProgress();

        FetchSitemaps(v);
        PostProgress();

        v.LookupFailed("DNS", RunStep(100310, [&] { ResolveDNS(v); }));
        PostProgress();

        v.LookupFailed("GEO", RunStep(100490, [&] { LookUpGeoInfo(v); }));
        PostProgress();

        v.LookupFailed("WHOIS", RunStep(100320, [&] { LookUpWhois(v); }));
        PostProgress();

        RunStep(100330, [&] {
            v.FavIcon = FetchIcon(JoinURL(FSiteRoot, QStringLiteral("favicon.ico")));
            v.FavIconFile = QStringLiteral("favicon.ico");
        });
        PostProgress();

        bool touchIcon = false;
        RunStep(100340, [&] {
            v.MobileIcon = FetchIcon(JoinURL(FSiteRoot, QStringLiteral("apple-touch-icon.png")));
            v.MobileIconFile = QStringLiteral("apple-touch-icon.png");
            touchIcon = true;
        });
        if (!touchIcon)
            RunStep(100350, [&] {
                v.MobileIcon = FetchIcon(JoinURL(FSiteRoot, QStringLiteral("apple_touch_icon.png")));
                v.MobileIconFile = QStringLiteral("apple_touch_icon.png");
            });
        PostProgress();

        RunStep(100360, [&] { UpdateDomainRow(v); });
        PostProgress();

        RunStep(100370, [&] { StoreImages(v); });
    } catch (...) {
        Log(100100, CurrentExceptionText());
        return;
    }

    finished.Finish();
    WaitForTermination();
}

void TDomainWorker::WaitForTermination()
{
    std::unique_lock<std::mutex> lock(FLock);
    while (!isInterruptionRequested())
        FSignal.wait_for(lock, std::chrono::milliseconds(25));
}

THTTPResponse TDomainWorker::Fetch(const QString &url, qint64 maxBodySize)
{
    idHTTP->Settings().MaxBodySize = maxBodySize;
    QString encoded;
    const QString requestURL = URLEncode(url, &encoded) ? encoded : url;
    THTTPResponse response = idHTTP->Get(requestURL);
    if (!response.Success)
        throw EFetchError(response.ErrorMessage, response.StatusCode);
    return response;
}

QString TDomainWorker::FetchText(const QString &url, qint64 maxBodySize)
{
    // A text beyond its bound is kept up to the bound.
    return BodyText(Fetch(url, maxBodySize));
}

QByteArray TDomainWorker::FetchIcon(const QString &url)
{
    // One byte more than allowed tells an oversized icon from one of exactly the bound.
    const THTTPResponse response = Fetch(url, MaxIconSize + 1);
    if (response.BodyTruncated || response.Body.size() > MaxIconSize)
        throw EQuilletError(QStringLiteral("The icon is larger than %1 bytes and is not stored").arg(MaxIconSize));
    return response.Body;
}

void TDomainWorker::InsertDomainRow(const TDomainValues &v)
{
    QStringList columns = ResultDBSchema::ColumnNames(DomainTable);
    columns.removeAll(QStringLiteral("FAVICON"));
    columns.removeAll(QStringLiteral("MOBILEICON"));
    QSqlQuery &q = *conquery;
    if (!q.prepare(ResultDBSchema::InsertStatement(DomainTable, columns)))
        throw QueryError(q);
    for (const QString &column : std::as_const(columns))
        q.bindValue(QLatin1Char(':') + column, ProgramDatabases::StoredText(QString()));
    q.bindValue(QStringLiteral(":DOMAINURL"), FAnalyseURL);
    q.bindValue(QStringLiteral(":ANALYSISDATE"), FStartTime);
    q.bindValue(QStringLiteral(":PROTOCOL"), FParsedURLProtocol);
    q.bindValue(QStringLiteral(":HOST"), FParsedURLHost);
    q.bindValue(QStringLiteral(":URLNAME"), FURLName);
    q.bindValue(QStringLiteral(":WWWURLNAME"), FWWWURLName);
    q.bindValue(QStringLiteral(":PAGERANK"), v.PageRank);
    q.bindValue(QStringLiteral(":HTTPSTATUS"), v.HTTPStatus);
    q.bindValue(QStringLiteral(":SCREENSHOT"), QVariant(QMetaType::fromType<QByteArray>()));
    if (!q.exec())
        throw QueryError(q);
    q.finish();
}

void TDomainWorker::FetchSitemap(TDomainValues &v, const QString &url, int code)
{
    const qint64 room = qMin(MaxSitemapSize, MaxSitemapContentSize - v.SitemapContentSize);
    if (room <= 0)
        return;
    RunStep(code, [&] {
        const THTTPResponse response = Fetch(url, room);
        if (response.Body.isEmpty())
            return;
        v.SitemapContentSize += response.Body.size();
        v.SitemapContentList += BodyText(response) + SitemapSeparator;
    });
}

void TDomainWorker::FetchSitemaps(TDomainValues &v)
{
    int fetched = 0;
    for (const QString &url : SitemapURLsOfRobotsTxt(v.RobotsTxt)) {
        // Every URL is listed; only so many are fetched (a robots.txt may name thousands).
        v.AddSitemap(url);
        if (fetched < MaxRobotsSitemapFetches) {
            ++fetched;
            FetchSitemap(v, url, 100290);
        }
    }
    PostProgress();

    const QString defaultSitemap = JoinURL(FSiteRoot, QStringLiteral("sitemap.xml"));
    if (v.AddSitemap(defaultSitemap))
        FetchSitemap(v, defaultSitemap, 100300);
}

void TDomainWorker::ResolveDNS(TDomainValues &v)
{
    TDNSResolver &resolver = *idDNSResolver;
    resolver.Server = FDNSServer;
    resolver.WaitingTime = qBound(MinDNSWait, FReadTimeOut, MaxDNSWait);
    resolver.QueryTypes = {drtA, drtNS, drtHINFO, drtMINFO, drtMX, drtAAAA, drtANY};
    const TDNSLookup lookup = resolver.Resolve(GetURLHost(FCurrentURL));
    // The last record of a kind wins.
    for (const TDNSAnswerRecord &r : lookup.Records) {
        switch (r.Type) {
        case drtA:
            v.Column("DOMAINIPV4") = r.Data.value(0);
            break;
        case drtAAAA:
            v.Column("DOMAINIPV6") = r.Data.value(0);
            break;
        case drtNS:
            v.Column("NAMESERVER") = r.Data.value(0);
            break;
        case drtHINFO:
            v.Column("CPU") = r.Data.value(0);
            v.Column("OS") = r.Data.value(1);
            break;
        case drtMINFO:
            v.Column("RESPONSIBLEMAIL") = r.Data.value(0);
            v.Column("ERRORMAIL") = r.Data.value(1);
            break;
        case drtMX:
            v.Column("EXCHANGESERVER") = r.Data.value(1);
            break;
        default:
            break;
        }
    }
    if (!lookup.Status.Ok())
        throw EQuilletError(lookup.Status.Error());
}

void TDomainWorker::LookUpGeoInfo(TDomainValues &v)
{
    const QString ip = v.Column("DOMAINIPV4");
    if (FGeoIpInfoAnalysationDepth != 0 && FGeoIpInfoAnalysationDepth != 1)
        return;
    // Why there is no answer is kept for the window; it is no error of the crawl.
    if (ip.isEmpty()) {
        v.LookupFailed("GEO", QStringLiteral("no IPv4 address of the host is known"));
        return;
    }
    v.LookupFailed("GEO", FGeoIpInfoAnalysationDepth == 0
                              ? GetCountryGeoInfo(FGeoIpInfoApiKey, ip, v.GeoInfo, FGeoIpInfoServiceURL)
                              : GetCityGeoInfo(FGeoIpInfoApiKey, ip, v.GeoInfo, FGeoIpInfoServiceURL));
}

void TDomainWorker::LookUpWhois(TDomainValues &v)
{
    TWhoisClient &whois = *idWhois;
    whois.ConnectTimeOut = FConnectionTimeOut;
    whois.ReadTimeOut = FReadTimeOut;
    whois.MaxDuration = MaxWhoisDuration;
    whois.MaxAnswerSize = MaxWhoisAnswerSize;
    const QString host = GetURLHost(FCurrentURL);
    if (FCurrentURL.toUpper().contains(QLatin1String(".DE"))) {
        whois.Server = FWhoisServerDE;
        v.ReverseDNSLookup = whois.WhoIs(QStringLiteral("-T dn ") + host);
    } else {
        whois.Server = FWhoisServer;
        v.ReverseDNSLookup = whois.WhoIs(host);
    }
}

void TDomainWorker::UpdateDomainRow(const TDomainValues &v)
{
    static const char *const columns[] = {
        "ANALYSISDATE", "ROBOTSTXT", "HUMANSTXT", "PROTOCOL", "HOST", "URLNAME", "WWWURLNAME", "PAGERANK",
        "SITEMAPLIST", "SITEMAPCONTENTLIST", "DOMAINIPV4", "DOMAINIPV6", "NAMESERVER", "CPU", "OS",
        "RESPONSIBLEMAIL", "ERRORMAIL", "EXCHANGESERVER", "GEOINFOIP", "GEOINFOSTATUS", "GEOINFOCOUNTRYCODE",
        "GEOINFOCOUNTRYNAME", "GEOINFOREGIONCODE", "GEOINFOCITY", "GEOINFOZIPPOSTALCODE", "GEOINFOLATITUDE",
        "GEOINFOLONGITUDE", "GEOINFOTIMEZONEOFFSET", "REVERSEDNSLOOKUP", "FAVICONFILE", "MOBILEICONFILE",
        "URLSOURCE", "HTTPSTATUS", "LOOKUPFAILURES"};
    QStringList assignments;
    for (const char *c : columns)
        assignments << QLatin1String(c) + QStringLiteral(" = :") + QLatin1String(c);
    QSqlQuery &q = *conquery;
    if (!q.prepare(QStringLiteral("UPDATE AnalyseResultDomainTable SET ") + assignments.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE DOMAINURL = :DOMAINURL")))
        throw QueryError(q);

    const auto text = &ProgramDatabases::StoredText;
    const auto bind = [&q](const char *column, const QVariant &value) {
        q.bindValue(QLatin1Char(':') + QLatin1String(column), value);
    };
    bind("ANALYSISDATE", FStartTime);
    bind("ROBOTSTXT", text(v.RobotsTxt));
    bind("HUMANSTXT", text(v.HumansTxt));
    bind("PROTOCOL", text(FParsedURLProtocol));
    bind("HOST", text(FParsedURLHost));
    bind("URLNAME", text(FURLName));
    bind("WWWURLNAME", text(FWWWURLName));
    bind("PAGERANK", v.PageRank);
    QString sitemapList;
    for (const QString &url : v.SitemapList)
        sitemapList += url + SitemapSeparator;
    bind("SITEMAPLIST", text(sitemapList));
    bind("SITEMAPCONTENTLIST", text(v.SitemapContentList));
    for (size_t i = 0; i < std::size(DNSColumns); ++i)
        bind(DNSColumns[i], text(v.DNS[i]));
    const TGeoInfo &g = v.GeoInfo;
    bind("GEOINFOIP", text(g.IP));
    bind("GEOINFOSTATUS", text(g.Status));
    bind("GEOINFOCOUNTRYCODE", text(g.CountryCode));
    bind("GEOINFOCOUNTRYNAME", text(g.CountryName));
    bind("GEOINFOREGIONCODE", text(g.RegionCode));
    bind("GEOINFOCITY", text(g.City));
    bind("GEOINFOZIPPOSTALCODE", text(g.ZipPostalCode));
    bind("GEOINFOLATITUDE", text(g.Latitude));
    bind("GEOINFOLONGITUDE", text(g.Longitude));
    bind("GEOINFOTIMEZONEOFFSET", text(g.TimezoneOffset));
    bind("REVERSEDNSLOOKUP", text(v.ReverseDNSLookup));
    bind("FAVICONFILE", text(v.FavIconFile));
    bind("MOBILEICONFILE", text(v.MobileIconFile));
    bind("URLSOURCE", text(v.URLSource));
    bind("HTTPSTATUS", v.HTTPStatus);
    bind("LOOKUPFAILURES", text(v.LookupFailures));
    bind("DOMAINURL", FCurrentURL);
    if (!q.exec())
        throw QueryError(q);
    q.finish();
}

void TDomainWorker::StoreImages(const TDomainValues &v)
{
    // The row is addressed by a parameter: the start URL is text from outside.
    QSqlQuery &q = *conquery;
    QString error;
    for (int attempt = 1; attempt <= MaxStoreTries; ++attempt) {
        const bool ok = q.prepare(QStringLiteral("UPDATE AnalyseResultDomainTable SET SCREENSHOT = :SCREENSHOT, "
                                                 "FAVICON = :FAVICON, MOBILEICON = :MOBILEICON "
                                                 "WHERE DOMAINURL = :DOMAINURL"));
        if (ok) {
            // Empty streams are stored as empty values, not as NULL.
            q.bindValue(QStringLiteral(":SCREENSHOT"), v.ScreenShot.isNull() ? QByteArray("") : v.ScreenShot);
            q.bindValue(QStringLiteral(":FAVICON"), v.FavIcon.isNull() ? QByteArray("") : v.FavIcon);
            q.bindValue(QStringLiteral(":MOBILEICON"), v.MobileIcon.isNull() ? QByteArray("") : v.MobileIcon);
            q.bindValue(QStringLiteral(":DOMAINURL"), FCurrentURL);
            if (q.exec()) {
                q.finish();
                return;
            }
        }
        error = q.lastError().text();
        Log(100130, error);
    }
    throw EDatabaseError(QStringLiteral("The images were not stored after %1 tries: %2").arg(MaxStoreTries).arg(error));
}

void TDomainWorker::run()
{
    Execute();
    FCrawler.ThreadRunEnded();
}
