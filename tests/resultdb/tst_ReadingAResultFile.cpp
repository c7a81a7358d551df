// Reading a result file changes none of its data. The embedded engine keeps
// its bookkeeping in the file itself: every attachment writes the header page
// (next transaction and attachment numbers) and the transaction inventory page
// (the state of its own transactions), and the first reader after rows were
// updated removes their old versions from the data pages (garbage
// collection). Those pages, and only those, may change; the rows read the same.

#include "fixtures/uTestResultDatabase.h"
#include "resultdb/uResultDBReader.h"
#include "resultdb/uResultDatabaseCheck.h"
#include "resultdb/uResultListExport.h"
#include "resultdb/uURLHash.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

namespace {

// Firebird's page types (the first byte of each page).
enum : unsigned char { HeaderPage = 1, TransactionPage = 3, PointerPage = 4, DataPage = 5 };

QByteArray ReadBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The types of the pages that differ between two images of one file.
std::multiset<int> ChangedPageTypes(const QByteArray &before, const QByteArray &after)
{
    std::multiset<int> types;
    const qsizetype size = ProgramDatabases::PageSize;
    for (qsizetype at = 0; at + size <= std::min(before.size(), after.size()); at += size)
        if (QByteArrayView(before).sliced(at, size) != QByteArrayView(after).sliced(at, size))
            types.insert(int(static_cast<unsigned char>(after[at])));
    return types;
}

// Everything the program reads a stored crawl with, but the windows.
void ReadAsTheProgramDoes(const QString &file, const QTemporaryDir &dir)
{
    ASSERT_TRUE(CheckResultDatabase(file, QString::fromLatin1(DefaultDatabasePassword)).Ok());
    for (const TExportContent content : {ecURLRows, ecLinkRows})
        ASSERT_TRUE(ResultListExport::Export(file, dir.filePath("read.csv"), content).OK);
    TResultDBReader db(file);
    EXPECT_EQ(db.LinkRowsTo("http://127.0.0.1:1/7").size(), 1u);
    EXPECT_FALSE(db.ReferringLinkCounts().empty());
    EXPECT_TRUE(db.URLRowByURL("http://127.0.0.1:1/7").has_value());
}

TEST(ReadingAResultFile, ChangesOnlyTheEnginesBookkeepingNeverTheRows)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("crawl.db"), untouched = dir.filePath("untouched.db");
    ASSERT_TRUE(CreateResultDatabase("ReadingTest", file));
    {
        TDBConnection connection(QStringLiteral("ReadingTest"));
        QSqlQuery q(connection.Database());
        ASSERT_TRUE(q.exec("INSERT INTO AnalyseResultDomainTable(DOMAINURL) VALUES ('http://127.0.0.1:1/0')"));
        for (int i = 0; i < 500; ++i) {
            const QString url = QStringLiteral("http://127.0.0.1:1/%1").arg(i);
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO AnalyseResultURLTable(URL, URLHASH, STATUS) VALUES "
                                              "('%1', %2, 0)").arg(url).arg(URLHash(url))));
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO AnalyseResultParentURLTable(PARENTID, URL, PARENTURL, "
                                              "URLHASH) VALUES (1, '%1', 'http://127.0.0.1:1/0', %2)")
                                   .arg(url)
                                   .arg(URLHash(url))));
        }
        // As the crawl does once a page is analysed: old versions of the rows stay behind.
        ASSERT_TRUE(q.exec("UPDATE AnalyseResultURLTable SET STATUS = 2, HTTPSTATUS = 200, "
                           "TITLE = 'A title long enough to move the row' || ID"));
    }
    ConnectionDefinitions::Remove("ReadingTest");
    ASSERT_TRUE(QFile::copy(file, untouched));

    const QByteArray original = ReadBytes(file);
    ReadAsTheProgramDoes(file, dir);
    const QByteArray firstRead = ReadBytes(file);
    ReadAsTheProgramDoes(file, dir);
    const QByteArray secondRead = ReadBytes(file);

    EXPECT_EQ(firstRead.size(), original.size()) << "no page was added";
    for (int type : ChangedPageTypes(original, firstRead))
        EXPECT_TRUE(type == HeaderPage || type == TransactionPage || type == DataPage || type == PointerPage) << type;
    const std::multiset<int> again = ChangedPageTypes(firstRead, secondRead);
    EXPECT_EQ(again, std::multiset<int>({HeaderPage, TransactionPage})) << "a further read writes bookkeeping only";

    // The rows are those of the copy nobody read before.
    for (const TExportContent content : {ecURLRows, ecLinkRows}) {
        ASSERT_TRUE(ResultListExport::Export(untouched, dir.filePath("a.jsonl"), content).OK);
        ASSERT_TRUE(ResultListExport::Export(file, dir.filePath("b.jsonl"), content).OK);
        EXPECT_EQ(ReadBytes(dir.filePath("a.jsonl")), ReadBytes(dir.filePath("b.jsonl")));
    }
}

} // namespace
