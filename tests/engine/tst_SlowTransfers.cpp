// Servers that hold a worker by sending slowly or without end: a trickle of
// one byte per second, and page bodies that never end. Served on 127.0.0.1 and
// crawled through the crawl session, as the programs do.

#include "settings/uAppSettingsObject.h"
#include "fixtures/uTestServices.h"
#include "fixtures/uCrawlRunner.h"
#include "engine/uCrawlRecords.h"
#include "engine/uDomainCrawler32.h"
#include "fixtures/uLoopbackServices.h"
#include "resultdb/uResultDBReader.h"
#include "fixtures/uTestHTTPServer.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <optional>

using namespace std::chrono_literals;

namespace {

using TClock = std::chrono::steady_clock;

// The kept part of a page body (the crawl's limit).
constexpr qint64 CMaxPageBodySize = 32 * 1024 * 1024;
// How long the trickle lasts at most, so that a test of a fault still ends.
constexpr int CTrickleBytes = 60;

// A page that answers HEAD at once and sends its body one byte per second.
void ServeTrickle(TTestHTTPServer &server, const std::string &path, std::atomic<int> &gets)
{
    server.Server().Get(path, [&server, &gets](const httplib::Request &req, httplib::Response &res) {
        if (req.method == "GET")
            ++gets;
        res.set_content_provider(CTrickleBytes, "text/html", [&server](size_t offset, size_t, httplib::DataSink &sink) {
            if (offset > 0 && server.Stalls().Wait(1s))
                return false;
            return sink.write("<", 1);
        });
    });
}

class SlowTransfers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        FServices = std::make_unique<TTestServices>();
        AppSettings->FNumberOfThreads = 2;
        AppSettings->FThreadCreationDelay = 0;
        AppSettings->FHTTPConnectionRetries = 1;
        // A byte a second never leaves the connection silent this long.
        AppSettings->FHTTPConnectionReadTimeOut = 5000;
        AppSettings->FHTTPConnectionTimeOut = 1000;
        UseLoopbackServices(*AppSettings);
        FCrawler = &FServices->Crawler();
    }
    void TearDown() override
    {
        FServices.reset();
        FCrawler = nullptr;
    }
    std::unique_ptr<TTestServices> FServices;
    TDomainCrawler *FCrawler = nullptr;
};

TEST_F(SlowTransfers, TheTotalBoundEndsATrickleWithItsReasonAndTheCrawlFinishes)
{
    AppSettings->FHTTPConnectionTotalTimeOut = 2000;
    AppSettings->FHTTPConnectionMinimumSpeed = 0;
    std::atomic<int> gets{0};
    TTestHTTPServer server;
    server.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("<html><a href=\"/slow.html\">slow</a></html>", "text/html");
    });
    ServeTrickle(server, "/slow.html", gets);
    ASSERT_TRUE(server.Start());

    TCrawlRunner runner(*FCrawler);
    const auto start = TClock::now();
    ASSERT_TRUE(runner.Run(server.URL("/"), 50)) << "the crawl did not end by itself";
    // The trickle alone would take a minute.
    EXPECT_LT(TClock::now() - start, 40s);
    EXPECT_FALSE(FCrawler->FCancelled);
    EXPECT_EQ(gets.load(), 1);

    TResultDBReader db(FCrawler->FResultDataBaseFileName);
    const auto row = db.URLRowByURL(server.URL("/slow.html"), {"HTTPSTATUS", "STATUS", "FAILURESTATUS", "FAILUREREASON"});
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->value("STATUS").toInt(), int(usAnalysed));
    EXPECT_EQ(row->value("HTTPSTATUS").toInt(), 200); // the server's status stays
    EXPECT_EQ(row->value("FAILURESTATUS").toInt(), int(ufsTransferFailed));
    const QString reason = row->value("FAILUREREASON").toString();
    EXPECT_TRUE(reason.contains("Operation timed out after")) << reason.toStdString();
}

TEST_F(SlowTransfers, CancelEndsTrickledTransfersAtOnce)
{
    // Bounds far beyond the test: only the cancel can end the transfers.
    AppSettings->FHTTPConnectionTotalTimeOut = 600000;
    AppSettings->FHTTPConnectionMinimumSpeed = 0;
    std::atomic<int> gets{0};
    TTestHTTPServer server;
    // The start page trickles: the domain worker and a crawl worker read it.
    ServeTrickle(server, "/slow.html", gets);
    ASSERT_TRUE(server.Start());

    TCrawlRunner runner(*FCrawler);
    std::optional<TClock::time_point> bothReading;
    std::optional<TClock::duration> cancelTook;
    const auto start = TClock::now();
    runner.Poll = [&] {
        if (cancelTook)
            return;
        if (!bothReading && gets.load() >= 2)
            bothReading = TClock::now();
        // A second of trickle into both, or the wait for them ran out.
        if ((bothReading && TClock::now() - *bothReading > 1s) || TClock::now() - start > 20s) {
            const auto before = TClock::now();
            runner.Session().Cancel();
            cancelTook = TClock::now() - before;
        }
    };
    ASSERT_TRUE(runner.Run(server.URL("/slow.html"), 120));
    ASSERT_TRUE(bothReading.has_value()) << "the domain worker and a crawl worker did not both read the page";
    ASSERT_TRUE(cancelTook.has_value());
    EXPECT_TRUE(FCrawler->FCancelled);
    std::cout << "cancel took " << std::chrono::duration_cast<std::chrono::milliseconds>(*cancelTook).count()
              << " ms\n";
    // A prompt stop takes about the second the domain worker's request still
    // gets; the margin is for a loaded machine.
    EXPECT_LT(*cancelTook, 5s) << std::chrono::duration_cast<std::chrono::milliseconds>(*cancelTook).count() << " ms";
}

// Bytes of memory this process has held at most since the last reset, and now.
qint64 StatusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

bool ResetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

struct TEndlessPage
{
    const char *path;
    const char *contentType;
    char filler; // the byte the body goes on with after its head
};

const TEndlessPage CEndlessPages[] = {
    {"/endless/ascii.html", "text/html; charset=utf-8", 'a'},
    // Every byte a letter that takes two bytes in UTF-8.
    {"/endless/latin.html", "text/html; charset=windows-1252", '\xE4'},
    {"/endless/third.html", "text/html", 'c'},
    {"/endless/fourth.html", "text/html", 'd'},
};

TEST_F(SlowTransfers, EndlessPagesAreCutAtTheLimitAnalysedAndStoredWithinIt)
{
    AppSettings->FNumberOfThreads = 2;
    std::atomic<qint64> sent{0};
    TTestHTTPServer server;
    server.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
        std::string page = "<html>";
        for (const TEndlessPage &p : CEndlessPages)
            page += std::string("<a href=\"") + p.path + "\">e</a>";
        res.set_content(page + "</html>", "text/html");
    });
    for (const TEndlessPage &p : CEndlessPages) {
        server.Server().Get(p.path, [&sent, &server, p](const httplib::Request &, httplib::Response &res) {
            res.set_chunked_content_provider(p.contentType, [&sent, &server, p](size_t offset, httplib::DataSink &sink) {
                // Bounded all the same, at eight times the limit per page.
                if (offset > size_t(8 * CMaxPageBodySize) || server.Stalls().IsOpen())
                    return false;
                std::string block = "<html><head><title>Endless</title></head><body><a href=\"/after.html\">a</a>";
                if (offset > 0) {
                    // Lines of text, as pages have them.
                    block.assign(256 * 1024, p.filler);
                    for (size_t i = 255; i < block.size(); i += 256)
                        block[i] = '\n';
                }
                sent += qint64(block.size());
                return sink.write(block.data(), block.size());
            });
        });
    }
    server.Server().Get("/after.html", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("<html></html>", "text/html");
    });
    ASSERT_TRUE(server.Start());

    const qint64 before = StatusKiB("VmRSS:");
    ASSERT_TRUE(ResetPeakMemory());
    TCrawlRunner runner(*FCrawler);
    ASSERT_TRUE(runner.Run(server.URL("/"), 240)) << "the crawl did not end by itself";
    const qint64 growthMiB = (StatusKiB("VmHWM:") - before) / 1024;
    std::cout << "peak memory growth: " << growthMiB << " MiB for " << std::size(CEndlessPages)
              << " endless pages, 2 workers\n";
    EXPECT_FALSE(FCrawler->FCancelled);
    // The transfers ended at the limit: the server did not send each page for long beyond it.
    server.Stop();
    EXPECT_LT(sent.load(), qint64(std::size(CEndlessPages)) * 2 * CMaxPageBodySize);

    TResultDBReader db(FCrawler->FResultDataBaseFileName);
    for (const TEndlessPage &p : CEndlessPages) {
        SCOPED_TRACE(p.path);
        const auto row = db.URLRowByURL(server.URL(p.path), {"ID", "HTTPSTATUS", "FAILURESTATUS", "TITLE"});
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->value("HTTPSTATUS").toInt(), 200);
        // Analysed from the bytes kept.
        EXPECT_EQ(row->value("FAILURESTATUS").toInt(), int(ufsNoFailure));
        EXPECT_EQ(row->value("TITLE").toString(), "Endless");
        const qint64 stored = db.Scalar("SELECT OCTET_LENGTH(URLSOURCE) FROM AnalyseResultURLSourceTable WHERE PARENTID = :ID",
                                        {{":ID", row->value("ID")}})
                                  .toLongLong();
        EXPECT_GT(stored, CMaxPageBodySize / 2);
        EXPECT_LE(stored, CMaxPageBodySize);
    }
    EXPECT_TRUE(db.URLRowByURL(server.URL("/after.html"), {"ID"}).has_value());
    // Two workers, each with its page in at most seven times the limit (the
    // bytes, the text as decoded, as scanned and in upper case, two bytes a
    // character), and the writer with two pages of text and one as UTF-8:
    // 20 times the limit, and a margin for what the allocator keeps.
    // A sanitizer's shadow memory multiplies every allocation: no bound then.
#if !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(growthMiB, 24 * CMaxPageBodySize / (1024 * 1024)) << "peak memory growth in MiB";
#endif
}

} // namespace
