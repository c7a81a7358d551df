// The result list as data: a real crawl of a small site served on 127.0.0.1,
// exported to CSV and JSON Lines and parsed back field by field against the
// result database; the link rows, each with its own tag, also as the link
// data window reads them; files written before the URL index, the link rows'
// tags and the failure reasons existed; and the failures that must leave no
// file behind.

#include "fixtures/uTestServices.h"
#include "settings/uAppSettingsObject.h"
#include "detaildata/uLinkData.h"
#include "fixtures/uCrawlRunner.h"
#include "engine/uDomainCrawler32.h"
#include "fixtures/uLoopbackServices.h"
#include "resultdb/uResultDBReader.h"
#include "resultdb/uResultListExport.h"
#include "fixtures/uTestHTTPServer.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <map>

namespace {

// Parses RFC 4180 text strictly: records end in CR LF, quoted fields double
// their quotes. A malformed file fails the test.
std::vector<QStringList> ParseCSV(const QByteArray &bytes)
{
    // The text is walked one character at a time. `quoted` holds inside quotes, and `wasQuoted`
    // marks a field that was already quoted, so any text after its closing quote is caught as
    // malformed.
    const QString text = QString::fromUtf8(bytes);
    std::vector<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false, wasQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote gives one literal quote and skips its partner. A
            // single quote closes the field, and anything else, CR and LF included, is kept as
            // field text.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            // A quote may only open an empty field, so `a"b` or `"a"b` fails here.
            EXPECT_TRUE(field.isEmpty() && !wasQuoted) << "quote inside an unquoted field at " << i;
            quoted = wasQuoted = true;
        } else if (c == ',') {
            record << field;
            field.clear();
            wasQuoted = false;
        } else if (c == '\r') {
            // Outside quotes, only CR LF ends a record. The LF is skipped and the pending field
            // closes the record, so `a,b` followed by CR LF gives {"a", "b"}.
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "CR without LF at " << i;
            ++i;
            record << field;
            records.push_back(record);
            record.clear();
            field.clear();
            wasQuoted = false;
        } else {
            EXPECT_NE(c, QChar('\n')) << "LF outside quotes at " << i;
            field += c;
        }
    }
    EXPECT_FALSE(quoted) << "unterminated quote";
    // Anything left after the last CR LF means the final record had no terminator. Empty input
    // gives no records and passes.
    EXPECT_TRUE(field.isEmpty() && record.isEmpty()) << "last record without CR LF";
    return records;
}

// Every non-empty line must parse on its own to one JSON object, and the text must end in a
// newline. The empty piece that split leaves after that newline is skipped.
std::vector<QJsonObject> ParseJSONLines(const QByteArray &bytes)
{
    std::vector<QJsonObject> objects;
    EXPECT_TRUE(bytes.endsWith('\n'));
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        EXPECT_TRUE(doc.isObject());
        objects.push_back(doc.object());
    }
    return objects;
}

QByteArray ReadBytes(const QString &file)
{
    QFile f(file);
    // A file that cannot be opened reads as empty bytes, so a missing export shows up as a failed
    // comparison rather than an error here.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Texts a spreadsheet would run as formulas carry a leading apostrophe in CSV.
QString AsCSVText(const QString &text)
{
    // The expected form of a text field in CSV: "-5 Prozent" becomes "'-5 Prozent", while "a" and
    // the empty string stay as they are. The emptiness check comes first, so front() is never
    // called on an empty string.
    return !text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front()) ? "'" + text : text;
}

// The suite crawls a four-page site once into one result file. Each test then reads that file, or
// an altered copy in its own temporary folder, and compares the exports with what the reader
// returns.
class ResultListExportTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Removes this application's folder under the test documents path, so each run starts
        // without result files from earlier runs.
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        Services = new TTestServices;
        AppSettings->FNumberOfThreads = 2;
        AppSettings->FThreadCreationDelay = 0;
        AppSettings->FHTTPConnectionRetries = 1;
        UseLoopbackServices(*AppSettings);

        TTestHTTPServer server;
        // Builds a handler that serves the given body as UTF-8 HTML. The body is a string literal,
        // so the captured pointer stays valid.
        auto page = [](const char *body) {
            return [body](const httplib::Request &, httplib::Response &res) {
                res.set_content(body, "text/html; charset=UTF-8");
            };
        };
        auto &s = server.Server();
        // The start page links /a.html twice, /b.html once and /missing.html once, and links
        // itself through its canonical link. With /a.html linking /b.html, that gives four URL
        // rows and six link rows.
        s.Get("/", page("<html><head><title>Grüße, \"Freunde\" – 日本</title>"
                        "<meta name=\"description\" content=\"Eins, zwei; drei\">"
                        "<meta name=\"keywords\" content=\"a,b,c\">"
                        "<link rel=\"canonical\" href=\"/\"></head><body>"
                        "<a href=\"/a.html\">a</a> <a href=\"/a.html\">again</a> <a href=\"/b.html\">b</a> "
                        "<a href=\"/missing.html\">m</a></body></html>"));
        s.Get("/a.html", page("<html><head><title>=HYPERLINK(\"http://127.0.0.1:1/\",\"x\")</title></head>"
                              "<body><a href=\"/b.html\">b</a></body></html>"));
        s.Get("/b.html", page("<html><head><title>-5 Prozent</title></head><body>b</body></html>"));
        s.Get("/missing.html", [](const httplib::Request &, httplib::Response &res) { res.status = 404; });
        ASSERT_TRUE(server.Start());

        TDomainCrawler &crawler = Services->Crawler();
        TCrawlRunner runner(crawler);
        // The server is destroyed when this function returns, so every test afterwards works only
        // on the result file this crawl leaves behind.
        ASSERT_TRUE(runner.Run(server.URL("/")));
        // The file name is kept on the heap in a static so that all tests share it.
        // TearDownTestSuite frees it.
        Database = new QString(crawler.FResultDataBaseFileName);

        // A description with line breaks, as a hand-edited or older file may hold.
        TResultDBReader db(*Database);
        QSqlQuery q(db.Database());
        // The LIKE pattern matches only the /b.html row. Its CR LF, bare LF and quotes make CSV
        // quote the field and JSON escape the line breaks.
        ASSERT_TRUE(q.prepare("UPDATE AnalyseResultURLTable SET DESCRIPTION = :D WHERE URL LIKE '%/b.html'"));
        q.bindValue(":D", QStringLiteral("line one\r\nline two\nline \"three\""));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    static void TearDownTestSuite()
    {
        // The file name is freed before the services. Each pointer is set back to null after it is
        // deleted.
        delete Database;
        Database = nullptr;
        delete Services;
        Services = nullptr;
    }
    // Each test gets a fresh temporary folder, and an invalid one stops the test before its body
    // runs.
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

    // The rows the file holds, by the fields of the export, read through the reader.
    static std::vector<QVariantMap> ExpectedURLRows(const QString &file)
    {
        TResultDBReader db(file);
        std::vector<QVariantMap> rows = db.Rows("SELECT * FROM AnalyseResultURLTable ORDER BY ID");
        for (QVariantMap &row : rows) {
            // A referring link is counted once per link row, so /a.html, linked twice from the
            // start page, gets 2.
            row["REFERRINGLINKS"] = qint64(db.LinkRowsTo(row["URL"].toString()).size());
            // The export names this column FAILURE, so the database value is copied under that
            // name for the comparison.
            row["FAILURE"] = row["FAILUREREASON"];
        }
        return rows;
    }
    // Each link row's own tag; with firstFoundTag, the tag in which the crawl
    // first found the target (what files without the link rows' own tags give).
    static std::vector<QVariantMap> ExpectedLinkRows(const QString &file, bool firstFoundTag = false)
    {
        TResultDBReader db(file);
        std::vector<QVariantMap> rows = db.Rows("SELECT * FROM AnalyseResultParentURLTable ORDER BY ID");
        for (QVariantMap &row : rows) {
            const auto target = db.URLRowByURL(row["URL"].toString(), {"URLLINKSOURCE"});
            // Renames the link table's columns to the export's field names: PARENTID becomes
            // PAGEID, PARENTURL becomes PAGE and URL becomes TARGET. With firstFoundTag, a target
            // that has no URL row gives a null tag.
            row = {{"ID", row["ID"]},
                   {"PAGEID", row["PARENTID"]},
                   {"PAGE", row["PARENTURL"]},
                   {"TARGET", row["URL"]},
                   {"LINKSOURCE", !firstFoundTag ? row["LINKSOURCE"]
                                  : target       ? target->value("URLLINKSOURCE")
                                                 : QVariant()}};
        }
        return rows;
    }
    // Only text values get the CSV apostrophe rule and become JSON strings. Every other value is
    // expected as a number.
    static bool IsText(const QVariant &v) { return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray; }

    // Exports `database` in both formats and compares every field with `expected`.
    void ExpectExportEquals(const QString &database, TExportContent content, const std::vector<QVariantMap> &expected)
    {
        const QStringList fields = ResultListExport::FieldNames(content);
        // The format follows the extension of the output file. Both files go to one folder, so the
        // CSV is still there after the JSON export for the later byte checks.
        for (const char *name : {"list.csv", "list.jsonl"}) {
            SCOPED_TRACE(name);
            const QString out = FDir.filePath(name);
            const TExportResult r = ResultListExport::Export(database, out, content);
            ASSERT_TRUE(r.OK) << r.Error.toStdString();
            EXPECT_EQ(r.Rows, qint64(expected.size()));
            const QByteArray bytes = ReadBytes(out);
            if (QString(name).endsWith(".csv")) {
                const auto records = ParseCSV(bytes);
                // One header record plus one record per row. ASSERT stops before records[i + 1]
                // could run past the end.
                ASSERT_EQ(records.size(), expected.size() + 1);
                EXPECT_EQ(records[0], fields) << "header row";
                for (size_t i = 0; i < expected.size(); ++i) {
                    for (qsizetype f = 0; f < fields.size(); ++f) {
                        const QVariant v = expected[i].value(fields[f]);
                        // A null value's toString() is empty, so null columns are expected as
                        // empty CSV fields.
                        const QString want = IsText(v) ? AsCSVText(v.toString()) : v.toString();
                        EXPECT_EQ(records[i + 1].value(f), want) << fields[f].toStdString() << " of row " << i;
                    }
                }
            } else {
                const auto objects = ParseJSONLines(bytes);
                ASSERT_EQ(objects.size(), expected.size());
                for (size_t i = 0; i < expected.size(); ++i) {
                    // The number of keys must match the number of fields, so any extra key in an
                    // object fails even when every expected field matches.
                    EXPECT_EQ(objects[i].keys().size(), fields.size());
                    for (const QString &f : fields) {
                        const QVariant v = expected[i].value(f);
                        // Null maps to JSON null, text to a string, and anything else to an
                        // integer through toLongLong, so non-text columns must be written as JSON
                        // numbers.
                        const QJsonValue want = v.isNull() ? QJsonValue() : IsText(v) ? QJsonValue(v.toString())
                                                                                      : QJsonValue(v.toLongLong());
                        EXPECT_EQ(objects[i].value(f), want) << f.toStdString() << " of row " << i;
                    }
                }
            }
        }
    }

    static QString *Database;
    static inline TTestServices *Services = nullptr;
    QTemporaryDir FDir;
};

// Database is a plain static and needs this definition outside the class, unlike the inline
// Services.
QString *ResultListExportTest::Database = nullptr;

TEST_F(ResultListExportTest, URLRowsInBothFormatsEqualTheDatabase)
{
    const auto expected = ExpectedURLRows(*Database);
    // One row each for /, /a.html, /b.html and /missing.html. The checks below confirm the fixture
    // holds the cases the formats must carry before the export is compared.
    ASSERT_EQ(expected.size(), size_t(4));
    // The cases the formats must carry through, found among the crawled rows.
    std::map<QString, QVariantMap> byPath;
    for (const QVariantMap &row : expected)
        byPath[QUrl(row["URL"].toString()).path()] = row;
    EXPECT_EQ(byPath["/"]["TITLE"].toString(), QString::fromUtf8("Grüße, \"Freunde\" – 日本"));
    EXPECT_EQ(byPath["/a.html"]["REFERRINGLINKS"].toLongLong(), 2) << "a page linked twice from one page";
    EXPECT_EQ(byPath["/b.html"]["REFERRINGLINKS"].toLongLong(), 2);
    EXPECT_EQ(byPath["/missing.html"]["HTTPSTATUS"].toInt(), 404);
    EXPECT_TRUE(byPath["/b.html"]["DESCRIPTION"].toString().contains("\r\n"));
    ExpectExportEquals(*Database, ecURLRows, expected);

    // The CSV text of the formula title, and its exact form in JSON Lines.
    const QByteArray csv = ReadBytes(FDir.filePath("list.csv"));
    // Traced: the title gets its apostrophe, then holds quotes and a comma, so the whole field is
    // quoted and each inner quote doubled.
    EXPECT_TRUE(csv.contains(",\"'=HYPERLINK(\"\"http://127.0.0.1:1/\"\",\"\"x\"\")\",")) << csv.toStdString();
    // "-5 Prozent" gets its apostrophe but no quotes, since it holds no comma, quote or line
    // break.
    EXPECT_TRUE(csv.contains(",'-5 Prozent,"));
    EXPECT_TRUE(csv.contains(",-1,")) << "numbers keep their sign";
    // JSON Lines keeps the title exactly, with no apostrophe and only JSON's own escaping of the
    // quotes.
    EXPECT_TRUE(ReadBytes(FDir.filePath("list.jsonl")).contains(R"x("TITLE":"=HYPERLINK(\"http://127.0.0.1:1/\",\"x\")")x"));
}

TEST_F(ResultListExportTest, LinkRowsInBothFormatsEqualTheDatabase)
{
    const auto expected = ExpectedLinkRows(*Database);
    // Five links from the start page, its canonical link included, plus the one from /a.html to
    // /b.html.
    ASSERT_EQ(expected.size(), size_t(6));
    // The start page is linked by its canonical link; it was not found in a tag.
    for (const QVariantMap &row : expected)
        EXPECT_EQ(row["LINKSOURCE"].toString().startsWith("<a "), QUrl(row["TARGET"].toString()).path() != "/")
            << row["TARGET"].toString().toStdString();
    // Two links to one page each keep their own tag.
    QStringList toA;
    for (const QVariantMap &row : expected)
        if (QUrl(row["TARGET"].toString()).path() == "/a.html")
            toA << row["LINKSOURCE"].toString();
    // Rows are ordered by ID, which follows the order of the links in the page: "a" before
    // "again".
    EXPECT_EQ(toA, QStringList({"<a href=\"/a.html\">a</a>", "<a href=\"/a.html\">again</a>"}));
    ExpectExportEquals(*Database, ecLinkRows, expected);
}

// The link data of a page lists each referring link with its own tag; a file
// without the link rows' tags shows what it always showed, the tag through
// which the referring page was first found (none for the start page).
TEST_F(ResultListExportTest, LinkDataListsEachReferringLinkWithItsOwnTag)
{
    const QString old = FDir.filePath("old.db");
    ASSERT_TRUE(QFile::copy(*Database, old));
    {
        TResultDBReader db(old);
        QSqlQuery q(db.Database());
        ASSERT_TRUE(q.exec("ALTER TABLE AnalyseResultParentURLTable DROP LINKSOURCE"));
    }
    // The row with the lowest ID is the start page, the first URL the crawl stored.
    const QString start = ExpectedURLRows(*Database).front()["URL"].toString();
    const QString a = QUrl(start).resolved(QUrl("/a.html")).toString();
    const QString first = "<a href=\"/a.html\">a</a>", second = "<a href=\"/a.html\">again</a>";
    const struct { const QString *file; QStringList tags; } cases[] = {
        {Database, {first, second}},
        {&old, {"", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file->toStdString());
        TResultDBReader db(*c.file);
        // Both links from the start page must come back as two referring rows, each naming the
        // start page as its URL.
        const auto data = ReadLinkData(db, -1, a, start, "text/html");
        ASSERT_TRUE(data.has_value());
        QStringList tags;
        for (const TLinkListRow &row : data->ReferringRows) {
            EXPECT_EQ(row.URL, start);
            tags << row.LinkSource;
        }
        EXPECT_EQ(tags, c.tags);
    }
}

// A file written before the URL tables had their hash index gives the same export.
TEST_F(ResultListExportTest, FileWithoutTheURLIndexGivesTheSameRows)
{
    const QString old = FDir.filePath("old.db");
    ASSERT_TRUE(QFile::copy(*Database, old));
    {
        TResultDBReader db(old);
        QSqlQuery q(db.Database());
        // The hash indexes are dropped before the URLHASH columns they belong to.
        for (const char *sql : {"DROP INDEX IDX_URLHASH", "DROP INDEX IDX_PARENTURLHASH",
                                "ALTER TABLE AnalyseResultURLTable DROP URLHASH",
                                "ALTER TABLE AnalyseResultParentURLTable DROP URLHASH"})
            ASSERT_TRUE(q.exec(sql)) << sql << ": " << q.lastError().text().toStdString();
    }
    // Confirms the copy really reads as a file without the index before the exports are compared
    // with the unaltered database.
    ASSERT_FALSE(TResultDBReader(old).HasURLIndex());
    ExpectExportEquals(old, ecURLRows, ExpectedURLRows(*Database));
    ExpectExportEquals(old, ecLinkRows, ExpectedLinkRows(*Database));
}

// A file written before link rows kept their own tag and URL rows their
// failure reason: the target's first tag, and an empty failure.
TEST_F(ResultListExportTest, FileWithoutLinkTagsAndFailureReasonsFallsBack)
{
    const QString old = FDir.filePath("old.db");
    ASSERT_TRUE(QFile::copy(*Database, old));
    {
        TResultDBReader db(old);
        QSqlQuery q(db.Database());
        for (const char *sql : {"ALTER TABLE AnalyseResultURLTable DROP FAILUREREASON",
                                "ALTER TABLE AnalyseResultParentURLTable DROP LINKSOURCE"})
            ASSERT_TRUE(q.exec(sql)) << sql << ": " << q.lastError().text().toStdString();
    }
    auto urlRows = ExpectedURLRows(*Database);
    for (QVariantMap &row : urlRows)
        row["FAILURE"] = QString("");
    ExpectExportEquals(old, ecURLRows, urlRows);
    const auto linkRows = ExpectedLinkRows(*Database, true);
    // If every link row's own tag equaled its target's first tag, this test could not tell the
    // fallback from the normal path.
    EXPECT_NE(linkRows, ExpectedLinkRows(*Database)) << "the fixture must tell the two apart";
    ExpectExportEquals(old, ecLinkRows, linkRows);
}

TEST_F(ResultListExportTest, ProgressReportsEveryRowAndCancelLeavesNoFile)
{
    std::vector<std::pair<qint64, qint64>> calls;
    const QString out = FDir.filePath("progress.csv");
    // Returning true lets the export go on. The last call must report all four rows as written out
    // of four.
    TExportResult r = ResultListExport::Export(*Database, out, ecURLRows, [&](qint64 written, qint64 total) {
        calls.push_back({written, total});
        return true;
    });
    ASSERT_TRUE(r.OK);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), std::make_pair(qint64(4), qint64(4)));

    const QString cancelled = FDir.filePath("cancelled.jsonl");
    // Returning false at the first call cancels the export.
    r = ResultListExport::Export(*Database, cancelled, ecURLRows, [](qint64, qint64) { return false; });
    EXPECT_FALSE(r.OK);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(r.Error, "The export was cancelled.");
    EXPECT_FALSE(QFileInfo::exists(cancelled));
    // Only the earlier progress.csv may be in the folder: the cancelled export removes its output
    // and leaves no temporary file either.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), QStringList({"progress.csv"})) << "no temporary file left";
}

TEST_F(ResultListExportTest, FailuresLeaveNoFileAndKeepAnExistingOne)
{
    const QString existing = FDir.filePath("existing.csv");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    const QString notADatabase = FDir.filePath("not-a-database.db");
    {
        QFile f(notADatabase);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 50000 bytes of "x" give a file that exists and has content but is no result database.
        f.write(QByteArray(50000, 'x'));
    }
    // A copy of the crawl under a name that passes as an export file.
    const QString databaseAsCSV = FDir.filePath("crawl.csv");
    ASSERT_TRUE(QFile::copy(*Database, databaseAsCSV));
    struct Case {
        const char *what;
        QString database, out, error;
    };
    // The first three cases fail on the output path and the next two on the database path. The
    // last one points input and output at the same file, and the export must refuse to write it.
    const Case cases[] = {
        {"unknown extension", *Database, FDir.filePath("list.txt"), "The file type of"},
        {"folder that does not exist", *Database, FDir.filePath("no/such/folder/list.csv"), "cannot be written"},
        {"folder that is a file", *Database, existing + "/list.csv", "cannot be written"},
        {"missing database", FDir.filePath("missing.db"), existing, "cannot be read"},
        {"no result database", notADatabase, existing, "cannot be read"},
        {"the database itself", databaseAsCSV, databaseAsCSV, "would overwrite the result database"},
    };
    const QByteArray databaseBefore = ReadBytes(databaseAsCSV);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TExportResult r = ResultListExport::Export(c.database, c.out, ecURLRows);
        EXPECT_FALSE(r.OK);
        EXPECT_TRUE(r.Error.contains(c.error)) << r.Error.toStdString();
        EXPECT_TRUE(r.Error.contains(c.out) || r.Error.contains(c.database)) << "names the file";
        // The path "existing" and the database copy already existed before the call, so only the
        // other output paths are checked for absence.
        if (c.out != existing && c.out != databaseAsCSV) {
            EXPECT_FALSE(QFileInfo::exists(c.out));
        }
    }
    EXPECT_EQ(ReadBytes(existing), "keep me");
    // No failure may leave a new file behind, and the existing file keeps its content.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files),
              QStringList({"crawl.csv", "existing.csv", "not-a-database.db"}));
    EXPECT_EQ(ReadBytes(databaseAsCSV), databaseBefore) << "the result database is not written";
}

} // namespace
