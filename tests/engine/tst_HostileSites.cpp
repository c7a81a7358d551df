// Sites that try to break the crawler: each case is served on 127.0.0.1 and
// crawled through the real controller; the crawl must end by itself with every
// URL finished and the database consistent.

#include "settings/uAppSettingsObject.h"
#include "fixtures/uTestServices.h"
#include "fixtures/uCrawlRunner.h"
#include "engine/uDomainCrawler32.h"
#include "fixtures/uLoopbackServices.h"
#include "resultdb/uResultDBReader.h"
#include "fixtures/uTestHTTPServer.h"
#include "engine/uURLPreparation.h"
#include "engine/uCrawlRecords.h"
#include "support/TestHome.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

using THandler = std::function<void(const httplib::Request &, httplib::Response &)>;

// Wraps a body in a minimal well-formed page with its own title, so a case only writes the hostile
// part; cases whose markup must itself be broken build their text by hand.
std::string Page(const std::string &body)
{
    return "<html><head><title>Hostile</title></head><body>" + body + "</body></html>";
}

// One hostile site, written in Cases() with positional initialisers in this field order; check
// defaults to empty, and the test runs it only when a case sets one.
struct THostileCase
{
    // Shown by SCOPED_TRACE and turned into the generated test name, so it must still differ from
    // every other case once non-alphanumeric characters become '_'.
    const char *what;
    // Registers the site's handlers; "/" must exist.
    std::function<void(TTestHTTPServer &)> site;
    // Minimum number of URLs the crawl must know at the end.
    int minimumURLs;
    // What the result database must hold besides; base is the site's "http://host:port".
    std::function<void(TResultDBReader &db, const QString &base)> check = nullptr;
};

// Builds the list anew on each call; the test, the name generator and the Range all index it by
// position, so a new case is picked up just by appending it, and the order must be the same on
// every call.
std::vector<THostileCase> Cases()
{
    return {
        {"binary data served as text/html",
         [](TTestHTTPServer &s) {
             s.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
                 std::string junk;
                 // 300 000 bytes computed as i*7919 % 256, the first of them NUL, served as
                 // text/html with an anchor only after them; minimumURLs is 1, so finding that
                 // link is left open and only the crawl ending counts.
                 for (unsigned i = 0; i < 300000; ++i)
                     junk += char((i * 7919) % 256);
                 res.set_content(junk + "<a href=\"/after-junk.html\">x</a>", "text/html");
             });
         },
         1},
        {"invalid UTF-8 in a page that says UTF-8",
         [](TTestHTTPServer &s) {
             s.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
                 // Only the title and the anchor text hold broken UTF-8; the href is plain ASCII,
                 // so the crawl must still reach /ok.html, which makes the 2 URLs asked for.
                 res.set_content(Page("<title>\xC3\x28\xFF\xFE</title><a href=\"/ok.html\">\xE2\x82</a>"),
                                 "text/html; charset=UTF-8");
             });
         },
         2},
        {"a 50 MB page",
         [](TTestHTTPServer &s) {
             // Built once: the server answers HEAD and GET at copying speed.
             auto page = std::make_shared<const std::string>(
                 Page("<a href=\"/small.html\">s</a>" + std::string(50 * 1024 * 1024, 'x')));
             // The lambda holds the shared pointer, so the string outlives the registering lambda
             // and each request copies it; the link sits ahead of the 50 MB of filler, and
             // /small.html is the second URL required.
             s.Server().Get("/", [page](const httplib::Request &, httplib::Response &res) {
                 res.set_content(*page, "text/html");
             });
         },
         2},
        {"a title of a million characters and tags never closed",
         [](TTestHTTPServer &s) {
             s.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
                 // The million-'T' title is closed, but neither anchor ever gets its '>', 20 000
                 // '<' characters sit between them and the text ends inside a meta attribute; only
                 // the root page is required.
                 res.set_content("<html><title>" + std::string(1000000, 'T') + "</title><a href=\"/x.html\"" +
                                     std::string(20000, '<') + "<h1><a href=\"/y.html\"<meta name=\"a",
                                 "text/html");
             });
         },
         1},
        {"100 000 links on one page",
         [](TTestHTTPServer &s) {
             s.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
                 std::string links;
                 // 100 000 anchors point at only three targets, i % 3 giving /l0, /l1 and /l2, so
                 // the 4 URLs asked for are these plus the root; the repeats add no new targets.
                 for (int i = 0; i < 100000; ++i)
                     links += "<a href=\"/l" + std::to_string(i % 3) + ".html\">l</a>\n";
                 res.set_content(Page(links), "text/html");
             });
         },
         4},
        {"a redirect loop",
         [](TTestHTTPServer &s) {
             s.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
                 res.set_content(Page("<a href=\"/loop-a\">l</a>"), "text/html");
             });
             // /loop-a and /loop-b redirect to each other without end; the crawl has to stop
             // following them by itself, and only the root and /loop-a are required.
             s.Server().Get("/loop-a", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/loop-b"); });
             s.Server().Get("/loop-b", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/loop-a"); });
         },
         2},
        {"a server that accepts and never answers",
         [](TTestHTTPServer &s) {
             s.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
                 res.set_content(Page("<a href=\"/never.html\">n</a>"), "text/html");
             });
             // Captures the server by reference to reach Stalls(); a wait of up to 30 seconds
             // outlasts the 5000 ms read timeout set in SetUp, so the crawler has to give up on
             // /never.html and still finish it.
             s.Server().Get("/never.html", [&s](const httplib::Request &, httplib::Response &res) {
                 s.Stalls().Wait(std::chrono::seconds(30));
                 res.set_content("late", "text/html");
             });
         },
         2},
        {"a connection reset in the middle of the body",
         [](TTestHTTPServer &s) {
             s.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
                 res.set_content(Page("<a href=\"/cut.html\">c</a>"), "text/html");
             });
             s.Server().Get("/cut.html", [](const httplib::Request &, httplib::Response &res) {
                 // Announces 100 000 bytes but writes 1000 on the first call; the next call comes
                 // with offset 1000 and returns false, so the body stops 99 000 bytes short of
                 // what the header promised.
                 res.set_content_provider(100000, "text/html",
                                          [](size_t offset, size_t, httplib::DataSink &sink) {
                                              if (offset > 0)
                                                  return false; // drop the connection
                                              const std::string part(1000, 'p');
                                              sink.write(part.data(), part.size());
                                              return true;
                                          });
             });
         },
         2},
        {"a 2 GB Content-Length and the connection closed after 54 bytes",
         [](TTestHTTPServer &s) {
             s.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
                 res.set_content(Page("<a href=\"/short.html\">s</a>"), "text/html");
             });
             s.Server().Get("/short.html", [](const httplib::Request &, httplib::Response &res) {
                 // Announces 2 * 1024^3 = 2 147 483 648 bytes, computed as size_t so the product
                 // cannot overflow int, and sends 54 before the second call returns false.
                 res.set_content_provider(size_t(2) * 1024 * 1024 * 1024, "text/html",
                                          [](size_t offset, size_t, httplib::DataSink &sink) {
                                              if (offset > 0)
                                                  return false; // close the connection
                                              const std::string part(54, 'p');
                                              sink.write(part.data(), part.size());
                                              return true;
                                          });
             });
         },
         2,
         [](TResultDBReader &db, const QString &base) {
             // A failure with libcurl's reason, not a plain success; the server's status stays.
             const auto row = db.URLRowByURL(base + "/short.html", {"HTTPSTATUS", "FAILURESTATUS", "FAILUREREASON",
                                                                      "CONTENTLENGTH"});
             ASSERT_TRUE(row.has_value());
             EXPECT_EQ(row->value("HTTPSTATUS").toInt(), 200);
             EXPECT_EQ(row->value("FAILURESTATUS").toInt(), int(ufsTransferFailed));
             const QString reason = row->value("FAILUREREASON").toString();
             EXPECT_TRUE(reason.contains("partial file", Qt::CaseInsensitive)) << reason.toStdString();
             // The announced 2 147 483 648 is stored as 2 147 483 647, the largest qint32, one
             // below what the header said.
             EXPECT_EQ(row->value("CONTENTLENGTH").toLongLong(), std::numeric_limits<qint32>::max());
             // No link source row has /short.html as its parent, so the failed page contributes no
             // links.
             EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseResultURLSourceTable s JOIN AnalyseResultURLTable u "
                                 "ON u.ID = s.PARENTID WHERE u.URL = :U",
                                 {{":U", base + "/short.html"}}).toInt(),
                       0);
         }},
        {"URLs with quotes, NUL bytes, non-ASCII and 10 000 characters",
         [](TTestHTTPServer &s) {
             s.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
                 // Five hostile hrefs: a quote written as an entity next to an apostrophe, a NUL
                 // appended as a char because a string literal would end at it, UTF-8 letters with
                 // a space, a 10 000-character path, and two URLs with a broken or empty host.
                 std::string body = "<a href=\"/q&quot;uo'te.html\">q</a>";
                 body += "<a href=\"/nul";
                 body += '\0';
                 body += "byte.html\">n</a>";
                 body += "<a href=\"/\xC3\xBCmlaut \xE2\x82\xAC.html\">u</a>";
                 body += "<a href=\"/" + std::string(10000, 'a') + "\">long</a>";
                 body += "<a href=\"http://[::1\">broken</a><a href=\"http://\">empty host</a>";
                 res.set_content(Page(body), "text/html; charset=UTF-8");
             });
         },
         4},
        {"300 anchors with one closer, a huge anchor and a URL too long to fetch",
         [](TTestHTTPServer &s) {
             s.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
                 std::string body;
                 // 300 anchors opened without closers, then one "</a>" that closes the last; the
                 // 302 URLs required are the root, /p0 to /p299 and /huge.html, with the
                 // 9000-character href not counted toward them.
                 for (int i = 0; i < 300; ++i)
                     body += "<a href=\"/p" + std::to_string(i) + "\">";
                 body += "</a><a href='/huge.html'>" + std::string(100000, 'x') + "</a>";
                 body += "<a href=/" + std::string(9000, 'a') + ">too long</a>";
                 res.set_content(Page(body), "text/html");
             });
         },
         302,
         [](TResultDBReader &db, const QString &base) {
             // Each anchor ends where the next begins; its link source is that anchor alone.
             const auto first = db.URLRowByURL(base + "/p0", {"URLLINKSOURCE"});
             ASSERT_TRUE(first.has_value());
             // /p0's source stops where /p1 begins, so it is just its opener, while /p299, the
             // last before the closer, keeps "</a>".
             EXPECT_EQ(first->value("URLLINKSOURCE").toString(), "<a href=\"/p0\">");
             const auto last = db.URLRowByURL(base + "/p299", {"URLLINKSOURCE"});
             ASSERT_TRUE(last.has_value());
             EXPECT_EQ(last->value("URLLINKSOURCE").toString(), "<a href=\"/p299\"></a>");
             const auto huge = db.URLRowByURL(base + "/huge.html", {"URLLINKSOURCE"});
             ASSERT_TRUE(huge.has_value());
             const QString source = huge->value("URLLINKSOURCE").toString();
             // The 100 000-character anchor is cut to MaxLinkSourceLength characters, keeping its
             // start.
             EXPECT_EQ(source.size(), MaxLinkSourceLength);
             EXPECT_TRUE(source.startsWith("<a href='/huge.html'>xxx"));
             // This covers the 9000-character href: whatever is stored of it stays within
             // MaxURLLength.
             EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseResultURLTable WHERE CHAR_LENGTH(URL) > :L",
                                 {{":L", int(MaxURLLength)}}).toInt(), 0);
         }},
    };
}

// Each test instance runs one case, chosen by its index in Cases().
class HostileSites : public ::testing::TestWithParam<size_t>
{
protected:
    void SetUp() override
    {
        // Removes the files earlier runs left under the test home's documents path before the
        // services are created, so each case starts without another case's data.
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        FServices = std::make_unique<TTestServices>();
        // Three worker threads are started with no delay between them, and each connection gets
        // two retries.
        AppSettings->FNumberOfThreads = 3;
        AppSettings->FThreadCreationDelay = 0;
        AppSettings->FHTTPConnectionRetries = 2;
        // Long enough for the test server to build and send a 50 MB page on a
        // loaded machine, short enough for the silent server's case.
        AppSettings->FHTTPConnectionReadTimeOut = 5000;
        // The silent server does accept the connection, so the 1000 ms connect timeout never ends
        // its case; only the read timeout does.
        AppSettings->FHTTPConnectionTimeOut = 1000;
        AppSettings->FLOGMode = 1;
        UseLoopbackServices(*AppSettings);
        // A raw pointer into FServices, valid only between SetUp and TearDown.
        FCrawler = &FServices->Crawler();
    }
    void TearDown() override
    {
        // The services go first; the pointer is cleared after them because it pointed into them.
        FServices.reset();
        FCrawler = nullptr;
    }
    std::unique_ptr<TTestServices> FServices;
    TDomainCrawler *FCrawler = nullptr;
};

TEST_P(HostileSites, CrawlEndsByItselfWithEveryURLFinished)
{
    // Copied by value because Cases() returns a temporary vector; a reference to its element would
    // dangle before c.site and c.check run.
    const THostileCase c = Cases()[GetParam()];
    SCOPED_TRACE(c.what);
    TTestHTTPServer server;
    // Handlers are registered before Start, and "/" is where the crawl begins.
    c.site(server);
    ASSERT_TRUE(server.Start());

    TCrawlRunner runner(*FCrawler);
    // The crawl starts at the site root with 240 as the runner's limit; false means it did not end
    // by itself within that limit, and the test stops there.
    ASSERT_TRUE(runner.Run(server.URL("/"), 240)) << "the crawl did not end by itself";
    // Ending by itself also means not by cancellation, and each URL added must have been analysed.
    EXPECT_FALSE(FCrawler->FCancelled);
    EXPECT_GE(FCrawler->FProgressData->FAdded, c.minimumURLs);
    EXPECT_EQ(FCrawler->FProgressData->FAnalysed, FCrawler->FProgressData->FAdded);

    TResultDBReader db(FCrawler->FResultDataBaseFileName);
    // The database must hold one URL row per added URL, and its statistics table the same analysed
    // count that the progress data reports.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseResultURLTable").toLongLong(), FCrawler->FProgressData->FAdded.load());
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseResultURLTable WHERE STATUS <> 2").toInt(), 0);
    EXPECT_EQ(db.Scalar("SELECT ANALYSEDCOUNT FROM AnalyseStatisticsTable").toLongLong(),
              FCrawler->FProgressData->FAnalysed.load());
    // Every record the crawl knows has its row under its exact text.
    TResultURLDictionary &dictionary = *FCrawler->ResultURLDictionary;
    // Each record's URL text must match exactly one row. That catches duplicate rows and text
    // altered on its way to the database, such as the quoted, NUL or non-ASCII URLs. The message
    // is cut to 200 characters so the long URLs don't flood the output.
    for (qsizetype i = 0; i < dictionary.Count(); ++i)
        EXPECT_EQ(db.Rows("SELECT ID FROM AnalyseResultURLTable WHERE URL = :U", {{":U", dictionary.At(i)->URL}}).size(), 1u)
            << dictionary.At(i)->URL.left(200).toStdString();
    if (c.check)
        c.check(db, server.BaseURL());
}

// Names each instance after its case: each character that is not a letter or digit becomes '_', so
// "a redirect loop" gives a_redirect_loop, a form gtest accepts. Cases() is built once more for
// every name.
INSTANTIATE_TEST_SUITE_P(Cases, HostileSites, ::testing::Range<size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             std::string name = Cases()[info.param].what;
                             for (char &ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
