// The statements of the crawl's result writers on a real result database: link rows are
// gathered and written in blocks; what they hold and how failures show must not
// depend on that.

#include "resultdb/uResultDBReader.h"
#include "fixtures/uTestResultDatabase.h"
#include "resultdb/uURLRowStatements.h"
#include "resultdb/uURLRowWriter.h"
#include "support/TestResults.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

#include <vector>

namespace {

const QString &Definition = TestResultDatabaseDefinition;

class URLRowWriter : public TResultDatabaseTest
{
};

struct TFailure
{
    QString URL, ParentURL;
};

// The tag of link i: short, long, empty, or with quotes, umlauts and placeholders.
QString Tag(int i)
{
    switch (i % 4) {
    case 0: return QStringLiteral("<a href=\"/%1\">x</a>").arg(i);
    case 1: return QStringLiteral("<a title=\"%1\" href=\"/\">").arg(QString(300, QChar(0x00FC)));
    case 2: return QString();
    default: return QStringLiteral("<a href='/x' data-x=\":S0 ?\">'; --</a>");
    }
}

TEST_F(URLRowWriter, LinkRowsOfEveryCountArriveWithTheirExactTexts)
{
    // Counts below, at and above a block, with URLs and link tags that are
    // long, non-ASCII or full of characters that mean something to SQL.
    for (const int count : {1, 2, TURLRowWriter::LinkRowsPerBlock, 2 * TURLRowWriter::LinkRowsPerBlock + 3}) {
        SCOPED_TRACE(count);
        std::vector<QString> urls;
        for (int i = 0; i < count; ++i)
            urls.push_back(i % 3 == 0   ? QStringLiteral("http://127.0.0.1/%1/").arg(count) + QString(10000, QLatin1Char('x')) + QString::number(i)
                           : i % 3 == 1 ? QStringLiteral("http://127.0.0.1/%1/ü?a='b\";--&c=:d:\"P0\"/%2").arg(count).arg(i)
                                        : QStringLiteral("http://127.0.0.1/%1/%2.html").arg(count).arg(i));
        std::vector<TFailure> failures;
        {
            TURLRowWriter writer(Definition);
            writer.SetLinkRowFailureHandler([&failures](const QString &u, const QString &p, const QString &) {
                failures.push_back({u, p});
            });
            for (int i = 0; i < count; ++i)
                ASSERT_TRUE(Succeeded(writer.InsertLinkRow(count * 1000 + i, urls[size_t(i)],
                                                           QStringLiteral("http://127.0.0.1/parent"), Tag(i))));
            ASSERT_TRUE(Succeeded(writer.Commit()));
        }
        EXPECT_TRUE(failures.empty());
        TResultDBReader db(FFile);
        const auto rows = db.Rows("SELECT PARENTID, URL, PARENTURL, LINKSOURCE FROM AnalyseResultParentURLTable "
                                  "WHERE PARENTID BETWEEN :A AND :B ORDER BY PARENTID",
                                  {{":A", count * 1000}, {":B", count * 1000 + 999}});
        ASSERT_EQ(rows.size(), size_t(count));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(rows[size_t(i)].value("PARENTID").toLongLong(), count * 1000 + i);
            EXPECT_EQ(rows[size_t(i)].value("URL").toString(), urls[size_t(i)]);
            EXPECT_EQ(rows[size_t(i)].value("PARENTURL").toString(), QStringLiteral("http://127.0.0.1/parent"));
            EXPECT_EQ(rows[size_t(i)].value("LINKSOURCE").toString(), Tag(i));
        }
    }
}

TEST_F(URLRowWriter, EveryLinkRowThatCannotBeWrittenIsReportedOnItsOwn)
{
    // A check that refuses one URL: the block fails as a whole, and every
    // other row of it must still arrive.
    {
        TDBConnection connection(Definition);
        QSqlQuery query(connection.Database());
        ASSERT_TRUE(query.exec("ALTER TABLE AnalyseResultParentURLTable ADD CONSTRAINT NOBAD "
                               "CHECK (URL NOT CONTAINING 'refused')"));
    }
    std::vector<TFailure> failures;
    {
        TURLRowWriter writer(Definition);
        writer.SetLinkRowFailureHandler([&failures](const QString &u, const QString &p, const QString &) {
            failures.push_back({u, p});
        });
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(Succeeded(writer.InsertLinkRow(
                i, QStringLiteral("http://127.0.0.1/%1%2").arg(i == 3 ? "refused" : "ok").arg(i), QStringLiteral("http://127.0.0.1/"))));
        EXPECT_TRUE(Succeeded(writer.Commit()));
    }
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].URL, "http://127.0.0.1/refused3");
    EXPECT_EQ(failures[0].ParentURL, "http://127.0.0.1/");
    TResultDBReader db(FFile);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseResultParentURLTable").toInt(), 4);
}

TEST_F(URLRowWriter, AnAdmittedURLsRowHoldsTheSameValuesAsTheGeneralNewRow)
{
    // The writer's statement carries the fixed values itself; the row must not
    // differ in any column from the one the general statement writes.
    const QString url = QStringLiteral("http://127.0.0.1/a'b\"c:d");
    const QString source = QStringLiteral("<a href=\"a'b\">");
    {
        TURLRowWriter writer(Definition);
        const TResult<qint32> id = writer.InsertURLRow(url, source);
        ASSERT_TRUE(Succeeded(id));
        ASSERT_GT(id.Value(), 0);
        ASSERT_TRUE(Succeeded(writer.Commit()));
    }
    {
        TDBConnection connection(Definition);
        QSqlQuery query(connection.Database());
        ASSERT_TRUE(query.prepare(URLRowStatements::NewURLRowStatement(false)));
        URLRowStatements::BindNewURLRow(query, url, source, 0);
        ASSERT_TRUE(query.exec());
    }
    TResultDBReader db(FFile);
    auto rows = db.Rows("SELECT * FROM AnalyseResultURLTable ORDER BY ID");
    ASSERT_EQ(rows.size(), 2u);
    rows[0].remove("ID");
    rows[1].remove("ID");
    EXPECT_EQ(rows[0].value("URL").toString(), url);
    EXPECT_EQ(rows[0].value("URLLINKSOURCE").toString(), source);
    EXPECT_EQ(rows[0].value("HTTPSTATUS").toInt(), -1);
    EXPECT_FALSE(rows[0].value("TITLE").isNull());
    for (auto it = rows[1].begin(); it != rows[1].end(); ++it)
        EXPECT_EQ(rows[0].value(it.key()), it.value()) << it.key().toStdString();
}

} // namespace
