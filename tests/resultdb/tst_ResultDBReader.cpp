// The reader of result databases: lookups by URL text answer the same through
// the URL hash index (files written by the crawl's writers) and without it
// (files written before the index existed), and failures are errors, never
// empty answers.

#include "resultdb/uConnectionDefinitions.h"
#include "resultdb/uFirebirdEmbedded.h"
#include "resultdb/uProgramDatabases.h"
#include "resultdb/uResultDBReader.h"
#include "resultdb/uResultDBSchema.h"
#include "fixtures/uTestResultDatabase.h"
#include "resultdb/uURLHash.h"
#include "resultdb/uURLRowWriter.h"
#include "support/TestResults.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The start page that links to every stored URL. It is also StoredURLs[0], so it links to itself
// as well.
const QString Page = QStringLiteral("http://127.0.0.1/index.html");
// URLs that test lookups by text: quotes, non-ASCII letters, a 9000-character path, and a.html, of
// which the absent "a.htm" is a prefix.
const QStringList StoredURLs = {
    QStringLiteral("http://127.0.0.1/index.html"),
    QStringLiteral("http://127.0.0.1/it's \"quoted\".html"),
    QStringLiteral("http://127.0.0.1/grüße/日本.html"),
    QStringLiteral("http://127.0.0.1/long/") + QString(9000, QLatin1Char('x')),
    QStringLiteral("http://127.0.0.1/a.html"),
};

// The file as the crawl writes it: URL rows, one source, link rows from the
// start page to every URL, through the crawl's own writer.
void WriteCrawl(const QString &definition)
{
    TURLRowWriter writer(definition);
    for (const QString &url : StoredURLs) {
        // InsertURLRow returns the new row's ID inside a TResult. The ID is read only after
        // Succeeded confirms the insert.
        const TResult<qint32> inserted = writer.InsertURLRow(url, QStringLiteral("<a href=\"x\">x</a>"));
        ASSERT_TRUE(Succeeded(inserted));
        const qint32 id = inserted.Value();
        ASSERT_GT(id, 0);
        // Records a link from Page to url. UpdateURLRow then fills the title and status that the
        // lookups below compare.
        ASSERT_TRUE(Succeeded(writer.InsertLinkRow(id, url, Page)));
        TURLRowUpdate update;
        update.ID = id;
        update.Values = {{"TITLE", QStringLiteral("title of ") + url}, {"HTTPSTATUS", 200}};
        ASSERT_TRUE(Succeeded(writer.UpdateURLRow(update)));
    }
    // A second link, from a.html to StoredURLs[1]. This gives that URL two referring links, which
    // the checks of LinkRowsTo and ReferringLinkCounts expect.
    ASSERT_TRUE(Succeeded(writer.InsertLinkRow(2, StoredURLs[1], StoredURLs[4])));
    // A stored source under ID 3 for the third URL, read back both by that ID and by the URL's
    // text.
    ASSERT_TRUE(Succeeded(writer.InsertSource(3, StoredURLs[2], QStringLiteral("<html>source</html>"))));
    ASSERT_TRUE(Succeeded(writer.Commit()));
}

// The same rows in a file of the layout before URLHASH existed.
void WriteOldLayoutCrawl(const QString &definition)
{
    TDBConnection connection(definition);
    QSqlQuery query(connection.Database());
    // Every creation statement that mentions URLHASH is left out, so the file has the layout from
    // before the hash existed and the reader must look rows up by text alone.
    for (const TSchemaStatement &statement : ResultDBSchema::CreationStatements(false))
        if (!statement.SQL.contains(QLatin1String("URLHASH"))) {
            ASSERT_TRUE(query.exec(statement.SQL)) << query.lastError().text().toStdString();
        }
    // The ASSERTs inside the lambda return from the lambda only, so a failed statement ends that
    // call and the test goes on to report further failures.
    auto run = [&](const QString &sql, const QVariantMap &values) {
        ASSERT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
        for (auto it = values.begin(); it != values.end(); ++it)
            query.bindValue(it.key(), it.value());
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    };
    for (const QString &url : StoredURLs) {
        run(QStringLiteral("INSERT INTO AnalyseResultURLTable(URL, URLLINKSOURCE, TITLE, HTTPSTATUS) "
                           "VALUES (:U, :S, :T, 200)"),
            {{":U", url}, {":S", QStringLiteral("<a href=\"x\">x</a>")}, {":T", QStringLiteral("title of ") + url}});
        // Mirrors WriteCrawl's rows in plain SQL with PARENTID 0, because this layout is written
        // without the crawl's writer.
        run(QStringLiteral("INSERT INTO AnalyseResultParentURLTable(PARENTID, URL, PARENTURL) VALUES (0, :U, :P)"),
            {{":U", url}, {":P", Page}});
    }
    // The same extra link from a.html and the same source under ID 3 as in WriteCrawl, so both
    // parameters expect identical answers.
    run(QStringLiteral("INSERT INTO AnalyseResultParentURLTable(PARENTID, URL, PARENTURL) VALUES (2, :U, :P)"),
        {{":U", StoredURLs[1]}, {":P", StoredURLs[4]}});
    run(QStringLiteral("INSERT INTO AnalyseResultURLSourceTable(PARENTID, URL, URLSOURCE) VALUES (3, :U, :S)"),
        {{":U", StoredURLs[2]}, {":S", QStringLiteral("<html>source</html>")}});
}

// The parameter picks the file's layout. true means the writer's layout with the URL hash, and
// false means the older layout without it.
class ResultDBReader : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FFile = FDir.filePath(QStringLiteral("result.db"));
        if (GetParam()) {
            ASSERT_TRUE(CreateResultDatabase(QStringLiteral("reader-test"), FFile));
            WriteCrawl(QStringLiteral("reader-test"));
        } else {
            // The older layout is built by hand: create an empty file, register its definition,
            // then run only the creation statements that do not mention the hash.
            ProgramDatabases::CreateDatabaseFile(FFile, QString::fromLatin1(DefaultDatabasePassword));
            DefineResultDatabase(QStringLiteral("reader-test"), FFile);
            WriteOldLayoutCrawl(QStringLiteral("reader-test"));
        }
    }
    // Removes the definition, because every SetUp registers the name "reader-test" again for a new
    // file.
    void TearDown() override { ConnectionDefinitions::Remove(QStringLiteral("reader-test")); }

    QTemporaryDir FDir;
    QString FFile;
};

TEST_P(ResultDBReader, FindsEveryURLByItsTextWithOrWithoutTheIndex)
{
    TResultDBReader db(FFile);
    // The reader reports the hash index exactly when the file was written with it.
    EXPECT_EQ(db.HasURLIndex(), GetParam());
    for (const QString &url : StoredURLs) {
        SCOPED_TRACE(url.left(60).toStdString());
        const auto row = db.URLRowByURL(url, {"ID", "URL", "TITLE", "HTTPSTATUS"});
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->value("URL").toString(), url);
        EXPECT_EQ(row->value("TITLE").toString(), QStringLiteral("title of ") + url);
        EXPECT_EQ(row->value("HTTPSTATUS").toInt(), 200);
        // Looks the same row up again by the ID the text lookup returned, tying both lookups to
        // one row.
        const auto byID = db.URLRow(row->value("ID").toLongLong(), {"URL"});
        ASSERT_TRUE(byID.has_value());
        EXPECT_EQ(byID->value("URL").toString(), url);
    }
    // Texts that are not stored, one of them a prefix of a stored URL.
    for (const QString &absent : {QStringLiteral("http://127.0.0.1/a.htm"), QStringLiteral("http://127.0.0.1/nope"),
                                  QString()})
        EXPECT_FALSE(db.URLRowByURL(absent).has_value()) << absent.toStdString();
    // 999 lies beyond the five stored rows.
    EXPECT_FALSE(db.URLRow(999).has_value());
    EXPECT_EQ(db.URLRowCount(), StoredURLs.size());
}

TEST_P(ResultDBReader, FindsManyURLsAtOnce)
{
    TResultDBReader db(FFile);
    const QString absent = QStringLiteral("http://127.0.0.1/absent");
    // The answer is keyed by URL. The duplicate request yields one entry and the absent URL none,
    // so four requests give two rows.
    const auto rows = db.URLRowsByURL({StoredURLs[1], absent, StoredURLs[3], StoredURLs[1]}, {"TITLE"});
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.count(absent), 0u);
    ASSERT_EQ(rows.count(StoredURLs[3]), 1u);
    EXPECT_EQ(rows.at(StoredURLs[3]).value("TITLE").toString(), QStringLiteral("title of ") + StoredURLs[3]);
    EXPECT_EQ(rows.at(StoredURLs[1]).value("TITLE").toString(), QStringLiteral("title of ") + StoredURLs[1]);
}

// More URLs than one statement asks for at once: every one is found, once.
TEST_F(TResultDatabaseTest, FindsMoreURLsAtOnceThanOneStatementAsksFor)
{
    TURLRowWriter writer(TestResultDatabaseDefinition);
    QStringList urls;
    for (int i = 0; i < 300; ++i) {
        urls << QStringLiteral("http://127.0.0.1/many/%1.html").arg(i);
        const TResult<qint32> id = writer.InsertURLRow(urls.last(), QString());
        ASSERT_TRUE(Succeeded(id));
        ASSERT_GT(id.Value(), 0);
    }
    ASSERT_TRUE(Succeeded(writer.Commit()));
    TResultDBReader db(FFile);
    ASSERT_TRUE(db.HasURLIndex());
    // Asks for all 300 URLs, plus 10 of them a second time and one absent URL, which is 311 texts.
    // Each stored URL must come back exactly once.
    const auto rows = db.URLRowsByURL(urls + urls.mid(0, 10) + QStringList{"http://127.0.0.1/many/none"}, {"ID"});
    ASSERT_EQ(rows.size(), 300u);
    for (const QString &url : urls)
        EXPECT_EQ(rows.count(url), 1u) << url.toStdString();
}

// Texts come whole whatever their length: short ones with the row, longer
// ones as blobs; the bound lies at a number of bytes, so multi-byte texts on
// either side of it are the cases that matter.
TEST_F(TResultDatabaseTest, ReadsTextsOfEveryLengthWhole)
{
    // The bound counts bytes, not characters, so the cases are sized from it. Were the bound 100,
    // the euros would repeat 34 times to make 102 bytes, and the smiles 25 times to make exactly
    // 100 bytes.
    const int bound = TResultDBReader::ShortTextBytes;
    const QString euro = QString::fromUtf8("\xE2\x82\xAC"), smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    const std::vector<std::pair<const char *, QVariant>> cases = {
        {"null", QVariant()},
        {"empty", QString()},
        {"bound in ASCII", QString(bound, QLatin1Char('a'))},
        {"one byte beyond", QString(bound + 1, QLatin1Char('b'))},
        {"three-byte characters across the bound", euro.repeated(bound / 3 + 1)},
        {"four-byte characters up to the bound", smile.repeated(bound / 4)},
        {"long text", QStringLiteral("long ").repeated(4000)},
    };
    {
        TURLRowWriter writer(TestResultDatabaseDefinition);
        for (size_t i = 0; i < cases.size(); ++i) {
            const QString url = QStringLiteral("http://127.0.0.1/text/%1.html").arg(i);
            const TResult<qint32> id = writer.InsertURLRow(url, QString());
            ASSERT_TRUE(Succeeded(id));
            TURLRowUpdate update;
            update.ID = id.Value();
            update.Values = {{"TITLE", cases[i].second}, {"HTTPSTATUS", 200}};
            ASSERT_TRUE(Succeeded(writer.UpdateURLRow(update)));
            // Each case's text is also the link source of a link row to one shared target, so
            // LINKSOURCE is read at the same lengths as TITLE.
            ASSERT_TRUE(Succeeded(writer.InsertLinkRow(id.Value(), QStringLiteral("http://127.0.0.1/target"), url,
                                                       cases[i].second.toString())));
        }
        ASSERT_TRUE(Succeeded(writer.Commit()));
    }
    TResultDBReader db(FFile);
    QStringList urls;
    for (size_t i = 0; i < cases.size(); ++i)
        urls << QStringLiteral("http://127.0.0.1/text/%1.html").arg(i);
    const auto rows = db.URLRowsByURL(urls, {"TITLE", "HTTPSTATUS"});
    // The check below pairs links[i] with case i, so the link rows must come back in the order
    // they were written.
    const auto links = db.LinkRowsTo(QStringLiteral("http://127.0.0.1/target"), {"PARENTURL", "LINKSOURCE"});
    ASSERT_EQ(links.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto &[name, stored] = cases[i];
        ASSERT_EQ(rows.count(urls[int(i)]), 1u) << name;
        const QVariant title = rows.at(urls[int(i)]).value("TITLE");
        EXPECT_EQ(title.isNull(), stored.isNull()) << name;
        EXPECT_EQ(title.toString(), stored.toString()) << name;
        EXPECT_EQ(rows.at(urls[int(i)]).value("HTTPSTATUS").toInt(), 200) << name;
        EXPECT_EQ(links[i].value("PARENTURL").toString(), urls[int(i)]) << name;
        EXPECT_EQ(links[i].value("LINKSOURCE").toString(), stored.toString()) << name;
        // A long text is read in two parts, and the row must hold only the joined column, not the
        // part named with $S.
        EXPECT_FALSE(links[i].contains("LINKSOURCE$S")) << "the halves are joined";
    }
}

// The pages that link to a URL, read by the IDs of their link rows a part at a
// time, each with the row of the linking page: the one the link row names, or,
// where that row holds another page, the one found by the page's text.
TEST_F(TResultDatabaseTest, ReadsTheReferringPagesOfLinkRowsWithTheirOwnRows)
{
    // The 300 pages all link to one target. Their link rows are written in reverse page order, and
    // one extra row has no page row of its own.
    const QString target = QStringLiteral("http://127.0.0.1/target.html");
    QStringList pages;
    {
        TURLRowWriter writer(TestResultDatabaseDefinition);
        std::vector<qint32> ids;
        for (int i = 0; i < 300; ++i) {
            pages << QStringLiteral("http://127.0.0.1/p%1.html").arg(i);
            const TResult<qint32> id = writer.InsertURLRow(pages.last(), QString());
            ASSERT_TRUE(Succeeded(id));
            ids.push_back(id.Value());
            TURLRowUpdate update;
            update.ID = id.Value();
            update.Values = {{"TITLE", QStringLiteral("T%1").arg(i)}, {"HTTPSTATUS", 200 + i % 2}};
            ASSERT_TRUE(Succeeded(writer.UpdateURLRow(update)));
        }
        // Written in reverse; the link row of page 7 names the row of page 8.
        for (int i = 299; i >= 0; --i)
            ASSERT_TRUE(Succeeded(writer.InsertLinkRow(i == 7 ? ids[8] : ids[size_t(i)], target, pages[i],
                                                       QStringLiteral("<a>%1</a>").arg(i))));
        // The parent ID of −1 and a URL stored in no row give a link whose page cannot be found.
        ASSERT_TRUE(Succeeded(writer.InsertLinkRow(-1, target, QStringLiteral("http://127.0.0.1/norow.html"))));
        ASSERT_TRUE(Succeeded(writer.Commit()));
    }
    TResultDBReader db(FFile);
    // The IDs come back in ascending order, which is write order, so the first ID belongs to page
    // 299.
    const std::vector<qint64> ids = db.LinkRowIDsTo(target);
    ASSERT_EQ(ids.size(), 301u);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_TRUE(db.LinkRowIDsTo(QStringLiteral("http://127.0.0.1/none")).empty());

    // The IDs are read in two parts of 200 and 101, and each part's answer follows its IDs' order.
    const auto first = db.ReferringPages(std::vector<qint64>(ids.begin(), ids.begin() + 200), {"LINKSOURCE"},
                                         {"TITLE", "HTTPSTATUS"});
    const auto rest = db.ReferringPages(std::vector<qint64>(ids.begin() + 200, ids.end()), {"LINKSOURCE"},
                                        {"TITLE", "HTTPSTATUS"});
    ASSERT_EQ(first.size(), 200u);
    ASSERT_EQ(rest.size(), 101u);
    for (int n = 0; n < 300; ++n) {
        // The n-th ID was written for page 299 − n.
        const int i = 299 - n; // written in reverse
        const TResultDBReader::TReferringPage &page = n < 200 ? first[size_t(n)] : rest[size_t(n - 200)];
        EXPECT_EQ(page.Link.value("PARENTURL").toString(), pages[i]);
        EXPECT_EQ(page.Link.value("LINKSOURCE").toString(), QStringLiteral("<a>%1</a>").arg(i));
        ASSERT_TRUE(page.Page.has_value()) << i;
        // Page 7's link row names page 8's row, yet the title must be T7. The reader takes the row
        // found by PARENTURL when the named row holds another page.
        EXPECT_EQ(page.Page->value("TITLE").toString(), QStringLiteral("T%1").arg(i)) << "the row of page " << i;
        EXPECT_EQ(page.Page->value("HTTPSTATUS").toInt(), 200 + i % 2);
    }
    // The last ID is the link without a row, so Link is filled and Page stays empty.
    EXPECT_EQ(rest.back().Link.value("PARENTURL").toString(), QStringLiteral("http://127.0.0.1/norow.html"));
    EXPECT_FALSE(rest.back().Page.has_value());

    // Read by the target's text in one statement: the same pages in the same order.
    const auto all = db.ReferringPagesTo(target, {"LINKSOURCE"}, {"TITLE", "HTTPSTATUS"});
    // The single statement by text must give the same 301 pages, in the same order, as the two
    // reads by ID.
    ASSERT_EQ(all.size(), 301u);
    for (size_t n = 0; n < all.size(); ++n) {
        const TResultDBReader::TReferringPage &page = n < 200 ? first[n] : rest[n - 200];
        EXPECT_EQ(all[n].Link, page.Link) << n;
        EXPECT_EQ(all[n].Page, page.Page) << n;
    }
}

TEST_F(TResultDatabaseTest, FindsTheURLsOfAMIMETypeWhateverTheLetterCase)
{
    struct TRow {
        const char *url;
        QVariant mimeType;
    };
    // The rows include an upper-case MIME type and a NULL one, so the match must ignore letter
    // case and skip NULL.
    const std::vector<TRow> rows = {
        {"http://127.0.0.1/a.png", "image/png"},
        {"http://127.0.0.1/page.html", "text/html"},
        {"http://127.0.0.1/b.PNG", "Image/PNG"},
        {"http://127.0.0.1/unknown", QVariant()},
        {"http://127.0.0.1/c.png", "image/png"},
        {"http://127.0.0.1/d.jpg", "image/jpeg"},
    };
    {
        TDBConnection connection(TestResultDatabaseDefinition);
        QSqlQuery query(connection.Database());
        for (const TRow &row : rows) {
            ASSERT_TRUE(query.prepare("INSERT INTO AnalyseResultURLTable(URL, MIMETYPE) VALUES (:U, :M)"));
            query.bindValue(":U", QString::fromLatin1(row.url));
            query.bindValue(":M", row.mimeType);
            ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
        }
    }
    TResultDBReader db(FFile);
    struct TCase {
        const char *mimeType;
        QStringList urls;
    };
    const std::vector<TCase> cases = {
        {"image/png", {"http://127.0.0.1/a.png", "http://127.0.0.1/b.PNG", "http://127.0.0.1/c.png"}},
        {"IMAGE/PNG", {"http://127.0.0.1/a.png", "http://127.0.0.1/b.PNG", "http://127.0.0.1/c.png"}},
        {"image/jpeg", {"http://127.0.0.1/d.jpg"}},
        {"image/gif", {}},
        {"", {}},
        {"image/png' OR ''='", {}},
    };
    // An upper-case query finds the same three URLs in insertion order. An empty text, an unknown
    // type and a text holding quotes each find nothing.
    for (const TCase &c : cases)
        EXPECT_EQ(db.URLsByMIMEType(QString::fromLatin1(c.mimeType)), c.urls) << c.mimeType;
}

TEST_P(ResultDBReader, FindsThePagesThatLinkToAURLAndAStoredSource)
{
    TResultDBReader db(FFile);
    // Two links to the second URL, in write order: from the start page, then from a.html.
    const auto links = db.LinkRowsTo(StoredURLs[1], {"PARENTURL"});
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].value("PARENTURL").toString(), Page);
    EXPECT_EQ(links[1].value("PARENTURL").toString(), StoredURLs[4]);
    EXPECT_TRUE(db.LinkRowsTo(QStringLiteral("http://127.0.0.1/absent")).empty());

    EXPECT_EQ(db.PageSource(3), QStringLiteral("<html>source</html>"));
    EXPECT_EQ(db.PageSourceByURL(StoredURLs[2]), QStringLiteral("<html>source</html>"));
    // A URL without a stored source gives an empty string rather than an error.
    EXPECT_EQ(db.PageSourceByURL(StoredURLs[0]), QString());
    // Neither writer stores domain, settings or statistics rows, so these lookups return empty
    // optionals.
    EXPECT_FALSE(db.DomainRow().has_value());
    EXPECT_FALSE(db.SettingsRow(Page).has_value());
    EXPECT_FALSE(db.StatisticsRow(Page).has_value());
}

TEST_P(ResultDBReader, WalksTheURLRowsAndCountsTheirReferringLinks)
{
    TResultDBReader db(FFile);
    QStringList titles;
    // The query's values are in the order of the requested columns. Returning true goes on to the
    // next row.
    db.ForEachURLRow({"TITLE", "ID"}, [&titles](const QSqlQuery &query) {
        titles << query.value(0).toString();
        EXPECT_GT(query.value(1).toLongLong(), 0);
        return true;
    });
    titles.sort();
    QStringList expected;
    for (const QString &url : StoredURLs)
        expected << QStringLiteral("title of ") + url;
    expected.sort();
    EXPECT_EQ(titles, expected);
    int seen = 0;
    // The callback returns false once seen reaches 2, so the walk stops after the second row.
    db.ForEachURLRow({"ID"}, [&seen](const QSqlQuery &) { return ++seen < 2; });
    EXPECT_EQ(seen, 2) << "the walk stops when asked";

    // Texts read as their beginnings: cut to the length, whole when shorter,
    // non-ASCII characters counted as characters; numbers as they are.
    for (int length : {12, 30, 10000}) { // the last beyond the longest that is read
        QStringList cut;
        db.ForEachURLRow({"ID", "TITLE", "HTTPSTATUS"}, [&cut](const QSqlQuery &query) {
            cut << query.value(1).toString();
            EXPECT_EQ(query.value(2).toInt(), 200);
            return true;
        }, length);
        cut.sort();
        QStringList expectedCut;
        for (const QString &title : expected)
            expectedCut << title.left(std::min(length, TResultDBReader::MaxTextLength));
        expectedCut.sort();
        EXPECT_EQ(cut, expectedCut) << length;
    }

    // Every URL is linked from the start page once, the second one from a.html as well.
    const auto counts = db.ReferringLinkCounts();
    // The counts are keyed by URL row ID, one entry per stored URL.
    ASSERT_EQ(counts.size(), size_t(StoredURLs.size()));
    for (qsizetype i = 0; i < StoredURLs.size(); ++i) {
        const auto row = db.URLRowByURL(StoredURLs[i], {"ID"});
        ASSERT_TRUE(row.has_value());
        const qint64 id = row->value("ID").toLongLong();
        ASSERT_EQ(counts.count(id), 1u) << i;
        // StoredURLs[1] counts 2, from the start page and from a.html. Every other URL counts 1.
        EXPECT_EQ(counts.at(id), i == 1 ? 2 : 1) << i;
    }
}

// Runs every TEST_P twice and names the runs after the layout.
INSTANTIATE_TEST_SUITE_P(Layouts, ResultDBReader, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("WithURLIndex") : std::string("WrittenBeforeTheIndex");
                         });

class ResultDBReaderIndex : public TResultDatabaseTest
{
};

TEST_F(ResultDBReaderIndex, ARowWithTheSameHashButAnotherURLIsNeverTakenForIt)
{
    // Two different texts under one key, as a collision of the hash would store them.
    const QString wanted = QStringLiteral("http://127.0.0.1/wanted");
    const QString other = QStringLiteral("http://127.0.0.1/other");
    {
        TDBConnection connection(TestResultDatabaseDefinition);
        QSqlQuery query(connection.Database());
        for (const QString &url : {other, wanted}) {
            // Both rows and both link rows carry the hash of wanted, and each row's TITLE and
            // PARENTURL is its own URL. This shows which row a lookup returned.
            ASSERT_TRUE(query.prepare("INSERT INTO AnalyseResultURLTable(URL, TITLE, URLHASH) VALUES (:U, :U, :H)"));
            query.bindValue(":U", url);
            query.bindValue(":H", URLHash(wanted));
            ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
            ASSERT_TRUE(query.prepare("INSERT INTO AnalyseResultParentURLTable(URL, PARENTURL, URLHASH) "
                                      "VALUES (:U, :U, :H)"));
            query.bindValue(":U", url);
            query.bindValue(":H", URLHash(wanted));
            ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
        }
    }
    TResultDBReader db(FFile);
    ASSERT_TRUE(db.HasURLIndex());
    // The hash finds two rows, and the reader must keep only the one whose URL text equals wanted.
    const auto row = db.URLRowByURL(wanted, {"TITLE"});
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->value("TITLE").toString(), wanted);
    const auto links = db.LinkRowsTo(wanted, {"PARENTURL"});
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].value("PARENTURL").toString(), wanted);
    // The hash of other matches no stored row, so the row that holds other's text is never found.
    EXPECT_FALSE(db.URLRowByURL(other).has_value()) << "stored under another key";
}

TEST_F(ResultDBReaderIndex, TheHashOfAURLNeverChanges)
{
    // Stored in files: a new program must find the rows an old one wrote.
    // The first eight bytes of the SHA-1 of the UTF-8 text, big-endian.
    EXPECT_EQ(URLHash(QStringLiteral("http://127.0.0.1/")), qint64(0x62fe3d14ea426b90LL));
    EXPECT_EQ(URLHash(QStringLiteral("http://127.0.0.1/grüße")), qint64(0x975a33b290dca2eaULL));
    EXPECT_EQ(URLHash(QString()), qint64(0xda39a3ee5e6b4b0dULL));
    EXPECT_NE(URLHash(QStringLiteral("http://127.0.0.1/a")), URLHash(QStringLiteral("http://127.0.0.1/b")));
}

TEST_F(ResultDBReaderIndex, FailuresAreErrorsThatSayWhatWentWrong)
{
    // Opening a file that does not exist must throw EDatabaseError whose message names the path.
    const QString missing = FDir.filePath(QStringLiteral("missing.db"));
    try {
        TResultDBReader db(missing);
        ADD_FAILURE() << "a missing file opened";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(missing)) << e.what();
    }
    const QString text = FDir.filePath(QStringLiteral("notes.db"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database\n");
    }
    // A file that is not a database fails to open with the same error type.
    EXPECT_THROW(TResultDBReader{text}, EDatabaseError);

    TResultDBReader db(FFile);
    // Bad SQL surfaces as EDatabaseError rather than as an empty result.
    EXPECT_THROW(db.Rows("SELECT NOCOLUMN FROM AnalyseResultURLTable"), EDatabaseError);
    // A column list carrying SQL text is rejected with an error, not run.
    EXPECT_THROW(db.URLRowByURL("x", {"URL FROM Identifier --"}), EDatabaseError);
    // A column name in lower case fails, so column names must be written in the schema's upper
    // case.
    EXPECT_THROW(db.URLRow(1, {"url"}), EDatabaseError) << "column names are the schema's, upper case";
}

} // namespace
