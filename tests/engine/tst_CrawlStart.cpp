// The one start sequence of both programs, with a site served on 127.0.0.1.

#include "settings/uAppSettingsObject.h"
#include "engine/uCrawlStart.h"
#include "engine/uDomainCrawler32.h"
#include "fixtures/uLoopbackServices.h"
#include "fixtures/uMessageRecorder.h"
#include "support/TestHome.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The fixture makes fresh global settings in quillet mode, a crawler, and a loopback server where
// "/" returns an empty page and "/go-localhost" answers 301 to the same port under the host name
// localhost, so the start check meets a redirect to another host.
class CrawlStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        // TearDown deletes this global only after the crawler has been reset.
        AppSettings = new TApplicationSettingsObject(asmQuillet);
        UseLoopbackServices(*AppSettings);
        // The sequence is under test, not the crawl: the workers fetch nothing before Stop.
        AppSettings->FThreadCreationDelay = 60000;
        FCrawler = std::make_unique<TDomainCrawler>();
        FServer.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html></html>", "text/html");
        });
        FServer.Server().Get("/go-localhost", [this](const httplib::Request &, httplib::Response &res) {
            res.set_redirect(QStringLiteral("http://localhost:%1/").arg(FServer.Port()).toStdString(), 301);
        });
        // Asserting here stops the test if the server cannot start.
        ASSERT_TRUE(FServer.Start());
    }
    void TearDown() override
    {
        // A nonzero status means a crawl was started, so it is stopped before the crawler is
        // destroyed and the settings are deleted.
        if (FCrawler->FStatus != 0)
            FCrawler->Stop();
        FCrawler.reset();
        delete AppSettings;
        AppSettings = nullptr;
    }

    // Runs the sequence and notes each hook as it comes.
    TCrawlStart Run(const QString &typed)
    {
        FSteps.clear();
        TCrawlStartHooks hooks;
        hooks.URLChanged = [this](const QString &url) { FSteps << "url " + url; };
        hooks.Checking = [this](bool checking) { FSteps << (checking ? "checking" : "checked"); };
        // The count is taken before the reset: 0 for the first start, 1 in the redirect case
        // because the case before it left its start record behind.
        hooks.BeforeReset = [this](const QString &url) {
            // The previous crawl's records still exist here.
            FSteps << "before reset " + url + QStringLiteral(" (%1 records)").arg(FCrawler->ResultURLDictionary->Count());
        };
        // The expected trace shows status 0 here, so this hook runs before the crawler is marked
        // running.
        hooks.BeforeStart = [this] { FSteps << QStringLiteral("before start %1").arg(FCrawler->FStatus.load()); };
        // The recorder is passed as the window that receives the crawl's messages, and the test
        // checks that it becomes FFormHandle.
        return StartCrawl(*FCrawler, &FRecorder, typed, hooks);
    }

    TTestHTTPServer FServer;
    std::unique_ptr<TDomainCrawler> FCrawler;
    TMessageRecorder FRecorder;
    QStringList FSteps;
};

TEST_F(CrawlStart, StepsInTheirOrder)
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
        // Stops the crawl left by the case before and sets the mode back to idle, so each case
        // starts from rest and a start must set amAnalysing itself.
        if (FCrawler->FStatus != 0)
            FCrawler->Stop();
        AppSettings->FAppMode = amIdle;
        const TCrawlStart start = Run(c.typed);
        EXPECT_EQ(start.Result, c.result);
        EXPECT_EQ(start.URL, c.url);
        EXPECT_EQ(FSteps, c.steps);
        const bool started = c.result == TCrawlStart::csStarted;
        EXPECT_EQ(AppSettings->FAppMode, started ? amAnalysing : amIdle);
        // A started crawl leaves status 1 and exactly one record, the start URL, in the
        // dictionary.
        EXPECT_EQ(FCrawler->FStatus, started ? 1 : 0);
        if (started) {
            EXPECT_EQ(FCrawler->FAnalyseURL, c.url);
            EXPECT_EQ(FCrawler->FFormHandle, &FRecorder);
            EXPECT_EQ(FCrawler->FAnalyserMode, amQuillet);
            EXPECT_EQ(FCrawler->ResultURLDictionary->Count(), 1);
        }
        if (c.result == TCrawlStart::csNotReachable) {
            EXPECT_EQ(start.Message, NotReachableText(c.url));
        }
    }
}

TEST_F(CrawlStart, ThreadPriorityOutsideItsRangeKeepsTheControllers)
{
    // In these cases 0 and 6 are accepted, while 7 and -1 leave the crawler's preset value of 2 in
    // place.
    const struct { int setting, expected; } cases[] = {{0, 0}, {6, 6}, {7, 2}, {-1, 2}};
    for (const auto &c : cases) {
        FCrawler->FThreadPrio = 2;
        AppSettings->FThreadPriority = c.setting;
        CopyCrawlSettings(*FCrawler, *AppSettings);
        EXPECT_EQ(FCrawler->FThreadPrio, c.expected) << c.setting;
    }
}

TEST_F(CrawlStart, ADatabaseThatCannotBeMadeEndsTheCrawlAsCancelled)
{
    QTemporaryDir scratch;
    // A plain file stands where a folder would have to be, so the results folder beneath it cannot
    // be made and neither can the database.
    QFile blocker(scratch.path() + "/a-file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AppSettings->ResultDBFolder = scratch.path() + "/a-file/Results/";
    const TCrawlStart start = Run(FServer.URL("/"));
    EXPECT_EQ(start.Result, TCrawlStart::csNotStarted);
    EXPECT_TRUE(start.Message.contains(FCrawler->FResultDataBaseFileName)) << start.Message.toStdString();
    EXPECT_TRUE(FCrawler->FCancelled);
    EXPECT_EQ(FCrawler->FStatus, 0);
    // Drain delivers the queued messages, and the last of them must be WM_ANALYSISSTOP, so the
    // failed start still ends the crawl.
    FRecorder.Drain();
    EXPECT_EQ(FRecorder.Numbers().back(), WM_ANALYSISSTOP);
}

} // namespace
