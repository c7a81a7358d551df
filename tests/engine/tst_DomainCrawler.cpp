// The crawl controller on real result databases in a private documents folder.

#include "settings/uAppSettingsObject.h"
#include "routines/uDateTimeTexts.h"
#include "engine/uDomainCrawler32.h"
#include "fixtures/uTestServices.h"
#include "fixtures/uLoopbackServices.h"
#include "resultdb/uConnectionDefinitions.h"
#include "resultdb/uFirebirdEmbedded.h"
#include "fixtures/uMessageRecorder.h"
#include "resultdb/uResultDBReader.h"
#include "resultdb/uResultDBSchema.h"
#include "resultdb/uResultFileNames.h"
#include "engine/uSettingsRowColumns.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QSqlError>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <chrono>
#include <thread>

namespace {

// Fixture for the crawl-controller tests. SetUp gives each test fresh services and a fresh crawler
// whose workers start too late to fetch anything, and TearDown stops any crawl a test left
// running. FCrawler points into FServices, so any test that replaces FServices must also take the
// crawler again.
class DomainCrawler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Results and logs of earlier tests are removed first, so LogFiles and the file-name
        // checks see only what this test creates.
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        FServices = std::make_unique<TTestServices>();
        // Mode 1 makes the crawler keep a log file; LogModeZeroWritesNoLogWhateverFails shows that
        // 0 keeps none.
        AppSettings->FLOGMode = 1;
        UseLoopbackServices(*AppSettings);
        // The controller is under test here, not the workers: they do not get
        // to fetch anything before Stop ends them.
        AppSettings->FThreadCreationDelay = 60000;
        // A raw pointer into the services: it stays valid only as long as FServices holds the same
        // object.
        FCrawler = &FServices->Crawler();
    }
    void TearDown() override
    {
        // A crawl still running at the end of a test is stopped here, before the services that own
        // the crawler are released.
        if (FCrawler->FStatus != csIdle)
            FCrawler->Stop();
        // The services are released first and the pointer is cleared afterwards, so no test can
        // reach a crawler that has been destroyed.
        FServices.reset();
        FCrawler = nullptr;
    }

    // Reset, set up as the main window does, Start.
    void StartCrawl(const QString &url)
    {
        // Reset itself posts a WM_PROGRESS, which MessagesArriveInTheirOrder expects as the first
        // message, so the recorder must be in place before Reset runs.
        FCrawler->FFormHandle = &FRecorder; // the window of the previous crawl
        FCrawler->Reset();
        // Set again after Reset, as the main window does, so the messages of Start reach the
        // recorder whatever Reset left in this field.
        FCrawler->FFormHandle = &FRecorder;
        FCrawler->FAnalyseURL = url;
        // Reset sets the analyser mode back to amNone (see
        // ResetEmptiesEverythingAndCopiesTheSettings), so the mode must be set after it.
        FCrawler->FAnalyserMode = amQuillet;
        // Start creates the result database and the log, and posts its messages. It may throw
        // EDatabaseError, which some tests catch.
        FCrawler->Start();
    }

    QStringList LogFiles() const
    {
        // Counts only the .log files of the log folder; with the folder cleared in SetUp, these
        // are the logs of the running test.
        return QDir(AppSettings->LOGFolder).entryList({"*.log"}, QDir::Files);
    }

    std::unique_ptr<TTestServices> FServices;
    TDomainCrawler *FCrawler = nullptr;
    // Receives the crawler's posted messages; tests call Drain before they read Messages or
    // Numbers.
    TMessageRecorder FRecorder;
};

// Checks what Start leaves behind: the parsed URL parts, the database file and its connection, the
// root record, and after Stop the three tables with one row each.
TEST_F(DomainCrawler, StartCreatesTheDatabaseWithRootSettingsAndIdentifierRows)
{
    AppSettings->FProxyServer = "proxy.test";
    // These two secrets are set here only so the test can show they never reach the settings row.
    AppSettings->FProxyUserPassword = "proxy-secret";
    AppSettings->FGeoIpInfoApiKey = "geo-secret";
    // Read back later as MAXTHREADCOUNT, which shows the settings row copies the thread count.
    AppSettings->FNumberOfThreads = 7;
    // Typed with capital letters: the row and the record keep the typed text.
    const QString url = "HTTP://" + ClosedLoopbackAddress() + "/Start";
    StartCrawl(url);

    EXPECT_EQ(FCrawler->FStatus, csRunning);
    // The host is compared as the loopback address, while the scheme keeps the capital letters it
    // was typed with.
    EXPECT_EQ(FCrawler->FParsedURLHost, "127.0.0.1");
    EXPECT_EQ(FCrawler->FParsedURLProtocol, "HTTP");
    EXPECT_EQ(FCrawler->FURLName, "HTTP://127.0.0.1");
    EXPECT_EQ(FCrawler->FWWWURLName, "HTTP://www.127.0.0.1");
    const QString expectedFile = AppSettings->ResultDBFolder + "/127.0.0_" +
                                 ResultFileNames::Stamp(FCrawler->FStartTime) + ".db";
    // Both sides are cleaned because the folder setting may end in a separator, which would double
    // the slash.
    EXPECT_EQ(QDir::cleanPath(FCrawler->FResultDataBaseFileName), QDir::cleanPath(expectedFile));
    ASSERT_TRUE(QFile::exists(FCrawler->FResultDataBaseFileName));
    // The file was made under a temporary name; the crawl writes to its own name.
    EXPECT_FALSE(QFile::exists(FCrawler->FResultDataBaseFileName + ".part"));
    // The connection definition the engine opens must point at the file this crawl created.
    EXPECT_EQ(ConnectionDefinitions::Find(QString::fromLatin1(VarnholtDatabaseConnection)).Database,
              FCrawler->FResultDataBaseFileName);

    // The dictionary is searched with the URL exactly as it was typed, capital letters included.
    TURLNodeTreeData *root = FCrawler->ResultURLDictionary->Find(url);
    ASSERT_NE(root, nullptr);
    // The root is the first data set, matching the row with ID 1 read back below.
    EXPECT_EQ(root->DataSetID, 1);
    {
        // The distributor may already have handed it to a worker that waits.
        QMutexLocker locker(&FCrawler->ResultURLDictionary->Lock);
        EXPECT_TRUE(root->URLStatus == usNotAnalysed || root->URLStatus == usPending) << int(root->URLStatus);
    }
    // The root is the only URL added so far, because the workers never fetch a page.
    EXPECT_EQ(FCrawler->FProgressData->FAdded, 1);

    FCrawler->Stop();
    EXPECT_EQ(FCrawler->FStatus, csIdle);
    // Stop keeps the dictionary and its records; only Reset empties them.
    EXPECT_EQ(FCrawler->ResultURLDictionary->Find(url), root) << "records outlive Stop";

    TResultDBReader db(FCrawler->FResultDataBaseFileName);
    const auto rows = db.Rows("SELECT * FROM AnalyseResultURLTable");
    ASSERT_EQ(rows.size(), 1u);
    const QVariantMap &r = rows[0];
    // These are the values of a URL that has not been fetched yet. They are compared as text, so
    // the 0.0 and the integer widths of the database columns need not match exactly.
    const std::vector<std::pair<const char *, QVariant>> expectedRoot = {
        {"ID", 1}, {"RETRYCOUNT", 1}, {"HTTPSTATUS", -1}, {"STATUS", 0}, {"URL", url}, {"URLLINKSOURCE", ""},
        {"PAGERANK", -1}, {"TITLELENGTH", -1}, {"KEYWORDSLENGTH", -1}, {"KEYWORDSCOUNT", -1},
        {"DESCRIPTIONLENGTH", -1}, {"KEYWORDSINTITLETAG", -1}, {"KEYWORDSINDESCRIPTIONTAG", -1},
        {"KEYWORDSINHTAGS", -1}, {"URLLENGTH", -1}, {"CONTENTLENGTH", 0}, {"LOCATION", 0}, {"FAILURESTATUS", 0},
        {"FBLIKES", 0}, {"CONTENTSOURCERATIO", 0.0}, {"TITLE", ""}, {"RAWHEADER", ""}};
    for (const auto &[column, value] : expectedRoot)
        EXPECT_EQ(r[column].toString(), value.toString()) << column;
    // A date that has not been set is stored as 1899-12-30 midnight, not as NULL.
    for (const char *column : {"LASTUPDATED", "LASTPING", "LASTADDEDTOSITEMAP"})
        EXPECT_EQ(r[column].toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0))) << column;

    const auto settings = db.Rows("SELECT * FROM AnalyseSettingsTable");
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0]["ANALYSEURL"].toString(), url);
    EXPECT_EQ(settings[0]["ANALYSERMODE"].toInt(), int(amQuillet));
    EXPECT_EQ(settings[0]["MAXTHREADCOUNT"].toInt(), 7);
    EXPECT_EQ(settings[0]["PROXYSERVER"].toString(), "proxy.test");
    // The test never sets this flag, so its value comes from the default settings.
    EXPECT_EQ(settings[0]["DETECTH1TOH6TAGS"].toInt(), 1);
    EXPECT_EQ(settings[0]["USERAGENT"].toString(), AppSettings->FCurrentUserAgent);
    // Secrets stay out of a file that users pass around.
    EXPECT_EQ(settings[0]["PROXYPASSWORD"].toString(), "");
    EXPECT_EQ(settings[0]["GEOIPINFOAPIKEY"].toString(), "");

    // Stop writes one statistics row. Its counts match the progress data: one URL added, none
    // analysed.
    const auto stats = db.Rows("SELECT * FROM AnalyseStatisticsTable");
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(stats[0]["ANALYSEURL"].toString(), url);
    EXPECT_EQ(stats[0]["ADDEDCOUNT"].toLongLong(), 1);
    EXPECT_EQ(stats[0]["ANALYSEDCOUNT"].toLongLong(), 0);
    EXPECT_TRUE(stats[0]["GLOBALURL"].isNull());
    // The needed seconds are the whole seconds between the start and the stop time of this crawl.
    EXPECT_EQ(stats[0]["NEEDEDSECONDS"].toInt(), FCrawler->FStartTime.secsTo(FCrawler->FStopTime));
    // Compared to the second, because the stored date keeps no finer precision.
    EXPECT_EQ(stats[0]["ANALYSISDATE"].toDateTime().toSecsSinceEpoch(), FCrawler->FStartTime.toSecsSinceEpoch());
}

// The order of messages over one short crawl: Reset's progress first, the start before any record,
// and a progress message just before the final stop message.
TEST_F(DomainCrawler, MessagesArriveInTheirOrder)
{
    StartCrawl(ClosedLoopbackURL());
    FCrawler->Stop();
    // Drain delivers the queued messages into Messages before they are read.
    FRecorder.Drain();
    const std::vector<int> numbers = FRecorder.Numbers();
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.front(), WM_PROGRESS) << "Reset";
    // Gives the index of the first message with number n, or the count of all messages if there is
    // none.
    const auto pos = [&numbers](int n) { return std::find(numbers.begin(), numbers.end(), n) - numbers.begin(); };
    EXPECT_LT(pos(WM_ANALYSISSTART), pos(WM_ADDITEM));
    EXPECT_EQ(numbers.back(), WM_ANALYSISSTOP);
    // The last progress message comes just before the stop message.
    EXPECT_EQ(numbers[numbers.size() - 2], WM_PROGRESS);
    // The announcement of records names how many are known; the records are
    // read from the dictionary.
    const auto add = std::find_if(FRecorder.Messages.begin(), FRecorder.Messages.end(),
                                  [](auto &m) { return m.first == WM_ADDITEM; });
    ASSERT_NE(add, FRecorder.Messages.end());
    // The second value of WM_ADDITEM is the number of records known so far: just the root.
    EXPECT_EQ(add->second, 1u);
    EXPECT_EQ(FCrawler->ResultURLDictionary->At(0)->URL, ClosedLoopbackURL());
}

// Shows the format of log lines and their order when a database step fails at Stop, and that
// nothing is written once Stop has closed the log.
TEST_F(DomainCrawler, LogLinesCarryDateTimeTextAndEndInALineFeed)
{
    StartCrawl(ClosedLoopbackURL());
    // Start opens exactly one new log file.
    ASSERT_EQ(LogFiles().size(), 1);
    {
        // A statistics table that has gone makes the statistics insert fail.
        TResultDBReader db(FCrawler->FResultDataBaseFileName);
        QSqlQuery drop(db.Database());
        // The statistics row is written at Stop, so dropping its table now makes that write fail
        // while the crawl is still running.
        ASSERT_TRUE(drop.exec("DROP TABLE AnalyseStatisticsTable"));
    }
    FCrawler->WriteToLOGFile("first line");
    // Stop's failing statistics insert writes two error lines, then closes the log.
    FCrawler->Stop();
    FCrawler->WriteToLOGFile("after the close nothing is written");

    QFile log(FCrawler->FLogFileName);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // Lines end in a line feed only, without a carriage return.
    EXPECT_FALSE(text.contains('\r'));
    EXPECT_TRUE(text.endsWith('\n'));
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    for (const QString &line : lines)
        EXPECT_TRUE(line.startsWith(ShortDateText(FCrawler->FStartTime.date()) + " ")) << line.toStdString();
    const auto find = [&lines](const QString &part) {
        return std::find_if(lines.begin(), lines.end(), [&part](const QString &l) { return l.contains(part); });
    };
    const auto first = find(" - first line");
    // The query's error handler writes its line, then the step its own.
    const auto query = find(" - CoreEngine Error 100120 - [DOMAINCRAWLER] - ");
    const auto statistics = find(" - CoreEngine Error 100250 - [DOMAINCRAWLER] - ");
    ASSERT_NE(first, lines.end()) << text.toStdString();
    ASSERT_NE(query, lines.end()) << text.toStdString();
    ASSERT_NE(statistics, lines.end()) << text.toStdString();
    EXPECT_LT(first, query);
    // The handler's line and the step's line are written one right after the other.
    EXPECT_EQ(query + 1, statistics);
    // Both lines carry the same message text after the source tag.
    EXPECT_EQ(query->section(" - [DOMAINCRAWLER] - ", 1), statistics->section(" - [DOMAINCRAWLER] - ", 1));
    EXPECT_FALSE(text.contains("after the close"));
}

// For each database step, its own error code must follow the query handler's 100120 line.
TEST_F(DomainCrawler, FailedDatabaseStepsLogTheHandlerLineAndTheStepLine)
{
    // Each step runs once more while the crawl runs, after its table has gone.
    const struct { const char *what; const char *table; int step; std::function<void(TDomainCrawler &)> run; } cases[] = {
        {"identifier row", "Identifier", 100230, [](TDomainCrawler &c) { c.AddRootURLItem(); }},
        {"settings row", "AnalyseSettingsTable", 100240, [](TDomainCrawler &c) { c.UpdateSettings(); }},
    };
    // Each case starts a crawl of its own, so the dropped table of one case does not affect the
    // next one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StartCrawl(ClosedLoopbackURL());
        {
            TResultDBReader db(FCrawler->FResultDataBaseFileName);
            QSqlQuery drop(db.Database());
            ASSERT_TRUE(drop.exec(QStringLiteral("DROP TABLE %1").arg(c.table))) << drop.lastError().text().toStdString();
        }
        // Runs the step again on the running crawl, now that its table is gone.
        c.run(*FCrawler);
        FCrawler->Stop();

        QFile log(FCrawler->FLogFileName);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
        const auto at = std::find_if(lines.begin(), lines.end(), [&c](const QString &l) {
            return l.contains(QStringLiteral(" - CoreEngine Error %1 - [DOMAINCRAWLER] - ").arg(c.step));
        });
        ASSERT_NE(at, lines.end()) << lines.join('\n').toStdString();
        // The step's line must have a line before it, so the line before it can be checked.
        ASSERT_NE(at, lines.begin());
        EXPECT_TRUE((at - 1)->contains(" - CoreEngine Error 100120 - [DOMAINCRAWLER] - ")) << (at - 1)->toStdString();
    }
}

// Deleting the root row lets the click-depth step at Stop fail. The test checks that this failure
// is logged with the start URL and still does not count as a failed write.
TEST_F(DomainCrawler, AFailedClickDepthStepIsLoggedAndTheCrawlStillEndsWell)
{
    // Without the start URL's row there is nothing to count the clicks from.
    StartCrawl(ClosedLoopbackURL());
    {
        TResultDBReader db(FCrawler->FResultDataBaseFileName);
        QSqlQuery remove(db.Database());
        // Only the rows are removed; the tables stay, so the statistics write at Stop still
        // succeeds.
        ASSERT_TRUE(remove.exec("DELETE FROM AnalyseResultURLTable")) << remove.lastError().text().toStdString();
    }
    FCrawler->Stop();

    QFile log(FCrawler->FLogFileName);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    const auto at = std::find_if(lines.begin(), lines.end(), [](const QString &l) {
        return l.contains(" - CoreEngine Error 100420 - [DOMAINCRAWLER] - ");
    });
    ASSERT_NE(at, lines.end()) << lines.join('\n').toStdString();
    ASSERT_NE(at, lines.begin());
    EXPECT_TRUE((at - 1)->contains(" - CoreEngine Error 100120 - [DOMAINCRAWLER] - ")) << (at - 1)->toStdString();
    // The click-depth failure names the start URL it could not count from.
    EXPECT_TRUE(at->contains(ClosedLoopbackURL())) << at->toStdString();
    // Not a failed write: the statistics row is there and the crawl counts as recorded.
    EXPECT_FALSE(FCrawler->HasWriteFailure());
    TResultDBReader db(FCrawler->FResultDataBaseFileName);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseStatisticsTable").toInt(), 1);
}

// QStringList equality depends on order, so the columns of the settings row must match the schema
// in the same order as well as the same names.
TEST_F(DomainCrawler, SettingsRowHasEveryColumnOfItsTable)
{
    QStringList columns;
    for (const TSettingsRowColumn &column : SettingsRow::Columns())
        columns << QString::fromLatin1(column.Column);
    EXPECT_EQ(columns, ResultDBSchema::ColumnNames("AnalyseSettingsTable"));
}

TEST_F(DomainCrawler, FirstStartWithoutSettingsFileStoresEmptyTextsNotNull)
{
    // Settings as a first start finds them: no file, nothing typed in.
    FServices.reset();
    FServices = std::make_unique<TTestServices>();
    FCrawler = &FServices->Crawler();
    UseLoopbackServices(*AppSettings);
    AppSettings->FThreadCreationDelay = 60000;
    // A null string, not an empty one, is the case under test.
    AppSettings->FCurrentUserAgent = QString();
    StartCrawl(ClosedLoopbackURL());
    FCrawler->Stop();
    TResultDBReader db(FCrawler->FResultDataBaseFileName);
    const auto rows = db.Rows("SELECT * FROM AnalyseSettingsTable");
    ASSERT_EQ(rows.size(), 1u);
    // Each text column is stored as an empty string, never as NULL, even when the setting was
    // null.
    for (const char *column : {"PROXYSERVER", "PROXYUSERNAME", "PROXYPASSWORD", "USERAGENT", "GEOIPINFOAPIKEY"}) {
        EXPECT_FALSE(rows[0][column].isNull()) << column;
        EXPECT_EQ(rows[0][column].toString(), "") << column;
    }
}

TEST_F(DomainCrawler, LogModeZeroWritesNoLogWhateverFails)
{
    // With mode 0, neither the failed statistics insert at Stop nor a direct write creates a log.
    AppSettings->FLOGMode = 0;
    StartCrawl(ClosedLoopbackURL());
    {
        TResultDBReader db(FCrawler->FResultDataBaseFileName);
        QSqlQuery drop(db.Database());
        ASSERT_TRUE(drop.exec("DROP TABLE AnalyseStatisticsTable"));
    }
    FCrawler->WriteToLOGFile("nothing");
    FCrawler->Stop();
    EXPECT_TRUE(LogFiles().isEmpty());
    // No log file name is set at all when logging is off.
    EXPECT_TRUE(FCrawler->FLogFileName.isEmpty());
}

// Start must throw an error that names the path, while the crawl still counts as running, the log
// keeps being written, and Stop brings the crawl back to idle.
TEST_F(DomainCrawler, FileThatCannotBeCreatedGivesErrorWithPathAndStopReturnsToIdle)
{
    QTemporaryDir scratch;
    // A plain file: a folder cannot be created below it.
    QFile blocker(scratch.path() + "/a-file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct { const char *what; QString folder; } cases[] = {
        {"folder below a file", scratch.path() + "/a-file/Results/"},
        {"path too long", scratch.path() + "/" + QString(5000, 'x') + "/"},
    };
    for (const auto &c : cases) {
        AppSettings->ResultDBFolder = c.folder;
        // Reset without a recorder: this test reads no messages.
        FCrawler->Reset();
        FCrawler->FAnalyseURL = ClosedLoopbackURL();
        try {
            FCrawler->Start();
            ADD_FAILURE() << c.what << ": Start did not fail";
        } catch (const EDatabaseError &e) {
            // The error text must contain the full database file name the crawler tried to create.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(FCrawler->FResultDataBaseFileName)) << e.what();
        }
        // A failed Start still leaves the status at running, so Stop is what returns the crawl to
        // idle.
        EXPECT_EQ(FCrawler->FStatus, csRunning) << c.what;
        // The log was opened before the database failed, and it still accepts lines.
        FCrawler->WriteToLOGFile("the log goes on");
        FCrawler->Stop();
        EXPECT_EQ(FCrawler->FStatus, csIdle) << c.what;
        QFile log(FCrawler->FLogFileName);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << c.what;
        EXPECT_TRUE(log.readAll().contains("the log goes on")) << c.what;
    }
}

// Shows that a new start whose file name is already taken throws and leaves the existing file as
// it was.
TEST_F(DomainCrawler, SecondCrawlOnAnExistingFileFailsWithoutTouchingTheFirst)
{
    StartCrawl(ClosedLoopbackURL());
    FCrawler->Stop();
    // The first crawl's file holds one statistics row. The copies made from it show whether the
    // second start wrote anything.
    const QString first = FCrawler->FResultDataBaseFileName;

    // Occupy the names of the next seconds, so the next start meets an existing
    // file just as a second start in the same second would.
    QStringList occupied;
    const QDateTime now = QDateTime::currentDateTime();
    // Each of the next 30 seconds' file names is taken by a copy of the first file. A start within
    // that time then meets an existing file, whenever it happens.
    for (int s = 0; s < 30; ++s) {
        const QString name = ResultFileNames::FileName(AppSettings->ResultDBFolder, ClosedLoopbackURL(),
                                                       now.addSecs(s), ".db");
        // Names that already exist are left alone and are not counted as taken here.
        if (!QFile::exists(name) && QFile::copy(first, name))
            occupied << name;
    }
    try {
        StartCrawl(ClosedLoopbackURL());
        ADD_FAILURE() << "Start did not fail";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(FCrawler->FResultDataBaseFileName)) << e.what();
    }
    // The name the failed start chose must be one of the copies.
    ASSERT_TRUE(occupied.contains(FCrawler->FResultDataBaseFileName));
    FCrawler->Stop();
    EXPECT_EQ(FCrawler->FStatus, csIdle);
    // The copy the second start met still has only the first crawl's one statistics row, just like
    // the first file.
    for (const QString &name : {first, FCrawler->FResultDataBaseFileName}) {
        TResultDBReader db(name);
        EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseStatisticsTable").toInt(), 1) << name.toStdString();
    }
}

// Shows that Start after a Stop begins with fresh progress, fresh global data, an empty dictionary
// apart from the root, and a new database file and log.
TEST_F(DomainCrawler, SecondCrawlStartsAfreshInANewFile)
{
    StartCrawl(ClosedLoopbackURL());
    // Values the second start must not carry over.
    FCrawler->FProgressData->Increment(&TProgressData::FProcessed, 5);
    FCrawler->FGlobalAnalysisData->FGlobalH1Count = 3;
    FCrawler->Stop();
    const QString first = FCrawler->FResultDataBaseFileName;
    const QString firstLog = FCrawler->FLogFileName;

    StartCrawl(ClosedLoopbackURL());
    EXPECT_EQ(FCrawler->ResultURLDictionary->Count(), 1);
    EXPECT_EQ(FCrawler->FProgressData->FProcessed, 0);
    EXPECT_EQ(FCrawler->FGlobalAnalysisData->FGlobalH1Count, 0);
    EXPECT_NE(FCrawler->FResultDataBaseFileName, first);
    EXPECT_NE(FCrawler->FLogFileName, firstLog);
    FCrawler->Stop();
    TResultDBReader db(FCrawler->FResultDataBaseFileName);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM AnalyseStatisticsTable").toInt(), 1);
    // Read from the second file, the processed count is 0, not the 5 of the first crawl.
    EXPECT_EQ(db.Scalar("SELECT PROCESSEDCOUNT FROM AnalyseStatisticsTable").toInt(), 0);
}

// Reset empties the dictionary and the crawl state, copies each setting into its crawler field,
// and posts a single progress message.
TEST_F(DomainCrawler, ResetEmptiesEverythingAndCopiesTheSettings)
{
    AppSettings->FNumberOfThreads = 3;
    // A negative limit shows whether the value keeps its sign when it is widened into the
    // crawler's field.
    AppSettings->FMaxURLsToAnalyse = -4;
    AppSettings->FCurrentUserAgent = "agent/1";
    AppSettings->FAnalyseExternalURLs = true;
    AppSettings->FRespectRobotsTxt = true;
    AppSettings->TitleTagMinLength = 11;
    AppSettings->KeywordTagMaxLength = 99;
    // Set before Reset to show that Reset clears them.
    FCrawler->FAnalyserMode = amQuillet;
    FCrawler->FCancelled = true;
    FCrawler->FFormHandle = &FRecorder;
    FCrawler->Reset();
    EXPECT_EQ(FCrawler->ResultURLDictionary->Count(), 0);
    EXPECT_EQ(FCrawler->FAnalyserMode, amNone);
    EXPECT_FALSE(FCrawler->FCancelled);
    EXPECT_EQ(FCrawler->FMaxThreadPoolCount, 3);
    EXPECT_EQ(FCrawler->FMaxAnalysisItems, -4) << "widened with its sign";
    EXPECT_EQ(FCrawler->FUserAgent, "agent/1");
    EXPECT_TRUE(FCrawler->FAnalyseExternalURLs);
    EXPECT_TRUE(FCrawler->FRespectRobotsTxt);
    EXPECT_EQ(FCrawler->FMinTitleLength, 11);
    EXPECT_EQ(FCrawler->FMaxKeywordsLength, 99);
    FRecorder.Drain();
    // Reset posts exactly one message, a progress message.
    EXPECT_EQ(FRecorder.Numbers(), std::vector<int>{WM_PROGRESS});
}

// While the status is csStopping, Stop returns at once without changing the status or posting any
// message.
TEST_F(DomainCrawler, StopWhileStoppingReturnsAtOnce)
{
    FCrawler->FFormHandle = &FRecorder;
    FCrawler->FStatus = csStopping;
    FCrawler->Stop();
    EXPECT_EQ(FCrawler->FStatus, csStopping);
    FRecorder.Drain();
    EXPECT_TRUE(FRecorder.Messages.empty());
    // Back to idle, so TearDown does not call Stop on a crawl that never ran.
    FCrawler->FStatus = csIdle;
}

// Crawl threads post 1026 for every link; while one waits undelivered, further
// ones are dropped. Other messages, and 1026 of the controller, always go.
TEST(CrawlMessages, ProgressMessagesOfCrawlThreadsWaitAtMostOnceInTheQueue)
{
    TMessageRecorder recorder;
    std::vector<std::thread> threads;
    // Four threads post 4000 progress messages between them before any is delivered; only one of
    // them may stay in the queue.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&recorder] {
            for (int i = 0; i < 1000; ++i)
                PostProgressMessage(&recorder);
        });
    for (std::thread &thread : threads)
        thread.join();
    // These two are posted by the controller's own path, and each of them is queued even while the
    // progress message waits.
    PostCrawlMessage(&recorder, WM_ADDITEM, 7);
    PostCrawlMessage(&recorder, WM_PROGRESS);
    recorder.Drain();
    // The one progress message that waited, then the two controller messages, in order.
    EXPECT_EQ(recorder.Numbers(), std::vector<int>({WM_PROGRESS, WM_ADDITEM, WM_PROGRESS}));

    // Once delivered, the next one goes again.
    PostProgressMessage(&recorder);
    recorder.Drain();
    // Three before and one more: the posted message went out because the earlier one had been
    // delivered.
    EXPECT_EQ(recorder.Numbers().size(), 4u);

    // A message dropped with its receiver frees the way as well.
    {
        TMessageRecorder gone;
        // The flag for a waiting message is shared by all receivers. If the message that was
        // dropped with this recorder had left it set, the next post to the other recorder would be
        // dropped.
        PostProgressMessage(&gone);
    }
    PostProgressMessage(&recorder);
    recorder.Drain();
    EXPECT_EQ(recorder.Numbers().size(), 5u);
}

// Link progress goes at most once per interval, even when each one is
// delivered at once; the progress of a finished page always goes.
TEST(CrawlMessages, LinkProgressMessagesGoAtMostOncePerInterval)
{
    using namespace std::chrono;
    TMessageRecorder recorder;
    // The interval clock is shared with the earlier posts, so the test waits out one interval
    // before it starts.
    std::this_thread::sleep_for(milliseconds(LinkProgressIntervalMs + 10)); // after the test above
    const auto first = steady_clock::now();
    int posted = 0;
    for (int i = 0; i < 1000; ++i) {
        PostLinkProgressMessage(&recorder);
        recorder.Drain();
        // Only the messages that went out within the first interval are counted.
        if (steady_clock::now() - first < milliseconds(LinkProgressIntervalMs))
            posted = int(recorder.Messages.size());
    }
    // Every message was delivered before the next call: only the interval held them back.
    EXPECT_EQ(posted, 1);

    const size_t before = recorder.Messages.size();
    // A finished page's progress message is not held back by the interval.
    PostProgressMessage(&recorder); // a finished page
    recorder.Drain();
    EXPECT_EQ(recorder.Messages.size(), before + 1);

    // After a full interval, a link progress message goes out again.
    std::this_thread::sleep_for(milliseconds(LinkProgressIntervalMs + 10));
    PostLinkProgressMessage(&recorder);
    recorder.Drain();
    EXPECT_EQ(recorder.Messages.size(), before + 2);
}

// The rule the table shows: the crawl ends when the limit is greater than 0 and the added count
// has reached it (5 added of 5 ends it, even with 3 URLs waiting), or when the analysed count
// equals the added count and no thread is active (4 of 4 with 0 active). Ending sets the status to
// idle and clears FCancelled.
TEST_F(DomainCrawler, EndOfCrawlRule)
{
    const struct {
        const char *what;
        qint64 limit, added, analysed, active;
        bool stops;
    } cases[] = {
        {"limit reached with URLs waiting", 5, 5, 2, 3, true},
        {"limit not reached", 5, 4, 4, 1, false},
        {"every URL finished, nothing busy", 0, 4, 4, 0, true},
        {"a URL still waiting", 0, 4, 3, 0, false},
        {"a thread still busy", 0, 4, 4, 1, false},
    };
    // Not running: nothing happens.
    FCrawler->Reset();
    // After Reset the crawl is not running, so the check returns false and does nothing.
    EXPECT_FALSE(CheckIfThreadingIsDone(*FCrawler));

    StartCrawl(ClosedLoopbackURL());
    for (const auto &c : cases) {
        // A case that ended the crawl left it idle, so the next case starts a new crawl.
        if (FCrawler->FStatus != csRunning)
            StartCrawl(ClosedLoopbackURL());
        FCrawler->FMaxAnalysisItems = c.limit;
        FCrawler->FProgressData->FAdded = c.added;
        FCrawler->FProgressData->FAnalysed = c.analysed;
        FCrawler->FProgressData->FActiveThreads = c.active;
        // Set in each case so the check can show its effect: a crawl that ends clears it, and one
        // that goes on leaves it set.
        FCrawler->FCancelled = true;
        EXPECT_EQ(CheckIfThreadingIsDone(*FCrawler), c.stops) << c.what;
        EXPECT_EQ(FCrawler->FStatus == csIdle, c.stops) << c.what;
        EXPECT_EQ(FCrawler->FCancelled.load(), !c.stops) << c.what;
    }
}

} // namespace

namespace {

// The line is built as "CoreEngine Error", then the code and the operation in parentheses when
// set, then " - ", the request and a blank when set, the source in brackets, " - " and the message
// unless WithMessage is false, each detail after " | ", and last the suffix. For example, code
// 100050 with request HEAD and source "0" gives "CoreEngine Error 100050 - HEAD [0] - refused".
// With no code and no source, only "CoreEngine Error - " and the message remain.
TEST(EngineErrorLine, EveryShapeOfTheEnginesFailureLines)
{
    const struct { TEngineError error; const char *line; } cases[] = {
        {{.Code = 100250, .Source = "DOMAINCRAWLER", .Message = "no table"},
         "CoreEngine Error 100250 - [DOMAINCRAWLER] - no table"},
        {{.Code = 100230, .Source = "DOMAINCRAWLER", .Message = "m", .Suffix = " | AddDataToTable Identifer"},
         "CoreEngine Error 100230 - [DOMAINCRAWLER] - m | AddDataToTable Identifer"},
        {{.Code = 100090, .Source = "3", .Message = "m", .Details = {"http://127.0.0.1:1/"}},
         "CoreEngine Error 100090 - [3] - m | http://127.0.0.1:1/"},
        {{.Code = 100020, .Source = "3", .Message = "m", .Details = {"u", "p"},
          .Operation = "AddItemToDataBase - Insert AnalyseResultParentURLTable"},
         "CoreEngine Error 100020 (AddItemToDataBase - Insert AnalyseResultParentURLTable) - [3] - m | u | p"},
        {{.Code = 100050, .Source = "0", .Message = "refused", .Request = "HEAD"},
         "CoreEngine Error 100050 - HEAD [0] - refused"},
        {{.Code = 100030, .Source = "7", .WithMessage = false}, "CoreEngine Error 100030 - [7]"},
        {{.Message = "VALIDURL = FALSE - +X"}, "CoreEngine Error - VALIDURL = FALSE - +X"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EngineErrorLine(c.error), QString(c.line));
}

} // namespace
