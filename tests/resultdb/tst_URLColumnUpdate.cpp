// Writing one column of many URL rows by their IDs in one transaction (the
// click depths a crawl stores when it ends), on a real result file.

#include "fixtures/uTestResultDatabase.h"
#include "resultdb/uResultDBReader.h"
#include "resultdb/uURLColumnUpdate.h"

#include <map>

namespace {

class URLColumnUpdateTest : public TResultDatabaseTest
{
protected:
    // Rows 1 .. count, every CLICKDEPTH NULL.
    void AddRows(int count)
    {
        TDBConnection connection(TestResultDatabaseDefinition);
        QSqlQuery query(connection.Database());
        ASSERT_TRUE(query.prepare("INSERT INTO AnalyseResultURLTable(ID, URL) VALUES (:ID, :URL)"));
        for (int id = 1; id <= count; ++id) {
            query.bindValue(":ID", id);
            query.bindValue(":URL", QStringLiteral("http://127.0.0.1/%1.html").arg(id));
            ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
        }
    }
    // CLICKDEPTH by ID, -1 for NULL.
    std::map<qint64, int> Depths()
    {
        TResultDBReader db(FFile);
        std::map<qint64, int> depths;
        for (const auto &row : db.Rows("SELECT ID, CLICKDEPTH FROM AnalyseResultURLTable"))
            depths[row["ID"].toLongLong()] = row["CLICKDEPTH"].isNull() ? -1 : row["CLICKDEPTH"].toInt();
        return depths;
    }
};

TEST_F(URLColumnUpdateTest, EveryValueArrivesAtItsRowAndTheOthersStayNull)
{
    constexpr int block = URLColumnUpdate::RowsPerBlock;
    const int rows = 3 * block;
    AddRows(rows);
    std::map<qint64, int> expected = Depths();
    // Fewer than a block, exactly one, and blocks with a rest after them, each
    // from the last row on: rows before them keep what they had.
    for (const int count : {1, block, 2 * block + 3}) {
        SCOPED_TRACE(count);
        std::vector<std::pair<qint64, qint32>> values;
        for (int i = 0; i < count; ++i) {
            values.emplace_back(rows - i, count * 10 + i);
            expected[rows - i] = count * 10 + i;
        }
        ASSERT_TRUE(URLColumnUpdate::Write(TestResultDatabaseDefinition, "CLICKDEPTH", values).Ok());
        EXPECT_EQ(Depths(), expected);
    }
    EXPECT_EQ(expected.at(1), -1);
}

TEST_F(URLColumnUpdateTest, AFailedWriteLeavesEveryRowAsItWas)
{
    constexpr int block = URLColumnUpdate::RowsPerBlock;
    AddRows(2 * block + 3);
    {
        TDBConnection connection(TestResultDatabaseDefinition);
        QSqlQuery query(connection.Database());
        ASSERT_TRUE(query.exec("ALTER TABLE AnalyseResultURLTable ADD CONSTRAINT NOBAD CHECK (CLICKDEPTH < 1000)"));
    }
    // The refused value in the rows written one by one, after two blocks went in.
    std::vector<std::pair<qint64, qint32>> values;
    for (int id = 1; id <= 2 * block + 3; ++id)
        values.emplace_back(id, id == 2 * block + 2 ? 1000 : 1);
    const TStatus written = URLColumnUpdate::Write(TestResultDatabaseDefinition, "CLICKDEPTH", values);
    EXPECT_FALSE(written.Ok());
    EXPECT_TRUE(written.Error().contains("NOBAD")) << written.Error().toStdString();
    // Only the columns added for these values may be written, whatever the caller names.
    EXPECT_FALSE(URLColumnUpdate::Write(TestResultDatabaseDefinition, "STATUS", {{1, 1}}).Ok());
    EXPECT_FALSE(URLColumnUpdate::Write(TestResultDatabaseDefinition, "CLICKDEPTH = 1, STATUS", {{1, 1}}).Ok());
    for (const auto &[id, depth] : Depths())
        EXPECT_EQ(depth, -1) << id;
}

} // namespace
