// The crawl session: the one start sequence of both programs, the records it
// announces and the end of a crawl, with a site served on 127.0.0.1.

#include "application/uApplicationServices.h"
#include "engine/uCrawlMessages.h"
#include "engine/uCrawlSession.h"
#include "engine/uDomainCrawler32.h"
#include "fixtures/uLoopbackServices.h"
#include "resultdb/uResultDBReader.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

TApplicationServicesOptions TestOptions()
{
    TApplicationServicesOptions options;
    options.LoadSettings = false;
    return options;
}

class CrawlSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        FServices = std::make_unique<TApplicationServices>(TestOptions());
        UseLoopbackServices(*AppSettings);
        // The sequence is under test, not the crawl: the workers fetch nothing before Stop.
        AppSettings->FThreadCreationDelay = 60000;
        QObject::connect(&Session(), &TCrawlSession::RecordsAdded, &Session(),
                         [this](const std::vector<TURLNodeTreeData *> &records) {
                             for (const TURLNodeTreeData *r : records)
                                 FAnnounced << r->URL;
                         });
        QObject::connect(&Session(), &TCrawlSession::CrawlFinished, &Session(),
                         [this](bool cancelled) { FFinished << cancelled; });
        FServer.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html></html>", "text/html");
        });
        FServer.Server().Get("/go-localhost", [this](const httplib::Request &, httplib::Response &res) {
            res.set_redirect(QStringLiteral("http://localhost:%1/").arg(FServer.Port()).toStdString(), 301);
        });
        ASSERT_TRUE(FServer.Start());
    }
    void TearDown() override { FServices.reset(); }

    TCrawlSession &Session() { return FServices->Session(); }
    TDomainCrawler &Crawler() { return FServices->Crawler(); }

    // Runs the sequence and notes each hook as it comes.
    TCrawlStart Run(const QString &typed)
    {
        FSteps.clear();
        TCrawlStartHooks hooks;
        hooks.URLChanged = [this](const QString &url) { FSteps << "url " + url; };
        hooks.Checking = [this](bool checking) { FSteps << (checking ? "checking" : "checked"); };
        hooks.BeforeReset = [this](const QString &url) {
            // The previous crawl's records still exist here.
            FSteps << "before reset " + url + QStringLiteral(" (%1 records)").arg(Crawler().ResultURLDictionary->Count());
        };
        hooks.BeforeStart = [this] { FSteps << QStringLiteral("before start %1").arg(int(Crawler().FStatus.load())); };
        return Session().Start(typed, hooks);
    }

    void AddRecord(const QString &url)
    {
        auto record = std::make_unique<TURLNodeTreeData>();
        record->URL = url;
        Crawler().ResultURLDictionary->TryAdd(std::move(record));
    }

    TTestHTTPServer FServer;
    std::unique_ptr<TApplicationServices> FServices;
    QStringList FSteps, FAnnounced;
    QList<bool> FFinished;
};

TEST_F(CrawlSession, StartStepsInTheirOrder)
{
    const QString root = FServer.URL("/");
    const QString hostPort = QStringLiteral("127.0.0.1:%1").arg(FServer.Port());
    const QString closed = ClosedLoopbackURL();
    const QString localhost = QStringLiteral("http://localhost:%1/").arg(FServer.Port());
    const struct {
        const char *what;
        QString typed;
        TCrawlStart::TResult result;
        QString url;
        QStringList steps;
    } cases[] = {
        {"nothing typed", "  ", TCrawlStart::csEmptyURL, "", {}},
        {"unreachable", closed, TCrawlStart::csNotReachable, closed, {"checking", "checked"}},
        {"scheme put in front", hostPort + "/", TCrawlStart::csStarted, root,
         {"url " + root, "checking", "checked", "before reset " + root + " (0 records)", "before start 0"}},
        {"redirect to another host followed", FServer.URL("/go-localhost"), TCrawlStart::csStarted, localhost,
         {"checking", "checked", "url " + localhost, "before reset " + localhost + " (1 records)", "before start 0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Session().Cancel();
        AppSettings->FAppMode = amIdle;
        const TCrawlStart start = Run(c.typed);
        EXPECT_EQ(start.Result, c.result);
        EXPECT_EQ(start.URL, c.url);
        EXPECT_EQ(FSteps, c.steps);
        const bool started = c.result == TCrawlStart::csStarted;
        EXPECT_EQ(AppSettings->FAppMode, started ? amAnalysing : amIdle);
        EXPECT_EQ(Crawler().FStatus, started ? csRunning : csIdle);
        EXPECT_EQ(Session().IsCrawling(), started);
        if (started) {
            EXPECT_EQ(Crawler().FAnalyseURL, c.url);
            EXPECT_EQ(Crawler().FFormHandle, &Session());
            EXPECT_EQ(Crawler().FAnalyserMode, amQuillet);
            EXPECT_EQ(Crawler().ResultURLDictionary->Count(), 1);
        }
        if (c.result == TCrawlStart::csNotReachable) {
            EXPECT_EQ(start.Message, NotReachableText(c.url));
        }
    }
}

TEST_F(CrawlSession, TheStartCheckAsksAsTheCrawlWill)
{
    // A proxy of the test: it answers every request it is handed and notes
    // the target and the user agent of each.
    TTestHTTPServer proxy;
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> proxied, direct;
    proxy.Server().set_logger([&](const httplib::Request &req, const httplib::Response &) {
        std::lock_guard<std::mutex> lock(mutex);
        proxied.emplace_back(req.target, req.get_header_value("User-Agent"));
    });
    proxy.Server().Get(".*", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("<html></html>", "text/html");
    });
    ASSERT_TRUE(proxy.Start());
    FServer.Server().set_logger([&](const httplib::Request &req, const httplib::Response &) {
        std::lock_guard<std::mutex> lock(mutex);
        direct.emplace_back(req.target, req.get_header_value("User-Agent"));
    });

    const struct {
        const char *what;
        bool useProxy;
        QString typed;
        // The first request the check makes, as the site or the proxy sees it.
        bool throughProxy;
        std::string target;
    } cases[] = {
        {"the crawl's user agent", false, FServer.URL("/"), false, "/"},
        // Only the proxy reaches the site: nothing listens at its address.
        {"through the crawl's proxy", true, ClosedLoopbackURL("/behind-proxy"), true,
         ClosedLoopbackURL("/behind-proxy").toStdString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Session().Cancel();
        AppSettings->FAppMode = amIdle;
        AppSettings->FCurrentUserAgent = "QuilletTest/2.0 (+http://127.0.0.1/bot)";
        AppSettings->FUseProxySettings = c.useProxy;
        AppSettings->FProxyServer = "127.0.0.1";
        AppSettings->FProxyServerPort = proxy.Port();
        {
            std::lock_guard<std::mutex> lock(mutex);
            proxied.clear();
            direct.clear();
        }
        EXPECT_EQ(Run(c.typed).Result, TCrawlStart::csStarted);
        std::lock_guard<std::mutex> lock(mutex);
        const auto &seen = c.throughProxy ? proxied : direct;
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front().first, c.target);
        EXPECT_EQ(seen.front().second, "QuilletTest/2.0 (+http://127.0.0.1/bot)");
        EXPECT_TRUE((c.throughProxy ? direct : proxied).empty());
    }
    Session().Cancel();
    FServer.Server().set_logger(nullptr);
}

TEST_F(CrawlSession, ACancelledCrawlEndsOnceAndTheModeIsIdleAgain)
{
    ASSERT_EQ(Run(FServer.URL("/")).Result, TCrawlStart::csStarted);
    Session().Cancel();
    EXPECT_EQ(Crawler().FStatus, csIdle);
    QCoreApplication::sendPostedEvents(&Session());
    EXPECT_EQ(FFinished, QList<bool>{true});
    EXPECT_FALSE(Session().IsCrawling());
    EXPECT_EQ(AppSettings->FAppMode, amIdle);
    // The start URL was announced before the end.
    EXPECT_EQ(FAnnounced, QStringList{FServer.URL("/")});
}

// The start keeps events going while it makes the result file: a cancel
// handled then (Ctrl-C, say) ends the crawl as soon as the start has made its
// threads, in order, with a complete file.
TEST_F(CrawlSession, ACancelDuringTheStartEndsTheCrawlOnceTheStartIsDone)
{
    bool cancelledWhileStarting = false;
    QObject context; // the session handles its earlier messages before the start
    QTimer::singleShot(0, &context, [this, &cancelledWhileStarting] {
        cancelledWhileStarting = Crawler().FStatus == csRunning && !Crawler().FDomainWorkerThread &&
                                 Crawler().URLWorkerThreadPool.empty();
        Session().Cancel();
    });
    const TCrawlStart start = Session().StartAt(FServer.URL("/"));
    ASSERT_TRUE(cancelledWhileStarting);
    EXPECT_EQ(start.Result, TCrawlStart::csStarted);
    EXPECT_EQ(Crawler().FStatus, csIdle);
    EXPECT_EQ(Crawler().FDomainWorkerThread, nullptr);
    EXPECT_EQ(Crawler().FURLDistributorThread, nullptr);
    EXPECT_TRUE(Crawler().URLWorkerThreadPool.empty());
    EXPECT_FALSE(Crawler().HasWriteFailure()) << Crawler().WriteFailure().toStdString();
    QCoreApplication::sendPostedEvents(&Session());
    EXPECT_EQ(FFinished, QList<bool>{true});
    EXPECT_FALSE(Session().IsCrawling());
    EXPECT_EQ(AppSettings->FAppMode, amIdle);
    TResultDBReader db(Crawler().FResultDataBaseFileName);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseStatisticsTable").toInt(), 1);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseResultURLTable").toInt(), 1);
}

TEST_F(CrawlSession, ThreadPriorityOutsideItsRangeKeepsTheControllers)
{
    const struct { int setting, expected; } cases[] = {{0, 0}, {6, 6}, {7, 2}, {-1, 2}};
    for (const auto &c : cases) {
        Crawler().FThreadPrio = 2;
        AppSettings->FThreadPriority = c.setting;
        Crawler().Reset();
        EXPECT_EQ(Crawler().FThreadPrio, c.expected) << c.setting;
    }
}

TEST_F(CrawlSession, ADatabaseThatCannotBeMadeEndsTheCrawlAsCancelled)
{
    QTemporaryDir scratch;
    QFile blocker(scratch.path() + "/a-file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AppSettings->ResultDBFolder = scratch.path() + "/a-file/Results/";
    const TCrawlStart start = Run(FServer.URL("/"));
    EXPECT_EQ(start.Result, TCrawlStart::csNotStarted);
    EXPECT_TRUE(start.Message.contains(Crawler().FResultDataBaseFileName)) << start.Message.toStdString();
    EXPECT_TRUE(Crawler().FCancelled);
    EXPECT_EQ(Crawler().FStatus, csIdle);
    QCoreApplication::sendPostedEvents(&Session());
    EXPECT_EQ(FFinished, QList<bool>{true});
}

TEST_F(CrawlSession, RecordsAreAnnouncedOnceInTheDictionarysOrder)
{
    // Many announcements wait as one; what they announce is read from the
    // dictionary, so a reset in between announces the new records only.
    AddRecord("http://127.0.0.1:1/a");
    AddRecord("http://127.0.0.1:1/b");
    for (int i = 0; i < 5; ++i)
        PostRecordsAddedMessage(&Session(), 2);
    QCoreApplication::sendPostedEvents(&Session());
    EXPECT_EQ(FAnnounced, (QStringList{"http://127.0.0.1:1/a", "http://127.0.0.1:1/b"}));

    AddRecord("http://127.0.0.1:1/c");
    PostRecordsAddedMessage(&Session(), 3);
    Crawler().Reset();
    AddRecord("http://127.0.0.1:1/new");
    QCoreApplication::sendPostedEvents(&Session());
    EXPECT_EQ(FAnnounced, (QStringList{"http://127.0.0.1:1/a", "http://127.0.0.1:1/b", "http://127.0.0.1:1/new"}));

    // A record added while an announcement is being handled is announced by
    // the question its worker asks then: the first one no longer waits.
    bool added = false;
    QObject::connect(&Session(), &TCrawlSession::RecordsAdded, &Session(), [this, &added] {
        if (!added) {
            added = true;
            AddRecord("http://127.0.0.1:1/meanwhile");
            PostRecordsAddedMessage(&Session(), 3);
        }
    });
    AddRecord("http://127.0.0.1:1/second");
    PostRecordsAddedMessage(&Session(), 2);
    QCoreApplication::sendPostedEvents(&Session());
    QCoreApplication::sendPostedEvents(&Session());
    EXPECT_EQ(FAnnounced.mid(3), (QStringList{"http://127.0.0.1:1/second", "http://127.0.0.1:1/meanwhile"}));
}

TEST_F(CrawlSession, TheEndOfCrawlRuleActsOnlyOnTheCrawlItStarted)
{
    // A reload marks the controller running too: a question left over from an
    // earlier crawl must not stop it.
    Crawler().FStatus = csRunning;
    PostCheckIfThreadingIsDone(&Session());
    QCoreApplication::sendPostedEvents(&Session());
    EXPECT_EQ(Crawler().FStatus, csRunning);
    Crawler().FStatus = csIdle;

    // The crawl it started ends once every URL is done and no thread is busy.
    ASSERT_EQ(Run(FServer.URL("/")).Result, TCrawlStart::csStarted);
    Crawler().FProgressData->FAnalysed = Crawler().FProgressData->FAdded.load();
    Crawler().FProgressData->FActiveThreads = 0;
    PostCheckIfThreadingIsDone(&Session());
    QCoreApplication::sendPostedEvents(&Session());
    EXPECT_EQ(Crawler().FStatus, csIdle);
    QCoreApplication::sendPostedEvents(&Session());
    EXPECT_EQ(FFinished, QList<bool>{false});
}

} // namespace
