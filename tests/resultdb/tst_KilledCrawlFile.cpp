// The file of a crawl that never stopped (killed, power cut) lacks the index of
// its link rows, which the crawl builds when it stops. Reading it must cost
// about what reading the finished file costs, and give the same: the export of
// URL and link rows, in both formats, and the reload, on a file of a few
// thousand URLs and links, where counting the links per URL row by reading the
// whole link table each time takes many times longer.

#include "fixtures/uTestResultDatabase.h"
#include "fixtures/uTestServices.h"
#include "engine/uCrawlRecords.h"
#include "engine/uCrawlSession.h"
#include "engine/uDomainCrawler32.h"
#include "resultdb/uResultDBReader.h"
#include "resultdb/uResultListExport.h"
#include "resultdb/uURLHash.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int URLCount = 4000;
const int LinkTargets[] = {1, 7, 131}; // each page links to the pages this far ahead

QString PageURL(int i)
{
    return QStringLiteral("http://127.0.0.1:1/page%1.html").arg(i % URLCount);
}

// URL rows, link rows, and the domain and settings rows a crawl writes first;
// no statistics row (that is written when a crawl stops).
::testing::AssertionResult Fill(const QString &definition)
{
    TDBConnection connection(definition);
    QSqlDatabase &db = connection.Database();
    db.transaction();
    QSqlQuery q(db);
    const auto run = [&q](const QVariantMap &values) {
        for (auto it = values.begin(); it != values.end(); ++it)
            q.bindValue(it.key(), it.value());
        return q.exec();
    };
    if (!q.exec(QStringLiteral("INSERT INTO AnalyseResultDomainTable(DOMAINURL) VALUES ('%1')").arg(PageURL(0))) ||
        !q.exec(QStringLiteral("INSERT INTO AnalyseSettingsTable(ANALYSEURL) VALUES ('%1')").arg(PageURL(0))))
        return ::testing::AssertionFailure() << q.lastError().text().toStdString();
    q.prepare(QStringLiteral("INSERT INTO AnalyseResultURLTable(URL, URLHASH, HTTPSTATUS, STATUS, MIMETYPE, TITLE) "
                             "VALUES (:URL, :H, 200, 2, 'text/html', :T)"));
    for (int i = 0; i < URLCount; ++i)
        if (!run({{":URL", PageURL(i)}, {":H", URLHash(PageURL(i))}, {":T", QStringLiteral("Page %1").arg(i)}}))
            return ::testing::AssertionFailure() << q.lastError().text().toStdString();
    q.prepare(QStringLiteral("INSERT INTO AnalyseResultParentURLTable(PARENTID, URL, PARENTURL, LINKSOURCE, URLHASH) "
                             "VALUES (:P, :URL, :PURL, :S, :H)"));
    for (int i = 0; i < URLCount; ++i)
        for (int ahead : LinkTargets) {
            const QString target = PageURL(i + ahead);
            if (!run({{":P", i + 1}, {":URL", target}, {":PURL", PageURL(i)},
                      {":S", QStringLiteral("<a href=\"%1\">%2</a>").arg(target).arg(ahead)}, {":H", URLHash(target)}}))
                return ::testing::AssertionFailure() << q.lastError().text().toStdString();
        }
    if (!db.commit())
        return ::testing::AssertionFailure() << db.lastError().text().toStdString();
    return ::testing::AssertionSuccess();
}

QByteArray ReadBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class KilledCrawlFile : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Dir = new QTemporaryDir;
        ASSERT_TRUE(Dir->isValid());
        ASSERT_TRUE(CreateResultDatabase(QStringLiteral("KilledCrawl"), Killed(), false));
        ASSERT_TRUE(Fill(QStringLiteral("KilledCrawl")));
        ConnectionDefinitions::Remove(QStringLiteral("KilledCrawl"));
        // The same file as the crawl would have left it had it stopped.
        ASSERT_TRUE(QFile::copy(Killed(), Finished()));
        TResultDBReader db(Finished());
        QSqlQuery q(db.Database());
        for (const TSchemaStatement &statement : ResultDBSchema::FinishingStatements())
            ASSERT_TRUE(q.exec(statement.SQL)) << q.lastError().text().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete Dir;
        Dir = nullptr;
    }
    static QString Killed() { return Dir->filePath(QStringLiteral("killed.db")); }
    static QString Finished() { return Dir->filePath(QStringLiteral("finished.db")); }

    // The export's bytes and its time in ms.
    static std::pair<QByteArray, qint64> Export(const QString &database, TExportContent content, const QString &out)
    {
        QElapsedTimer timer;
        timer.start();
        const TExportResult r = ResultListExport::Export(database, out, content);
        const qint64 ms = timer.elapsed();
        EXPECT_TRUE(r.OK) << r.Error.toStdString();
        return {ReadBytes(out), ms};
    }

    static inline QTemporaryDir *Dir = nullptr;
};

TEST_F(KilledCrawlFile, TheFixtureLacksOnlyTheLinkIndex)
{
    TResultDBReader killed(Killed()), finished(Finished());
    EXPECT_TRUE(killed.HasURLIndex());
    EXPECT_FALSE(killed.HasLinkURLIndex());
    EXPECT_TRUE(finished.HasLinkURLIndex());
    EXPECT_EQ(killed.Scalar("SELECT COUNT(*) FROM AnalyseResultParentURLTable").toInt(),
              URLCount * int(std::size(LinkTargets)));
}

// Same bytes as the finished file's export, in a time of the same order (the
// per-row count took minutes here), with every URL counted as linked from
// each of its pages.
TEST_F(KilledCrawlFile, ExportGivesTheFinishedFilesRowsInLinearTime)
{
    const struct {
        TExportContent content;
        const char *file;
    } cases[] = {{ecURLRows, "urls.csv"}, {ecURLRows, "urls.jsonl"}, {ecLinkRows, "links.csv"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const auto [finished, finishedMs] = Export(Finished(), c.content, Dir->filePath(QStringLiteral("f-") + c.file));
        const auto [killed, killedMs] = Export(Killed(), c.content, Dir->filePath(QStringLiteral("k-") + c.file));
        ASSERT_FALSE(finished.isEmpty());
        EXPECT_TRUE(killed == finished) << "the killed crawl's export differs";
        EXPECT_LT(killedMs, 4 * finishedMs + 3000) << "finished " << finishedMs << " ms, killed " << killedMs << " ms";
    }
    // Every page is linked from three pages: the counts are not all zero.
    const QByteArray csv = ReadBytes(Dir->filePath(QStringLiteral("k-urls.csv")));
    const QByteArray jsonl = ReadBytes(Dir->filePath(QStringLiteral("k-urls.jsonl")));
    EXPECT_EQ(jsonl.count("\"REFERRINGLINKS\":3,"), URLCount) << jsonl.left(400).toStdString();
    EXPECT_EQ(csv.count("\r\n"), URLCount + 1);
}

TEST_F(KilledCrawlFile, ReloadGivesTheFinishedFilesRecords)
{
    std::vector<QStringList> loaded;
    std::vector<qint64> times;
    for (const QString &file : {Finished(), Killed()}) {
        SCOPED_TRACE(file.toStdString());
        TTestServices services;
        QElapsedTimer timer;
        timer.start();
        services.Session().Reload(file);
        QCoreApplication::sendPostedEvents();
        times.push_back(timer.elapsed());
        const TResultURLDictionary &records = *services.Crawler().ResultURLDictionary;
        QStringList urls;
        for (qsizetype i = 0; i < records.Count(); ++i)
            urls << records.At(i)->URL;
        EXPECT_EQ(urls.size(), URLCount);
        loaded.push_back(urls);
    }
    EXPECT_EQ(loaded[0], loaded[1]);
    EXPECT_LT(times[1], 4 * times[0] + 3000) << "finished " << times[0] << " ms, killed " << times[1] << " ms";
}

// The detail windows' and reports' lookups and the result view's counts give
// the same on both files.
TEST_F(KilledCrawlFile, ReaderLookupsGiveTheSameAnswers)
{
    TResultDBReader killed(Killed()), finished(Finished());
    EXPECT_EQ(killed.ReferringLinkCounts(), finished.ReferringLinkCounts());
    for (int i : {0, 1, URLCount / 2, URLCount - 1}) {
        SCOPED_TRACE(i);
        const auto k = killed.LinkRowsTo(PageURL(i), {"PARENTURL", "LINKSOURCE"});
        EXPECT_EQ(k, finished.LinkRowsTo(PageURL(i), {"PARENTURL", "LINKSOURCE"}));
        EXPECT_EQ(k.size(), std::size(LinkTargets));
    }
}

} // namespace
