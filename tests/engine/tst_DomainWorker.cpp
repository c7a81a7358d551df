// The domain analysis of whole crawls: a site, a DNS server, two whois servers,
// a geo service and a PageRank service, all of the test's own on 127.0.0.1,
// and the one row of AnalyseResultDomainTable they lead to.

#include "settings/uAppSettingsObject.h"
#include "fixtures/uTestServices.h"
#include "fixtures/uCrawlRunner.h"
#include "engine/uDomainCrawler32.h"
#include "engine/uDNSResolver.h"
#include "engine/uDomainWorker.h"
#include "resultdb/uResultDBReader.h"
#include "routines/uGlobalRoutines.h"
#include "engine/uServerAddress.h"
#include "fixtures/uTestDNSServer.h"
#include "fixtures/uTestHTTPServer.h"
#include "fixtures/uTestWhoisServer.h"
#include "support/TestHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <thread>

namespace {

// The non-ASCII text shows that URLSOURCE is stored decoded, as the UTF-8 charset of its content
// type says.
const char *const StartPage = "<html><head><title>Startseite</title></head><body>Grüße aus Köln</body></html>";
const char *const HumansTxt = "/* TEAM */\nDeveloper: A. Person\n";
// The site replaces {start} with the start URL on each request, so the stored content names this
// run's port.
const char *const DefaultSitemap = "<urlset><url><loc>{start}page.html</loc></url></urlset>";
// The CR LF line ends of the answer are kept in REVERSEDNSLOOKUP.
const char *const WhoisAnswer = "Domain Name: 127.0.0.1\r\nRegistrar: Loopback Registry\r\n";
// Two sitemap lines (one naming the default sitemap in other letters) and CR LF line ends.
const char *const RobotsTxt = "User-agent: *\r\nDisallow: /private/\r\n"
                              "Sitemap: {start}sitemap-news.xml\r\nsitemap: {start}SITEMAP.xml\r\n";

// The seed fixes the bytes, so each run serves the same content; each byte is the low 8 bits of
// one draw.
QByteArray Bytes(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    for (char &b : bytes)
        b = char(random() & 0xff);
    return bytes;
}

// A fixed 4-byte prefix and 300 seeded bytes. FAVICON is compared byte for byte against this
// value.
const QByteArray FavIcon = QByteArray("\x00\x00\x01\x00", 4) + Bytes(300, 1);
// A fixed 8-byte prefix and 500 seeded bytes, expected in MOBILEICON.
const QByteArray TouchIcon = QByteArray("\x89PNG\r\n\x1a\n", 8) + Bytes(500, 2);

// The geo service's answer: the country part always, and with city set also region, city, zip
// code, position and time zone. The IP address is the one the request asked for.
QString GeoXML(bool city, const std::string &ip)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Response><statusCode>OK</statusCode>"
                                 "<statusMessage>Found</statusMessage><ipAddress>%1</ipAddress>"
                                 "<countryCode>DE</countryCode><countryName>Germany</countryName>")
                      .arg(QString::fromStdString(ip));
    if (city)
        xml += QStringLiteral("<regionName>Berlin</regionName><cityName>Berlin</cityName><zipCode>10115</zipCode>"
                              "<latitude>52.52</latitude><longitude>13.405</longitude><timeZone>+01:00</timeZone>");
    return xml + QStringLiteral("</Response>");
}

// One document the site serves: a status below 400 sends the body, a Location turns the answer
// into a redirect with that status, and a status of 400 or more sends no body.
struct TDoc
{
    int Status = 200;
    QByteArray Body;
    std::string ContentType = "text/plain";
    std::string Location; // a redirect there when set
};

// A loopback port on which nothing listens and whose number contains "404": a
// request to it fails with a message that names the port.
int ClosedPortContaining404()
{
    for (int port : {40400, 40401, 40402, 40403, 40404, 40405, 14040, 24040, 34040, 44040}) {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(quint16(port));
        // A port counts as free when a bind to it succeeds; the socket is closed right away, so
        // nothing listens on it afterwards.
        const bool free = ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof(a)) == 0;
        ::close(s);
        if (free)
            return port;
    }
    // 0 when every candidate is taken; the case that uses it asserts a non-zero port.
    return 0;
}

// Everything a case may change before its crawl.
struct TDomainSetup
{
    // "/" is the start page; the default entries are the files a complete row needs.
    std::map<std::string, TDoc> Docs; // by path below the start folder
    std::string StartFolder = "/";
    // The page the start URL names below the start folder; none: the folder itself.
    std::string StartFile;
    bool StartWithoutScheme = false;
    bool StartAtClosedPort = false;
    // In each mode the test DNS and whois servers answer, stay silent or misbehave in a different
    // way; the cases of EveryStep... show the effect of each.
    int DNSMode = TTestDNSServer::dmAnswer;
    bool DNSAtClosedPort = false;
    int WhoisMode = TTestWhoisServer::wmAnswer;
    bool WhoisAtClosedPort = false;
    bool GeoNotXML = false;
    // 1 asks the city service, 0 only the country service, 2 no geo service at all, as the cases
    // show.
    int GeoDepth = 1;

    TDomainSetup()
    {
        Docs["/"] = {200, StartPage, "text/html; charset=UTF-8"};
        Docs["/robots.txt"] = {200, RobotsTxt};
        Docs["/humans.txt"] = {200, HumansTxt};
        Docs["/sitemap.xml"] = {200, DefaultSitemap, "application/xml"};
        Docs["/favicon.ico"] = {200, FavIcon, "image/x-icon"};
        Docs["/apple_touch_icon.png"] = {200, TouchIcon, "image/png"};
    }
};

// The site with the geo and PageRank services beside it; every request is recorded.
class TDomainSite
{
public:
    // Only a reference to the setup is kept, so the setup must outlive the site; the handlers read
    // it on each request.
    explicit TDomainSite(const TDomainSetup &setup) : FSetup(setup) {}

    // cpp-httplib checks handlers in the order they are registered, so the geo and PageRank routes
    // must come before the catch-all route.
    bool Start()
    {
        auto &s = Server.Server();
        // Each request is recorded, 404s included. httplib serves requests on its own threads,
        // hence the mutex.
        s.set_logger([this](const httplib::Request &req, const httplib::Response &) {
            std::lock_guard<std::mutex> lock(FMutex);
            FRequests.push_back(req.path);
        });
        for (const char *level : {"country", "city"}) {
            const bool city = std::string(level) == "city";
            const auto answer = [this, city](const httplib::Request &req, httplib::Response &res) {
                if (FSetup.GeoNotXML)
                    res.set_content("Service temporarily unavailable, try later", "text/plain");
                else
                    res.set_content(GeoXML(city, req.get_param_value("ip")).toStdString(), "application/xml");
            };
            s.Get(std::string("/geo/v3/ip-") + level + "/", answer);
        }
        // A Docs entry "/tbr" sets only the status, with no body. Without one, the service sends
        // the answer that leads to PAGERANK 4 in ExpectedRow.
        s.Get("/tbr", [this](const httplib::Request &, httplib::Response &res) {
            const auto it = FSetup.Docs.find("/tbr");
            if (it != FSetup.Docs.end())
                res.status = it->second.Status;
            else
                res.set_content("Rank_1:1:4\n", "text/plain");
        });
        // Paths below the start folder are looked up without it: with folder "/docs/",
        // "/docs/index.html" becomes "/index.html". Paths outside the folder, such as
        // "/robots.txt", are looked up as they are.
        s.Get(R"(/(.*))", [this](const httplib::Request &req, httplib::Response &res) {
            std::string path = req.path;
            const std::string folder = FSetup.StartFolder;
            if (folder.size() > 1 && path.rfind(folder, 0) == 0)
                path = path.substr(folder.size() - 1);
            const auto it = FSetup.Docs.find(path);
            // A path with no document gets a 404 with no body.
            if (it == FSetup.Docs.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.Status;
            if (!it->second.Location.empty()) {
                res.set_redirect(it->second.Location, it->second.Status);
                return;
            }
            if (it->second.Status < 400) {
                // {start} is replaced on each request, because the port of the start URL is known
                // only once the server runs.
                const QByteArray body = QByteArray(it->second.Body).replace("{start}", StartURL().toUtf8());
                res.set_content(body.toStdString(), it->second.ContentType);
            }
        });
        return Server.Start();
    }

    // The crawl's start URL, always with its scheme (as sitemaps name it).
    QString StartURL() const { return Server.BaseURL() + QString::fromStdString(FSetup.StartFolder); }

    // Returns a copy, taken under the lock, because the server may still be recording requests.
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> lock(FMutex);
        return FRequests;
    }

    // Public so that Crawl can point the geo and PageRank settings at this server.
    TTestHTTPServer Server;

private:
    const TDomainSetup &FSetup;
    std::mutex FMutex;
    std::vector<std::string> FRequests;
};

// What one crawl left behind.
struct TDomainOutcome
{
    // False when a test server could not start, or when the crawl did not end within the runner's
    // limit.
    bool Ended = false;
    std::vector<QVariantMap> Rows;
    std::vector<int> LoggedCodes; // of the domain worker, sorted
    std::vector<std::string> SiteRequests;
    std::vector<std::string> WhoisQueries;
    std::vector<std::string> WhoisDEQueries;
    QString StartURL;
    QDateTime StartTime;
    // The sum of the SCREENSHOT, FAVICON and MOBILEICON columns that are NULL; it stays -1 if the
    // outcome was never filled.
    int NullBlobs = -1; // byte columns of the row that are NULL

    // Counts the site requests whose path matches, e.g. how often "/sitemap.xml" was fetched.
    size_t Requested(const std::function<bool(const std::string &)> &which) const
    {
        return size_t(std::count_if(SiteRequests.begin(), SiteRequests.end(), which));
    }
};

// The robots.txt entries keep their carriage return, so the default sitemap
// (at the host's root) is a further entry; sorted without regard to case.
QString ExpectedSitemapList(const QString &start)
{
    // The two robots.txt entries are relative to the start and keep their carriage return, while
    // the default sitemap is at the host's root. With the start at the root, the case-insensitive
    // sort gives sitemap-news first ('-' comes before '.'), then sitemap.xml, then SITEMAP.xml\r
    // (the same letters plus one more character).
    QStringList list = {start + "sitemap-news.xml\r", URLOrigin(start) + "sitemap.xml", start + "SITEMAP.xml\r"};
    std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    // Each entry, the last one included, is followed by the separator "#|SMS|#".
    return list.join("#|SMS|#") + "#|SMS|#";
}

// The row the services of TDomainSetup give when nothing is changed.
std::map<QString, QVariant> ExpectedRow(const QString &start)
{
    return {
        {"DOMAINURL", start},
        {"HTTPSTATUS", 200},
        {"URLSOURCE", QString::fromUtf8(StartPage)},
        {"PAGERANK", 4},
        {"ROBOTSTXT", QString::fromLatin1(RobotsTxt).replace("{start}", start)},
        {"HUMANSTXT", QString::fromLatin1(HumansTxt)},
        {"PROTOCOL", "http"},
        {"HOST", "127.0.0.1"},
        {"URLNAME", "http://127.0.0.1"},
        {"WWWURLNAME", ""}, // an address has no www form
        {"SITEMAPLIST", ExpectedSitemapList(start)},
        {"SITEMAPCONTENTLIST", QString::fromLatin1(DefaultSitemap).replace("{start}", start) + "#|SMS|#"},
        {"DOMAINIPV4", "192.0.2.12"},
        {"DOMAINIPV6", "2001:db8::2"},
        {"NAMESERVER", "ns2.example.test"},
        {"CPU", "TEST-CPU"},
        {"OS", "TEST OS"},
        {"RESPONSIBLEMAIL", "hostmaster.example.test"},
        {"ERRORMAIL", "errors.example.test"},
        {"EXCHANGESERVER", "mx2.example.test"},
        {"GEOINFOIP", "192.0.2.12"},
        {"GEOINFOSTATUS", "Found"},
        {"GEOINFOCOUNTRYCODE", "DE"},
        {"GEOINFOCOUNTRYNAME", "Germany"},
        {"GEOINFOREGIONCODE", "Berlin"},
        {"GEOINFOCITY", "Berlin"},
        {"GEOINFOZIPPOSTALCODE", "10115"},
        {"GEOINFOLATITUDE", "52.52"},
        {"GEOINFOLONGITUDE", "13.405"},
        {"GEOINFOTIMEZONEOFFSET", "+01:00"},
        {"REVERSEDNSLOOKUP", QString::fromLatin1(WhoisAnswer)},
        {"FAVICON", FavIcon},
        {"FAVICONFILE", "favicon.ico"},
        {"MOBILEICON", TouchIcon},
        {"MOBILEICONFILE", "apple_touch_icon.png"},
        {"SCREENSHOT", QByteArray()},
    };
}

// The columns the DNS lookup fills. When the lookup fails, the geo columns stay empty as well, and
// no geo request is made.
const char *const DNSColumns[] = {"DOMAINIPV4", "DOMAINIPV6", "NAMESERVER", "CPU", "OS",
                                  "RESPONSIBLEMAIL", "ERRORMAIL", "EXCHANGESERVER"};
const char *const GeoColumns[] = {"GEOINFOIP", "GEOINFOSTATUS", "GEOINFOCOUNTRYCODE", "GEOINFOCOUNTRYNAME",
                                  "GEOINFOREGIONCODE", "GEOINFOCITY", "GEOINFOZIPPOSTALCODE", "GEOINFOLATITUDE",
                                  "GEOINFOLONGITUDE", "GEOINFOTIMEZONEOFFSET"};

// Each named column is expected to be an empty string, not an unchecked value.
std::map<QString, QVariant> Empty(std::initializer_list<const char *> columns)
{
    std::map<QString, QVariant> m;
    for (const char *c : columns)
        m[c] = QString();
    return m;
}

// The same as Empty, for the fixed column arrays, which an initializer_list cannot take.
template <size_t N>
std::map<QString, QVariant> EmptyAll(const char *const (&columns)[N])
{
    std::map<QString, QVariant> m;
    for (const char *c : columns)
        m[c] = QString();
    return m;
}

// Values on the right replace those on the left for the same column, so the case differences can
// be laid over the complete row; the left side is taken by value and returned.
std::map<QString, QVariant> operator+(std::map<QString, QVariant> a, const std::map<QString, QVariant> &b)
{
    for (const auto &[k, v] : b)
        a[k] = v;
    return a;
}

// Fixture for whole crawls of one start page: one worker, no creation delay, only the first URL,
// one HTTP attempt and 1.5 s time-outs, so each crawl ends soon after its domain analysis.
class DomainWorker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        FServices = std::make_unique<TTestServices>();
        AppSettings->FNumberOfThreads = 1;
        AppSettings->FThreadCreationDelay = 0;
        // Only the start URL is analysed, so the crawl's end depends on its one page and the
        // domain analysis.
        AppSettings->FAnalyseOnlyFirstURL = true;
        AppSettings->FHTTPConnectionRetries = 1;
        AppSettings->FHTTPConnectionReadTimeOut = 1500;
        AppSettings->FHTTPConnectionTimeOut = 1500;
        AppSettings->FLOGMode = 1;
        AppSettings->FGeoIpInfoApiKey = "test-key";
        FCrawler = &FServices->Crawler();
    }
    void TearDown() override
    {
        FServices.reset();
        FCrawler = nullptr;
    }

    // Starts the servers of setup, points every outside service at them and crawls.
    TDomainOutcome Crawl(const TDomainSetup &setup, const std::function<void()> &poll = {})
    {
        TDomainOutcome out;
        TDomainSite site(setup);
        TTestDNSServer dns;
        // Several records of each type, so the row shows which of them the worker keeps.
        dns.Records = {"A 192.0.2.10",   "A 192.0.2.11",     "A 192.0.2.12",
                       "AAAA 2001:db8::1", "AAAA 2001:db8::2", "NS ns1.example.test.",
                       "NS ns2.example.test.", "HINFO TEST-CPU \"TEST OS\"",
                       "MINFO hostmaster.example.test. errors.example.test.",
                       "MX 10 mx1.example.test.", "MX 20 mx2.example.test."};
        dns.Mode = setup.DNSMode;
        TTestWhoisServer whois, whoisDE;
        // Both whois servers give the same answer, so the queries they received show which one was
        // asked.
        whois.Answer = whoisDE.Answer = WhoisAnswer;
        whois.Mode = whoisDE.Mode = setup.WhoisMode;
        // If any server fails to start, Ended stays false, and the caller's assertion on it fails.
        if (!site.Start() || !dns.Start() || !whois.Start() || !whoisDE.Start()) {
            ADD_FAILURE() << "a test server could not start";
            return out;
        }
        // The closed port is a UDP one, because the resolver asks over UDP first.
        AppSettings->FDNSServer = setup.DNSAtClosedPort
            ? QStringLiteral("127.0.0.1:%1").arg(TTestHTTPServer::ClosedPort(SOCK_DGRAM))
            : dns.Address();
        AppSettings->FWhoisServer = setup.WhoisAtClosedPort
            ? QStringLiteral("127.0.0.1:%1").arg(TTestHTTPServer::ClosedPort()) : whois.Address();
        AppSettings->FWhoisServerDE = whoisDE.Address();
        // The geo and PageRank services are routes of the same server as the site.
        AppSettings->FGeoIpInfoServiceURL = site.Server.URL("/geo/v3/");
        AppSettings->FPageRankServiceURL = site.Server.URL("/tbr");
        AppSettings->FGeoIpInfoAnalysationDepth = setup.GeoDepth;

        out.StartURL = site.StartURL() + QString::fromStdString(setup.StartFile);
        // A closed port replaces the whole start URL, so the site receives no request from the
        // crawler.
        if (setup.StartAtClosedPort)
            out.StartURL = QStringLiteral("http://127.0.0.1:%1/").arg(TTestHTTPServer::ClosedPort());
        if (setup.StartWithoutScheme)
            out.StartURL = out.StartURL.mid(QStringLiteral("http://").size());

        TCrawlRunner runner(*FCrawler);
        runner.Poll = poll;
        out.Ended = runner.Run(out.StartURL, 120);
        out.StartTime = FCrawler->FStartTime;
        out.SiteRequests = site.Requests();
        out.WhoisQueries = whois.Queries();
        out.WhoisDEQueries = whoisDE.Queries();

        // Read after the run, once the crawl has written its row.
        TResultDBReader db(FCrawler->FResultDataBaseFileName);
        out.Rows = db.Rows("SELECT * FROM AnalyseResultDomainTable");
        out.NullBlobs = db.Scalar("SELECT COUNT(*) FROM AnalyseResultDomainTable WHERE SCREENSHOT IS NULL")
                            .toInt() +
            db.Scalar("SELECT COUNT(*) FROM AnalyseResultDomainTable WHERE FAVICON IS NULL").toInt() +
            db.Scalar("SELECT COUNT(*) FROM AnalyseResultDomainTable WHERE MOBILEICON IS NULL").toInt();
        QFile log(FCrawler->FLogFileName);
        const QString logText = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
        // Only the six-digit codes of domain-worker lines are taken. They are sorted, so the order
        // in which they were logged does not matter.
        static const QRegularExpression line(QStringLiteral("CoreEngine Error (\\d{6}) - \\[DOMAINWORKER\\] - "));
        for (auto it = line.globalMatch(logText); it.hasNext();)
            out.LoggedCodes.push_back(it.next().captured(1).toInt());
        std::sort(out.LoggedCodes.begin(), out.LoggedCodes.end());
        return out;
    }

    std::unique_ptr<TTestServices> FServices;
    TDomainCrawler *FCrawler = nullptr;
};

// Compares the row with the expected values; an invalid QVariant is not checked.
void ExpectRow(const QVariantMap &row, const std::map<QString, QVariant> &expected)
{
    // An assertion failure here leaves only ExpectRow; the caller goes on with its next check.
    for (const auto &[column, value] : expected) {
        SCOPED_TRACE(column.toStdString());
        ASSERT_TRUE(row.contains(column));
        if (!value.isValid())
            continue;
        const QVariant actual = row.value(column);
        // The check depends on the expected type: bytes are compared as bytes, ints as numbers (so
        // 200 matches however the column stores it), and anything else as text.
        if (value.typeId() == QMetaType::QByteArray)
            EXPECT_EQ(actual.toByteArray(), value.toByteArray());
        else if (value.typeId() == QMetaType::Int)
            EXPECT_EQ(actual.toInt(), value.toInt());
        else
            EXPECT_EQ(actual.toString().toStdString(), value.toString().toStdString());
    }
}

TEST_F(DomainWorker, EveryStepFillsItsColumnsAndAFailingStepOnlyItsOwn)
{
    // 4000 seeded bytes, used as a robots.txt that is not text.
    const QByteArray binary = Bytes(4000, 7);
    QString robotsWithManySitemaps;
    // Lines named sm-00000.xml to sm-09999.xml, zero-padded to five digits.
    for (int i = 0; i < 10000; ++i)
        robotsWithManySitemaps += QStringLiteral("Sitemap: {start}sm-%1.xml\n").arg(i, 5, 10, QLatin1Char('0'));
    // An invalid value: ExpectRow then checks only that the column exists.
    const QVariant unchecked;

    // One case: how it changes the setup, which columns differ from the complete row, which codes
    // the domain worker must log (an empty list means none), and any further checks.
    struct TCase
    {
        const char *Name;
        std::function<void(TDomainSetup &)> Arrange;
        // Columns whose value differs from the complete row (start stands for the start URL).
        std::function<std::map<QString, QVariant>(const QString &start)> Differs;
        std::vector<int> LoggedCodes;
        std::function<void(const TDomainOutcome &)> Also;
    };
    // No column differs from the complete row.
    const auto none = [](const QString &) { return std::map<QString, QVariant>{}; };
    const std::vector<TCase> cases = {
        {"every service answers", [](TDomainSetup &) {}, none, {},
         [](const TDomainOutcome &o) {
             // The robots.txt sitemaps are asked for with their carriage return; the default one once.
             EXPECT_EQ(o.Requested([](const std::string &p) { return p == "/sitemap-news.xml\r"; }), 1u);
             EXPECT_EQ(o.Requested([](const std::string &p) { return p == "/SITEMAP.xml\r"; }), 1u);
             EXPECT_EQ(o.Requested([](const std::string &p) { return p == "/sitemap.xml"; }), 1u);
             // The whois query is the host followed by CR LF; the other server is not asked.
             EXPECT_EQ(o.WhoisQueries, std::vector<std::string>{"127.0.0.1\r\n"});
             EXPECT_TRUE(o.WhoisDEQueries.empty());
             // The hyphenated touch icon was asked for first.
             EXPECT_EQ(o.Requested([](const std::string &p) { return p == "/apple-touch-icon.png"; }), 1u);
         }},
        {"start page missing", [](TDomainSetup &s) { s.Docs["/"].Status = 404; },
         [](const QString &) { return std::map<QString, QVariant>{{"HTTPSTATUS", -1}, {"URLSOURCE", ""}}; }, {}, {}},
        {"humans.txt missing: no log line for the 404", [](TDomainSetup &s) { s.Docs.erase("/humans.txt"); },
         [](const QString &) { return Empty({"HUMANSTXT"}); }, {}, {}},
        {"humans.txt fails otherwise: logged", [](TDomainSetup &s) { s.Docs["/humans.txt"].Status = 500; },
         [](const QString &) { return Empty({"HUMANSTXT"}); }, {100280}, {}},
        // The status decides, not a "404" in the message: a refused port 40404 is logged.
        {"humans.txt moved to a refusing port whose number holds 404: logged",
         [](TDomainSetup &s) {
             const int port = ClosedPortContaining404();
             ASSERT_NE(port, 0);
             // A redirect to a port on which nothing listens: the failure is logged, even though
             // the port number contains "404".
             s.Docs["/humans.txt"] = {301, "", "text/plain", "http://127.0.0.1:" + std::to_string(port) + "/humans.txt"};
         },
         [](const QString &) { return Empty({"HUMANSTXT"}); }, {100280}, {}},
        {"robots.txt of binary data",
         [&](TDomainSetup &s) { s.Docs["/robots.txt"] = {200, binary, "application/octet-stream"}; },
         [&](const QString &start) {
             // The bytes are expected decoded as Windows-1252. Only the default sitemap at the
             // host's root is listed.
             return std::map<QString, QVariant>{
                 {"ROBOTSTXT", QString(QStringDecoder("Windows-1252").decode(binary))},
                 {"SITEMAPLIST", start + "sitemap.xml#|SMS|#"}};
         },
         {}, {}},
        {"robots.txt with 10 000 sitemap lines",
         [&](TDomainSetup &s) { s.Docs["/robots.txt"] = {200, robotsWithManySitemaps.toUtf8()}; },
         [&](const QString &start) {
             // The sitemap list is too long to write out here; the further checks below count it
             // instead.
             return std::map<QString, QVariant>{{"ROBOTSTXT", QString(robotsWithManySitemaps).replace("{start}", start)},
                                                {"SITEMAPLIST", unchecked}};
         },
         {},
         [](const TDomainOutcome &o) {
             ASSERT_EQ(o.Rows.size(), 1u);
             // Every one is listed, few are fetched, and the default sitemap still is.
             const QStringList list = o.Rows[0]["SITEMAPLIST"].toString().split("#|SMS|#", Qt::SkipEmptyParts);
             // The 10 000 robots.txt entries and the default sitemap.
             EXPECT_EQ(list.size(), 10001);
             const size_t fetched = o.Requested([](const std::string &p) { return p.rfind("/sm-", 0) == 0; });
             EXPECT_GT(fetched, 0u);
             EXPECT_LE(fetched, 100u);
             EXPECT_EQ(o.Requested([](const std::string &p) { return p == "/sitemap.xml"; }), 1u);
         }},
        {"favicon of 0 bytes", [](TDomainSetup &s) { s.Docs["/favicon.ico"].Body.clear(); },
         [](const QString &) { return std::map<QString, QVariant>{{"FAVICON", QByteArray()}}; }, {}, {}},
        {"favicon of 20 MB is not stored", [](TDomainSetup &s) { s.Docs["/favicon.ico"].Body = QByteArray(20 << 20, 'i'); },
         [](const QString &) { return std::map<QString, QVariant>{{"FAVICON", QByteArray()}, {"FAVICONFILE", ""}}; },
         {100330}, {}},
        {"both touch icons: the hyphenated one",
         [](TDomainSetup &s) { s.Docs["/apple-touch-icon.png"] = {200, "hyphen", "image/png"}; },
         [](const QString &) {
             return std::map<QString, QVariant>{{"MOBILEICON", QByteArray("hyphen")},
                                                {"MOBILEICONFILE", "apple-touch-icon.png"}};
         },
         {}, {}},
        {"no icons at all",
         [](TDomainSetup &s) {
             s.Docs.erase("/favicon.ico");
             s.Docs.erase("/apple_touch_icon.png");
         },
         [](const QString &) {
             return std::map<QString, QVariant>{{"FAVICON", QByteArray()}, {"FAVICONFILE", ""},
                                                {"MOBILEICON", QByteArray()}, {"MOBILEICONFILE", ""}};
         },
         {}, {}},
        {"DNS server silent", [](TDomainSetup &s) { s.DNSMode = TTestDNSServer::dmSilent; },
         [](const QString &) { return EmptyAll(DNSColumns) + EmptyAll(GeoColumns); }, {100310},
         [](const TDomainOutcome &o) {
             EXPECT_EQ(o.Requested([](const std::string &p) { return p.rfind("/geo/", 0) == 0; }), 0u);
         }},
        {"DNS answer cut short", [](TDomainSetup &s) { s.DNSMode = TTestDNSServer::dmTruncated; },
         [](const QString &) { return EmptyAll(DNSColumns) + EmptyAll(GeoColumns); }, {100310}, {}},
        {"DNS answer garbled", [](TDomainSetup &s) { s.DNSMode = TTestDNSServer::dmGarbled; },
         [](const QString &) { return EmptyAll(DNSColumns) + EmptyAll(GeoColumns); }, {100310}, {}},
        {"whois server refuses", [](TDomainSetup &s) { s.WhoisAtClosedPort = true; },
         [](const QString &) { return Empty({"REVERSEDNSLOOKUP"}); }, {100320}, {}},
        {"whois server silent", [](TDomainSetup &s) { s.WhoisMode = TTestWhoisServer::wmSilent; },
         [](const QString &) { return Empty({"REVERSEDNSLOOKUP"}); }, {100320}, {}},
        {"whois server never closes: its answer is kept",
         [](TDomainSetup &s) { s.WhoisMode = TTestWhoisServer::wmNeverCloses; }, none, {}, {}},
        {"whois answer of 10 MB is cut", [](TDomainSetup &s) { s.WhoisMode = TTestWhoisServer::wmHuge; },
         [&](const QString &) { return std::map<QString, QVariant>{{"REVERSEDNSLOOKUP", unchecked}}; }, {},
         [](const TDomainOutcome &o) {
             ASSERT_EQ(o.Rows.size(), 1u);
             const QString answer = o.Rows[0]["REVERSEDNSLOOKUP"].toString();
             EXPECT_TRUE(answer.startsWith("huge answer line of a whois server"));
             EXPECT_GT(answer.size(), 0);
             EXPECT_LE(answer.size(), 1024 * 1024);
         }},
        // The files of a host live at its root, whatever page the start URL names.
        {"start URL names a page in a folder: the host's files at its root",
         [](TDomainSetup &s) {
             s.StartFolder = "/docs/";
             s.StartFile = "index.html";
             // The start page is now served at "/docs/index.html", and the root has no page.
             s.Docs["/index.html"] = s.Docs["/"];
             s.Docs.erase("/");
         },
         [](const QString &) { return std::map<QString, QVariant>{}; }, {},
         [](const TDomainOutcome &o) {
             for (const char *file : {"/robots.txt", "/humans.txt", "/sitemap.xml", "/favicon.ico",
                                      "/apple-touch-icon.png", "/apple_touch_icon.png"})
                 EXPECT_EQ(o.Requested([file](const std::string &p) { return p == file; }), 1u) << file;
             // None of the host's files is asked for below the page's path.
             EXPECT_EQ(o.Requested([](const std::string &p) { return p.rfind("/docs/index.html/", 0) == 0; }), 0u);
         }},
        {"\".de\" in the URL asks the registry's server",
         [](TDomainSetup &s) { s.StartFolder = "/shop.de/"; },
         [](const QString &) { return std::map<QString, QVariant>{}; }, {},
         [](const TDomainOutcome &o) {
             EXPECT_TRUE(o.WhoisQueries.empty());
             EXPECT_EQ(o.WhoisDEQueries, std::vector<std::string>{"-T dn 127.0.0.1\r\n"});
         }},
        {"geo service answers no XML", [](TDomainSetup &s) { s.GeoNotXML = true; },
         [](const QString &) { return EmptyAll(GeoColumns); }, {}, {}},
        {"geo depth 0: country only", [](TDomainSetup &s) { s.GeoDepth = 0; },
         [](const QString &) {
             return Empty({"GEOINFOREGIONCODE", "GEOINFOCITY", "GEOINFOZIPPOSTALCODE", "GEOINFOLATITUDE",
                           "GEOINFOLONGITUDE", "GEOINFOTIMEZONEOFFSET"});
         },
         {}, {}},
        {"geo depth 2: no lookup", [](TDomainSetup &s) { s.GeoDepth = 2; },
         [](const QString &) { return EmptyAll(GeoColumns); }, {},
         [](const TDomainOutcome &o) {
             EXPECT_EQ(o.Requested([](const std::string &p) { return p.rfind("/geo/", 0) == 0; }), 0u);
         }},
        {"PageRank service gives no answer", [](TDomainSetup &s) { s.Docs["/tbr"] = {404, ""}; },
         [](const QString &) { return std::map<QString, QVariant>{{"PAGERANK", -1}}; }, {}, {}},
        {"site answers nothing", [](TDomainSetup &s) { s.StartAtClosedPort = true; },
         [](const QString &start) {
             return Empty({"URLSOURCE", "ROBOTSTXT", "HUMANSTXT", "SITEMAPCONTENTLIST", "FAVICONFILE",
                           "MOBILEICONFILE"}) +
                 std::map<QString, QVariant>{{"HTTPSTATUS", -1},
                                             {"SITEMAPLIST", start + "sitemap.xml#|SMS|#"},
                                             {"FAVICON", QByteArray()},
                                             {"MOBILEICON", QByteArray()}};
         },
         {100270, 100280, 100300, 100330, 100340, 100350, 100400}, {}},
        {"start URL without scheme", [](TDomainSetup &s) { s.StartWithoutScheme = true; },
         [&](const QString &) { return std::map<QString, QVariant>{{"SITEMAPLIST", unchecked}}; }, {}, {}},
    };

    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TDomainSetup setup;
        c.Arrange(setup);
        const TDomainOutcome o = Crawl(setup);
        ASSERT_TRUE(o.Ended) << "the crawl did not end by itself";
        ASSERT_EQ(o.Rows.size(), 1u);
        const QVariantMap &row = o.Rows[0];
        // Sitemap URLs and the robots.txt text are written with the scheme the site has.
        QString siteStart = setup.StartWithoutScheme ? "http://" + o.StartURL : o.StartURL;
        siteStart.chop(qsizetype(setup.StartFile.size()));
        // Laid over in order: the complete row, DOMAINURL as the crawl was started (maybe without
        // its scheme), then the case's own differences, which take precedence.
        ExpectRow(row, ExpectedRow(siteStart) + std::map<QString, QVariant>{{"DOMAINURL", o.StartURL}} +
                           c.Differs(o.StartURL));
        // The analysis date is the crawl's start time, compared to the second.
        EXPECT_EQ(row["ANALYSISDATE"].toDateTime().toSecsSinceEpoch(), o.StartTime.toSecsSinceEpoch());
        EXPECT_EQ(o.LoggedCodes, c.LoggedCodes);
        // Empty images (the screenshot always) are empty values, not NULL.
        EXPECT_EQ(o.NullBlobs, 0);
        if (c.Also)
            c.Also(o);
    }
}

// Shows that Stop, called right after the crawl has started, waits until the domain analysis has
// written its complete row and the worker thread is gone.
TEST_F(DomainWorker, StopRightAfterStartWaitsForTheWholeDomainAnalysis)
{
    TDomainSetup setup;
    // The whois step alone takes a read time-out: Stop comes long before the analysis ends.
    setup.WhoisMode = TTestWhoisServer::wmNeverCloses;
    // The runner calls the poll during the run. Once the crawl is running, this cancels and stops
    // it only once, because after Stop the status is no longer running.
    const TDomainOutcome o = Crawl(setup, [this] {
        if (FCrawler->FStatus == csRunning) {
            FCrawler->FCancelled = true;
            FCrawler->Stop();
        }
    });
    ASSERT_TRUE(o.Ended);
    ASSERT_EQ(o.Rows.size(), 1u);
    // Despite the early Stop, the row holds every value, whois answer included.
    ExpectRow(o.Rows[0], ExpectedRow(o.StartURL));
    // Stop leaves no pointer to the domain worker behind.
    EXPECT_EQ(FCrawler->FDomainWorkerThread, nullptr);
}

TEST_F(DomainWorker, WithoutItsDatabaseTheWorkerEndsInItsFinishedState)
{
    // No definition to open: the worker gives up before its first step and ends
    // by itself, its status and the active-thread count back where they were.
    ConnectionDefinitions::Remove(QString::fromLatin1(VarnholtDatabaseConnection));
    FCrawler->Reset();
    TDomainWorker worker(nullptr, QString(), "http://127.0.0.1:1/", "agent", 3, false, QString(), QString(),
                         QString(), 0, *FCrawler);
    // The worker thread ends by itself within 20 s.
    EXPECT_TRUE(worker.wait(QDeadlineTimer(20000)));
    // A wait of 0 ms succeeds, because the analysis already counts as done.
    EXPECT_TRUE(worker.WaitForAnalysisDone(0));
    EXPECT_EQ(worker.FThreadStatus.load(), 0);
    // The active-thread count is back at 0 after the worker ended.
    EXPECT_EQ(FCrawler->FProgressData->FActiveThreads, 0);
}

TEST_F(DomainWorker, ADNSServerThatRefusesCostsTheCrawlNoWait)
{
    // A DNS wait of 5 s: a crawl that waited for the refused server would
    // last that much longer than one whose DNS server answers.
    AppSettings->FHTTPConnectionReadTimeOut = 5000;
    // Indexed by the bool: 0 for the crawl whose DNS answered, 1 for the refused one.
    qint64 elapsed[2] = {};
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "answered");
        TDomainSetup setup;
        setup.DNSAtClosedPort = refused;
        QElapsedTimer clock;
        clock.start();
        const TDomainOutcome o = Crawl(setup);
        elapsed[refused] = clock.elapsed();
        ASSERT_TRUE(o.Ended);
        ASSERT_EQ(o.Rows.size(), 1u);
        if (refused) {
            // The refused lookup empties only the DNS and geo columns, and logs only 100310.
            ExpectRow(o.Rows[0], ExpectedRow(o.StartURL) + EmptyAll(DNSColumns) + EmptyAll(GeoColumns));
            EXPECT_EQ(o.LoggedCodes, std::vector<int>{100310});
        }
    }
    // Half the wait as the bound: a loaded machine varies by a second or more.
    EXPECT_LT(elapsed[1], elapsed[0] + 2500);
}

// A refused port ends the lookup within 500 ms, while a silent server costs about the full waiting
// time of 2 s.
TEST(DNSResolver, ARefusalEndsTheLookupAtOnceSilenceAfterTheWait)
{
    TTestDNSServer dns;
    dns.Records = {"A 192.0.2.10"};
    dns.Mode = TTestDNSServer::dmSilent;
    ASSERT_TRUE(dns.Start());
    const struct
    {
        const char *Name;
        QString Server;
        qint64 MinMs, MaxMs;
    } cases[] = {
        {"server port refuses", QStringLiteral("127.0.0.1:%1").arg(TTestHTTPServer::ClosedPort(SOCK_DGRAM)), 0,
         500},
        {"server silent", dns.Address(), 1900, 4000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new resolver for each case, so no state is carried over from the previous case.
        TDNSResolver resolver;
        resolver.Server = c.Server;
        resolver.WaitingTime = 2000;
        resolver.QueryTypes = {drtA, drtMX, drtAAAA};
        QElapsedTimer clock;
        clock.start();
        const TDNSLookup lookup = resolver.Resolve(QStringLiteral("site.example.test"));
        const qint64 elapsed = clock.elapsed();
        EXPECT_FALSE(lookup.Status.Ok());
        EXPECT_TRUE(lookup.Records.isEmpty());
        EXPECT_GE(elapsed, c.MinMs);
        EXPECT_LT(elapsed, c.MaxMs);
    }
}

// Shows that the records come back in the order of QueryTypes, that answers marked too long over
// UDP are fetched again over TCP, and that Abort ends a wait from another thread.
TEST(DNSResolver, EveryTypeAskedInOrderTooLongAnswersOverTCPAndAnAbortEndsTheWait)
{
    TTestDNSServer dns;
    dns.Records = {"A 192.0.2.10", "MX 10 mx.example.test.", "AAAA 2001:db8::1"};
    ASSERT_TRUE(dns.Start());
    TDNSResolver resolver;
    resolver.Server = dns.Address();
    resolver.WaitingTime = 5000;
    // Asked in this order, and the records must come back in the same order.
    resolver.QueryTypes = {drtAAAA, drtA, drtMX};
    // The server's UDP answers say only that they are too long: TCP brings them.
    for (const int mode : {TTestDNSServer::dmAnswer, TTestDNSServer::dmTCPOnly}) {
        SCOPED_TRACE(mode);
        dns.Mode = mode;
        const TDNSLookup lookup = resolver.Resolve(QStringLiteral("site.example.test"));
        ASSERT_TRUE(lookup.Status.Ok()) << lookup.Status.Error().toStdString();
        ASSERT_EQ(lookup.Records.size(), 3);
        EXPECT_EQ(lookup.Records[0].Data, QStringList{"2001:db8::1"});
        EXPECT_EQ(lookup.Records[1].Data, QStringList{"192.0.2.10"});
        // An MX record's data is its preference and its name, without the trailing dot.
        EXPECT_EQ(lookup.Records[2].Data, (QStringList{"10", "mx.example.test"}));
    }

    // A silent server: Abort from another thread ends the 5 s wait.
    dns.Mode = TTestDNSServer::dmSilent;
    QElapsedTimer clock;
    clock.start();
    // Abort from another thread after 200 ms, well within the 5 s waiting time.
    std::thread aborter([&resolver] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        resolver.Abort();
    });
    const TDNSLookup aborted = resolver.Resolve(QStringLiteral("site.example.test"));
    aborter.join();
    EXPECT_FALSE(aborted.Status.Ok());
    // The aborted wait ends long before the 5 s waiting time.
    EXPECT_LT(clock.elapsed(), 1500);
}

TEST(SitemapURLsOfRobotsTxt, MarkerLinesAndTheirQuirks)
{
    // A marker is "sitemap:" in any case followed by one blank, and each URL runs to a line feed
    // looked for from its tenth character on. Nothing is trimmed, a carriage return is kept, and a
    // last line without a line feed is dropped. In "Sitemap: /s.xml\nUser-agent: *\n", the first
    // line feed is the URL's seventh character, so the search finds the final one instead.
    const struct
    {
        const char *Name;
        QString Robots;
        QStringList Expected;
    } cases[] = {
        {"two lines with line feeds", "Sitemap: http://a.test/s1.xml\nSitemap: http://a.test/s2.xml\n",
         {"http://a.test/s1.xml", "http://a.test/s2.xml"}},
        {"carriage return stays", "Sitemap: http://a.test/s1.xml\r\n", {"http://a.test/s1.xml\r"}},
        {"marker in any letter case", "sItEmAp: http://a.test/s1.xml\n", {"http://a.test/s1.xml"}},
        {"no blank after the colon: not a marker", "Sitemap:http://a.test/s1.xml\n", {}},
        {"last line without a line feed is not used", "Sitemap: http://a.test/s1.xml\nSitemap: http://a.test/s2.xml",
         {"http://a.test/s1.xml"}},
        {"nothing trimmed", "Sitemap:  http://a.test/s1.xml \n", {" http://a.test/s1.xml "}},
        {"the same URL twice is named twice", "Sitemap: http://a.test/s.xml\nSitemap: http://a.test/s.xml\n",
         {"http://a.test/s.xml", "http://a.test/s.xml"}},
        // The line feed is looked for from the URL's tenth character on, so a
        // shorter URL runs on into the next line.
        {"a URL shorter than nine characters runs on", "Sitemap: /s.xml\nUser-agent: *\n", {"/s.xml\nUser-agent: *"}},
        {"no marker", "User-agent: *\nDisallow: /\n", {}},
        {"a line of markers is one URL", "Sitemap: Sitemap: Sitemap: /s.xml\n", {"Sitemap: Sitemap: /s.xml"}},
        {"markers without a line feed after them", QString("Sitemap: ").repeated(10000), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SitemapURLsOfRobotsTxt(c.Robots), c.Expected) << c.Name;
}

// A host with an optional port: without a port the given default (53 here) is used, blanks are
// trimmed, and an IPv6 address needs brackets to carry a port. An empty host, an empty port, port
// 0 and a port above 65535 are invalid.
TEST(ParseServerAddress, HostAndOptionalPort)
{
    const struct
    {
        QString Text;
        bool Valid;
        QString Host;
        quint16 Port;
    } cases[] = {
        {"8.8.8.8", true, "8.8.8.8", 53},
        {"127.0.0.1:5353", true, "127.0.0.1", 5353},
        {" whois.example.test ", true, "whois.example.test", 53},
        {"[::1]:5353", true, "::1", 5353},
        {"2001:db8::53", true, "2001:db8::53", 53},
        {"host:", false, "", 0},
        {"host:99999", false, "", 0},
        {"host:0", false, "", 0},
        {":53", false, "", 0},
        {"", false, "", 0},
    };
    for (const auto &c : cases) {
        TServerAddress address;
        // The parsed address is checked only when parsing succeeds.
        EXPECT_EQ(ParseServerAddress(c.Text, 53, &address), c.Valid) << c.Text.toStdString();
        if (c.Valid) {
            EXPECT_EQ(address.Host, c.Host) << c.Text.toStdString();
            EXPECT_EQ(address.Port, c.Port) << c.Text.toStdString();
        }
    }
}

} // namespace
