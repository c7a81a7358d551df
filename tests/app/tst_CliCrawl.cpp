// The command-line program as a user runs it: a real process against a site
// served on 127.0.0.1, with its own private home folder.

#include "uCliRun.h"
#include "resultdb/uResultDBReader.h"
#include "fixtures/uTestHTTPServer.h"
#include "support/TestHome.h"

#include <QFile>
#include <QTemporaryDir>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <unistd.h>
#include <sys/resource.h>
#include <iostream>

namespace {

class CliCrawl : public ::testing::Test
{
protected:
    // Registers both pages and then starts the server, so a crawl from "/" finds exactly two URLs:
    // the start page and the "/a.html" it links to. A fatal failure here skips the test body, so
    // no test crawls a server that never started.
    void SetUp() override
    {
        FServer.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><head><title>Home</title></head><body><a href=\"/a.html\">a</a></body></html>",
                            "text/html; charset=UTF-8");
        });
        FServer.Server().Get("/a.html", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><head><title>A</title></head></html>", "text/html; charset=UTF-8");
        });
        ASSERT_TRUE(FServer.Start());
    }
    // Each test gets its own server on its own port, which stops when the fixture is destroyed
    // after the test.
    TTestHTTPServer FServer;
};

// A successful crawl prints the path of its result database as the last line of standard output.
// It writes its summary to standard error and stores both pages and the thread setting.
TEST_F(CliCrawl, CrawlPrintsTheDatabaseAsItsLastLine)
{
    const TRun r = RunCli(QStringList{"crawl", FServer.URL("/"), "--set", "NumberOfThreads=2"} + LocalServices());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // trimmed() drops the trailing line break first. Otherwise "...\n/home/x/r.db\n" would split
    // into a last element that is empty instead of the path.
    const QString last = r.out.trimmed().split('\n').last();
    ASSERT_TRUE(QFile::exists(last)) << last.toStdString();
    // The result file is placed under the results folder of the private home's documents folder,
    // never next to the working directory.
    EXPECT_TRUE(last.startsWith(TestHome::DocumentsPath() + "/Varnholt/Quillet/Results/"));
    EXPECT_TRUE(r.err.contains("The analysis of the website has been successfully finished."));
    // The count is 2 because the fixture serves exactly "/" and "/a.html".
    EXPECT_TRUE(r.err.contains("Analysed URLs: 2"));
    TResultDBReader db(last);
    // Both served pages end with STATUS 2 in the URL table, so the count equals the "Analysed
    // URLs" figure above.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseResultURLTable WHERE STATUS = 2").toInt(), 2);
    // The value given with --set NumberOfThreads reaches the stored settings row as
    // MAXTHREADCOUNT.
    EXPECT_EQ(db.Scalar("SELECT MAXTHREADCOUNT FROM AnalyseSettingsTable").toInt(), 2);
}

// Every kind of bad input ends with exit status 2 and a message on standard error. No database
// path is printed, because that line only appears after a crawl ran.
TEST_F(CliCrawl, BadInputGivesExitStatusTwoWithAMessage)
{
    // Nothing listens on this port, so a URL on it can never be reached.
    const QString closed = QString("http://127.0.0.1:%1/").arg(TTestHTTPServer::ClosedPort());
    // An empty URL and an unreachable one share one message. These runs pass no LocalServices(),
    // since each fails before any crawl starts.
    const struct { const char *what; QStringList args; const char *message; } cases[] = {
        {"empty URL", {"crawl", ""}, "The entered website is not correct"},
        {"unreachable URL", {"crawl", closed}, "The entered website is not correct"},
        {"unknown setting", {"crawl", FServer.URL("/"), "--set", "NoSuchKey=1"}, "Unknown setting: NoSuchKey"},
        {"setting without a value", {"crawl", FServer.URL("/"), "--set", "NumberOfThreads"},
         "--set NumberOfThreads: a setting is given as KEY=VALUE"},
        {"no command", {}, "Usage:"},
    };
    for (const auto &c : cases) {
        const TRun r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.what;
        EXPECT_TRUE(r.err.contains(c.message)) << c.what << ": " << r.err.toStdString();
        // An empty standard output means no database path was printed.
        EXPECT_TRUE(r.out.isEmpty()) << c.what;
    }
}

TEST_F(CliCrawl, VersionAndHelp)
{
    const TRun version = RunCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // QUILLET_VERSION is the build's version macro, so the expected text follows whatever version
    // the program is built with.
    EXPECT_EQ(version.out.trimmed(), QString("quillet-cli ") + QUILLET_VERSION);
    const TRun help = RunCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("crawl URL"));
    // The help text must document the exit statuses that scripts rely on: 130 for a cancel and 3
    // for --fail-on.
    EXPECT_TRUE(help.out.contains("130 when it was cancelled"));
    EXPECT_TRUE(help.out.contains("--verbose"));
    EXPECT_TRUE(help.out.contains("audit DATABASE"));
    EXPECT_TRUE(help.out.contains("3 when --fail-on found"));
}

TEST_F(CliCrawl, VerboseWritesTheEnginesFailuresToStandardError)
{
    // A link to a port where nothing answers: its request fails.
    const QString gone = QString("http://127.0.0.1:%1/gone.html").arg(TTestHTTPServer::ClosedPort());
    // The route is added after the fixture already started the server. Its page links to the
    // closed port, so exactly that one request fails.
    FServer.Server().Get("/gone-link", [gone](const httplib::Request &, httplib::Response &res) {
        res.set_content(("<html><body><a href=\"" + gone + "\">x</a></body></html>").toStdString(), "text/html");
    });
    // This is the start of the engine's error line for the failed HEAD request; only --verbose
    // lets it through.
    const QString line = "CoreEngine Error 100050 - HEAD [";
    // The same crawl runs with and without --verbose. Only the flag differs, so any difference in
    // standard error comes from it.
    for (const bool verbose : {true, false}) {
        QStringList args = QStringList{"crawl", FServer.URL("/gone-link"), "--set", "HTTPConnectionRetries=1"} +
                           LocalServices();
        if (verbose)
            args << "--verbose";
        const TRun r = RunCli(args);
        // A link whose request fails does not fail the crawl; the run still exits 0.
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Comparing with verbose checks both directions: the line is present with the flag and
        // absent without it.
        EXPECT_EQ(r.err.contains(line), verbose) << r.err.toStdString();
    }
}

TEST_F(CliCrawl, InterruptCancelsAndKeepsTheDatabaseConsistent)
{
    // The gate holds the stalled page's handler until Open() is called, which keeps the crawl busy
    // while the signal is sent.
    TTestGate release;
    // The counter is atomic because the server's handlers run on its own threads while the test
    // thread polls it.
    std::atomic<int> waiting{0};
    TTestHTTPServer slow;
    slow.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("<html><a href=\"/stall.html\">s</a></html>", "text/html");
    });
    // Captures by reference. The handler blocks for up to 30 s on the gate, so the crawl cannot
    // finish on its own.
    slow.Server().Get("/stall.html", [&](const httplib::Request &, httplib::Response &res) {
        ++waiting;
        release.Wait(std::chrono::seconds(30));
        res.set_content("<html></html>", "text/html");
    });
    ASSERT_TRUE(slow.Start());
    // A QProcess is used directly rather than RunCli, because the test must send a signal to the
    // program while it runs.
    QProcess p;
    // Environment() is the private home, so the result file lands where the other tests look for
    // it.
    p.setProcessEnvironment(Environment());
    p.start(QUILLET_CLI, QStringList{"crawl", slow.URL("/")} + LocalServices());
    ASSERT_TRUE(p.waitForStarted());
    // Polls at most 600 × 50 ms = 30 s until the stalled request arrives. waitForFinished(50) acts
    // as the pause and also ends early if the program exits.
    for (int i = 0; i < 600 && waiting == 0; ++i)
        p.waitForFinished(50);
    // Proves the crawl is mid-run, blocked on "/stall.html", when the interrupt is sent.
    ASSERT_GT(waiting.load(), 0);
    ::kill(pid_t(p.processId()), SIGINT);
    // The program has to exit while its request is still held. Its stop therefore cannot wait for
    // the stalled answer.
    const bool finished = p.waitForFinished(30000);
    // Opened before any ASSERT can return, so the blocked handler is released and does not hold up
    // the server's shutdown for up to 30 s.
    release.Open();
    ASSERT_TRUE(finished);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    // 130 is 128 plus the number of SIGINT (2).
    EXPECT_EQ(p.exitCode(), 130) << "the shell's code of an interrupt";
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains("The analysis of the website has been cancelled.")) << err.toStdString();
    // Even a cancelled crawl prints its database path as the last line.
    const QString last = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split('\n').last();
    TResultDBReader db(last);
    // A cancelled crawl still writes its single statistics row.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseStatisticsTable").toInt(), 1);
    // The row with ID 1, finished before the stall, keeps STATUS 2 after the cancel.
    EXPECT_EQ(db.Scalar("SELECT STATUS FROM AnalyseResultURLTable WHERE ID = 1").toInt(), 2);
}

// A site whose pages fill a small disk long before the crawl ends: every page
// is 24 KB of text (kept as its source) and links to the next ones.
class CliCrawlFullDisk : public ::testing::Test
{
protected:
    // Serves /p/N.html for any N. Each page links onward and carries 300 paragraphs, so the result
    // file grows quickly with every page kept.
    void SetUp() override
    {
        FServer.Server().Get(R"(/p/(\d+)\.html)", [](const httplib::Request &req, httplib::Response &res) {
            // matches[1] is the digit group of the path pattern; for "/p/17.html" n is 17.
            const int n = std::stoi(req.matches[1]);
            std::string page = "<html><head><title>Page " + std::to_string(n) + "</title></head><body>";
            // Links go to n+1 through n+4, but only below 600, so pages 0 to 599 make up the whole
            // site. Page 597 links to 598 and 599 only, and page 599 links to nothing.
            for (int k = 1; k <= 4 && n + k < 600; ++k)
                page += "<a href=\"" + std::to_string(n + k) + ".html\">next</a> ";
            for (int line = 0; line < 300; ++line)
                page += "<p>Text " + std::to_string(n) + " " + std::to_string(line) + " of a page that fills the disk.</p>\n";
            res.set_content(page + "</body></html>", "text/html; charset=UTF-8");
        });
        ASSERT_TRUE(FServer.Start());
        ASSERT_TRUE(FDir.isValid());
    }

    // The size of a new result file with its tables (a crawl of one page that fails at once).
    qint64 EmptyFileSize()
    {
        // Page 599 has no links, so this crawl stores just one URL. It yields the size of a nearly
        // empty result file.
        const TRun r = RunCli(QStringList{"crawl", FServer.URL("/p/599.html")} + LocalServices());
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // A missing file makes QFileInfo report size 0.
        return QFileInfo(r.out.trimmed().split('\n').last()).size();
    }

    TTestHTTPServer FServer;
    QTemporaryDir FDir;
};

TEST_F(CliCrawlFullDisk, AFailedWriteStopsTheCrawlSaysWhyAndKeepsWhatWasWritten)
{
    // Room is the near-empty file size plus 1.5 MiB; for example, a 2 MiB empty file gives
    // 3,670,016 bytes. That is too little for all 600 pages.
    const qint64 room = EmptyFileSize() + 1536 * 1024;
    // Fails when EmptyFileSize found no file, since its size of 0 leaves room at exactly 1.5 MiB.
    ASSERT_GT(room, 1536 * 1024);
    const QStringList crawl = QStringList{"crawl", FServer.URL("/p/0.html"), "--set", "NumberOfThreads=4"} + LocalServices();

    struct TCase
    {
        const char *What;
        bool NeedsRoot;
    };
    // Two ways to run out of space. A per-process file size limit works for any user; a mounted
    // tmpfs needs root.
    for (const TCase c : {TCase{"largest file the program may write", false}, TCase{"full file system", true}}) {
        SCOPED_TRACE(c.What);
        // Without root, the tmpfs case is reported in gtest's skip style and the loop goes on, so
        // the file size case still runs.
        if (c.NeedsRoot && ::geteuid() != 0) {
            std::cout << "[ SKIPPED  ] " << c.What << ": mounting a small file system needs root\n";
            continue;
        }
        // The results folder follows the documents folder.
        const QString folder = TestHome::DocumentsPath() + "/Varnholt/Quillet/Results";
        // Each case copies its result file into its own folder inside FDir, and the checks below
        // read only that copy.
        const QString kept = FDir.filePath(c.NeedsRoot ? "tmpfs" : "limit");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(kept));
        const QStringList &args = crawl;
        QElapsedTimer clock;
        clock.start();
        TRun r;
        if (!c.NeedsRoot) {
            const rlim_t limit = rlim_t(room);
            // The lambda runs in the child before the program starts, so the limit binds the crawl
            // and not the test.
            r = RunCli(args, 120000, [limit] {
                // Writes beyond the limit fail as on a full disk (with an error, not the signal).
                ::signal(SIGXFSZ, SIG_IGN);
                // Soft and hard limits are equal, so the program cannot raise its own limit back.
                const rlimit l{limit, limit};
                ::setrlimit(RLIMIT_FSIZE, &l);
            });
            // Copied out so that both cases end with the result file at the same kept path.
            QFile::copy(r.out.trimmed().split('\n').last(), kept + "/result.db");
        } else {
            // A small file system over the results folder, seen only by the
            // crawl's process; its file is copied out before it goes.
            QProcess p;
            p.setProcessEnvironment(Environment());
            // Mounts a tmpfs of the given KiB over the results folder, exiting 99 if that fails.
            // It then takes the folder, the program and the kept folder off the arguments and runs
            // the program with the rest. Finally it copies any .db under RESULTS to the kept
            // folder and exits with the program's status.
            const QString script = QStringLiteral(
                "mount -t tmpfs -o size=%1k tmpfs \"$1\" || exit 99; shift; cli=\"$1\"; shift; kept=\"$1\"; shift; "
                "\"$cli\" \"$@\"; rc=$?; "
                "for f in \"$RESULTS\"/*/*.db \"$RESULTS\"/*.db; do [ -f \"$f\" ] && cp \"$f\" \"$kept/result.db\"; done; exit $rc");
            QProcessEnvironment env = Environment();
            env.insert("RESULTS", folder);
            p.setProcessEnvironment(env);
            // unshare -m gives the shell a mount namespace of its own, so the tmpfs vanishes when
            // it exits. The "sh" after the script becomes $0, making the folder $1. Room 3,670,016
            // gives size=3584k.
            p.start("unshare", QStringList{"-m", "sh", "-c", script.arg(room / 1024), "sh", folder, QUILLET_CLI, kept} + args);
            ASSERT_TRUE(p.waitForFinished(120000));
            // 99 is reserved by the script for a failed mount, which must not pass for the
            // program's own status.
            ASSERT_NE(p.exitCode(), 99) << "mount failed: " << p.readAllStandardError().toStdString();
            r.exitCode = p.exitCode();
            r.out = QString::fromUtf8(p.readAllStandardOutput());
            r.err = QString::fromUtf8(p.readAllStandardError());
        }
        // The stop must come well inside the 120 s the run is allowed.
        EXPECT_LT(clock.elapsed(), 90000) << "the stop is bounded";
        // Status 1 marks a failed write, apart from 2 for bad input and 130 for a cancel.
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("The analysis of the website has been stopped: the result file ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("could not be written")) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("successfully finished")) << r.err.toStdString();
        // What was written before the failure opens and reads.
        ASSERT_TRUE(QFile::exists(kept + "/result.db"));
        TResultDBReader db(kept + "/result.db");
        // Between 1 and 599 finished pages: some were kept before the write failed, but not the
        // whole site.
        EXPECT_GT(db.Scalar("SELECT COUNT(*) FROM AnalyseResultURLTable WHERE STATUS = 2").toInt(), 0);
        EXPECT_LT(db.Scalar("SELECT COUNT(*) FROM AnalyseResultURLTable WHERE STATUS = 2").toInt(), 600);
    }
}

TEST(CliCrawlSummary, StatusClassesAndBrokenLinksWithTheirPages)
{
    const QString closed = QString("http://127.0.0.1:%1/gone.html").arg(TTestHTTPServer::ClosedPort());
    TTestHTTPServer site;
    // The start page links to one good page, a redirect, a server error, a closed port, a
    // broken-off answer and 12 missing pages, 18 URLs in all with itself.
    site.Server().Get("/", [&closed](const httplib::Request &, httplib::Response &res) {
        std::string page = "<html><a href=\"/ok.html\">o</a><a href=\"/found\">f</a><a href=\"/error.html\">e</a>"
                           "<a href=\"" + closed.toStdString() + "\">c</a><a href=\"/short.html\">s</a>";
        for (int i = 0; i < 12; ++i)
            page += "<a href=\"/missing-" + std::to_string(i) + ".html\">m</a>";
        res.set_content(page + "</html>", "text/html");
    });
    site.Server().Get("/ok.html", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("<html></html>", "text/html");
    });
    // A bare 302 with no Location header; the crawl still counts it as 3xx.
    site.Server().Get("/found", [](const httplib::Request &, httplib::Response &res) { res.status = 302; });
    site.Server().Get("/error.html", [](const httplib::Request &, httplib::Response &res) { res.status = 500; });
    // An answer that announces 2 GB and breaks off after 54 bytes.
    site.Server().Get("/short.html", [](const httplib::Request &, httplib::Response &res) {
        // The provider writes 54 bytes at offset 0 and returns false on the next call. That ends
        // the answer far short of its announced length.
        res.set_content_provider(size_t(2) * 1024 * 1024 * 1024, "text/html",
                                 [](size_t offset, size_t, httplib::DataSink &sink) {
                                     if (offset > 0)
                                         return false;
                                     sink.write(std::string(54, 's').data(), 54);
                                     return true;
                                 });
    });
    // The pattern matches all twelve "/missing-N.html" links.
    site.Server().Get(R"(/missing-\d+\.html)", [](const httplib::Request &, httplib::Response &res) { res.status = 404; });
    ASSERT_TRUE(site.Start());

    const TRun r = RunCli(QStringList{"crawl", site.URL("/"), "--set", "NumberOfThreads=2", "--set",
                                      "HTTPConnectionRetries=1"} + LocalServices());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString file = r.out.trimmed().split('\n').last();
    // The broken-off answer counts as one without answer, listed with its status and reason.
    EXPECT_TRUE(r.err.contains("URLs by status: 2xx 2, 3xx 1, 4xx 12, 5xx 1, no answer 2\n")) << r.err.toStdString();
    // 15 broken links: 12 × 404, one 500 and two without an answer. Only the first 10 are listed.
    EXPECT_TRUE(r.err.contains("Broken links: 15, the first 10:\n")) << r.err.toStdString();
    // All listed links come from the start page, so exactly the 10 listed entries carry this line.
    EXPECT_EQ(r.err.count("      linked from " + site.URL("/") + "\n"), 10) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("  500  " + site.URL("/error.html") + "\n")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("  no answer  " + closed + "\n")) << r.err.toStdString();
    // The broken-off page is listed with its 200, the word "incomplete", and its reason on the
    // next line.
    EXPECT_TRUE(r.err.contains("  200 incomplete  " + site.URL("/short.html") + "\n      Transferred a partial file"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("\nTime: ")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("\nFile: " + file + "\n")) << r.err.toStdString();
}

TEST(CliCrawlRobotsTxt, TheSettingDecidesWhetherDisallowedPagesAreFetched)
{
    // The counter is atomic because it is written on server threads and read by the test.
    std::atomic<int> privateRequests{0};
    TTestHTTPServer site;
    site.Server().Get("/robots.txt", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("User-agent: *\nDisallow: /private/\n", "text/plain");
    });
    site.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("<html><a href=\"/private/a.html\">a</a><a href=\"/b.html\">b</a></html>", "text/html");
    });
    site.Server().Get("/private/a.html", [&privateRequests](const httplib::Request &, httplib::Response &res) {
        ++privateRequests;
        res.set_content("<html></html>", "text/html");
    });
    site.Server().Get("/b.html", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("<html></html>", "text/html");
    });
    ASSERT_TRUE(site.Start());

    const struct
    {
        const char *Value;
        bool PrivateFetched;
    } cases[] = {{"1", false}, {"0", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Value);
        // Reset for each case, because the same server serves both crawls.
        privateRequests = 0;
        const TRun r = RunCli(QStringList{"crawl", site.URL("/"), "--set", QString("RespectRobotsTxt=") + c.Value} +
                              LocalServices());
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(privateRequests > 0, c.PrivateFetched);
        // Listed in either case; when blocked, with its reason, and neither
        // counted as "no answer" nor listed as a broken link.
        TResultDBReader db(r.out.trimmed().split('\n').last());
        // The disallowed URL gets a row whether or not it was fetched.
        EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseResultURLTable WHERE URL = :URL",
                            {{":URL", site.URL("/private/a.html")}})
                      .toInt(),
                  1);
        // A fetched page has no failure reason. A blocked page stores only "blocked by
        // robots.txt".
        EXPECT_EQ(db.Scalar("SELECT FAILUREREASON FROM AnalyseResultURLTable WHERE URL = :URL",
                            {{":URL", site.URL("/private/a.html")}})
                      .toString(),
                  c.PrivateFetched ? QString() : QString("blocked by robots.txt"));
        // The summary line ends with the blocked count only when the page was blocked. The "no
        // answer" count stays 0 in both cases.
        EXPECT_EQ(r.err.contains(", no answer 0, blocked by robots.txt 1\n"), !c.PrivateFetched) << r.err.toStdString();
        // The private URL never ends a line of standard error, so it is never listed as a broken
        // link.
        EXPECT_FALSE(r.err.contains("/private/a.html\n")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("Broken links: none\n")) << r.err.toStdString();
    }
}

} // namespace
