// Which failed requests a crawl asks again, and how long its worker waits
// before the next request: two URLs of a loopback site answer with one status,
// the server notes when each request arrives.

#include "settings/uAppSettingsObject.h"
#include "fixtures/uTestServices.h"
#include "fixtures/uCrawlRunner.h"
#include "engine/uDomainCrawler32.h"
#include "fixtures/uLoopbackServices.h"
#include "resultdb/uResultDBReader.h"
#include "fixtures/uTestHTTPServer.h"
#include "support/TestHome.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

// Each URL that gets a retryable status is expected to reach the server this many times in all,
// and its result row is expected to hold this number in RETRYCOUNT.
constexpr int CRetries = 3;
// A retried request should wait at least this long, so this is the lower bound of the first gap in
// the plain retryable cases, and the upper bound for the definitive ones.
constexpr int CIncrement = 300; // ms added to the delay per failure
// The upper bound on the first gap in most retryable cases; the Retry-After cases allow more.
constexpr int CMaxSleep = 1200; // ms

struct TCase {
    const char *what;
    int status;
    const char *retryAfter; // nullptr: none; "date+2": an HTTP date two seconds ahead
    int requestsPerURL;
    int minFirstGap; // ms between the first and the second request, at least ...
    int maxFirstGap; // ... and less than this
};

// Definitive statuses expect one request per URL, so the worker goes straight on to the second URL
// in under CIncrement ms. Retryable ones expect CRetries requests per URL. A Retry-After of "1"
// raises the minimum gap to 1000 ms. "3600" on a 429 must still be bounded, to between 1200 and
// 2200 ms. On a 500 or a 404, Retry-After leaves the bounds as if it were absent.
const std::vector<TCase> CCases = {
    {"missing page", 404, nullptr, 1, 0, CIncrement},
    {"forbidden", 403, nullptr, 1, 0, CIncrement},
    {"gone", 410, nullptr, 1, 0, CIncrement},
    {"method not allowed", 405, nullptr, 1, 0, CIncrement},
    {"not implemented", 501, nullptr, 1, 0, CIncrement},
    {"version not supported", 505, nullptr, 1, 0, CIncrement},
    {"a definitive answer with Retry-After", 404, "3600", 1, 0, CIncrement},
    {"request time-out", 408, nullptr, CRetries, CIncrement, CMaxSleep},
    {"too many requests", 429, nullptr, CRetries, CIncrement, CMaxSleep},
    {"server error", 500, nullptr, CRetries, CIncrement, CMaxSleep},
    {"bad gateway", 502, nullptr, CRetries, CIncrement, CMaxSleep},
    {"unavailable", 503, nullptr, CRetries, CIncrement, CMaxSleep},
    {"unavailable, back in a second", 503, "1", CRetries, 1000, CMaxSleep},
    {"unavailable until a date", 503, "date+2", CRetries, 1000, CMaxSleep + 500},
    {"too many, back in an hour (bounded)", 429, "3600", CRetries, CMaxSleep, CMaxSleep + 1000},
    {"server error with Retry-After (ignored)", 500, "10", CRetries, CIncrement, CMaxSleep},
};

// The test parameter is an index into CCases.
class FailedRequests : public ::testing::TestWithParam<size_t>
{
protected:
    void SetUp() override
    {
        // Removes this folder before each test, so no earlier run's files remain there.
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        FServices = std::make_unique<TTestServices>();
        // One worker: its requests arrive one after the other.
        AppSettings->FNumberOfThreads = 1;
        AppSettings->FThreadCreationDelay = 0;
        AppSettings->FHTTPConnectionRetries = CRetries;
        AppSettings->FHTTPConnectionRetryMaxSleepTime = CMaxSleep;
        AppSettings->FHTTPConnectionRetryMaxSleepTimeIncrementor = CIncrement;
        // Both timeouts are 3000 ms, above the largest gap any case expects (2200 ms).
        AppSettings->FHTTPConnectionReadTimeOut = 3000;
        AppSettings->FHTTPConnectionTimeOut = 3000;
        UseLoopbackServices(*AppSettings);
        FCrawler = &FServices->Crawler();
    }
    void TearDown() override
    {
        // FCrawler points into FServices, so it is cleared along with it.
        FServices.reset();
        FCrawler = nullptr;
    }
    std::unique_ptr<TTestServices> FServices;
    TDomainCrawler *FCrawler = nullptr;
};

TEST_P(FailedRequests, DefinitiveAnswersAreNotAskedAgainAndCauseNoDelay)
{
    const TCase &c = CCases[GetParam()];
    SCOPED_TRACE(c.what);
    std::mutex mutex;
    std::vector<TClock::time_point> arrivals;
    TTestHTTPServer server;
    // The root page links to exactly two URLs that the pattern below matches.
    server.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("<html><a href=\"/s/1.png\">1</a><a href=\"/s/2.png\">2</a></html>", "text/html");
    });
    // Because of \d, the pattern matches one digit only, so it covers /s/1.png and /s/2.png.
    server.Server().Get(R"(/s/\d\.png)", [&](const httplib::Request &, httplib::Response &res) {
        {
            // Server threads append to this while the test body reads it later, so both sides take
            // the same mutex.
            std::lock_guard<std::mutex> lock(mutex);
            arrivals.push_back(TClock::now());
        }
        res.status = c.status;
        // The date is built when the response is sent: current UTC plus two seconds, in the HTTP
        // date form written with C-locale day and month names.
        if (c.retryAfter && QByteArray(c.retryAfter) == "date+2")
            res.set_header("Retry-After", QLocale::c()
                                              .toString(QDateTime::currentDateTimeUtc().addSecs(2),
                                                        QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
                                              .toStdString());
        else if (c.retryAfter)
            res.set_header("Retry-After", c.retryAfter);
    });
    ASSERT_TRUE(server.Start());

    TCrawlRunner runner(*FCrawler);
    ASSERT_TRUE(runner.Run(server.URL("/"), 60));

    std::lock_guard<std::mutex> lock(mutex);
    // With one worker, arrivals are in order. A retryable case expects 2 × 3 = 6 arrivals and a
    // definitive one expects 2.
    ASSERT_EQ(arrivals.size(), size_t(2 * c.requestsPerURL));
    // This gap is between the first two arrivals, whichever URLs they came from. For a definitive
    // case, that means one request to each URL.
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(arrivals[1] - arrivals[0]).count();
    EXPECT_GE(gap, c.minFirstGap);
    EXPECT_LT(gap, c.maxFirstGap);

    TResultDBReader db(FCrawler->FResultDataBaseFileName);
    for (const char *path : {"/s/1.png", "/s/2.png"}) {
        const auto rows =
            db.Rows("SELECT HTTPSTATUS, RETRYCOUNT, STATUS FROM AnalyseResultURLTable WHERE URL = :U", {{":U", server.URL(path)}});
        ASSERT_EQ(rows.size(), 1u) << path;
        EXPECT_EQ(rows[0]["HTTPSTATUS"].toInt(), c.status) << path;
        // A URL asked only once must show 0 retries. A retried one must show CRetries, for example
        // 3.
        EXPECT_EQ(rows[0]["RETRYCOUNT"].toInt(), c.requestsPerURL == 1 ? 0 : CRetries) << path;
        // Even after every request fails, the URL must end up with the usAnalysed status.
        EXPECT_EQ(rows[0]["STATUS"].toInt(), int(usAnalysed)) << path;
    }
}

// The same set-up, for tests of their own.
class FailedRequestsHead : public FailedRequests
{
};

// Each case name becomes the test name after every byte that is not alphanumeric is replaced. For
// example, "unavailable, back in a second" becomes "unavailable__back_in_a_second".
INSTANTIATE_TEST_SUITE_P(Statuses, FailedRequests, ::testing::Range<size_t>(0, CCases.size()),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             std::string name = CCases[info.param].what;
                             // Casting to unsigned char keeps isalnum defined for bytes above 127.
                             for (char &ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace

namespace {

// Servers that refuse HEAD, or leave the type out there, answer the GET: that
// answer is the URL's, with no retry and no failure.
TEST_F(FailedRequestsHead, AnsweredGETIsTheURLsAnswer)
{
    struct Case {
        const char *what;
        int headStatus;
        const char *headType; // nullptr: none
    };
    const Case cases[] = {
        {"HEAD not allowed", 405, "text/html"},
        {"HEAD answered as missing", 404, "text/html"},
        {"HEAD without a type", 200, nullptr},
    };
    // Each case gets its own server and counters, but all three run with the same fixture crawler.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<int> heads{0}, gets{0};
        TTestHTTPServer server;
        server.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><a href=\"/page.html\">p</a></html>", "text/html");
        });
        server.Server().Get("/page.html", [&](const httplib::Request &req, httplib::Response &res) {
            // HEAD requests reach this GET handler too, so the method decides the answer. A HEAD
            // gets only the case's status and optional type, with no body.
            if (req.method == "HEAD") {
                ++heads;
                res.status = c.headStatus;
                if (c.headType)
                    res.set_header("Content-Type", c.headType);
                return;
            }
            ++gets;
            res.set_content("<html><head><title>Answered by GET</title></head></html>", "text/html; charset=utf-8");
        });
        ASSERT_TRUE(server.Start());
        TCrawlRunner runner(*FCrawler);
        ASSERT_TRUE(runner.Run(server.URL("/"), 60));
        // Exactly one HEAD and one GET are expected: the failed or typeless HEAD is not retried,
        // and the GET is asked only once.
        EXPECT_EQ(heads.load(), 1);
        EXPECT_EQ(gets.load(), 1);
        TResultDBReader db(FCrawler->FResultDataBaseFileName);
        const auto rows = db.Rows("SELECT HTTPSTATUS, MIMETYPE, TITLE, RETRYCOUNT, FAILUREREASON FROM AnalyseResultURLTable "
                                  "WHERE URL = :U",
                                  {{":U", server.URL("/page.html")}});
        ASSERT_EQ(rows.size(), 1u);
        // The stored status, type and title are those of the GET. The type is stored without the
        // charset parameter.
        EXPECT_EQ(rows[0]["HTTPSTATUS"].toInt(), 200);
        EXPECT_EQ(rows[0]["MIMETYPE"].toString(), "text/html");
        EXPECT_EQ(rows[0]["TITLE"].toString(), "Answered by GET");
        EXPECT_EQ(rows[0]["RETRYCOUNT"].toInt(), 0);
        // The URL must carry no retry and an empty failure reason, even though its HEAD was
        // refused.
        EXPECT_EQ(rows[0]["FAILUREREASON"].toString(), "");
    }
}

} // namespace
