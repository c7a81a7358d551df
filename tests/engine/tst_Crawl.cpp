// Whole crawls of a small fixture site served on 127.0.0.1, checked row by row
// in the result database.

#include "settings/uAppSettingsObject.h"
#include "fixtures/uTestServices.h"
#include "fixtures/uCrawlRunner.h"
#include "engine/uDomainCrawler32.h"
#include "fixtures/uFixtureSite.h"
#include "fixtures/uLoopbackServices.h"
#include "resultdb/uResultDBReader.h"
#include "fixtures/uTestHTTPServer.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <atomic>
#include <map>

namespace {

// The title of site/utf8-meta.html: a no-break space and characters that the
// repair of single-byte text would turn into others.
const QString Utf8MetaTitle = QString::fromUtf8("1.\u00A0 What Is Quillet \u2013 \u20AC \u00C5 \u0161 Stra\u00DFe");

// The fixture site: files of the site folder plus scripted answers.
class TFixtureSite
{
public:
    std::atomic<int> UnavailableRequests{0};

    TTestHTTPServer Server;

    bool Start()
    {
        auto &s = Server.Server();
        s.Get("/missing.html", [](const httplib::Request &, httplib::Response &res) {
            res.status = 404;
            res.set_content("<html>Not here</html>", "text/html");
        });
        s.Get("/unavailable.html", [this](const httplib::Request &, httplib::Response &res) {
            ++UnavailableRequests;
            res.status = 503;
        });
        s.Get("/redirect-1", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/redirect-2", 301); });
        s.Get("/redirect-2", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/about.html", 302); });
        s.Get("/loop-a", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/loop-b", 302); });
        s.Get("/loop-b", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/loop-a", 302); });
        s.Get("/no-content-type", [](const httplib::Request &, httplib::Response &res) {
            // An empty value: the server library would otherwise add "text/plain".
            res.set_header("Content-Type", "");
            res.body = "<html><a href=\"/not-followed-1.html\">x</a></html>";
        });
        s.Get("/head-differs.html", [](const httplib::Request &req, httplib::Response &res) {
            if (req.method == "HEAD")
                res.set_content("", "text/plain");
            else
                res.set_content("<html><a href=\"/not-followed-2.html\">x</a></html>", "text/html");
        });
        s.Get("/slow.html", [this](const httplib::Request &, httplib::Response &res) {
            Server.Stalls().Wait(std::chrono::milliseconds(300));
            res.set_content("<html><head><title>Slow</title></head></html>", "text/html; charset=UTF-8");
        });
        ServeFixtureSiteFiles(s);
        return Server.Start();
    }
};

class Crawl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        FServices = std::make_unique<TTestServices>();
        AppSettings->FNumberOfThreads = 3;
        AppSettings->FThreadCreationDelay = 0;
        AppSettings->FHTTPConnectionRetries = 2;
        AppSettings->FHTTPConnectionReadTimeOut = 3000;
        AppSettings->FHTTPConnectionTimeOut = 3000;
        AppSettings->FLOGMode = 1;
        UseLoopbackServices(*AppSettings);
        FCrawler = &FServices->Crawler();
        ASSERT_TRUE(FSite.Start());
    }
    void TearDown() override
    {
        FServices.reset();
        FCrawler = nullptr;
    }

    // Every row of the URL table by its URL.
    std::map<QString, QVariantMap> RowsByURL()
    {
        TResultDBReader db(FCrawler->FResultDataBaseFileName);
        std::map<QString, QVariantMap> rows;
        for (const QVariantMap &r : db.Rows("SELECT * FROM AnalyseResultURLTable"))
            rows[r["URL"].toString()] = r;
        return rows;
    }

    QString LogText()
    {
        QFile log(FCrawler->FLogFileName);
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    TFixtureSite FSite;
    std::unique_ptr<TTestServices> FServices;
    TDomainCrawler *FCrawler = nullptr;
};

TEST_F(Crawl, WholeSiteEndsByItselfWithEveryRowAsExpected)
{
    TCrawlRunner runner(*FCrawler);
    const QString root = FSite.Server.URL("/");
    ASSERT_TRUE(runner.Run(root));
    EXPECT_FALSE(FCrawler->FCancelled);

    const auto rows = RowsByURL();
    const QString base = FSite.Server.BaseURL();
    struct Expected {
        QString url;
        int httpStatus;
        int failureStatus;
        QString mimeType;
        int retryCount;
        QString title; // "-" = not checked
    };
    const std::vector<Expected> expected = {
        {root, 200, 1, "text/html", 0, QString::fromUtf8("Quillet Fixture – Startseite mit Umlauten äöü")},
        {base + "/about.html", 200, 1, "text/html", 0, "About"},
        {base + "/dir/page.html", 200, 1, "text/html", 0, "A page in a folder"},
        {base + "/dir/other.html", 200, 1, "text/html", 0, "Sibling"},
        {base + "/index.html", 200, 1, "text/html", 0, "-"},
        {base + "/missing.html", 404, 0, "text/html", 0, ""}, // a definitive answer: not asked again
        {base + "/unavailable.html", 503, 0, "", 2, ""}, // sent without a type
        {base + "/redirect-1", 301, 0, "", 0, ""}, // its own answer, not the target's page
        {base + "/redirect-2", 302, 0, "", 0, ""},
        {base + "/loop-a", 302, 0, "", 0, ""},
        {base + "/loop-b", 302, 0, "", 0, ""},
        {base + "/no-content-type", 200, 0, "", 0, ""},
        {base + "/head-differs.html", 200, 0, "text/plain", 0, ""},
        {base + "/slow.html", 200, 1, "text/html", 0, "Slow"},
        {base + "/latin1.html", 200, 1, "text/html", 0, QString::fromUtf8("Café Latin")},
        {base + "/utf8-meta.html", 200, 1, "text/html", 0, Utf8MetaTitle},
        {base + "/sitemap.xml", 200, 1, "application/xml", 0, ""},
        {base + "/from-sitemap.html", 200, 1, "text/html", 0, "Only in the sitemap"},
        {base + "/styles/site.css", 200, 1, "text/css", 0, ""},
        {base + "/img/logo.png", 200, 0, "image/png", 0, ""},
        {base + "/img/bg.png", 200, 0, "image/png", 0, ""},
        {base + "/img/heading.png", 200, 0, "image/png", 0, ""},
        {"http://127.0.0.2:1/external.html", -1, 0, "", 0, ""},
        {"data:image/png;base64,iVBORw0KGgo=", -1, 2, "image/png", 0, ""},
    };
    for (const Expected &e : expected) {
        const auto it = rows.find(e.url);
        ASSERT_NE(it, rows.end()) << "no row for " << e.url.toStdString();
        const QVariantMap &r = it->second;
        SCOPED_TRACE(e.url.toStdString());
        EXPECT_EQ(r["STATUS"].toInt(), int(usAnalysed));
        EXPECT_EQ(r["HTTPSTATUS"].toInt(), e.httpStatus);
        EXPECT_EQ(r["FAILURESTATUS"].toInt(), e.failureStatus);
        EXPECT_EQ(r["MIMETYPE"].toString(), e.mimeType);
        EXPECT_EQ(r["RETRYCOUNT"].toInt(), e.retryCount);
        if (e.title != "-") {
            EXPECT_EQ(r["TITLE"].toString(), e.title);
        }
    }
    // Nothing else: links in scripts, mail and script links, and the links of
    // pages that were not parsed are not admitted.
    QStringList extra;
    for (const auto &[url, row] : rows)
        if (std::none_of(expected.begin(), expected.end(), [&](const Expected &e) { return e.url == url; }))
            extra << url;
    EXPECT_EQ(extra, QStringList{});
    EXPECT_EQ(rows.at("http://127.0.0.2:1/external.html")["LOCATION"].toInt(), 1);
    // Why a URL got no answer is kept with it; answered URLs have no reason.
    EXPECT_TRUE(rows.at("http://127.0.0.2:1/external.html")["FAILUREREASON"].toString().contains("onnect"))
        << rows.at("http://127.0.0.2:1/external.html")["FAILUREREASON"].toString().toStdString();
    EXPECT_EQ(rows.at(base + "/missing.html")["FAILUREREASON"].toString(), "");
    EXPECT_EQ(rows.at(root)["FAILUREREASON"].toString(), "");
    EXPECT_EQ(rows.at(root)["LOCATION"].toInt(), 0);
    EXPECT_EQ(rows.at(base + "/unavailable.html")["STATUS"].toInt(), int(usAnalysed));
    EXPECT_EQ(FSite.UnavailableRequests.load(), 2) << "one HEAD and one GET, then given up";

    // The redirect list names every hop.
    const QString redirects = rows.at(base + "/redirect-1")["REDIRECTLIST"].toString();
    EXPECT_TRUE(redirects.contains(base + "/redirect-2#|TCS|#")) << redirects.toStdString();
    EXPECT_TRUE(redirects.contains(base + "/about.html#|TCS|#")) << redirects.toStdString();

    // The start page's facts.
    const QVariantMap &home = rows.at(root);
    EXPECT_EQ(home["ID"].toLongLong(), 1);
    EXPECT_EQ(home["DESCRIPTION"].toString(), "The home page of the fixture site");
    EXPECT_EQ(home["KEYWORDS"].toString(), "crawler, fixture");
    EXPECT_EQ(home["URLH1COUNT"].toInt(), 1);
    EXPECT_EQ(home["URLH2COUNT"].toInt(), 1);
    EXPECT_EQ(home["URLLEVEL"].toInt(), 0);
    EXPECT_EQ(home["EXTERNALLINKS"].toInt(), 2) << "the external page and the data URI";
    EXPECT_TRUE(home["LINKLIST"].toString().contains(base + "/dir/page.html#|LS|#\r\n"));
    EXPECT_TRUE(home["CANONICAL"].toString().startsWith("/index.html\n\r"));
    EXPECT_EQ(rows.at(base + "/dir/page.html")["URLLEVEL"].toInt(), 2);
    EXPECT_EQ(rows.at(base + "/about.html")["DESCRIPTION"].toString(),
              "About the fixture site, second description");

    // A page served without a charset that declares UTF-8 itself: its title,
    // length and stored source as written, the charset it declares stored.
    const QVariantMap &utf8 = rows.at(base + "/utf8-meta.html");
    EXPECT_EQ(utf8["TITLELENGTH"].toInt(), Utf8MetaTitle.size());
    EXPECT_EQ(utf8["CHARSET"].toString(), "utf-8");
    const QString utf8Source = QString::fromUtf8(ReadFixtureSiteFile("/utf8-meta.html"));
    EXPECT_EQ(utf8["SITESIZE"].toInt(), utf8Source.size());

    // Counters and the statistics row agree with the rows.
    TResultDBReader db(FCrawler->FResultDataBaseFileName);
    const auto stats = db.Rows("SELECT * FROM AnalyseStatisticsTable");
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(stats[0]["ADDEDCOUNT"].toLongLong(), qint64(rows.size()));
    EXPECT_EQ(stats[0]["ANALYSEDCOUNT"].toLongLong(), qint64(rows.size()));
    EXPECT_EQ(stats[0]["GLOBALURLWITHHTTPSTATUS4XX"].toLongLong(), 1);
    EXPECT_EQ(stats[0]["GLOBALURLWITHHTTPSTATUS5XX"].toLongLong(), 1);
    EXPECT_EQ(stats[0]["GLOBALEXTERNALLINKS"].toLongLong(), 4) << "two on the start page, two on /index.html, the same page";
    EXPECT_EQ(runner.AddedRecords, int(rows.size()));
    // Every row has its page source when it was parsed as HTML.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseResultURLSourceTable WHERE PARENTID = 1").toInt(), 1);
    EXPECT_EQ(db.PageSourceByURL(base + "/utf8-meta.html"), utf8Source);
    EXPECT_EQ(db.PageSourceByURL(base + "/latin1.html"), QString::fromLatin1(ReadFixtureSiteFile("/latin1.html")));
    // Each link occurrence has its link row.
    EXPECT_GT(db.Scalar("SELECT COUNT(*) FROM AnalyseResultParentURLTable").toInt(), int(rows.size()) - 1);

    // A 404 is logged for the GET only; a 503 for both requests.
    const QStringList log = LogText().split('\n', Qt::SkipEmptyParts);
    const auto lines = [&log](const char *code, const char *status) {
        return std::count_if(log.begin(), log.end(), [&](const QString &l) { return l.contains(code) && l.contains(status); });
    };
    EXPECT_EQ(lines("CoreEngine Error 100070 - GET [", "404"), 1);
    EXPECT_EQ(lines("CoreEngine Error 100050 - HEAD [", "404"), 0);
    EXPECT_EQ(lines("CoreEngine Error 100050 - HEAD [", "503"), 1);
    EXPECT_EQ(lines("CoreEngine Error 100070 - GET [", "503"), 1);
}

TEST_F(Crawl, UrlLimitStopsTheCrawlEarly)
{
    AppSettings->FMaxURLsToAnalyse = 5;
    TCrawlRunner runner(*FCrawler);
    ASSERT_TRUE(runner.Run(FSite.Server.URL("/")));
    EXPECT_FALSE(FCrawler->FCancelled);
    EXPECT_GE(FCrawler->FProgressData->FAdded, 5);
    EXPECT_LE(FCrawler->FProgressData->FAnalysed, FCrawler->FProgressData->FAdded);
}

TEST_F(Crawl, OnlyTheStartURLWhenAsked)
{
    AppSettings->FAnalyseOnlyFirstURL = true;
    TCrawlRunner runner(*FCrawler);
    ASSERT_TRUE(runner.Run(FSite.Server.URL("/")));
    EXPECT_EQ(FCrawler->FProgressData->FAdded, 1);
    EXPECT_EQ(FCrawler->FProgressData->FAnalysed, 1);
    EXPECT_EQ(RowsByURL().size(), 1u);
}

TEST_F(Crawl, CancelSendsRequestsInFlightBack)
{
    // The two linked pages stall until the test lets them go, so the cancel meets
    // requests in flight (the site-wide requests answer at once).
    TTestGate release;
    std::atomic<int> inFlight{0};
    TTestHTTPServer slow;
    slow.Server().Get(R"(/(.*))", [&](const httplib::Request &req, httplib::Response &res) {
        if (req.path == "/a.html" || req.path == "/b.html") {
            ++inFlight;
            release.Wait(std::chrono::seconds(20));
        }
        res.set_content("<html><a href=\"/a.html\">a</a><a href=\"/b.html\">b</a></html>", "text/html");
    });
    ASSERT_TRUE(slow.Start());
    TCrawlRunner runner(*FCrawler);
    AppSettings->FHTTPConnectionReadTimeOut = 30000;
    runner.Poll = [&] {
        if (FCrawler->FStatus == csRunning && inFlight >= 2) {
            FCrawler->FCancelled = true;
            FCrawler->Stop();
        }
    };
    ASSERT_TRUE(runner.Run(slow.URL("/"), 60));
    release.Open();
    EXPECT_TRUE(FCrawler->FCancelled);
    const auto rows = RowsByURL();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.at(slow.URL("/"))["STATUS"].toInt(), int(usAnalysed));
    for (const char *page : {"/a.html", "/b.html"}) {
        // Sent back untouched: the row keeps the values of its insert.
        EXPECT_EQ(rows.at(slow.URL(page))["STATUS"].toInt(), int(usNotAnalysed)) << page;
        EXPECT_EQ(rows.at(slow.URL(page))["HTTPSTATUS"].toInt(), -1) << page;
        EXPECT_EQ(FCrawler->ResultURLDictionary->Find(slow.URL(page))->URLStatus, usNotAnalysed) << page;
    }
    TResultDBReader db(FCrawler->FResultDataBaseFileName);
    EXPECT_EQ(db.Scalar("SELECT ANALYSEDCOUNT FROM AnalyseStatisticsTable").toInt(), 1);
    // The click depths are stored after a cancel too, for the pages not yet analysed as well.
    EXPECT_EQ(rows.at(slow.URL("/"))["CLICKDEPTH"].toInt(), 0);
    for (const char *page : {"/a.html", "/b.html"})
        EXPECT_EQ(rows.at(slow.URL(page))["CLICKDEPTH"].toInt(), 1) << page;
}

// A host whose lookup fails on this machine without any question leaving it:
// a label of more than 63 characters cannot be put into a DNS query.
QString UnresolvableHost()
{
    return QString(64, QLatin1Char('a')) + QStringLiteral(".test");
}

// A site started at a file name, with redirects that end well and badly, a
// file that only gets a HEAD, a PHP page sent without a type, links of other
// schemes and links to a host that does not resolve.
TEST_F(Crawl, StoredValuesOfRedirectsSizesTypesAndSchemes)
{
    AppSettings->FNumberOfThreads = 1; // the unresolvable host is asked once, then remembered
    AppSettings->FHTTPConnectionRedirections = 4;
    std::atomic<int> phpGets{0};
    TTestHTTPServer site;
    auto &s = site.Server();
    const QString bad = QStringLiteral("http://") + UnresolvableHost();
    s.Get("/index.html", [&](const httplib::Request &, httplib::Response &res) {
        QString page = "<html><a href=\"/about\">a</a><a href=\"/redirect-1\">r</a><a href=\"/moved.html\">m</a>"
                       "<a href=\"#top\">t</a><a href=\"\">e</a><a href=\"/about#part\" rel=\"nofollow\">part</a>"
                       "<a href=\"/notes.org\">o</a>"
                       "<a href=\"/loop-a\">l</a><a href=\"/file.png\">f</a><a href=\"/script.php\">p</a>"
                       "<a href=\"/untyped.html\">u</a><a href=\"/huge.zip\">z</a><a href=\"/cut.html\">c</a>"
                       "<a href=\"/long-6\">c</a><a href=\"/cookie-check.html\">k</a>"
                       "<a href=\"http.client.html\">h</a><a href=\"news://comp.ai.genetic\">n</a>"
                       "<link rel=\"canonical\" href=\"file:///usr/share/doc/index.html\">"
                       "<a href=\"ftp://127.0.0.1:1/x.zip\">f</a>";
        for (const char *path : {"/a", "/b", "/c"})
            page += "<a href=\"" + bad + path + "\">x</a>";
        res.set_content((page + "</html>").toStdString(), "text/html");
    });
    for (const char *path : {"/about", "/http.client.html", "/target.html"})
        s.Get(path, [](const httplib::Request &, httplib::Response &res) { res.set_content("<html></html>", "text/html"); });
    s.Get("/redirect-1", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/redirect-2", 301); });
    s.Get("/redirect-2", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/target.html", 302); });
    s.Get("/moved.html", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/missing.html", 301); });
    s.Get("/missing.html", [](const httplib::Request &, httplib::Response &res) { res.status = 404; });
    s.Get("/notes.org", [](const httplib::Request &, httplib::Response &res) {
        res.status = 404;
        res.set_content("<html>Not here</html>", "text/html");
    });
    s.Get("/loop-a", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/loop-b", 302); });
    s.Get("/loop-b", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/loop-a", 302); });
    // A chain longer than the limit: /long-6 -> /long-5 -> ... -> /long-0.
    s.Get(R"(/long-(\d))", [](const httplib::Request &req, httplib::Response &res) {
        const int n = std::stoi(req.matches[1]);
        if (n == 0)
            res.set_content("<html><title>End of the chain</title></html>", "text/html");
        else
            res.set_redirect("/long-" + std::to_string(n - 1), n % 2 ? 308 : 307);
    });
    // Sends a client without its cookie back to the same URL once, with the cookie.
    s.Get("/cookie-check.html", [](const httplib::Request &req, httplib::Response &res) {
        if (req.get_header_value("Cookie").find("seen=1") == std::string::npos) {
            res.set_header("Set-Cookie", "seen=1; Path=/");
            res.set_redirect("/cookie-check.html", 302);
        } else {
            res.set_content("<html><title>With cookie</title></html>", "text/html");
        }
    });
    s.Get("/file.png", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(std::string(1234, 'x'), "image/png");
    });
    // A file that announces 3 GB, and a page that ends after 54 of its 1 000 bytes.
    s.Get("/huge.zip", [](const httplib::Request &, httplib::Response &res) {
        res.set_content_provider(size_t(3000000000), "application/zip",
                                 [](size_t, size_t, httplib::DataSink &) { return false; });
    });
    s.Get("/cut.html", [](const httplib::Request &, httplib::Response &res) {
        res.set_content_provider(1000, "text/html", [](size_t offset, size_t, httplib::DataSink &sink) {
            if (offset == 0)
                sink.write("<html><head><title>Cut short</title></head><body>....", 54);
            return false; // the connection closes here
        });
    });
    // A page whose server names no type: read as its name says, stored without a type.
    s.Get("/untyped.html", [](const httplib::Request &, httplib::Response &res) {
        res.set_header("Content-Type", "");
        res.body = "<html><head><title>Untyped</title></head><a href=\"/from-untyped.html\">x</a></html>";
    });
    s.Get("/script.php", [&](const httplib::Request &req, httplib::Response &res) {
        if (req.method == "GET")
            ++phpGets;
        res.set_header("Content-Type", "");
        res.body = "<?php ?>";
    });
    ASSERT_TRUE(site.Start());

    TCrawlRunner runner(*FCrawler);
    ASSERT_TRUE(runner.Run(site.URL("/index.html")));
    const auto rows = RowsByURL();
    const auto row = [&](const QString &url) {
        const auto it = rows.find(url);
        return it == rows.end() ? QVariantMap() : it->second;
    };

    // Each redirecting URL answers for itself: its own status, the hops of one
    // request with their codes, no page data of the target, the target a URL
    // of its own linked from it.
    const auto hops = [&](std::initializer_list<std::pair<const char *, int>> list) {
        QString text;
        int number = 0;
        for (const auto &[path, status] : list)
            text += site.URL(path) + "#|TCS|#HEAD#|TCS|#" + QString::number(++number) + "#|TCS|#" +
                    QString::number(status) + "#|TS|#\r\n";
        return text;
    };
    const struct {
        const char *url;
        QString redirects;
        int status;
        const char *target; // linked from the URL, with its own status
        int targetStatus;
        const char *failure; // in the connection log; "" for none
    } redirects[] = {
        {"/redirect-1", hops({{"/redirect-2", 301}, {"/target.html", 302}}), 301, "/redirect-2", 302, ""},
        {"/redirect-2", hops({{"/target.html", 302}}), 302, "/target.html", 200, ""},
        {"/moved.html", hops({{"/missing.html", 301}}), 301, "/missing.html", 404, ""},
        {"/loop-a", hops({{"/loop-b", 302}, {"/loop-a", 302}, {"/loop-b", 302}, {"/loop-a", 302}}), 302, "/loop-b", 302,
         "Redirect loop back to "},
        {"/long-6", hops({{"/long-5", 307}, {"/long-4", 308}, {"/long-3", 307}, {"/long-2", 308}}), 307, "/long-5", 308,
         "Maximum (4) redirects followed"},
        {"/long-1", hops({{"/long-0", 308}}), 308, "/long-0", 200, ""},
    };
    TResultDBReader db(FCrawler->FResultDataBaseFileName);
    for (const auto &r : redirects) {
        SCOPED_TRACE(r.url);
        const QVariantMap stored = row(site.URL(r.url));
        EXPECT_EQ(stored["REDIRECTLIST"].toString(), r.redirects);
        EXPECT_EQ(stored["HTTPSTATUS"].toInt(), r.status);
        EXPECT_EQ(stored["RETRYCOUNT"].toInt(), 0);
        EXPECT_EQ(stored["TITLE"].toString(), "");
        EXPECT_EQ(stored["MIMETYPE"].toString(), "");
        EXPECT_TRUE(stored["RAWHEADER"].toString().contains("Location: ", Qt::CaseInsensitive));
        EXPECT_EQ(row(site.URL(r.target))["HTTPSTATUS"].toInt(), r.targetStatus);
        int linksFromURL = 0;
        for (const QVariantMap &link : db.LinkRowsTo(site.URL(r.target), {QStringLiteral("PARENTURL")}))
            linksFromURL += link["PARENTURL"].toString() == site.URL(r.url);
        EXPECT_EQ(linksFromURL, 1);
        if (*r.failure) {
            EXPECT_TRUE(stored["CONNECTIONLIST"].toString().contains(r.failure));
        }
        EXPECT_EQ(stored["FAILUREREASON"].toString().startsWith(r.failure), true)
            << stored["FAILUREREASON"].toString().toStdString();
        EXPECT_EQ(stored["FAILUREREASON"].toString().isEmpty(), !*r.failure);
    }
    // The target of a redirect was found through it.
    EXPECT_EQ(row(site.URL("/redirect-2"))["URLLINKSOURCE"].toString(),
              "HTTP 301 Location: " + site.URL("/redirect-2"));
    EXPECT_EQ(row(site.URL("/long-0"))["TITLE"].toString(), "End of the chain");
    // A redirect back to the URL itself (a cookie check) ends in the URL's own page.
    const QVariantMap cookie = row(site.URL("/cookie-check.html"));
    EXPECT_EQ(cookie["HTTPSTATUS"].toInt(), 200);
    EXPECT_EQ(cookie["TITLE"].toString(), "With cookie");
    EXPECT_EQ(cookie["REDIRECTLIST"].toString(), hops({{"/cookie-check.html", 302}}));

    // A file that only gets a HEAD has the size its answer announced.
    EXPECT_EQ(row(site.URL("/file.png"))["SITESIZE"].toInt(), 1234);
    EXPECT_EQ(row(site.URL("/file.png"))["MIMETYPE"].toString(), "image/png");
    EXPECT_EQ(row(site.URL("/file.png"))["CONTENTLENGTH"].toInt(), 1234);
    // A missing page has the type its answer was sent with, whatever its name.
    EXPECT_EQ(row(site.URL("/notes.org"))["MIMETYPE"].toString(), "text/html");
    EXPECT_EQ(row(site.URL("/notes.org"))["HTTPSTATUS"].toInt(), 404);
    // A PHP page without a type has no type stored, and gets its GET by its name.
    EXPECT_EQ(row(site.URL("/script.php"))["MIMETYPE"].toString(), "");
    EXPECT_EQ(row(site.URL("/huge.zip"))["SITESIZE"].toLongLong(), 2147483647) << "no wrapped size";
    EXPECT_EQ(row(site.URL("/huge.zip"))["CONTENTLENGTH"].toLongLong(), 2147483647);
    // A transfer that broke off is no success: it keeps its reason.
    EXPECT_FALSE(row(site.URL("/cut.html"))["FAILUREREASON"].toString().isEmpty());
    EXPECT_EQ(row(site.URL("/cut.html"))["TITLE"].toString(), "");
    EXPECT_EQ(row(site.URL("/untyped.html"))["MIMETYPE"].toString(), "");
    EXPECT_EQ(row(site.URL("/untyped.html"))["TITLE"].toString(), "Untyped");
    EXPECT_FALSE(row(site.URL("/from-untyped.html")).isEmpty()) << "its links are followed";
    EXPECT_EQ(row(site.URL("/script.php"))["CONTENTLENGTH"].toInt(), 8);
    EXPECT_EQ(phpGets.load(), 1);

    // Links to the page itself ("#top", "") are no links; "/about#part" links
    // to /about. Each link row keeps its own tag.
    EXPECT_TRUE(row(site.URL("/")).isEmpty());
    EXPECT_EQ(db.LinkRowsTo(site.URL("/index.html")).size(), 0u);
    QStringList aboutTags;
    for (const QVariantMap &link : db.LinkRowsTo(site.URL("/about"), {"LINKSOURCE"}))
        aboutTags << link["LINKSOURCE"].toString();
    EXPECT_EQ(aboutTags, QStringList({"<a href=\"/about\">a</a>", "<a href=\"/about#part\" rel=\"nofollow\">part</a>"}));

    // Links joined to the start URL's folder; a relative link with "http" in it joined too.
    for (const char *path : {"/about", "/http.client.html"})
        EXPECT_EQ(row(site.URL(path))["HTTPSTATUS"].toInt(), 200) << path;
    // Other schemes are not admitted.
    for (const auto &[url, r] : rows)
        EXPECT_TRUE(url.startsWith("http://")) << url.toStdString();

    // The host that does not resolve: asked once, the other URLs finish at
    // once with the same status and the same log line.
    QStringList lookupLines;
    int remembered = 0;
    for (const char *path : {"/a", "/b", "/c"}) {
        const QVariantMap r = row(bad + path);
        EXPECT_EQ(r["HTTPSTATUS"].toInt(), -1) << path;
        EXPECT_EQ(r["STATUS"].toInt(), int(usAnalysed)) << path;
        EXPECT_TRUE(r["FAILUREREASON"].toString().contains("resolve", Qt::CaseInsensitive))
            << path << ": " << r["FAILUREREASON"].toString().toStdString();
        EXPECT_EQ(r["MIMETYPE"].toString(), "") << path << ": no answer, no type";
        remembered += r["CONNECTIONLIST"].toString().contains("Not asked again: ");
    }
    EXPECT_EQ(remembered, 2);
    for (const QString &line : LogText().split('\n', Qt::SkipEmptyParts))
        if (line.contains(UnresolvableHost()))
            lookupLines << line.section(" - CoreEngine Error ", 1).remove(QRegularExpression("\\[\\d+\\]"));
    ASSERT_EQ(lookupLines.size(), 3) << lookupLines.join('\n').toStdString();
    EXPECT_EQ(lookupLines.count(lookupLines.first()), 3) << lookupLines.join('\n').toStdString();
    EXPECT_TRUE(lookupLines.first().startsWith("100050 - HEAD ")) << lookupLines.first().toStdString();
}

// A site of many pages, each linking to twenty new ones: with a URL limit the
// crawl stops at the first check after the limit was reached, not once the
// distributor has walked over everything admitted meanwhile.
TEST_F(Crawl, UrlLimitIsCheckedWhileTheDistributorWaits)
{
    AppSettings->FMaxURLsToAnalyse = 5;
    AppSettings->FNumberOfThreads = 2;
    TTestHTTPServer site;
    site.Server().Get(R"(/(\d*))", [&](const httplib::Request &req, httplib::Response &res) {
        const int n = req.matches[1].length() ? std::stoi(req.matches[1]) : 0;
        std::string page = "<html>";
        for (int i = 1; i <= 20 && n * 20 + i < 5000; ++i)
            page += "<a href=\"/" + std::to_string(n * 20 + i) + "\">x</a>";
        site.Stalls().Wait(std::chrono::milliseconds(20));
        res.set_content(page + "</html>", "text/html");
    });
    ASSERT_TRUE(site.Start());
    TCrawlRunner runner(*FCrawler);
    ASSERT_TRUE(runner.Run(site.URL("/")));
    EXPECT_FALSE(FCrawler->FCancelled);
    EXPECT_GE(FCrawler->FProgressData->FAdded, 5);
    // The start page's links, and those of the pages in flight when it stopped.
    EXPECT_LE(FCrawler->FProgressData->FAdded, 1 + 20 * 4);
    TResultDBReader db(FCrawler->FResultDataBaseFileName);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseResultURLTable").toLongLong(), FCrawler->FProgressData->FAdded.load());
}

} // namespace
