// The rules of a site's robots.txt: reading and matching them, and a crawl of
// a site on 127.0.0.1 that respects them (or, by default, does not).

#include "engine/uDomainCrawler32.h"
#include "engine/uRobotsTxt.h"
#include "fixtures/uCrawlRunner.h"
#include "fixtures/uLoopbackServices.h"
#include "fixtures/uTestHTTPServer.h"
#include "fixtures/uTestServices.h"
#include "resultdb/uResultDBReader.h"
#include "settings/uAppSettingsObject.h"
#include "support/TestHome.h"

#include <QDir>
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Each case parses a whole robots.txt text for one product token and asks about one path. The
// cases cover which group applies: the agent's own group rather than *, a group naming several
// agents, and groups for the same agent being combined. They also cover the longest match, with
// allow winning a tie, the * and $ wildcards, percent escapes, and tolerant line syntax.
TEST(RobotsRules, GroupsLongestMatchWildcardsAndEncoding)
{
    // The * group blocks everything. A second group names two agents, the second written in other
    // letters and followed by a comment. So QuilletTest finds its own group and is not bound by
    // "Disallow: /", while a token named nowhere falls back to the * group.
    const QByteArray groups = "User-agent: *\n"
                              "Disallow: /\n"
                              "\n"
                              "User-agent: OtherBot\n"
                              "User-agent: quillettest # our token in other letters\n"
                              "Disallow: /private/\n"
                              "Allow: /private/open\n"
                              "\n"
                              "User-agent: SomeoneElse\n"
                              "Disallow: /public\n";
    const QByteArray starOnly = "User-agent: *\r\n"
                                "Disallow: /shop/\r\n"
                                "Allow: /shop/$\r\n"
                                "Disallow: /*.pdf$\r\n"
                                "Disallow: /search*q=\r\n"
                                "Disallow: /caf%C3%A9/\r\n"
                                "Disallow: /%7Euser/\r\n"
                                "Disallow: /a%2fb\r\n"
                                "Disallow: /same\r\n"
                                "Allow: /same\r\n";
    // Name goes into the failure message, Robots is the text parsed, Token is the product token,
    // Path is the path asked about, and Allowed is the expected answer.
    const struct
    {
        const char *Name;
        QByteArray Robots;
        QString Token;
        QString Path;
        bool Allowed;
    } cases[] = {
        {"own group instead of *", groups, "QuilletTest", "/index.html", true},
        {"own group: disallowed folder", groups, "QuilletTest", "/private/x.html", false},
        {"own group: the longer allow wins", groups, "QuilletTest", "/private/open.html", true},
        {"a group of two agents applies to both", groups, "OtherBot", "/private/x", false},
        {"another agent's group does not apply", groups, "QuilletTest", "/public/a.html", true},
        {"no own group: the * group", groups, "Unnamed", "/index.html", false},
        {"no own group: robots.txt itself always allowed", groups, "Unnamed", "/robots.txt", true},
        {"$ anchors the end", starOnly, "QuilletTest", "/shop/", true},
        {"$ anchors the end: deeper path", starOnly, "QuilletTest", "/shop/item", false},
        {"* and $: a PDF", starOnly, "QuilletTest", "/docs/a.pdf", false},
        {"* and $: a PDF with a query", starOnly, "QuilletTest", "/docs/a.pdf?page=2", true},
        {"* inside the pattern, query matched", starOnly, "QuilletTest", "/search?lang=de&q=x", false},
        {"query without the matched part", starOnly, "QuilletTest", "/search?lang=de", true},
        {"non-ASCII path against an escaped rule", starOnly, "QuilletTest", QString::fromUtf8("/café/menu"), false},
        {"escaped path against an escaped rule", starOnly, "QuilletTest", "/caf%c3%a9/menu", false},
        {"escaped unreserved character decoded", starOnly, "QuilletTest", "/~user/home", false},
        {"escaped reserved character stays escaped", starOnly, "QuilletTest", "/a/b", true},
        {"escaped reserved character in both", starOnly, "QuilletTest", "/a%2Fb", false},
        {"allow wins over an equal disallow", starOnly, "QuilletTest", "/same/x", true},
        {"matching is case-sensitive", starOnly, "QuilletTest", "/SHOP/item", true},
        {"empty text allows everything", "", "QuilletTest", "/x", true},
        {"rules before any user-agent line belong to none", "Disallow: /\nUser-agent: *\nAllow: /x\n", "Q", "/y",
         true},
        {"empty disallow allows everything", "User-agent: *\nDisallow:\n", "Q", "/x", true},
        {"own group without rules: * does not apply", "User-agent: *\nDisallow: /\nUser-agent: Q\n", "Q", "/x", true},
        {"rule without a leading slash", "User-agent: *\nDisallow: private\n", "Q", "/private", false},
        {"byte order mark and CR line ends", "\xEF\xBB\xBFUser-agent: *\rDisallow: /x\r", "Q", "/x", false},
        {"key in other letters, blanks around the colon", "USER-AGENT : *\n disallow :  /x  \n", "Q", "/x/y", false},
        {"agent line with a version", "User-agent: Q/2.0\nDisallow: /x\n", "Q", "/x", false},
        {"other lines do not end the agent lines",
         "User-agent: Other\nCrawl-delay: 5\nUser-agent: Q\nDisallow: /x\n", "Q", "/x", false},
        {"a rule between agent lines starts a new group",
         "User-agent: Q\nDisallow: /x\nUser-agent: Other\nDisallow: /y\n", "Q", "/y", true},
        {"groups for the same agent are combined", "User-agent: Q\nDisallow: /x\nUser-agent: Q\nDisallow: /y\n", "Q",
         "/y", false},
        {"empty product token: the * group", "User-agent: *\nDisallow: /x\n", "", "/x", false},
    };
    // Each case parses its text again, so a case's text and token affect only that case.
    for (const auto &c : cases)
        EXPECT_EQ(TRobotsRules::Parse(c.Robots, c.Token).Allowed(c.Path), c.Allowed) << c.Name;
}

TEST(RobotsRules, AnswersProductTokensAndPaths)
{
    // Only /x is disallowed, so the two paths tell rules that were read (/x blocked, /other
    // allowed) apart from allow-all and disallow-all.
    const QByteArray robots = "User-agent: *\nDisallow: /x\n";
    // With 200 the text applies. 404, 410 and a 301 that was not followed mean allow everything.
    // 503 and -1 (no answer) mean disallow everything.
    const struct
    {
        int Status;
        bool XAllowed, OtherAllowed;
    } answers[] = {
        {200, false, true}, // read
        {404, true, true},  // there is none
        {410, true, true},
        {301, true, true},  // a redirect not followed to its end
        {503, false, false}, // the server's fault: nothing may be fetched
        {-1, false, false},  // no answer
    };
    for (const auto &a : answers) {
        const TRobotsRules rules = RobotsRulesOfAnswer(a.Status, robots, "Q");
        EXPECT_EQ(rules.Allowed("/x"), a.XAllowed) << a.Status;
        EXPECT_EQ(rules.Allowed("/other"), a.OtherAllowed) << a.Status;
        // robots.txt itself stays allowed under every answer, even when all else is blocked, as
        // after 503.
        EXPECT_TRUE(rules.Allowed("/robots.txt")) << a.Status;
    }

    // The token is the text before the version and comment, e.g. "QuilletBot" from "QuilletBot/2.0
    // (...)". A name without a slash is kept whole, underscore and hyphen included. "/1.0" gives
    // an empty token, which Parse answers with the * group.
    EXPECT_EQ(RobotsProductToken("QuilletBot/2.0 (+http://127.0.0.1/bot)"), "QuilletBot");
    EXPECT_EQ(RobotsProductToken("Mozilla/5.0 (X11; Linux x86_64)"), "Mozilla");
    EXPECT_EQ(RobotsProductToken("my_crawler-x"), "my_crawler-x");
    EXPECT_EQ(RobotsProductToken("/1.0"), "");

    // RobotsPathOf keeps path and query. It drops scheme, host, port, user info and fragment, and
    // gives "/" for an empty path, even when a query follows or there is no scheme.
    const struct
    {
        QString URL, Path;
    } paths[] = {
        {"http://h/a/b.html?x=1#top", "/a/b.html?x=1"},
        {"http://h:8080", "/"},
        {"http://h?x=1", "/?x=1"},
        {"https://u@h/#frag", "/"},
        {"h/a", "/a"},
    };
    for (const auto &p : paths)
        EXPECT_EQ(RobotsPathOf(p.URL), p.Path) << p.URL.toStdString();
}

// A small site whose robots.txt keeps its private folder and its PDF files
// from our crawler; every request is noted with its method.
class TRobotsSite
{
public:
    // The logger and handlers must be registered before Server.Start(). The logger notes "METHOD
    // target" for each request under FMutex, since it can run on the server's side while the test
    // reads Requests.
    bool Start()
    {
        auto &s = Server.Server();
        s.set_logger([this](const httplib::Request &req, const httplib::Response &) {
            std::lock_guard<std::mutex> lock(FMutex);
            FRequests.push_back(req.method + " " + req.target);
        });
        // The * group blocks everything, so only the QuilletTest group lets the crawl in. That
        // group blocks /private/ except /private/open.html, where the longer allow wins. It also
        // blocks /doc.pdf, but not /doc.pdf?page=2.
        s.Get("/robots.txt", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("User-agent: *\nDisallow: /\n\n"
                            "User-agent: QuilletTest\nDisallow: /private/\nAllow: /private/open.html\n"
                            "Disallow: /*.pdf$\n",
                            "text/plain");
        });
        // The start page links each test page once. httplib routes by path without the query, so
        // /doc.pdf?page=2 is served by the /doc.pdf handler.
        s.Get("/", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><body><a href=\"/private/secret.html\">s</a> <a href=\"/private/open.html\">o</a> "
                            "<a href=\"/public.html\">p</a> <a href=\"/doc.pdf\">d</a> "
                            "<a href=\"/doc.pdf?page=2\">d2</a></body></html>",
                            "text/html");
        });
        for (const char *page : {"/private/secret.html", "/private/open.html", "/public.html"})
            s.Get(page, [](const httplib::Request &, httplib::Response &res) {
                res.set_content("<html><body>page</body></html>", "text/html");
            });
        s.Get("/doc.pdf", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("%PDF-1.4", "application/pdf");
        });
        return Server.Start();
    }

    // Returns a copy taken under the lock, so the caller can scan it while the server still
    // answers.
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> lock(FMutex);
        return FRequests;
    }

    // Public so the test can build URLs from it and read its base URL.
    TTestHTTPServer Server;

private:
    std::mutex FMutex;
    // Kept in arrival order: the test uses that order to see that robots.txt came before the first
    // HEAD.
    std::vector<std::string> FRequests;
};

class RobotsTxtCrawl : public ::testing::Test
{
protected:
    // Results of earlier runs are removed first. Three workers, no start delay, one retry and 3 s
    // timeouts keep the crawl short. The user agent's product token QuilletTest is the one
    // TRobotsSite's robots.txt gives its own group.
    void SetUp() override
    {
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        FServices = std::make_unique<TTestServices>();
        AppSettings->FNumberOfThreads = 3;
        AppSettings->FThreadCreationDelay = 0;
        AppSettings->FHTTPConnectionRetries = 1;
        AppSettings->FHTTPConnectionReadTimeOut = 3000;
        AppSettings->FHTTPConnectionTimeOut = 3000;
        AppSettings->FCurrentUserAgent = "QuilletTest/1.0";
        UseLoopbackServices(*AppSettings);
    }
    void TearDown() override { FServices.reset(); }

    std::unique_ptr<TTestServices> FServices;
};

// Each case crawls a fresh site with FRespectRobotsTxt set. Every linked page must be stored. A
// page in NeverAsked must get neither HEAD nor GET and is stored with HTTPSTATUS -1, while every
// other page is fetched and stored with 200.
TEST_F(RobotsTxtCrawl, DisallowedURLsAreListedButNotFetchedOnlyWhenAsked)
{
    // When respected, robots.txt is read twice (the domain analysis and the crawl) and exactly
    // secret.html and doc.pdf stay unasked. When not respected, it is read only once and every
    // page is asked for.
    const struct
    {
        const char *Name;
        bool Respect;
        std::vector<std::string> NeverAsked;
        int RobotsRequests; // the domain analysis asks once in any case
    } cases[] = {
        {"respected", true, {"/private/secret.html", "/doc.pdf"}, 2},
        {"not respected (the default)", false, {}, 1},
    };
    const std::vector<std::string> pages = {"/", "/private/secret.html", "/private/open.html", "/public.html",
                                            "/doc.pdf", "/doc.pdf?page=2"};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new site for each case, so the request log and server start empty.
        TRobotsSite site;
        ASSERT_TRUE(site.Start());
        AppSettings->FRespectRobotsTxt = c.Respect;
        TDomainCrawler &crawler = FServices->Crawler();
        TCrawlRunner runner(crawler);
        ASSERT_TRUE(runner.Run(site.Server.URL("/"), 60));

        const std::vector<std::string> requests = site.Requests();
        // Counts HEAD and GET together, so "never asked" means no request of either kind.
        const auto asked = [&requests](const std::string &target) {
            return std::count_if(requests.begin(), requests.end(), [&target](const std::string &r) {
                return r == "HEAD " + target || r == "GET " + target;
            });
        };
        // The count is exact: a second fetch in the default case, or a third when respected, fails
        // the test.
        EXPECT_EQ(std::count(requests.begin(), requests.end(), "GET /robots.txt"), c.RobotsRequests);
        if (c.Respect) {
            // The URL workers (the only ones to send HEAD) ask after robots.txt is known.
            const auto firstHead = std::find_if(requests.begin(), requests.end(),
                                                [](const std::string &r) { return r.rfind("HEAD ", 0) == 0; });
            // If no HEAD was sent at all, firstHead is the end iterator, and the check still needs
            // robots.txt in the log.
            EXPECT_LT(std::find(requests.begin(), requests.end(), "GET /robots.txt"), firstHead);
        }

        TResultDBReader db(crawler.FResultDataBaseFileName);
        std::map<std::string, QVariantMap> rows;
        for (const QVariantMap &r : db.Rows("SELECT * FROM AnalyseResultURLTable"))
            rows[r["URL"].toString().mid(site.Server.BaseURL().size()).toStdString()] = r;
        for (const std::string &page : pages) {
            SCOPED_TRACE(page);
            // Every URL is listed, a blocked one too.
            ASSERT_EQ(rows.count(page), 1u);
            const bool blocked = std::find(c.NeverAsked.begin(), c.NeverAsked.end(), page) != c.NeverAsked.end();
            // Every allowed page must have been asked for at least once, and every blocked one
            // never.
            EXPECT_EQ(asked(page) == 0, blocked);
            if (blocked)
                EXPECT_EQ(rows[page]["HTTPSTATUS"].toInt(), -1);
            else
                EXPECT_EQ(rows[page]["HTTPSTATUS"].toInt(), 200);
        }
    }
}

} // namespace
