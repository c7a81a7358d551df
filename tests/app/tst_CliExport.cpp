// quillet-cli export as a user runs it, on the result database of a real crawl
// of a site served on 127.0.0.1; and the reference databases the program puts
// into the settings folder when it starts.

#include "uCliRun.h"
#include "settings/uReferenceDatabases.h"
#include "resultdb/uResultDBReader.h"
#include "resultdb/uResultListExport.h"
#include "resultdb/uURLRowStatements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray ReadBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString SettingsFolder() { return TestHome::DocumentsPath() + "/Varnholt/Quillet/"; }

// What the rows of a result database amount to. (Opening a Firebird file
// updates its header page, so the file's bytes change even on a read.)
QString RowsFingerprint(const QString &file)
{
    TResultDBReader db(file);
    QStringList parts;
    for (const char *sql : {"SELECT COUNT(*) || '/' || MAX(ID) FROM AnalyseResultURLTable",
                            "SELECT COUNT(*) || '/' || MAX(ID) FROM AnalyseResultParentURLTable",
                            "SELECT GEN_ID(genID, 0) FROM RDB$DATABASE"})
        parts << db.Scalar(sql).toString();
    return parts.join(' ');
}

class CliExport : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        TTestHTTPServer server;
        server.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><head><title>Start, \"quoted\" – ä</title></head><body><a href=\"/a.html\">a</a>"
                            "</body></html>",
                            "text/html; charset=UTF-8");
        });
        server.Server().Get("/a.html", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><head><title>A</title></head><body><a href=\"/\">home</a></body></html>",
                            "text/html; charset=UTF-8");
        });
        ASSERT_TRUE(server.Start());
        const TRun crawl = RunCli(QStringList{"crawl", server.URL("/"), "--set", "NumberOfThreads=2"} + LocalServices());
        ASSERT_EQ(crawl.exitCode, 0) << crawl.err.toStdString();
        Database = new QString(crawl.out.trimmed().split('\n').last());
        ASSERT_TRUE(QFileInfo::exists(*Database));
    }
    static void TearDownTestSuite()
    {
        delete Database;
        Database = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

    static QString *Database;
    QTemporaryDir FDir;
};

QString *CliExport::Database = nullptr;

TEST_F(CliExport, WritesTheFileAndPrintsItsPathLast)
{
    qint64 urlRows = 0, linkRows = 0;
    {
        // Closed again before the program runs: the embedded engine of one
        // process keeps others out of a file it has open.
        TResultDBReader db(*Database);
        urlRows = db.URLRowCount();
        linkRows = db.Scalar("SELECT COUNT(*) FROM AnalyseResultParentURLTable").toLongLong();
    }
    ASSERT_EQ(urlRows, 2);
    struct Case {
        const char *what;
        QStringList args; // after the database
        const char *file;
        qint64 lines; // records, the header row included
        const char *firstLine;
    };
    const Case cases[] = {
        {"CSV", {"--out", FDir.filePath("urls.csv")}, "urls.csv", urlRows + 1, "ID,URL,MIMETYPE,HTTPSTATUS,TITLE,"},
        {"JSON Lines", {"--out=" + FDir.filePath("urls.JSONL")}, "urls.JSONL", urlRows, "{\"ANALYSISTIME\":"},
        {"link rows", {"--links", "--out", FDir.filePath("links.csv")}, "links.csv", linkRows + 1,
         "ID,PAGEID,PAGE,TARGET,LINKSOURCE\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TRun r = RunCli(QStringList{"export", *Database} + c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.trimmed().split('\n').last(), FDir.filePath(c.file));
        const QByteArray bytes = ReadBytes(FDir.filePath(c.file));
        EXPECT_TRUE(bytes.startsWith(c.firstLine)) << bytes.left(80).toStdString();
        EXPECT_EQ(bytes.count('\n'), c.lines) << "no text of this crawl holds a line break";
    }
    EXPECT_TRUE(ReadBytes(FDir.filePath("urls.csv")).contains(",\"Start, \"\"quoted\"\" – ä\","));
}

TEST_F(CliExport, WrongInputGivesExitStatusTwoAndNoFile)
{
    const QString out = FDir.filePath("out.csv");
    const struct {
        const char *what;
        QStringList args;
        const char *message;
    } cases[] = {
        {"no --out", {"export", *Database}, "Usage: quillet-cli export"},
        {"no database", {"export", "--out", out}, "Usage: quillet-cli export"},
        {"unknown file type", {"export", *Database, "--out", FDir.filePath("out.xlsx")}, "is not known"},
        {"missing database", {"export", FDir.filePath("missing.db"), "--out", out}, "does not exist"},
        {"unknown argument", {"export", *Database, "--out", out, "--fast"}, "Unknown argument: --fast"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TRun r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_TRUE(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(CliExport, AnUnwritableFolderOrAFullDiskLeavesNoPartialFile)
{
    // A crawl big enough that its export outgrows the file size the process
    // may write, a size that still leaves the database engine its own files.
    const qint64 limitBytes = 6 * 1024 * 1024;
    const QString big = FDir.filePath("big.db");
    ASSERT_TRUE(QFile::copy(*Database, big));
    {
        TResultDBReader db(big);
        ASSERT_TRUE(db.Database().transaction());
        QSqlQuery q(db.Database());
        ASSERT_TRUE(q.prepare(URLRowStatements::NewURLRowStatement(false)));
        for (int i = 0; i < 2000; ++i) {
            URLRowStatements::BindNewURLRow(
                q, QStringLiteral("http://127.0.0.1:1/bulk/%1/%2.html").arg(i).arg(QString(4000, 'x')), QString(), 0);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        ASSERT_TRUE(db.Database().commit());
    }
    const QString outFolder = FDir.filePath("out");
    ASSERT_TRUE(QDir().mkpath(outFolder));
    const auto smallDisk = [limitBytes] {
        // Writes beyond the limit fail as on a full disk (with an error, not the signal).
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(limitBytes), rlim_t(limitBytes)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    struct Case {
        const char *what;
        QString out;
        std::function<void()> childSetup;
    };
    const Case cases[] = {
        {"folder that does not exist", outFolder + "/missing/list.csv", {}},
        {"folder that is a file", big + "/list.csv", {}},
        {"disk full", outFolder + "/list.jsonl", smallDisk},
    };
    const QString before = RowsFingerprint(big);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TRun r = RunCli({"export", big, "--out", c.out}, 120000, c.childSetup);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("cannot be written")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.out)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(c.out));
    }
    EXPECT_TRUE(QDir(outFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << "no temporary file left";
    // The same export without the limit succeeds, so the limit was what failed it.
    const TRun ok = RunCli({"export", big, "--out", outFolder + "/list.jsonl"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_GT(QFileInfo(outFolder + "/list.jsonl").size(), limitBytes);
    EXPECT_EQ(RowsFingerprint(big), before) << "the result database is not written";
}

// Ctrl-C or SIGTERM during an export, a report or an audit. The signal is made to wait,
// blocked, before the program starts (a blocked signal stays pending across
// exec), so that it is there whatever the program is doing when it looks.
TEST_F(CliExport, AnInterruptStopsAnExportAReportOrAnAuditAndLeavesNoFile)
{
    struct Case {
        const char *what;
        QStringList args;
        QString out;
        int signal;
    };
    const QString folder = FDir.filePath("interrupted");
    ASSERT_TRUE(QDir().mkpath(folder));
    const Case cases[] = {
        {"URL rows, Ctrl-C", {"export", *Database, "--out", folder + "/urls.csv"}, folder + "/urls.csv", SIGINT},
        {"link rows, SIGTERM", {"export", *Database, "--links", "--out", folder + "/links.jsonl"}, folder + "/links.jsonl", SIGTERM},
        {"analysis report, Ctrl-C", {"report", "analysis", *Database, "--out", folder + "/a.pdf"}, folder + "/a.pdf", SIGINT},
        {"domain report as pictures, SIGTERM", {"report", "domain", *Database, "--out", folder + "/d.jpg"}, folder + "/d.jpg", SIGTERM},
        {"audit, Ctrl-C", {"audit", *Database, "--format", "csv"}, QString(), SIGINT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int signal = c.signal;
        const TRun r = RunCli(c.args, 120000, [signal] {
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, signal);
            sigprocmask(SIG_BLOCK, &set, nullptr);
            ::raise(signal);
        });
        EXPECT_EQ(r.exitCode, 130) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("cancelled")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
            << QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(", ").toStdString();
    }
}

// A redirecting URL is exported with its own status and without the target's
// page; its target is a URL of its own, linked from it through the redirect.
TEST(CliExportRedirects, RedirectsAreURLsOfTheirOwn)
{
    TTestHTTPServer site;
    site.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("<html><title>Start</title><a href=\"/old\">o</a></html>", "text/html");
    });
    site.Server().Get("/old", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/mid", 301); });
    site.Server().Get("/mid", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/page.html", 302); });
    site.Server().Get("/page.html", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("<html><title>Target</title></html>", "text/html");
    });
    ASSERT_TRUE(site.Start());
    const TRun crawl = RunCli(QStringList{"crawl", site.URL("/"), "--set", "NumberOfThreads=2"} + LocalServices());
    ASSERT_EQ(crawl.exitCode, 0) << crawl.err.toStdString();
    EXPECT_TRUE(crawl.err.contains("URLs by status: 2xx 2, 3xx 2,")) << crawl.err.toStdString();
    const QString database = crawl.out.trimmed().split('\n').last();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(RunCli({"export", database, "--out", dir.filePath("urls.csv")}).exitCode, 0);
    ASSERT_EQ(RunCli({"export", database, "--links", "--out", dir.filePath("links.csv")}).exitCode, 0);
    // URL rows: ID,URL,MIMETYPE,HTTPSTATUS,TITLE,...
    const QString urls = QString::fromUtf8(ReadBytes(dir.filePath("urls.csv")));
    EXPECT_TRUE(urls.contains("," + site.URL("/old") + ",,301,,")) << urls.toStdString();
    EXPECT_TRUE(urls.contains("," + site.URL("/mid") + ",,302,,")) << urls.toStdString();
    EXPECT_TRUE(urls.contains("," + site.URL("/page.html") + ",text/html,200,Target,")) << urls.toStdString();
    // Link rows: ID,PAGEID,PAGE,TARGET,LINKSOURCE
    const QString links = QString::fromUtf8(ReadBytes(dir.filePath("links.csv")));
    EXPECT_TRUE(links.contains("," + site.URL("/old") + "," + site.URL("/mid") + ",HTTP 301 Location: " +
                               site.URL("/mid") + "\r\n"))
        << links.toStdString();
    EXPECT_TRUE(links.contains("," + site.URL("/mid") + "," + site.URL("/page.html") + ",HTTP 302 Location: " +
                               site.URL("/page.html") + "\r\n"))
        << links.toStdString();
}

// Every start puts the delivered reference databases into the settings folder
// when they are missing there, and says which one cannot be read.
TEST_F(CliExport, StartUpCopiesTheReferenceDatabasesAndReportsADamagedOne)
{
    for (const QString &name : ReferenceDatabases::FileNames())
        QFile::remove(SettingsFolder() + name);
    const TRun first = RunCli({"export", *Database, "--out", FDir.filePath("a.csv")});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_FALSE(first.err.contains("Warning")) << first.err.toStdString();
    const QString delivered = QFileInfo(QStringLiteral(QUILLET_CLI)).absolutePath();
    for (const QString &name : ReferenceDatabases::FileNames()) {
        SCOPED_TRACE(name.toStdString());
        // Read-only databases: reading them at start-up changes no byte.
        EXPECT_EQ(ReadBytes(SettingsFolder() + name), ReadBytes(delivered + "/" + name));
    }

    // A damaged file stays (it may be the user's); the program says what is wrong and goes on.
    {
        QFile damaged(SettingsFolder() + ReferenceDatabases::HTMLTagDB);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(30000, 'x'));
    }
    const TRun second = RunCli({"export", *Database, "--out", FDir.filePath("b.csv")});
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.err.contains("Warning: The reference database \"" + SettingsFolder() + "HTMLTagDB.db\" cannot be read"))
        << second.err.toStdString();
    QFile::remove(SettingsFolder() + ReferenceDatabases::HTMLTagDB);
}

} // namespace
