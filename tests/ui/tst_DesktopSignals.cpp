// The desktop program as a session manager, a service stop or Ctrl-C end it:
// SIGTERM, SIGINT or SIGHUP sent to the started program while it crawls.

#include "support/TestWait.h"
#include "fixtures/uLoopbackServices.h"
#include "engine/uDomainCrawler32.h"
#include "fixtures/uTestHTTPServer.h"
#include "mainwindow/ufrmQuillet.h"
#include "quillet/uDesktopProgram.h"
#include "resultdb/uResultDBReader.h"
#include "settings/uAppSettingsObject.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace {


// One signal to send the started program, with its name, which becomes the test case's name and
// labels the failure messages.
struct TSignalCase
{
    int Signal;
    const char *Name;
};

// Each case serves a small site from a local test server. One of its pages holds its request open,
// so the crawl is still running when the signal arrives.
class DesktopSignalTest : public ::testing::TestWithParam<TSignalCase>
{
protected:
    void SetUp() override
    {
        // Removes this folder below the test home's documents so each signal case starts without
        // the files an earlier case left there.
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        auto &s = FServer.Server();
        // The crawl is still running when the signal comes: one page answers
        // only when the test ends.
        s.Get("/site/", [](const httplib::Request &, httplib::Response &res) {
            // The start page links to a.html, which answers at once, and to stall.html, which does
            // not. So the crawl can analyse two pages while one request hangs.
            res.set_content("<html><head><title>Home</title></head><body><a href=\"a.html\">a</a> "
                            "<a href=\"stall.html\">s</a></body></html>",
                            "text/html; charset=UTF-8");
        });
        s.Get("/site/a.html", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><head><title>A</title></head><body>a</body></html>", "text/html; charset=UTF-8");
        });
        // Counts its requests so the test can see the crawler reached it, then blocks the handler
        // on the server's stall wait for up to 60 seconds before answering.
        s.Get("/site/stall.html", [this](const httplib::Request &, httplib::Response &res) {
            ++FStalled;
            FServer.Stalls().Wait(std::chrono::seconds(60));
            res.set_content("<html></html>", "text/html");
        });
        // A fatal failure in SetUp makes gtest skip the test body, so no case runs without a
        // server.
        ASSERT_TRUE(FServer.Start());
    }
    void TearDown() override { FServer.Stop(); }

    // Atomic because the server's handler thread increments it while the test thread reads it
    // inside WaitFor.
    std::atomic<int> FStalled{0};
    TTestHTTPServer FServer;
};

TEST_P(DesktopSignalTest, EndsTheCrawlInOrderSavesTheSettingsAndQuits)
{
    // Held in a unique_ptr so the test can destroy the program at the point main() would, after
    // its event loop. The settings are written then.
    auto program = std::make_unique<TDesktopProgram>();
    TfrmQuillet &window = program->Window();
    window.StartUp(nullptr);
    window.show();
    UseLoopbackServices(*AppSettings);
    // Three threads, so one can sit in the stalled request while others analyse the remaining
    // pages; no creation delay keeps the wait for that state short.
    AppSettings->FNumberOfThreads = 3;
    AppSettings->FThreadCreationDelay = 0;
    AppSettings->FHTTPConnectionReadTimeOut = 120000; // the stop, not a time-out, ends the stalled request
    AppSettings->FUseNotifications = false;
    const QString settingsFile = AppSettings->SettingsFileName;
    // With the old file gone, the later check for NumberOfThreads=3 passes only if the program
    // writes the settings again on its way out.
    QFile::remove(settingsFile);

    window.cbURL->setEditText(FServer.URL("/site/"));
    window.acGetSiteStructure->trigger();
    // Waits until the stalled page has been requested and at least two pages are analysed, so the
    // signal meets a running crawl that has results to keep.
    ASSERT_TRUE(WaitFor([this] { return FStalled > 0 && DomainCrawler->FProgressData->FAnalysed >= 2; }))
        << "the crawl reaches the stalled page";
    ASSERT_EQ(DomainCrawler->FStatus.load(), csRunning);
    const QString file = DomainCrawler->FResultDataBaseFileName;

    // As main() runs the program: its event loop, which the signal must end.
    bool timedOut = false;
    // If the signal never ends the loop, this quits it after 30 seconds and records the time-out,
    // so the test fails instead of hanging.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QCoreApplication::quit();
    });
    watchdog.start(30000);
    const int signal = GetParam().Signal;
    // Queued with a zero delay, so the signal is raised only once exec() below is running, as it
    // would be under main().
    QTimer::singleShot(0, [signal] { kill(getpid(), signal); });
    QElapsedTimer clock;
    clock.start();
    QApplication::exec();
    EXPECT_FALSE(timedOut) << GetParam().Name << " did not end the program";
    // The read time-out is 120 s. Ending within 15 s shows the stop, not the time-out, ended the
    // stalled request.
    EXPECT_LT(clock.elapsed(), 15000) << "the stalled request is cut off";
    EXPECT_TRUE(window.isHidden());
    // Idle together with cancelled means the crawl was stopped, not run to its end.
    EXPECT_EQ(DomainCrawler->FStatus.load(), csIdle);
    EXPECT_TRUE(DomainCrawler->FCancelled);
    program.reset(); // what main() does after its loop: the services write the settings

    {
        TResultDBReader db(file);
        // Exactly one statistics row is taken as the mark of a finished result file.
        EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseStatisticsTable").toInt(), 1) << "the file is finished";
        EXPECT_GE(db.Scalar("SELECT COUNT(*) FROM AnalyseResultURLTable WHERE HTTPSTATUS = 200").toInt(), 2)
            << "the pages analysed before the signal are in the file";
    }
    QFile settings(settingsFile);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly)) << "the settings are written";
    // The thread count set before the crawl must survive into the rewritten settings file.
    EXPECT_TRUE(settings.readAll().contains("NumberOfThreads=3"));
}

// The name generator turns each parameter into a readable test name such as SIGTERM.
INSTANTIATE_TEST_SUITE_P(Signals, DesktopSignalTest,
                         ::testing::Values(TSignalCase{SIGTERM, "SIGTERM"}, TSignalCase{SIGINT, "SIGINT"},
                                           TSignalCase{SIGHUP, "SIGHUP"}),
                         [](const auto &info) { return std::string(info.param.Name); });

// The blocked interrupts are the program's own affair: a program it starts
// (a browser opened for a link) can be stopped as usual.
TEST(DesktopSignals, ProgramsStartedByTheProgramGetTheInterruptsUnblocked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The shell writes its own SigBlk line, the blocked-signal mask in hexadecimal, to the given
    // file.
    const QString script = QStringLiteral("grep SigBlk /proc/self/status > '%1'");
    const auto blocked = [](const QString &path) -> qulonglong {
        QFile f(path);
        // If the file never appears or cannot be read, all bits are returned set, so the check
        // against the interrupt mask fails.
        if (!WaitFor([&f] { return f.exists() && f.size() > 0; }, 10000) || !f.open(QIODevice::ReadOnly))
            return ~0ULL;
        // Takes the text after the first colon and reads it as hex. For example,
        // "SigBlk:\t0000000000004003" gives 0x4003.
        return QString::fromLatin1(f.readAll()).section(QLatin1Char(':'), 1).trimmed().toULongLong(nullptr, 16);
    };
    // Signal n is bit n-1 of the mask. On Linux, SIGHUP 1, SIGINT 2 and SIGTERM 15 give 0x1 | 0x2
    // | 0x4000 = 0x4003.
    const qulonglong interrupts = (1ULL << (SIGINT - 1)) | (1ULL << (SIGTERM - 1)) | (1ULL << (SIGHUP - 1));

    QProcess started;
    // A child that QProcess keeps and waits for.
    started.start(QStringLiteral("sh"), {QStringLiteral("-c"), script.arg(dir.filePath("started"))});
    ASSERT_TRUE(started.waitForFinished(10000));
    EXPECT_EQ(blocked(dir.filePath("started")) & interrupts, 0ULL);

    // A detached child is checked too, since it is started by a different path than the one above.
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), script.arg(dir.filePath("detached"))}));
    EXPECT_EQ(blocked(dir.filePath("detached")) & interrupts, 0ULL);
}

} // namespace
