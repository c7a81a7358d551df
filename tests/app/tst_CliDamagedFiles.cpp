// Files that are damaged or no result database at all, opened as the window's
// reload, quillet-cli export, report and audit open them: each says that
// the file is damaged or holds no analysis, names the file, and shows nothing
// of the engine's own text (SQL, plugin names, error codes).

#include "uCliRun.h"

#include "fixtures/uTestResultDatabase.h"
#include "resultdb/uFirebirdEmbedded.h"
#include "resultdb/uResultDatabaseCheck.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char *const Damaged = "The file is damaged or is not a result database.";
const char *const NoAnalysis = "The file holds no analysis of a website.";

void Write(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Words of the engine's messages that must not reach the user.
const char *const EngineWords[] = {"SELECT", "SQL", "crypt", "plugin", "Firebird", "isc_", "I/O error",
                                   "Table unknown", "unavailable", "format", "335544"};

void ExpectPlainMessage(const QString &text, const QString &file, const char *reason)
{
    EXPECT_TRUE(text.contains(file)) << "names the file: " << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String(reason))) << text.toStdString();
    for (const char *word : EngineWords)
        EXPECT_FALSE(text.contains(QLatin1String(word), Qt::CaseInsensitive)) << word << " in " << text.toStdString();
}

TEST(DamagedResultFiles, SayWhatIsWrongAndNameTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A real result file with a crawl's rows, the source of the truncated copy.
    const QString real = dir.filePath("real.db");
    ASSERT_TRUE(CreateResultDatabase("DamagedFilesTest", real));
    {
        TDBConnection connection(QStringLiteral("DamagedFilesTest"));
        QSqlQuery q(connection.Database());
        ASSERT_TRUE(q.exec("INSERT INTO AnalyseResultDomainTable(DOMAINURL) VALUES ('http://127.0.0.1:1/')"));
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO AnalyseResultURLTable(URL, TITLE, URLCONTENT) VALUES "
                                              "('http://127.0.0.1:1/%1', 'Page %1', '%2')")
                                   .arg(i)
                                   .arg(QString(2000, QChar('a' + i % 26)))));
    }
    ConnectionDefinitions::Remove("DamagedFilesTest");

    const QString empty = dir.filePath("empty.db"), random = dir.filePath("random.db"), text = dir.filePath("text.db"),
                  truncated = dir.filePath("truncated.db"), other = dir.filePath("other-program.db");
    Write(empty, {});
    QByteArray bytes(64 * 1024, 0);
    QRandomGenerator generator(42);
    for (char &b : bytes)
        b = char(generator.bounded(256));
    Write(random, bytes);
    Write(text, QByteArray("This is a text file, not a database.\n").repeated(2000));
    {
        QFile source(real);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        Write(truncated, source.read(source.size() / 3));
    }
    CreateFirebirdDatabase(other, "Varnholt", QString::fromLatin1(DefaultDatabasePassword), 16384);
    {
        DefineResultDatabase("DamagedFilesOther", other);
        TDBConnection connection(QStringLiteral("DamagedFilesOther"));
        QSqlQuery q(connection.Database());
        ASSERT_TRUE(q.exec("CREATE TABLE Customers (ID INTEGER, NAME VARCHAR(80))"));
        ConnectionDefinitions::Remove("DamagedFilesOther");
    }

    const struct {
        const char *what;
        QString file;
        const char *reason;
    } cases[] = {
        {"empty file", empty, Damaged},
        {"random bytes", random, Damaged},
        {"text file", text, Damaged},
        {"truncated copy of a result file", truncated, Damaged},
        {"database of another program", other, NoAnalysis},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The window's check before a reload (its message names the file itself).
        const TStatus check = CheckResultDatabase(c.file, QString::fromLatin1(DefaultDatabasePassword));
        EXPECT_FALSE(check.Ok());
        ExpectPlainMessage(c.file + ": " + check.Error(), c.file, c.reason);

        const TRun exported = RunCli({"export", c.file, "--out", dir.filePath("list.csv")});
        EXPECT_EQ(exported.exitCode, 1) << exported.err.toStdString();
        // The export reads the URL table and finds none in another program's file.
        ExpectPlainMessage(exported.err, c.file, c.file == other ? Damaged : c.reason);
        EXPECT_FALSE(QFile::exists(dir.filePath("list.csv")));

        const TRun report = RunCli({"report", "analysis", c.file, "--out", dir.filePath("report.pdf")});
        EXPECT_EQ(report.exitCode, 1) << report.err.toStdString();
        ExpectPlainMessage(report.err, c.file, c.reason);
        EXPECT_FALSE(QFile::exists(dir.filePath("report.pdf")));

        const TRun audit = RunCli({"audit", c.file, "--fail-on", "error"});
        EXPECT_EQ(audit.exitCode, 1) << audit.err.toStdString();
        ExpectPlainMessage(audit.err, c.file, c.reason);
        EXPECT_TRUE(audit.out.isEmpty()) << audit.out.toStdString();
    }
}

} // namespace
