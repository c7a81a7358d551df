// Reloading stored crawls from real result databases: one crawl is made with the
// controller, and each case works on a copy of it with the rows it needs.

#include "settings/uAppSettingsObject.h"
#include "engine/uCrawlSession.h"
#include "engine/uDomainCrawler32.h"
#include "resultdb/uFirebirdEmbedded.h"
#include "fixtures/uTestServices.h"
#include "fixtures/uMessageRecorder.h"
#include "resultdb/uResultDBReader.h"
#include "fixtures/uTestHTTPServer.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const QString StoredURL = QStringLiteral("https://www.Example.test/start");

struct TURLRow
{
    qint64 ID;
    QString URL;
    int Status;
    int FailureStatus;
    int HttpStatus;
    QString MimeType;
};

// Runs one statement with named binds on the reader's own connection. The ASSERT_TRUE checks
// return only from this helper on failure, not from the calling test, so a caller keeps going
// after a failed statement and fails later on its own checks.
void Exec(TResultDBReader &db, const QString &sql, const QVariantMap &params = {})
{
    QSqlQuery query(db.Database());
    ASSERT_TRUE(query.prepare(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
    // Each map key is bound as a named placeholder, so keys must carry the colon exactly as it is
    // written in the SQL, e.g. ":ID".
    for (auto it = params.begin(); it != params.end(); ++it)
        query.bindValue(it.key(), it.value());
    ASSERT_TRUE(query.exec()) << sql.toStdString() << ": " << query.lastError().text().toStdString();
}

// One INSERT per row, in vector order; an empty vector inserts nothing and leaves the URL table
// empty.
void InsertURLRows(TResultDBReader &db, const std::vector<TURLRow> &rows)
{
    for (const TURLRow &r : rows)
        Exec(db,
             "INSERT INTO AnalyseResultURLTable(ID, URL, STATUS, FAILURESTATUS, HTTPSTATUS, MIMETYPE) "
             "VALUES (:ID, :URL, :STATUS, :FAILURESTATUS, :HTTPSTATUS, :MIMETYPE)",
             {{":ID", r.ID}, {":URL", r.URL}, {":STATUS", r.Status}, {":FAILURESTATUS", r.FailureStatus},
              {":HTTPSTATUS", r.HttpStatus}, {":MIMETYPE", r.MimeType}});
}

// The main window's side of a reload: what the progress hooks were asked to do
// and what the crawl session reported, in one sequence ("Show 3", "Step 1/3",
// "1025" for each record, "1026", ...).
class TReloadObserver
{
public:
    // The session of crawler becomes the receiver of its messages.
    QObject *Attach(TDomainCrawler &crawler)
    {
        // A new session is made only when none exists or the current one belongs to another
        // crawler. Otherwise the session and its connections are reused, so repeated reloads in
        // one test do not stack a second set of connections that would log every message twice.
        if (!FSession || &FSession->Crawler() != &crawler) {
            FSession = std::make_unique<TCrawlSession>(crawler);
            // The session is also the context object of each connection, so the lambdas go when
            // the session goes. A batch of n records adds n events and n entries to Announced, in
            // the order they came.
            QObject::connect(FSession.get(), &TCrawlSession::RecordsAdded, FSession.get(),
                             [this](const std::vector<TURLNodeTreeData *> &records) {
                                 for (TURLNodeTreeData *r : records) {
                                     Events << QString::number(WM_ADDITEM);
                                     Announced.push_back(r);
                                 }
                             });
            QObject::connect(FSession.get(), &TCrawlSession::ProgressChanged, FSession.get(),
                             [this] { Events << QString::number(WM_PROGRESS); });
            QObject::connect(FSession.get(), &TCrawlSession::DatabaseLoaded, FSession.get(),
                             [this] { Events << QString::number(WM_DATABASELOADED); });
            QObject::connect(FSession.get(), &TCrawlSession::DatabaseNotLoaded, FSession.get(),
                             [this] { Events << QString::number(WM_DATABASENOTLOADED); });
            QObject::connect(FSession.get(), &TCrawlSession::DatabaseLoadCancelled, FSession.get(),
                             [this] { Events << QString::number(WM_DATABASELOADCANCELLED); });
        }
        // The crawler's messages go to FFormHandle; with the session there, they reach the signals
        // connected above.
        crawler.FFormHandle = FSession.get();
        return FSession.get();
    }

    // Every hook call and every message, in the order they happened; Reload clears it before each
    // reload.
    QStringList Events;
    // Records as announced, duplicate rows included; the observer only points at them and does not
    // own them.
    std::vector<TURLNodeTreeData *> Announced;
    // Cancel is pressed once this many records have been announced (never when negative).
    int CancelAfter = -1;

    // The callbacks capture this, so the observer must outlive the reload that uses them.
    TReloadProgressHooks Hooks()
    {
        TReloadProgressHooks hooks;
        hooks.Show = [this](qint64 maximum) { Events << QStringLiteral("Show %1").arg(maximum); };
        hooks.Step = [this](qint64 position, qint64 maximum) {
            Events << QStringLiteral("Step %1/%2").arg(position).arg(maximum);
        };
        // The check reads Announced at the moment it is asked. With CancelAfter 2, it says
        // "cancel" the first time it is asked after two records were announced; with 0, it says so
        // at the first check, before any row.
        hooks.Cancelled = [this] { return CancelAfter >= 0 && qsizetype(Announced.size()) >= CancelAfter; };
        hooks.Close = [this] { Events << QStringLiteral("Close"); };
        return hooks;
    }

    // Delivers what was posted; those messages follow "posted:" in Events.
    void Drain()
    {
        Events << QStringLiteral("posted:");
        QCoreApplication::sendPostedEvents(FSession.get());
    }

private:
    // Owned here, and replaced only when another crawler is attached. Assigning a fresh observer
    // destroys it.
    std::unique_ptr<TCrawlSession> FSession;
};

class ReloadDatabase : public ::testing::Test
{
protected:
    // Runs once before all cases. It builds crawl.db (the controller's own file) and stored.db
    // (the edited copy) in FFiles, which live until TearDownTestSuite.
    static void SetUpTestSuite()
    {
        FFiles = new QTemporaryDir;
        // The crawl starts from an empty folder under the test home's documents path.
        QDir(TestHome::DocumentsPath() + "/Varnholt").removeRecursively();
        auto services = std::make_unique<TTestServices>();
        // One thread, one retry and only the first URL keep the crawl short. The first case
        // expects the thread count 1 back from the stored settings row.
        AppSettings->FNumberOfThreads = 1;
        AppSettings->FHTTPConnectionRetries = 1;
        AppSettings->FAnalyseOnlyFirstURL = true;
        // The crawl that makes the file reaches nothing: the site and every
        // outside service sit at a closed loopback port.
        const QString closed = QStringLiteral("127.0.0.1:%1").arg(TTestHTTPServer::ClosedPort());
        CrawledURL = QStringLiteral("http://%1/").arg(closed);
        AppSettings->FDNSServer = closed;
        AppSettings->FWhoisServer = closed;
        AppSettings->FWhoisServerDE = closed;
        AppSettings->FGeoIpInfoServiceURL = CrawledURL;
        AppSettings->FPageRankServiceURL = CrawledURL;
        {
            TDomainCrawler &crawler = services->Crawler();
            TMessageRecorder window;
            // Start and an immediate Stop are enough to leave a result file behind. The start time
            // is kept so the first case can compare it, to the second, with what the reload reads
            // back.
            crawler.Reset();
            crawler.FFormHandle = &window;
            crawler.FAnalyseURL = CrawledURL;
            crawler.FAnalyserMode = amQuillet;
            crawler.Start();
            crawler.Stop();
            FCrawlStart = new QDateTime(crawler.FStartTime);
            ASSERT_TRUE(QFile::copy(crawler.FResultDataBaseFileName, FFiles->filePath("crawl.db")));
        }
        // The services and their crawler are destroyed before the copied file is opened again
        // below.
        services.reset();

        // The domain row, for a crawl that did not get as far as writing it.
        {
            TResultDBReader db(FFiles->filePath("crawl.db"));
            // Only an empty domain table gets the row, so a crawl that did write its domain row is
            // left as it is.
            if (db.Scalar("SELECT COUNT(*) FROM AnalyseResultDomainTable").toInt() == 0)
                Exec(db, "INSERT INTO AnalyseResultDomainTable(DOMAINURL) VALUES (:U)", {{":U", CrawledURL}});
        }

        // The stored crawl most cases start from: its domain, settings and
        // statistics rows moved to StoredURL, and no URL rows.
        ASSERT_TRUE(QFile::copy(FFiles->filePath("crawl.db"), FFiles->filePath("stored.db")));
        TResultDBReader db(FFiles->filePath("stored.db"));
        Exec(db, "UPDATE AnalyseResultDomainTable SET DOMAINURL = :U", {{":U", StoredURL}});
        Exec(db, "UPDATE AnalyseSettingsTable SET ANALYSEURL = :U", {{":U", StoredURL}});
        Exec(db, "UPDATE AnalyseStatisticsTable SET ANALYSEURL = :U", {{":U", StoredURL}});
        // With no URL rows, each case inserts exactly the rows it needs.
        Exec(db, "DELETE FROM AnalyseResultURLTable");
    }
    static void TearDownTestSuite()
    {
        // Deleting the temporary directory removes both prepared files with it.
        delete FCrawlStart;
        delete FFiles;
    }

    void SetUp() override
    {
        // Every case gets fresh services and so a fresh crawler.
        FServices = std::make_unique<TTestServices>();
        AppSettings->FLOGMode = 1;
        FCrawler = &FServices->Crawler();
    }
    void TearDown() override
    {
        // The session refers to the crawler, so the observer and its session go before the
        // services that own the crawler.
        FWindow = TReloadObserver();
        FServices.reset();
        FCrawler = nullptr;
    }

    // A fresh copy of a prepared file.
    QString CopyOf(const QString &name)
    {
        // Copies are numbered copy1.db, copy2.db, …; the counter lives as long as the fixture, so
        // each case in a looping test gets its own file. FScratch is a new directory for every
        // test.
        const QString copy = FScratch.filePath(QStringLiteral("copy%1.db").arg(++FCopies));
        EXPECT_TRUE(QFile::copy(FFiles->filePath(name), copy));
        // The copy is made readable and writable by its owner, so a case can edit it or take its
        // permissions away afterwards.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        return copy;
    }

    // Reset, window handle, reload: as the main window does it. Returns the
    // database error's text, empty when there was none.
    QString Reload(const QString &file)
    {
        // Reset comes first; then anything already posted is delivered to the session and the
        // events are cleared. Leftovers from the reset or an earlier reload therefore never show
        // up in the recorded sequence.
        FCrawler->Reset();
        QCoreApplication::sendPostedEvents(FWindow.Attach(*FCrawler));
        FWindow.Events.clear();
        QString error;
        try {
            // Only EDatabaseError is caught; any other exception leaves the test as a failure.
            FCrawler->ReloadDatabase(file, FWindow.Hooks());
        } catch (const EDatabaseError &e) {
            error = QString::fromUtf8(e.what());
            // An empty message becomes a placeholder, so an empty return always means no exception
            // was thrown.
            if (error.isEmpty())
                error = QStringLiteral("(empty message)");
        }
        // Drain runs on the error path too, which is why a failed reload records "posted:" and
        // whatever was queued for the session.
        FWindow.Drain();
        return error;
    }

    // Shared by all cases; it holds crawl.db and stored.db.
    static QTemporaryDir *FFiles;
    // The start time of the suite's crawl, compared at second precision.
    static QDateTime *FCrawlStart;
    static QString CrawledURL;
    QTemporaryDir FScratch;
    int FCopies = 0;
    std::unique_ptr<TTestServices> FServices;
    // Borrowed from FServices and valid only until FServices is reset.
    TDomainCrawler *FCrawler = nullptr;
    TReloadObserver FWindow;
};

QTemporaryDir *ReloadDatabase::FFiles = nullptr;
QDateTime *ReloadDatabase::FCrawlStart = nullptr;
QString ReloadDatabase::CrawledURL;

// The controller's own file comes back as it was written: its one URL row with DataSetID 1, its
// mode, URL and start time. The window then sees Show 1, one step, one record and Close, and only
// after "posted:" the 1031 that ends a completed load.
TEST_F(ReloadDatabase, ACrawlOfTheControllerComesBack)
{
    const QString file = CopyOf("crawl.db");
    EXPECT_EQ(Reload(file), "");
    EXPECT_EQ(FCrawler->FStatus, csIdle);
    EXPECT_EQ(FCrawler->FResultDataBaseFileName, file);
    EXPECT_EQ(FCrawler->FAnalyseURL, CrawledURL);
    EXPECT_EQ(FCrawler->FAnalyserMode, amQuillet);
    EXPECT_EQ(FCrawler->FStartTime.toSecsSinceEpoch(), FCrawlStart->toSecsSinceEpoch());
    EXPECT_EQ(FCrawler->FProgressData->FAdded, 1);
    EXPECT_EQ(FCrawler->FMaxThreadPoolCount, 1);
    ASSERT_EQ(FCrawler->ResultURLDictionary->Count(), 1);
    EXPECT_EQ(FCrawler->ResultURLDictionary->At(0)->URL, CrawledURL);
    EXPECT_EQ(FCrawler->ResultURLDictionary->At(0)->DataSetID, 1);
    EXPECT_EQ(FWindow.Events, QStringList({"Show 1", "Step 1/1", "1025", "1026", "Close", "posted:", "1031"}));
}

TEST_F(ReloadDatabase, RecordsCountersAndMimeTypesComeFromTheRows)
{
    // 14 characters of "application/x-" plus 106 letters make 120. The record keeps the first 100,
    // while MimeTypes() keeps all 120.
    const QString mime120 = "application/x-" + QString(106, 'm');
    ASSERT_EQ(mime120.size(), 120);
    // ID 7 after 1–3 shows that DataSetID is read from the ID column, not counted from the row
    // position.
    const std::vector<TURLRow> rows = {
        {1, StoredURL, usAnalysed, ufsNoFailure, 200, "text/html; charset=UTF-8"},
        {2, "https://www.Example.test/img.png", usAnalysed, ufsEmbeddedData, 200, mime120},
        {3, "https://www.Example.test/missing", usFailed, ufsFaultyLink, 404, ""},
        {7, "https://www.Example.test/about", usNotAnalysed, ufsNotAnalysed, -1, "text/html; charset=UTF-8"},
    };
    const QString file = CopyOf("stored.db");
    {
        TResultDBReader db(file);
        InsertURLRows(db, rows);
        // ANALYSISDATE becomes the start time. 5000000000 is above the 32-bit maximum of
        // 2147483647, so it only comes back intact if it is read as a 64-bit value. 3725 seconds
        // is 1 h 2 min 5 s.
        Exec(db,
             "UPDATE AnalyseStatisticsTable SET ANALYSISDATE = :D, ADDEDCOUNT = 4, ANALYSEDCOUNT = 3, "
             "PROCESSEDCOUNT = 2, GLOBALH1COUNT = 7, GLOBALURLWITHREDIRECTTAG = 5000000000, NEEDEDSECONDS = 3725",
             {{":D", QDateTime(QDate(2016, 12, 11), QTime(18, 9, 33))}});
    }
    EXPECT_EQ(Reload(file), "");

    // Each of the 4 rows gives "Step i/4", one record and one progress message, in that order.
    EXPECT_EQ(FWindow.Events,
              QStringList({"Show 4", "Step 1/4", "1025", "1026", "Step 2/4", "1025", "1026", "Step 3/4", "1025", "1026",
                           "Step 4/4", "1025", "1026", "Close", "posted:", "1031"}));
    ASSERT_EQ(FWindow.Announced.size(), rows.size());
    ASSERT_EQ(FCrawler->ResultURLDictionary->Count(), qsizetype(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const TURLNodeTreeData *r = FWindow.Announced[i];
        EXPECT_EQ(r, FCrawler->ResultURLDictionary->Find(rows[i].URL)) << i;
        EXPECT_EQ(r->URL, rows[i].URL);
        EXPECT_EQ(int(r->URLStatus), rows[i].Status) << i;
        EXPECT_EQ(int(r->URLFailureStatus), rows[i].FailureStatus) << i;
        EXPECT_EQ(r->URLHttpStatus, rows[i].HttpStatus) << i;
        EXPECT_EQ(r->DataSetID, rows[i].ID) << i;
        EXPECT_EQ(r->URLMimeType, rows[i].MimeType.left(100)) << i;
        // A reload does not bring back any page source.
        EXPECT_TRUE(r->URLSource.isEmpty()) << i;
    }
    EXPECT_EQ(FWindow.Announced[1]->URLMimeType.size(), 100);
    // Two rows share "text/html; charset=UTF-8" and it is listed once. The empty MIME type of the
    // 404 row is not listed. The list is in alphabetical order.
    EXPECT_EQ(FCrawler->MimeTypes(), QStringList({mime120, "text/html; charset=UTF-8"}));

    EXPECT_EQ(FCrawler->FStatus, csIdle);
    EXPECT_EQ(FCrawler->FResultDataBaseFileName, file);
    EXPECT_EQ(FCrawler->FAnalyseURL, StoredURL);
    // Protocol, host and name are taken apart from StoredURL. The host keeps its mixed case, and
    // the name drops the path "/start".
    EXPECT_EQ(FCrawler->FParsedURLProtocol, "https");
    EXPECT_EQ(FCrawler->FParsedURLHost, "www.Example.test");
    EXPECT_EQ(FCrawler->FURLName, "https://www.Example.test");
    EXPECT_EQ(FCrawler->FStartTime, QDateTime(QDate(2016, 12, 11), QTime(18, 9, 33)));
    EXPECT_EQ(FCrawler->FProgressData->FAdded, 4);
    EXPECT_EQ(FCrawler->FProgressData->FAnalysed, 3);
    EXPECT_EQ(FCrawler->FProgressData->FProcessed, 2);
    EXPECT_EQ(FCrawler->FProgressData->FActiveThreads, 0);
    EXPECT_EQ(FCrawler->FGlobalAnalysisData->FGlobalH1Count, 7);
    EXPECT_EQ(FCrawler->FGlobalAnalysisData->FGLOBALURLWITHREDIRECTTAG, 5000000000LL);
    // H2 count is a counter the UPDATE does not touch; the test expects it to be 0.
    EXPECT_EQ(FCrawler->FGlobalAnalysisData->FGlobalH2Count, 0);
    EXPECT_EQ(FCrawler->FNeededSeconds, 3725);
}

TEST_F(ReloadDatabase, SettingsComeFromTheSettingsRow)
{
    // Booleans: any value above 0 is true. Each field starts out as the
    // opposite of what the row says, so a column that is not read shows.
    const struct {
        const char *column;
        int stored;
        bool TDomainCrawler::*field;
        bool expected;
    } booleans[] = {
        {"DETECTPAGERANK", 2, &TDomainCrawler::FDetectGooglePR, true},
        {"STRIPOFFURLPARAMS", -1, &TDomainCrawler::FStripOffParams, false},
        {"DETECTIMAGESANDFILES", 0, &TDomainCrawler::FDetectImages, false},
        {"DETECTIMAGESINFILESCSS", 1, &TDomainCrawler::FDetectCSSFiles, true},
        {"DETECTIMAGESANDFILESXML", 2, &TDomainCrawler::FDetectXMLFiles, true},
        {"DETECTH1TOH6TAGS", -1, &TDomainCrawler::FDetectHTags, false},
        {"USEPROXYSERVER", 2, &TDomainCrawler::FUseProxyServer, true},
        {"HTMLTAGANALYSIS", 0, &TDomainCrawler::FHTMLTagAnalysis, false},
        {"CSSTAGANALYSIS", 5, &TDomainCrawler::FCSSTagAnalysis, true},
        {"ANALYSESINGLEURL", -2, &TDomainCrawler::FAnalyseOnlySingleURL, false},
        {"EXTRACTCONTENT", 0, &TDomainCrawler::FExtractURLContentForAnalysis, false},
        {"ANALYSEEXTERNALURLS", 2, &TDomainCrawler::FAnalyseExternalURLs, true},
    };
    // Every stored number is different, so two columns read into each other's fields would show.
    const struct {
        const char *column;
        int stored;
        int TDomainCrawler::*field;
    } integers[] = {
        {"PROXYSERVERPORT", 3128, &TDomainCrawler::FProxyServerPort},
        {"MAXTHREADCOUNT", 13, &TDomainCrawler::FMaxThreadPoolCount},
        {"THREADPRIORITY", 5, &TDomainCrawler::FThreadPrio},
        {"CREATIONDELAY", 77, &TDomainCrawler::FCreationDelay},
        {"HTTPCONREADTIMEOUT", 1111, &TDomainCrawler::FReadTimeOut},
        {"HTTPCONTIMEOUT", 2222, &TDomainCrawler::FConnectionTimeOut},
        {"HTTPCONREDIRECTIONS", 3, &TDomainCrawler::FMaxHTTPRedirect},
        {"HTTPCONRETRIES", 4, &TDomainCrawler::FMaxRetryCount},
        {"HTTPCONRETRYMAXSLEEPTIME", 3333, &TDomainCrawler::FMaxSleepTime},
        {"HTTPCONRETRYMAXSLEEPTIMEINC", 44, &TDomainCrawler::FSleepTimeIncrementor},
        {"HTTPCONAUTHENTIFICATIONRETRIES", 6, &TDomainCrawler::FMaxAuthRetries},
        {"SCREENSHOTWIDTH", 1280, &TDomainCrawler::FScreenShotWidth},
        {"SCREENSHOTHEIGHT", 720, &TDomainCrawler::FScreenShotHeight},
        {"GEOIPINFOANALYSISDEPTH", 3, &TDomainCrawler::FGeoIpInfoAnalysationDepth},
    };
    // Text values are bound as parameters rather than written into the SQL.
    const struct {
        const char *column;
        QString stored;
        QString TDomainCrawler::*field;
    } texts[] = {
        {"PROXYSERVER", "proxy.example.test", &TDomainCrawler::FProxyServer},
        {"PROXYUSERNAME", "proxy-user", &TDomainCrawler::FProxyUsername},
        {"PROXYPASSWORD", "stored-password", &TDomainCrawler::FProxyPassword},
        {"USERAGENT", "agent/9 (stored)", &TDomainCrawler::FUserAgent},
        {"GEOIPINFOAPIKEY", "stored-key", &TDomainCrawler::FGeoIpInfoApiKey},
    };

    const QString file = CopyOf("stored.db");
    {
        TResultDBReader db(file);
        // Mode 2 is expected back as amCorvane. MAXURLSTOANALYSE becomes FMaxAnalysisItems, while
        // URLANALYSISDEPTH 99 must not reach FMaxURLLevel.
        QStringList set = {"ANALYSERMODE = 2", "MAXURLSTOANALYSE = 250", "URLANALYSISDEPTH = 99"};
        QVariantMap params;
        for (const auto &b : booleans)
            set << QStringLiteral("%1 = %2").arg(b.column).arg(b.stored);
        for (const auto &i : integers)
            set << QStringLiteral("%1 = %2").arg(i.column).arg(i.stored);
        for (const auto &t : texts) {
            // The placeholder is named after its column, e.g. "PROXYSERVER = :PROXYSERVER".
            set << QStringLiteral("%1 = :%1").arg(t.column);
            params.insert(QStringLiteral(":%1").arg(t.column), t.stored);
        }
        Exec(db, "UPDATE AnalyseSettingsTable SET " + set.join(", "), params);
    }
    AppSettings->FMaxURLLevel = 7;
    // The helper Reload is not used here because it calls Reset itself, which could overwrite the
    // opposite values set just below before the reload reads the row.
    FCrawler->Reset();
    for (const auto &b : booleans)
        (*FCrawler).*b.field = !b.expected;
    // Nothing posted earlier is delivered here; only the last event is checked.
    FWindow.Attach(*FCrawler);
    FCrawler->ReloadDatabase(file, FWindow.Hooks());
    FWindow.Drain();
    // ASSERT, so the field checks only run after a completed load.
    ASSERT_EQ(FWindow.Events.last(), "1031");

    for (const auto &b : booleans)
        EXPECT_EQ((*FCrawler).*b.field, b.expected) << b.column << " = " << b.stored;
    for (const auto &i : integers)
        EXPECT_EQ((*FCrawler).*i.field, i.stored) << i.column;
    for (const auto &t : texts)
        EXPECT_EQ((*FCrawler).*t.field, t.stored) << t.column;
    EXPECT_EQ(FCrawler->FAnalyserMode, amCorvane);
    EXPECT_EQ(FCrawler->FMaxAnalysisItems, 250);
    EXPECT_EQ(FCrawler->FMaxURLLevel, 7) << "the stored link level is not taken";
}

TEST_F(ReloadDatabase, EdgeCasesOfTheURLRows)
{
    const TURLRow a{1, "https://www.Example.test/a", usAnalysed, ufsNoFailure, 200, "text/html"};
    const TURLRow b{2, "https://www.Example.test/b", usAnalysed, ufsNoFailure, 200, "text/css"};
    const TURLRow c{3, "https://www.Example.test/c", usFailed, ufsFaultyLink, 404, ""};
    // Same URL as a, with other values, to make a duplicate row.
    const TURLRow aAgain{4, a.URL, usFailed, ufsFaultyLink, 500, "text/plain"};
    const struct {
        const char *what;
        std::vector<TURLRow> rows;
        int cancelAfter;
        qsizetype records;
        qsizetype duplicates;
        QStringList end; // the last events: messages sent at the end, the window closed, what was posted
    } cases[] = {
        {"every row", {a, b, c}, -1, 3, 0, {"1026", "Close", "posted:", "1031"}},
        {"cancelled before the first row", {a, b, c}, 0, 0, 0, {"Show 3", "1035", "Close", "posted:"}},
        {"cancelled after two rows", {a, b, c}, 2, 2, 0, {"1026", "1035", "Close", "posted:"}},
        {"cancelled after the last row", {a, b}, 2, 2, 0, {"1026", "1035", "Close", "posted:"}},
        {"empty URL table", {}, -1, 0, 0, {"Show 0", "Close", "posted:", "1031"}},
        {"a URL stored twice", {a, b, aAgain}, -1, 2, 1, {"1026", "Close", "posted:", "1031"}},
    };
    // Each case gets its own copy of stored.db. The crawler is shared across cases, and Reload
    // resets it.
    for (const auto &k : cases) {
        const QString file = CopyOf("stored.db");
        {
            TResultDBReader db(file);
            InsertURLRows(db, k.rows);
        }
        // FWindow is shared across the loop, so the cancel point and the announced records are
        // reset by hand; Reload clears only Events.
        FWindow.CancelAfter = k.cancelAfter;
        FWindow.Announced.clear();
        EXPECT_EQ(Reload(file), "") << k.what;

        const TResultURLDictionary &dictionary = *FCrawler->ResultURLDictionary;
        EXPECT_EQ(dictionary.Count(), k.records) << k.what;
        EXPECT_EQ(dictionary.AnnouncedDuplicateCount(), k.duplicates) << k.what;
        // Duplicates are announced as well: for "a URL stored twice", 2 records plus 1 duplicate
        // give 3 announcements.
        EXPECT_EQ(qsizetype(FWindow.Announced.size()), k.records + k.duplicates) << k.what;
        EXPECT_EQ(FWindow.Events.count("1025"), k.records + k.duplicates) << k.what;
        // Show always gets the full row count, even when the load is cancelled before the first
        // row ("Show 3" with 0 records).
        EXPECT_EQ(FWindow.Events.first(), QStringLiteral("Show %1").arg(k.rows.size())) << k.what;
        EXPECT_EQ(FWindow.Events.mid(FWindow.Events.size() - k.end.size()), k.end)
            << k.what << ": " << FWindow.Events.join(' ').toStdString();
        EXPECT_EQ(FWindow.Events.count("Close"), 1) << k.what;
        EXPECT_EQ(FCrawler->FStatus, csIdle) << k.what;
        // Every announced record belongs to the dictionary: in it, or kept beside it.
        for (qsizetype i = 0; i < dictionary.Count(); ++i)
            EXPECT_EQ(FWindow.Announced[size_t(i)], dictionary.At(i)) << k.what;
        // Duplicates are announced after the dictionary's records, in their own order.
        for (qsizetype i = 0; i < dictionary.AnnouncedDuplicateCount(); ++i)
            EXPECT_EQ(FWindow.Announced[size_t(dictionary.Count() + i)], dictionary.AnnouncedDuplicate(i)) << k.what;
    }
    // The record of the second row of a URL is announced with its own values;
    // the first stays the one the dictionary finds.
    const TResultURLDictionary &dictionary = *FCrawler->ResultURLDictionary;
    ASSERT_EQ(dictionary.AnnouncedDuplicateCount(), 1);
    EXPECT_EQ(dictionary.AnnouncedDuplicate(0)->DataSetID, 4);
    EXPECT_EQ(dictionary.AnnouncedDuplicate(0)->URLHttpStatus, 500);
    EXPECT_EQ(dictionary.Find(a.URL)->DataSetID, 1);
    // text/plain from the duplicate row is listed too, and the list is in alphabetical order:
    // text/css, text/html, text/plain.
    EXPECT_EQ(FCrawler->MimeTypes(), QStringList({"text/css", "text/html", "text/plain"}));
}

TEST_F(ReloadDatabase, DuplicateRowIsLoggedInAnOpenLog)
{
    // A start whose file cannot be made leaves its log open until the next
    // Stop; a reload in between writes into it.
    QFile blocker(FScratch.filePath("a-file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AppSettings->ResultDBFolder = FScratch.filePath("a-file/Results/");
    FCrawler->Reset();
    FCrawler->FAnalyseURL = CrawledURL;
    EXPECT_THROW(FCrawler->Start(), EDatabaseError);
    // The log's name is taken before the reload, while the failed start's log is still the open
    // one.
    const QString logFile = FCrawler->FLogFileName;

    const QString file = CopyOf("stored.db");
    {
        TResultDBReader db(file);
        // Two rows with the same URL: both are announced, and the second one writes the error line
        // to the log.
        InsertURLRows(db, {{1, StoredURL, 0, 0, -1, ""}, {2, StoredURL, 0, 0, -1, ""}});
    }
    EXPECT_EQ(Reload(file), "");
    EXPECT_EQ(FWindow.Events.count("1025"), 2);
    FWindow = TReloadObserver();
    // The observer goes first, for the same reason as in TearDown, and then the services, so the
    // log is closed before it is read.
    FServices.reset(); // the controller goes, which closes the log
    FCrawler = nullptr;

    QFile log(logFile);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // Exactly one line for one duplicate row.
    EXPECT_EQ(text.count("CoreEngine Error 100000 - [DOMAINCRAWLER] - Duplicates not allowed\n"), 1) << text.toStdString();
}

TEST_F(ReloadDatabase, StatisticsAndSettingsRowsPresentOrNot)
{
    const struct {
        const char *what;
        QStringList statements;
        qint64 added;
        int threads;
        QString analyseURL;
    } cases[] = {
        {"first of two statistics rows",
         {"UPDATE AnalyseStatisticsTable SET ADDEDCOUNT = 11",
          "INSERT INTO AnalyseStatisticsTable(ANALYSEURL, ADDEDCOUNT) VALUES (:U, 22)"},
         11, 1, StoredURL},
        {"statistics row of another URL only",
         {"UPDATE AnalyseStatisticsTable SET ANALYSEURL = 'http://other.example.test/', ADDEDCOUNT = 11"},
         0, 1, StoredURL},
        {"no settings row, no statistics row",
         {"DELETE FROM AnalyseSettingsTable", "DELETE FROM AnalyseStatisticsTable"},
         0, 4, ""},
    };
    for (const auto &k : cases) {
        const QString file = CopyOf("stored.db");
        {
            TResultDBReader db(file);
            for (const QString &sql : k.statements)
                Exec(db, sql, sql.contains(":U") ? QVariantMap{{":U", StoredURL}} : QVariantMap{});
            InsertURLRows(db, {{1, StoredURL, 0, 0, -1, ""}});
        }
        // Set again for each case, before its reload.
        AppSettings->FNumberOfThreads = 4;
        EXPECT_EQ(Reload(file), "") << k.what;
        EXPECT_EQ(FCrawler->FProgressData->FAdded, k.added) << k.what;
        EXPECT_EQ(FCrawler->FMaxThreadPoolCount, k.threads) << k.what;
        EXPECT_EQ(FCrawler->FAnalyseURL, k.analyseURL) << k.what;
        EXPECT_EQ(FCrawler->ResultURLDictionary->Count(), 1) << k.what;
        EXPECT_EQ(FWindow.Events.last(), "1031") << k.what;
    }
}

TEST_F(ReloadDatabase, RowsThatBreakOffPartWayEndWithNotLoaded)
{
    // The URL rows come through a view whose third row cannot be computed, as
    // a damaged file fails part-way through its rows.
    const QString file = CopyOf("stored.db");
    {
        TResultDBReader db(file);
        Exec(db, "DROP TABLE AnalyseResultURLTable");
        // The view has 4 rows. For ID 3, 1/(3-ID) is a division by zero, so fetching that row
        // fails. IDs 1, 2 and 4 compute, because the zero factor only hides the result.
        Exec(db, "CREATE TABLE StoredRows (ID BIGINT, STATUS SMALLINT, HTTPSTATUS INTEGER, URL BLOB SUB_TYPE TEXT)");
        // FAILURESTATUS repeats STATUS, and MIMETYPE repeats URL, so the view has every column the
        // reload reads.
        Exec(db, "CREATE VIEW AnalyseResultURLTable (ID, STATUS, FAILURESTATUS, HTTPSTATUS, MIMETYPE, URL) AS "
                 "SELECT ID, STATUS, STATUS, CAST(HTTPSTATUS + 0 * (1 / (3 - ID)) AS INTEGER), URL, URL FROM StoredRows");
        for (int id = 1; id <= 4; ++id)
            Exec(db, "INSERT INTO StoredRows (ID, STATUS, HTTPSTATUS, URL) VALUES (:ID, 2, 200, :URL)",
                 {{":ID", id}, {":URL", StoredURL + QString::number(id)}});
    }
    // A failure part-way through the rows throws nothing; it ends the load the way a not-loaded
    // file does.
    EXPECT_EQ(Reload(file), "");
    // Show 4 comes from the row count, which does not evaluate the failing column. Two records
    // load, then Close, and 1032 instead of 1031 after "posted:".
    EXPECT_EQ(FWindow.Events, QStringList({"Show 4", "Step 1/4", "1025", "1026", "Step 2/4", "1025", "1026", "Close",
                                           "posted:", "1032"}));
    EXPECT_EQ(FCrawler->ResultURLDictionary->Count(), 2);
    EXPECT_EQ(FCrawler->FStatus, csIdle);
}

// Files that are no result database, or no database at all: an error that names
// the file, or message 1032; never a crash, never a busy controller afterwards.
TEST_F(ReloadDatabase, BrokenFiles)
{
    enum TOutcome { oError, oNotLoaded };
    // 2000 lines of 37 bytes make a 74000-byte file that is not a database at all.
    const auto textFile = [this] {
        const QString path = FScratch.filePath("notes.db");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 2000; ++i)
            f.write("This is a text file, not a database.\n");
        return path;
    };
    // Keeps the first third of a real result file.
    const auto truncated = [this] {
        const QString path = CopyOf("crawl.db");
        QFile f(path);
        EXPECT_TRUE(f.resize(f.size() / 3));
        return path;
    };
    // A valid Firebird database, but one that holds only an unrelated table; it loads as a
    // database and is then not loaded as a crawl.
    const auto otherProgram = [this] {
        const QString path = FScratch.filePath("other-program.db");
        CreateFirebirdDatabase(path, "Varnholt", AppSettings->FDatabasePassword, 16384);
        TResultDBReader db(path);
        Exec(db, "CREATE TABLE Customers (ID INTEGER, NAME VARCHAR(80))");
        return path;
    };
    // Neither the folder nor the file exists.
    const auto missing = [this] { return FScratch.filePath("missing/none.db"); };
    const auto unreadable = [this] {
        const QString path = CopyOf("stored.db");
        QFile::setPermissions(path, QFile::Permissions());
        return path;
    };
    // Returns a factory, so each case's copy is made and edited only when that case runs. The
    // reader closes when the factory returns, before the reload opens the file.
    const auto withStatements = [this](QStringList statements) {
        return [this, statements] {
            const QString path = CopyOf("stored.db");
            TResultDBReader db(path);
            for (const QString &sql : statements)
                Exec(db, sql);
            return path;
        };
    };
    const struct {
        const char *what;
        std::function<QString()> make;
        TOutcome outcome;
        bool needsOrdinaryUser;
    } cases[] = {
        {"text file", textFile, oError, false},
        {"truncated copy of a result database", truncated, oError, false},
        {"database of another program", otherProgram, oNotLoaded, false},
        {"missing file", missing, oError, false},
        {"file without read permission", unreadable, oError, true},
        {"empty domain table", withStatements({"DELETE FROM AnalyseResultDomainTable"}), oNotLoaded, false},
        {"domain row without URL",
         withStatements({"UPDATE AnalyseResultDomainTable SET DOMAINURL = ''"}), oNotLoaded, false},
        {"domain table without its URL column",
         withStatements({"ALTER TABLE AnalyseResultDomainTable DROP DOMAINURL"}), oNotLoaded, false},
        {"URL table missing", withStatements({"DROP TABLE AnalyseResultURLTable"}), oNotLoaded, false},
    };
    for (const auto &k : cases) {
        // Without this skip, root would read the file and the case would not fail as expected.
        if (k.needsOrdinaryUser && geteuid() == 0)
            continue; // root reads any file
        const QString file = k.make();
        const QString error = Reload(file);
        // An error names the file, and nothing else is recorded: no Show and no Close, only the
        // marker.
        if (k.outcome == oError) {
            EXPECT_TRUE(error.contains(file)) << k.what << ": " << error.toStdString();
            EXPECT_EQ(FWindow.Events, QStringList({"posted:"})) << k.what;
        } else {
            EXPECT_EQ(error, "") << k.what;
            // A file that opens but is no usable crawl throws nothing; it only leads to a posted
            // 1032, without Show or Close.
            EXPECT_EQ(FWindow.Events, QStringList({"posted:", "1032"})) << k.what;
        }
        // Whatever the outcome, the crawler ends idle and without records.
        EXPECT_EQ(FCrawler->FStatus, csIdle) << k.what;
        EXPECT_EQ(FCrawler->ResultURLDictionary->Count(), 0) << k.what;
    }
}

} // namespace
