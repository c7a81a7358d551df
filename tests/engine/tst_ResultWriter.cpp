// The crawl's result writer on a real result database: what the workers hand
// over arrives complete and in order, other connections see it while the crawl
// runs, failures are logged under the worker's thread number and end the
// writing, and nothing waits forever when the database is missing.

#include "resultdb/uResultDBReader.h"
#include "engine/uResultWriter.h"
#include "fixtures/uTestResultDatabase.h"
#include "support/TestResults.h"

#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// Each case drives one TResultWriter against the fixture's database: the test calls start(), uses
// InsertURLRow where it needs a row ID back at once, and hands whole pages to Submit. Results are
// read through a separate TResultDBReader on FFile, mostly after the writer's scope ends or Finish
// returns, which the tests rely on to complete the submitted pages. The visibility case instead
// polls while the writer is still alive. Logged errors are collected as text lines under a lock,
// so the logger may run on a thread other than the one reading them.
const QString &Definition = TestResultDatabaseDefinition;

class ResultWriter : public TResultDatabaseTest
{
protected:
    // The returned closure captures this, so it must not outlive the fixture; each error becomes
    // exactly one line through EngineErrorLine.
    TResultWriter::TLog Logger()
    {
        return [this](const TEngineError &error) {
            std::lock_guard<std::mutex> lock(FLogLock);
            FLog << EngineErrorLine(error);
        };
    }
    // Returns a copy taken under the lock, so a caller can inspect it while the writer may still
    // be logging.
    QStringList LogLines()
    {
        std::lock_guard<std::mutex> lock(FLogLock);
        return FLog;
    }

    // Builds a page with only link rows, each carrying the parent id and url; e.g. links 3 gives
    // children url/link0, url/link1 and url/link2, and links 0 gives none. Source and Update stay
    // empty.
    static TPageWrite Page(const QString &tid, qint32 id, const QString &url, int links)
    {
        TPageWrite page;
        page.Tid = tid;
        for (int i = 0; i < links; ++i)
            page.LinkRows.push_back({id, url + QStringLiteral("/link%1").arg(i), url});
        return page;
    }

    // Guards FLog, which both Logger's closures and LogLines touch.
    std::mutex FLogLock;
    QStringList FLog;
};

TEST_F(ResultWriter, EverythingHandedOverArrivesWithItsExactValues)
{
    // Quotes, a semicolon, comment dashes, non-ASCII text and 100000 more characters must all come
    // back unchanged.
    const QString longTitle = QStringLiteral("ü'\";--") + QString(100000, QLatin1Char('t'));
    const QString first = QStringLiteral("http://127.0.0.1/first");
    const QString second = QStringLiteral("http://127.0.0.1/second?a='b'");
    {
        TResultWriter writer(Definition, Logger());
        writer.start();
        ASSERT_TRUE(writer.Available());
        const TResult<qint32> firstInserted = writer.InsertURLRow(first, QStringLiteral("<a href=\"first\">"));
        ASSERT_TRUE(Succeeded(firstInserted));
        const qint32 firstID = firstInserted.Value();
        ASSERT_GT(firstID, 0);
        const TResult<qint32> secondID = writer.InsertURLRow(second, QStringLiteral("<a href=\"second\">"));
        ASSERT_TRUE(Succeeded(secondID));
        ASSERT_GT(secondID.Value(), firstID);

        // The first page: more link rows than one block, its source and its row found by ID.
        TPageWrite page = Page(QStringLiteral("11"), firstID, first, TURLRowWriter::LinkRowsPerBlock + 7);
        page.Source = QStringLiteral("<html>source</html>");
        page.SourceParentID = firstID;
        page.SourceURL = first;
        page.Update.emplace();
        page.Update->ID = firstID;
        page.Update->URL = first;
        page.Update->Values = {{"STATUS", 2}, {"HTTPSTATUS", 200}, {"TITLE", longTitle}};
        writer.Submit(std::move(page));
        // The second row is found by its URL alone.
        TPageWrite byURL = Page(QStringLiteral("12"), -1, second, 0);
        byURL.Update.emplace();
        byURL.Update->URL = second;
        byURL.Update->Values = {{"STATUS", 2}, {"HTTPSTATUS", 404}, {"TITLE", QString()}};
        writer.Submit(std::move(byURL));
    }
    // The writer was destroyed at the closing brace, so both pages must be written by now; an
    // empty log means no step failed.
    EXPECT_TRUE(LogLines().isEmpty()) << LogLines().join('\n').toStdString();
    TResultDBReader db(FFile);
    const auto rows = db.Rows("SELECT URL, STATUS, HTTPSTATUS, TITLE FROM AnalyseResultURLTable ORDER BY ID");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value("URL").toString(), first);
    EXPECT_EQ(rows[0].value("STATUS").toInt(), 2);
    EXPECT_EQ(rows[0].value("HTTPSTATUS").toInt(), 200);
    EXPECT_EQ(rows[0].value("TITLE").toString(), longTitle);
    EXPECT_EQ(rows[1].value("URL").toString(), second);
    EXPECT_EQ(rows[1].value("HTTPSTATUS").toInt(), 404);
    const auto links = db.Rows("SELECT URL, PARENTURL FROM AnalyseResultParentURLTable ORDER BY ID");
    // All LinkRowsPerBlock + 7 rows must arrive, and the last one, with index LinkRowsPerBlock +
    // 6, shows that the rows past a full block are not dropped.
    ASSERT_EQ(links.size(), size_t(TURLRowWriter::LinkRowsPerBlock + 7));
    EXPECT_EQ(links.back().value("URL").toString(), first + QStringLiteral("/link%1").arg(TURLRowWriter::LinkRowsPerBlock + 6));
    EXPECT_EQ(links.back().value("PARENTURL").toString(), first);
    EXPECT_EQ(db.Scalar("SELECT URLSOURCE FROM AnalyseResultURLSourceTable").toString(), "<html>source</html>");
}

TEST_F(ResultWriter, OtherConnectionsSeeTheRowsWhileTheCrawlRuns)
{
    TResultWriter writer(Definition, Logger());
    writer.start();
    const TResult<qint32> id = writer.InsertURLRow(QStringLiteral("http://127.0.0.1/"), QStringLiteral("<a>"));
    ASSERT_TRUE(Succeeded(id));
    ASSERT_GT(id.Value(), 0);
    writer.Submit(Page(QStringLiteral("7"), 1, QStringLiteral("http://127.0.0.1/"), 3));
    TResultDBReader db(FFile);
    int seen = 0;
    // Polls every 50 ms for up to 10 s through another connection while the writer is alive, so
    // the three link rows must become visible before the writer ends.
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired() && seen < 3; QThread::msleep(50)) {
        seen = db.Scalar("SELECT COUNT(*) FROM AnalyseResultParentURLTable").toInt();
    }
    EXPECT_EQ(seen, 3);
    // Submit added no URL row here, since the page has no Update; the one row comes from
    // InsertURLRow.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseResultURLTable").toInt(), 1);
}

// A write that fails (here a row the file refuses; on a full disk every one)
// ends the writing: the crawl is told once, later pages are dropped and new
// rows refused with the same reason, so that nothing goes on as if recorded.
TEST_F(ResultWriter, AFailedWriteIsLoggedUnderTheWorkersThreadNumberAndEndsTheWriting)
{
    {
        // The constraint is added through its own connection, closed before the writer starts, and
        // makes the database reject any link row whose URL contains 'refused'.
        TDBConnection connection(Definition);
        QSqlQuery query(connection.Database());
        ASSERT_TRUE(query.exec("ALTER TABLE AnalyseResultParentURLTable ADD CONSTRAINT NOBAD "
                               "CHECK (URL NOT CONTAINING 'refused')"));
    }
    QStringList failures;
    std::mutex failuresLock;
    {
        TResultWriter writer(Definition, Logger(), [&](const QString &reason) {
            std::lock_guard<std::mutex> lock(failuresLock);
            failures << reason;
        });
        writer.start();
        const TResult<qint32> inserted = writer.InsertURLRow(QStringLiteral("http://127.0.0.1/"), QStringLiteral("<a>"));
        ASSERT_TRUE(Succeeded(inserted));
        const qint32 id = inserted.Value();
        ASSERT_GT(id, 0);
        TPageWrite page;
        page.Tid = QStringLiteral("4242");
        for (int i = 0; i < 5; ++i)
            page.LinkRows.push_back({id, QStringLiteral("http://127.0.0.1/%1%2").arg(i == 3 ? "refused" : "ok").arg(i),
                                     QStringLiteral("http://127.0.0.1/")});
        page.Update.emplace();
        page.Update->ID = id;
        page.Update->URL = QStringLiteral("http://127.0.0.1/");
        page.Update->Values = {{"STATUS", 2}};
        writer.Submit(std::move(page));
        // A later page and a later new row: neither is written.
        TPageWrite later = Page(QStringLiteral("4243"), id, QStringLiteral("http://127.0.0.1/later"), 3);
        writer.Submit(std::move(later));
        // The failure happens on the writer's side, so the test waits up to 20 s for Failure() to
        // become non-empty.
        const QDeadlineTimer deadline(20000);
        while (writer.Failure().isEmpty() && !deadline.hasExpired())
            QThread::msleep(5);
        ASSERT_FALSE(writer.Failure().isEmpty());
        // After a failure, a new row is refused with the same text that Failure() reports.
        const TResult<qint32> refused = writer.InsertURLRow(QStringLiteral("http://127.0.0.1/new"), QStringLiteral("<a>"));
        EXPECT_FALSE(refused.Ok());
        EXPECT_EQ(refused.Error(), writer.Failure());
    }
    // The callback fires once, even though the later page and the refused insert also met the
    // ended writer.
    ASSERT_EQ(failures.size(), 1) << failures.join('\n').toStdString();
    EXPECT_TRUE(failures[0].contains("NOBAD")) << failures[0].toStdString();
    // The failed statement: the query's error line, then the step's own line.
    const QStringList log = LogLines();
    ASSERT_EQ(log.size(), 2) << log.join('\n').toStdString();
    // The page's Tid, 4242, appears in brackets in both lines.
    EXPECT_TRUE(log[0].startsWith("CoreEngine Error 100120 - [4242] - ")) << log[0].toStdString();
    EXPECT_TRUE(log[0].endsWith(" | QSqlQuery")) << log[0].toStdString();
    EXPECT_TRUE(log[1].startsWith("CoreEngine Error 100020 (AddItemToDataBase - Insert AnalyseResultParentURLTable) - [4242] - "))
        << log[1].toStdString();
    // The step's line ends with the refused child URL and then its parent URL.
    EXPECT_TRUE(log[1].endsWith(" | http://127.0.0.1/refused3 | http://127.0.0.1/")) << log[1].toStdString();
    // What was written before the failure is kept.
    TResultDBReader db(FFile);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseResultParentURLTable").toInt(), 4);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseResultURLTable").toInt(), 1);
    // The page's STATUS update is not applied, so the value of the earlier InsertURLRow stays.
    EXPECT_EQ(db.Scalar("SELECT STATUS FROM AnalyseResultURLTable").toInt(), 0);
}

TEST_F(ResultWriter, WithoutItsDatabaseNothingWaitsForever)
{
    // Points the definition at a file inside a directory that does not exist, so the connection
    // cannot open it.
    DefineResultDatabase(Definition, FDir.filePath(QStringLiteral("missing/none.db")));
    int failures = 0;
    TResultWriter writer(Definition, Logger(), [&failures](const QString &) { ++failures; });
    writer.start();
    EXPECT_FALSE(writer.Available());
    const TResult<qint32> id = writer.InsertURLRow(QStringLiteral("http://127.0.0.1/"), QStringLiteral("<a>"));
    EXPECT_FALSE(id.Ok());
    EXPECT_FALSE(id.Error().isEmpty());
    // Twice MaxQueuedPages submissions: these calls and Finish must all return, even though
    // nothing ever drains the queue into a database.
    for (int i = 0; i < int(TResultWriter::MaxQueuedPages) * 2; ++i)
        writer.Submit(Page(QStringLiteral("1"), 1, QStringLiteral("http://127.0.0.1/"), 2));
    writer.Finish();
    const QStringList log = LogLines();
    // Only the connection error is logged; the dropped pages and the refused insert add no lines.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("CoreEngine Error 100100 - [")) << log[0].toStdString();
    EXPECT_TRUE(log[0].endsWith(" | TDBConnection")) << log[0].toStdString();
    EXPECT_EQ(failures, 1) << "a file that cannot be opened is a failed write";
}

TEST_F(ResultWriter, ManyWorkersAtOnceGetDistinctRowsAndLoseNothing)
{
    // Four workers with 150 URLs each give 600 URL rows, and 5 links each give 3000 link rows.
    constexpr int Workers = 4, URLsEach = 150, LinksEach = 5;
    std::vector<std::vector<qint32>> ids(Workers);
    {
        TResultWriter writer(Definition, Logger());
        writer.start();
        std::vector<std::thread> threads;
        for (int w = 0; w < Workers; ++w)
            threads.emplace_back([&, w] {
                for (int i = 0; i < URLsEach; ++i) {
                    const QString url = QStringLiteral("http://127.0.0.1/w%1/%2").arg(w).arg(i);
                    // A failed insert is recorded as -1, which the EXPECT_GT below catches; the
                    // page is still submitted with that id.
                    const qint32 id = writer.InsertURLRow(url, QStringLiteral("<a>")).ValueOr(-1);
                    // Each worker writes only its own inner vector, so the threads need no lock
                    // here.
                    ids[size_t(w)].push_back(id);
                    writer.Submit(Page(QString::number(w), id, url, LinksEach));
                }
            });
        for (std::thread &thread : threads)
            thread.join();
    }
    std::set<qint32> distinct;
    for (const auto &list : ids)
        for (const qint32 id : list) {
            EXPECT_GT(id, 0);
            distinct.insert(id);
        }
    // 600 distinct IDs means no two concurrent inserts received the same ID.
    EXPECT_EQ(distinct.size(), size_t(Workers * URLsEach));
    TResultDBReader db(FFile);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseResultURLTable").toInt(), Workers * URLsEach);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseResultParentURLTable").toInt(), Workers * URLsEach * LinksEach);
    EXPECT_TRUE(LogLines().isEmpty());
}

} // namespace
