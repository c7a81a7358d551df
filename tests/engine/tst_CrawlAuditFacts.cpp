// What a whole crawl stores of every URL row for the site audit: the key of
// the page's body, the titles of its head, its description tags and its click
// depth from the start page, checked in the result file.

#include "audit/uClickDepth.h"
#include "engine/uDomainCrawler32.h"
#include "engine/uStoredClickDepths.h"
#include "fixtures/uCrawlRunner.h"
#include "fixtures/uLoopbackServices.h"
#include "fixtures/uTestHTTPServer.h"
#include "fixtures/uTestServices.h"
#include "resultdb/uConnectionDefinitions.h"
#include "resultdb/uResultDBReader.h"
#include "settings/uAppSettingsObject.h"
#include "support/TestHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <map>

namespace {

// Two pages send this body byte for byte.
const char SameBody[] = "<html><head><title>Same</title></head><body><p>Twins</p></body></html>";

// Page path -> body, all text/html.
const std::map<std::string, std::string> Pages = {
    {"/",
     "<html><head><title>Start</title><meta name=\"description\" content=\"Start page\"></head><body>"
     "<a href=\"/a.html\">a</a> <a href=\"/c.html\">shortcut to c</a> <a href=\"/same-1.html\">1</a>"
     "<a href=\"/same-2.html\">2</a> <a href=\"/two-titles.html\">t</a> <a href=\"/svg-title.html\">s</a>"
     "<a href=\"/no-head-end.html\">h</a> <a href=\"/head-end-after-body.html\">e</a>"
     "<a href=\"/no-title.html\">n</a> <a href=\"/descriptions.html\">d</a>"
     "<a href=\"/moved\">m</a> <a href=\"/missing.html\">x</a> <img src=\"/logo.png\"></body></html>"},
    {"/a.html", "<html><head><title>A</title></head><body><a href=\"/b.html\">b</a></body></html>"},
    {"/b.html", "<html><head><title>B</title></head><body><a href=\"/c.html\">c</a></body></html>"},
    {"/c.html", "<html><head><title>C</title></head><body>The end</body></html>"},
    {"/same-1.html", SameBody},
    {"/same-2.html", SameBody},
    {"/two-titles.html", "<html><HEAD><title>One</title><TITLE lang=\"en\">Two</TITLE></HEAD><body></body></html>"},
    {"/svg-title.html", "<html><head><title>Page</title></head><body><svg><title>Icon</title></svg></body></html>"},
    // Without "</head>" the head ends at "<body".
    {"/no-head-end.html", "<html><head><title>Page</title>\n<body class=\"x\"><svg><title>Icon</title></svg></body></html>"},
    // Where the page has "</head>", that alone ends the head, even after "<body".
    {"/head-end-after-body.html",
     "<html><head><title>One</title><body><title>Two</title></head><svg><title>Icon</title></svg></body></html>"},
    {"/no-title.html", "<html><head><titles>no title tag</titles></head><body><p>Nothing</p></body></html>"},
    {"/descriptions.html",
     "<html><head><title>D</title><meta name=\"description\" content=\"one\"><META CONTENT=\"two\" "
     "NAME=\"Description\"><meta name=\"keywords\" content=\"three\"><meta http-equiv=\"description\" "
     "content=\"four\"></head><body></body></html>"},
    {"/only-via-redirect.html", "<html><head><title>Target</title></head><body></body></html>"},
};

qint64 FirstEightBytesOfSHA1(const QByteArray &bytes)
{
    return qFromBigEndian<qint64>(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).constData());
}

class CrawlAuditFacts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        FServices = std::make_unique<TTestServices>();
        AppSettings->FNumberOfThreads = 3;
        AppSettings->FThreadCreationDelay = 0;
        UseLoopbackServices(*AppSettings);
        FCrawler = &FServices->Crawler();
        auto &s = FSite.Server();
        for (const auto &[path, body] : Pages)
            s.Get(path, [body](const httplib::Request &, httplib::Response &res) { res.set_content(body, "text/html"); });
        s.Get("/logo.png", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(std::string("\x89PNG\r\n\x1a\n", 8), "image/png");
        });
        s.Get("/moved", [](const httplib::Request &, httplib::Response &res) {
            res.set_redirect("/only-via-redirect.html", 301);
        });
        s.Get("/missing.html", [](const httplib::Request &, httplib::Response &res) {
            res.status = 404;
            res.set_content("<html><head><title>Gone</title></head></html>", "text/html");
        });
        ASSERT_TRUE(FSite.Start());
    }
    void TearDown() override
    {
        FServices.reset();
        FCrawler = nullptr;
    }

    // The audit's columns of every URL row by its URL.
    std::map<QString, QVariantMap> RowsByURL(const QString &file)
    {
        TResultDBReader db(file);
        std::map<QString, QVariantMap> rows;
        for (const QVariantMap &r :
             db.Rows("SELECT ID, URL, BODYHASH, TITLECOUNT, DESCRIPTIONCOUNT, CLICKDEPTH FROM AnalyseResultURLTable"))
            rows[r["URL"].toString()] = r;
        return rows;
    }

    TTestHTTPServer FSite;
    std::unique_ptr<TTestServices> FServices;
    TDomainCrawler *FCrawler = nullptr;
};

// -1 stands for NULL.
int IntOrNull(const QVariant &value)
{
    return value.isNull() ? -1 : value.toInt();
}

TEST_F(CrawlAuditFacts, EveryRowHasItsPageFactsAndClickDepth)
{
    TCrawlRunner runner(*FCrawler);
    ASSERT_TRUE(runner.Run(FSite.URL("/")));
    const auto rows = RowsByURL(FCrawler->FResultDataBaseFileName);

    const struct {
        const char *path;
        int titles, descriptions, depth; // -1: NULL
        bool bodyHash;                   // false: NULL
    } expected[] = {
        {"/", 1, 1, 0, true},
        {"/a.html", 1, 0, 1, true},
        {"/b.html", 1, 0, 2, true},
        {"/c.html", 1, 0, 1, true}, // the shortcut from the start, not a -> b -> c
        {"/same-1.html", 1, 0, 1, true},
        {"/same-2.html", 1, 0, 1, true},
        {"/two-titles.html", 2, 0, 1, true},
        {"/svg-title.html", 1, 0, 1, true},
        {"/no-head-end.html", 1, 0, 1, true},
        {"/head-end-after-body.html", 2, 0, 1, true},
        {"/no-title.html", 0, 0, 1, true},
        {"/descriptions.html", 1, 2, 1, true},
        {"/moved", -1, -1, 1, false},                  // a redirect is not read as a page
        {"/only-via-redirect.html", 1, 0, 2, true},    // one more than the redirect
        {"/missing.html", -1, -1, 1, false},           // a 404 page is not read
        {"/logo.png", -1, -1, 1, false},               // no HTML
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.path);
        const auto it = rows.find(FSite.URL(e.path));
        ASSERT_NE(it, rows.end());
        const QVariantMap &r = it->second;
        EXPECT_EQ(IntOrNull(r["TITLECOUNT"]), e.titles);
        EXPECT_EQ(IntOrNull(r["DESCRIPTIONCOUNT"]), e.descriptions);
        EXPECT_EQ(IntOrNull(r["CLICKDEPTH"]), e.depth);
        EXPECT_EQ(!r["BODYHASH"].isNull(), e.bodyHash);
    }
    EXPECT_EQ(rows.size(), std::size(expected));

    // Equal bodies share their key, which is that of the bytes as sent.
    const auto hash = [&](const char *path) { return rows.at(FSite.URL(path))["BODYHASH"].toLongLong(); };
    EXPECT_EQ(hash("/same-1.html"), hash("/same-2.html"));
    EXPECT_EQ(hash("/same-1.html"), FirstEightBytesOfSHA1(SameBody));
    EXPECT_NE(hash("/a.html"), hash("/same-1.html"));
    EXPECT_EQ(hash("/a.html"), FirstEightBytesOfSHA1(QByteArray::fromStdString(Pages.at("/a.html"))));
}

// The depths worked out again on the finished file: a row only known from
// elsewhere (no link row names it) keeps NULL, and its own links lead nowhere
// new. A file without URLHASH (written before it existed) gives the same graph.
TEST_F(CrawlAuditFacts, RowsNothingLinksToKeepNoDepth)
{
    TCrawlRunner runner(*FCrawler);
    ASSERT_TRUE(runner.Run(FSite.URL("/")));
    const QString file = FCrawler->FResultDataBaseFileName;
    const QString orphan = FSite.URL("/orphan.html");
    {
        TResultDBReader db(file);
        QSqlQuery q(db.Database());
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO AnalyseResultURLTable(ID, URL, URLHASH) VALUES (1000, '%1', %2)")
                               .arg(orphan)
                               .arg(FirstEightBytesOfSHA1(orphan.toUtf8()))));
        const QString target = FSite.URL("/b.html");
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO AnalyseResultParentURLTable(PARENTID, URL, PARENTURL, URLHASH) "
                                          "VALUES (1000, '%1', '%2', %3)")
                               .arg(target, orphan)
                               .arg(FirstEightBytesOfSHA1(target.toUtf8()))));
        ASSERT_TRUE(q.exec("UPDATE AnalyseResultURLTable SET CLICKDEPTH = NULL"));
        db.Database().commit();
    }
    const auto stored =
        StoreClickDepths(file, AppSettings->FDatabasePassword, FSite.URL("/"), QString::fromLatin1(VarnholtDatabaseConnection));
    ASSERT_TRUE(stored.Ok()) << stored.Error().toStdString();
    const auto rows = RowsByURL(file);
    EXPECT_EQ(stored.Value().Rows, qint64(rows.size()) - 1);
    EXPECT_TRUE(rows.at(orphan)["CLICKDEPTH"].isNull());
    EXPECT_EQ(rows.at(FSite.URL("/b.html"))["CLICKDEPTH"].toInt(), 2);
    EXPECT_EQ(rows.at(FSite.URL("/"))["CLICKDEPTH"].toInt(), 0);

    // The same depths from a copy without URLHASH, the graph read by the link texts.
    const QString old = file + ".old.db";
    ASSERT_TRUE(QFile::copy(file, old));
    std::unordered_map<qint64, int> byText;
    {
        TResultDBReader db(old);
        QSqlQuery q(db.Database());
        for (const char *sql : {"DROP INDEX IDX_URLHASH", "DROP INDEX IDX_PARENTURLHASH",
                                "ALTER TABLE AnalyseResultURLTable DROP URLHASH",
                                "ALTER TABLE AnalyseResultParentURLTable DROP URLHASH"})
            ASSERT_TRUE(q.exec(sql)) << sql;
    }
    {
        TResultDBReader db(old);
        ASSERT_FALSE(db.HasURLIndex());
        byText = ComputeClickDepths(1, ReadLinkGraph(db));
    }
    std::unordered_map<qint64, int> stored2;
    for (const auto &[url, row] : rows)
        if (!row["CLICKDEPTH"].isNull())
            stored2.emplace(row["ID"].toLongLong(), row["CLICKDEPTH"].toInt());
    EXPECT_EQ(byText, stored2);
}

} // namespace
