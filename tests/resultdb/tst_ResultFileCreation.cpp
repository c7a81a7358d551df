// A crawl's result file takes its name only once its tables exist: while the
// tables are made it is a ".part" file beside it, and a failure leaves neither.

#include "resultdb/uFirebirdEmbedded.h"
#include "resultdb/uProgramDatabases.h"
#include "resultdb/uResultDBReader.h"
#include "resultdb/uResultFileCreation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Password = QString::fromLatin1(DefaultDatabasePassword);

QStringList FilesIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(ResultFileCreation, TheFileTakesItsNameOnlyWithItsTables)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("www.example_14-12-2026_16-00-00.db");
    std::vector<TSchemaStatement> statements = ResultDBSchema::CreationStatements(false);
    // A statement that fails stands for the moment the tables are still being
    // made (or a crawl killed then): the folder holds only the ".part" file.
    statements.push_back({QStringLiteral("THIS IS NO STATEMENT"), 1});
    QStringList whileMade;
    int failures = 0;
    ResultFileCreation::Create(file, Password, statements, [&](const TSchemaStatement &statement, const QString &error) {
        EXPECT_EQ(statement.SQL, "THIS IS NO STATEMENT");
        EXPECT_FALSE(error.isEmpty());
        ++failures;
        whileMade = FilesIn(dir);
    });
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(whileMade, QStringList({"www.example_14-12-2026_16-00-00.db.part"}));
    EXPECT_EQ(FilesIn(dir), QStringList({"www.example_14-12-2026_16-00-00.db"}));
    TResultDBReader db(file);
    for (const TTableDef *table : ResultDBSchema::Tables(false))
        EXPECT_TRUE(db.HasTable(QLatin1String(table->Name))) << table->Name;
}

// Whatever fails leaves no file under either name, and an existing file of
// the result's name as it was.
TEST(ResultFileCreation, FailuresLeaveNoFileBehind)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath("existing.db");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    // A folder in the ".part" file's place: the file cannot be made.
    ASSERT_TRUE(QDir(dir.path()).mkpath("blocked.db.part"));
    const struct {
        const char *what;
        QString file;
        QStringList after;
    } cases[] = {
        {"result name taken", existing, {"blocked.db.part", "existing.db"}},
        {"temporary name taken by a folder", dir.filePath("blocked.db"), {"blocked.db.part", "existing.db"}},
        {"folder missing", dir.filePath("missing/new.db"), {"blocked.db.part", "existing.db"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ResultFileCreation::Create(c.file, Password, ResultDBSchema::CreationStatements(false), {});
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.file)) << e.what();
        }
        EXPECT_EQ(FilesIn(dir), c.after);
    }
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "keep me");
}

// A ".part" file a killed crawl left under the same name is replaced.
TEST(ResultFileCreation, ALeftOverPartFileIsReplaced)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("site.db");
    {
        QFile f(file + ".part");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half a file");
    }
    ResultFileCreation::Create(file, Password, ResultDBSchema::CreationStatements(false), {});
    EXPECT_EQ(FilesIn(dir), QStringList({"site.db"}));
    EXPECT_TRUE(TResultDBReader(file).HasTable("AnalyseResultURLTable"));
}

} // namespace
