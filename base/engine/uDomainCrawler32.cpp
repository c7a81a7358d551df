#include "engine/uDomainCrawler32.h"

#include "settings/uAppSettingsObject.h"
#include "resultdb/uConnectionDefinitions.h"
#include "engine/uCrawlMessages.h"
#include "routines/uDateTimeTexts.h"
#include "engine/uDomainWorker.h"
#include "resultdb/uFirebirdEmbedded.h"
#include "routines/uExceptionText.h"
#include "routines/uGlobalRoutines.h"
#include "routines/uHostLookupCache.h"
#include "resultdb/uProgramDatabases.h"
#include "resultdb/uResultDBSchema.h"
#include "resultdb/uResultFileCreation.h"
#include "resultdb/uResultFileNames.h"
#include "engine/uResultWriter.h"
#include "engine/uSettingsRowColumns.h"
#include "engine/uStoredClickDepths.h"
#include "engine/uURLDistributor.h"
#include "resultdb/uURLRowStatements.h"
#include "engine/uURLWorker.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

TDomainCrawler *DomainCrawler = nullptr;

namespace {

const QString ApplicationName = QStringLiteral("Quillet");
const QString VendorName = QStringLiteral("Varnholt");
const QString DeveloperName = QStringLiteral("Quillet development team");
// How long each request of the domain worker may still take once a crawl is cancelled (ms).
constexpr int CancelledDomainRequestTime = 1000;

// The folder below the documents folder used when a settings folder is empty.
QString DefaultUserFolder(const QString &leaf)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString appName = AppSettings ? AppSettings->tempappname : ApplicationName;
    return AddTrailingPathDelimiter(JoinPath(JoinPath(JoinPath(documents, VendorName), appName), leaf));
}

QString SQLErrorText(const QSqlQuery &query)
{
    return query.lastError().text();
}

// Whether text.toUpper() starts with prefix.toUpper(). Asked for every link
// found: where both are ASCII as far as they are compared (URLs are, once
// encoded) the letters are compared in place instead of in upper-case copies.
bool StartsWithUpperCased(const QString &text, const QString &prefix)
{
    if (text.isEmpty() || prefix.size() > text.size())
        return text.toUpper().startsWith(prefix.toUpper());
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        const char16_t a = text[i].unicode(), b = prefix[i].unicode();
        if (a >= 0x80 || b >= 0x80) // upper-casing may change the length from here on
            return text.toUpper().startsWith(prefix.toUpper());
        if (a != b && QChar::toUpper(a) != QChar::toUpper(b))
            return false;
    }
    return true;
}

} // namespace

TDomainCrawler::TDomainCrawler()
    : FProgressData(std::make_unique<TProgressData>()),
      FGlobalAnalysisData(std::make_unique<TGlobalAnalysisData>()),
      ResultURLDictionary(std::make_unique<TResultURLDictionary>())
{
    FDatabasePassword = QString::fromLatin1(DefaultDatabasePassword);
}

TDomainCrawler::~TDomainCrawler()
{
    ConnectionDefinitions::Remove(QString::fromLatin1(VarnholtDatabaseConnection));
    CloseLOGFile();
}

void TDomainCrawler::Reset()
{
    ResultURLDictionary = std::make_unique<TResultURLDictionary>();
    {
        QMutexLocker locker(&FMimeTypeListLock);
        FMimeTypeList.clear();
    }
    FOnlyDomainAnalysis = false;
    FAnnounceRecords = true;
    FAnnounceProgress = true;
    FCancelled = false;
    FPaused = false;
    FStatus = csIdle;
    {
        std::lock_guard<std::mutex> lock(FWriteFailureLock);
        FWriteFailure.clear();
        FWriteFailed = false;
    }
    FLogFileName.clear();
    FAnalyseURL.clear();
    FResultDataBaseFileName.clear();
    FParsedURLProtocol.clear();
    FParsedURLHost.clear();
    FURLName.clear();
    FWWWURLName.clear();
    FStartTime = QDateTime();
    FStopTime = QDateTime();
    FNeededTime = 0;
    FAnalyserMode = amNone;
    FProgressData->Reset();
    FGlobalAnalysisData->Reset();
    CopySettings();
    PostCrawlMessage(FFormHandle, WM_PROGRESS);
}

void TDomainCrawler::CopySettings()
{
    FScreenShotWidth = 1024;
    FScreenShotHeight = 768;
    const TApplicationSettingsObject *s = AppSettings;
    if (!s)
        return;
    FMaxThreadPoolCount = s->FNumberOfThreads;
    FUseProxyServer = s->FUseProxySettings;
    FProxyServer = s->FProxyServer;
    FProxyUsername = s->FProxyUserName;
    FProxyPassword = s->FProxyUserPassword;
    FProxyServerPort = s->FProxyServerPort;
    FCreationDelay = s->FThreadCreationDelay;
    FMaxHTTPRedirect = s->FHTTPConnectionRedirections;
    FReadTimeOut = s->FHTTPConnectionReadTimeOut;
    FConnectionTimeOut = s->FHTTPConnectionTimeOut;
    FTotalTimeOut = s->FHTTPConnectionTotalTimeOut;
    FMinimumSpeed = s->FHTTPConnectionMinimumSpeed;
    // A priority outside the seven steps keeps the controller's own.
    if (s->FThreadPriority >= 0 && s->FThreadPriority <= 6)
        FThreadPrio = s->FThreadPriority;
    FAnalyseOnlySingleURL = s->FAnalyseOnlyFirstURL;
    FMaxRetryCount = s->FHTTPConnectionRetries;
    FMaxSleepTime = s->FHTTPConnectionRetryMaxSleepTime;
    FMaxAnalysisItems = qint64(s->FMaxURLsToAnalyse);
    FDetectImages = s->FDetectImagesAndFiles;
    FDetectCSSFiles = s->FDetectImagesAndFilesInCSS;
    FDetectXMLFiles = s->FDetectImagesAndFilesInXML;
    FDetectGooglePR = s->FDetectPageRank;
    FDetectHTags = s->FDetectH1toH6Tags;
    FStripOffParams = s->FStripOffURLParams;
    FSleepTimeIncrementor = s->FHTTPConnectionRetryMaxSleepTimeIncrementor;
    FMaxAuthRetries = s->FHTTPAuthentificationRetries;
    FHTMLTagAnalysis = s->FHTMLTagAnalysis;
    FCSSTagAnalysis = s->FCSSTagAnalysis;
    FUserAgent = s->FCurrentUserAgent;
    FExtractURLContentForAnalysis = s->FExtractURLContentForAnalysis;
    FAnalyseExternalURLs = s->FAnalyseExternalURLs;
    FRespectRobotsTxt = s->FRespectRobotsTxt;
    FScreenShotWidth = s->FScreenShotWidth;
    FScreenShotHeight = s->FScreenShotHeight;
    FGeoIpInfoApiKey = s->FGeoIpInfoApiKey;
    FGeoIpInfoAnalysationDepth = s->FGeoIpInfoAnalysationDepth;
    FMaxURLLevel = s->FMaxURLLevel;
    FLOGMode = s->FLOGMode;
    FMinTitleLength = s->TitleTagMinLength;
    FMaxTitleLength = s->TitleTagMaxLength;
    FMinDescriptionLength = s->DescriptionTagMinLength;
    FMaxDescriptionLength = s->DescriptionTagMaxLength;
    FMinKeywordsLength = s->KeywordTagMinLength;
    FMaxKeywordsLength = s->KeywordTagMaxLength;
    FDatabasePassword = s->FDatabasePassword;
    FPageRankServiceURL = s->FPageRankServiceURL;
    FAcceptInvalidTLSCertificates = s->FAcceptInvalidTLSCertificates;
    FDNSServer = s->FDNSServer;
    FWhoisServer = s->FWhoisServer;
    FWhoisServerDE = s->FWhoisServerDE;
    FGeoIpInfoServiceURL = s->FGeoIpInfoServiceURL;
}

void TDomainCrawler::Start()
{
    FStatus = csRunning;
    // A stop asked for while the start runs (its waits keep events going) is
    // made once every thread of the crawl exists.
    FStopAfterStart = false;
    struct TStartingScope
    {
        bool &Starting;
        explicit TStartingScope(bool &starting) : Starting(starting) { Starting = true; }
        ~TStartingScope() { Starting = false; }
    } starting(FStarting);
    FStartTime = QDateTime::currentDateTime();
    const TSiteAddress site = SiteAddressOf(FAnalyseURL);
    FParsedURLHost = site.Host;
    FParsedURLProtocol = site.Protocol;
    FURLName = site.URLName;
    FWWWURLName = site.WWWURLName;
    FRobotsTxt.Reset(FAnalyseURL, FUserAgent);

    if (AppSettings && AppSettings->ResultDBFolder.isEmpty())
        AppSettings->ResultDBFolder = DefaultUserFolder(QStringLiteral("Results"));
    const QString resultFolder = AppSettings ? AppSettings->ResultDBFolder : DefaultUserFolder(QStringLiteral("Results"));
    FResultDataBaseFileName = ResultFileNames::FileName(resultFolder, FAnalyseURL, FStartTime, QStringLiteral(".db"));
    // The name holds the start's second: a crawl of the same site that began
    // within this second (a short crawl ends within it) has it already. This
    // crawl then starts with the next second; a name taken still fails below.
    if (QFileInfo::exists(FResultDataBaseFileName)) {
        const qint64 second = FStartTime.toSecsSinceEpoch();
        WaitWithMessagesUntil([second] { return QDateTime::currentDateTime().toSecsSinceEpoch() > second; });
        FStartTime = QDateTime::currentDateTime();
        FResultDataBaseFileName =
            ResultFileNames::FileName(resultFolder, FAnalyseURL, FStartTime, QStringLiteral(".db"));
    }

    if (FLOGMode == 1) {
        if (AppSettings && AppSettings->LOGFolder.isEmpty())
            AppSettings->LOGFolder = DefaultUserFolder(QStringLiteral("LOGs"));
        const QString logFolder = AppSettings ? AppSettings->LOGFolder : DefaultUserFolder(QStringLiteral("LOGs"));
        FLogFileName = ResultFileNames::FileName(logFolder, FAnalyseURL, FStartTime, QStringLiteral(".log"));
        OpenLOGFile();
    }
    PostCrawlMessage(FFormHandle, WM_ANALYSISSTART);

    // The definition still names the previous crawl's file: drop it first, so that
    // nothing of this crawl can be written into another crawl's database when the
    // new file cannot be made.
    ConnectionDefinitions::Remove(QString::fromLatin1(VarnholtDatabaseConnection));
    QDir().mkpath(QFileInfo(FResultDataBaseFileName).absolutePath());
    PrepareFirebirdEmbeddedDB();

    // Rows written while the window's messages keep running (opening a
    // connection alone can take the engine a noticeable time).
    RunWithMessages([this] {
        AddRootURLItem();
        UpdateSettings();
    });
    FHostLookups = std::make_shared<THostLookupCache>();
    const auto log = [this](const TEngineError &error) { LogEngineError(error); };
    const auto failed = [this](const QString &reason) { ReportWriteFailure(reason); };
    FResultWriter = std::make_unique<TResultWriter>(QString::fromLatin1(VarnholtDatabaseConnection), log, failed);
    FResultWriter->start();
    // The first connection to a file that has none brings the engine's state
    // of it up; a connection asked for meanwhile waits a whole second inside
    // the engine. The other threads connect once the writer's connection is
    // open (or has failed, which the writer reports itself).
    RunWithMessages([this] { FResultWriter->Available(); });
    FLinkRowWriter = std::make_unique<TResultWriter>(QString::fromLatin1(VarnholtDatabaseConnection), log, failed);
    FLinkRowWriter->start();
    // The domain worker starts before the URL workers; it posts nothing but progress.
    FDomainWorkerThread = new TDomainWorker(ProgressHandle(), FResultDataBaseFileName, FAnalyseURL, FUserAgent, FThreadPrio,
                                            FUseProxyServer, FProxyServer, FProxyUsername, FProxyPassword,
                                            FProxyServerPort, *this);
    URLWorkerThreadPool.reserve(size_t(qMax(1, FMaxThreadPoolCount)));
    for (int n = 0; n < qMax(1, FMaxThreadPoolCount); ++n) {
        URLWorkerThreadPool.push_back(new TURLWorker(n, *this));
        URLWorkerThreadPool.back()->start();
    }
    FURLDistributorThread = new TURLDistributor(FFormHandle, *this);
    FURLDistributorThread->start();
    PostCrawlMessage(FFormHandle, WM_PROGRESS);
    FStarting = false;
    if (FStopAfterStart)
        Stop();
}

void TDomainCrawler::PrepareFirebirdEmbeddedDB()
{
    // Creating the file and its tables takes the engine a few hundred
    // milliseconds: done on a thread of its own while the window's messages
    // keep running. The file takes its name once its tables exist (a crawl
    // killed before leaves only a ".part" file). A failure to create or open
    // the file reaches the caller.
    RunWithMessages([this] {
        ResultFileCreation::Create(FResultDataBaseFileName, FDatabasePassword,
                                   ResultDBSchema::CreationStatements(FAnalyserMode == amCorvane),
                                   [this](const TSchemaStatement &statement, const QString &error) {
                                       LogControllerError(statement.ErrorCode, error,
                                                          statement.IdentifierTable
                                                              ? QStringLiteral(" | CreateTable Identifer")
                                                              : QString());
                                   });
    });

    TConnectionDefinition definition = ProgramDatabases::Definition(
        QString::fromLatin1(VarnholtDatabaseConnection), FResultDataBaseFileName, FDatabasePassword);
    definition.Pooled = true;
    definition.PoolMaximumItems = FMaxThreadPoolCount + 2;
    definition.Params << QStringLiteral("POOL_MaximumItems=%1").arg(FMaxThreadPoolCount + 2);
    ConnectionDefinitions::Apply(definition);
}

void TDomainCrawler::AddRootURLItem()
{
    auto record = std::make_unique<TURLNodeTreeData>();
    record->URL = FAnalyseURL;
    record->DataSetID = 1;
    TURLNodeTreeData *root = nullptr;
    if (ResultURLDictionary->TryAdd(std::move(record), &root)) {
        FProgressData->Increment(&TProgressData::FAdded);
        PostRecordsAddedMessage(FFormHandle, ResultURLDictionary->Count());
    } else {
        LogControllerError(100380, QStringLiteral("Duplicates not allowed"));
    }

    std::unique_ptr<TDBConnection> connection;
    try {
        connection = std::make_unique<TDBConnection>(QString::fromLatin1(VarnholtDatabaseConnection));
    } catch (const EDatabaseError &e) {
        LogDatabaseError(100100, 100140, ExceptionText(e));
        ReportWriteFailure(ExceptionText(e));
        PostCrawlMessage(FFormHandle, WM_PROGRESS);
        return;
    }
    {
        QSqlQuery query(connection->Database());
        if (!query.prepare(URLRowStatements::NewURLRowStatement(false))) {
            LogDatabaseError(100120, 100140, SQLErrorText(query));
        } else {
            URLRowStatements::BindNewURLRow(query, FAnalyseURL, QString(), 1);
            if (!query.exec()) {
                LogDatabaseError(100120, 100140, SQLErrorText(query));
                ReportWriteFailure(SQLErrorText(query));
            }
        }
    }
    {
        QSqlQuery query(connection->Database());
        query.prepare(QStringLiteral(
            "INSERT INTO Identifier(APPLICATION, VENDOR, DEVELOPER) VALUES (:APPLICATION, :VENDOR, :DEVELOPER)"));
        query.bindValue(QStringLiteral(":APPLICATION"), ApplicationName);
        query.bindValue(QStringLiteral(":VENDOR"), VendorName);
        query.bindValue(QStringLiteral(":DEVELOPER"), DeveloperName);
        if (!query.exec())
            LogDatabaseError(100120, 100230, SQLErrorText(query), QStringLiteral(" | AddDataToTable Identifer"));
    }
    connection.reset();
    PostCrawlMessage(FFormHandle, WM_PROGRESS);
}

void TDomainCrawler::UpdateSettings()
{
    try {
        TDBConnection connection(QString::fromLatin1(VarnholtDatabaseConnection));
        QStringList columns;
        for (const TSettingsRowColumn &column : SettingsRow::Columns())
            columns << QLatin1String(column.Column);
        QSqlQuery query(connection.Database());
        if (!query.prepare(ResultDBSchema::InsertStatement(QStringLiteral("AnalyseSettingsTable"), columns))) {
            LogDatabaseError(100120, 100240, SQLErrorText(query));
        } else {
            for (const TSettingsRowColumn &column : SettingsRow::Columns())
                query.bindValue(QLatin1Char(':') + QLatin1String(column.Column), SettingsRow::Value(*this, column));
            if (!query.exec())
                LogDatabaseError(100120, 100240, SQLErrorText(query));
        }
    } catch (const EDatabaseError &e) {
        LogDatabaseError(100100, 100240, ExceptionText(e));
    }
    PostCrawlMessage(FFormHandle, WM_PROGRESS);
}

void TDomainCrawler::UpdateStatistics()
{
    try {
        TDBConnection connection(QString::fromLatin1(VarnholtDatabaseConnection));
        const QString table = QStringLiteral("AnalyseStatisticsTable");
        QStringList columns = ResultDBSchema::ColumnNames(table);
        columns.removeAll(QStringLiteral("GLOBALURL"));
        QSqlQuery query(connection.Database());
        if (!query.prepare(ResultDBSchema::InsertStatement(table, columns))) {
            LogDatabaseError(100120, 100250, SQLErrorText(query));
        } else {
            query.bindValue(QStringLiteral(":ANALYSEURL"), FAnalyseURL);
            query.bindValue(QStringLiteral(":ANALYSISDATE"), FStartTime);
            query.bindValue(QStringLiteral(":ADDEDCOUNT"), qint32(FProgressData->FAdded.load()));
            query.bindValue(QStringLiteral(":ANALYSEDCOUNT"), qint32(FProgressData->FAnalysed.load()));
            query.bindValue(QStringLiteral(":PROCESSEDCOUNT"), qint32(FProgressData->FProcessed.load()));
            for (const auto &c : TGlobalAnalysisData::CounterColumns())
                query.bindValue(QLatin1Char(':') + QLatin1String(c.Column),
                                qint64((FGlobalAnalysisData.get()->*c.Counter).load()));
            query.bindValue(QStringLiteral(":NEEDEDSECONDS"), qint32(FStartTime.secsTo(FStopTime)));
            if (!query.exec()) {
                LogDatabaseError(100120, 100250, SQLErrorText(query));
                ReportWriteFailure(SQLErrorText(query));
            }
        }
    } catch (const EDatabaseError &e) {
        LogDatabaseError(100100, 100250, ExceptionText(e));
        ReportWriteFailure(ExceptionText(e));
    }
    PostCrawlMessage(FFormHandle, WM_PROGRESS);
}

void TDomainCrawler::BuildFinishingIndices()
{
    try {
        TDBConnection connection(QString::fromLatin1(VarnholtDatabaseConnection));
        QSqlQuery query(connection.Database());
        for (const TSchemaStatement &statement : ResultDBSchema::FinishingStatements())
            if (!query.exec(statement.SQL)) {
                LogDatabaseError(100120, statement.ErrorCode, SQLErrorText(query));
                ReportWriteFailure(SQLErrorText(query));
            }
    } catch (const EDatabaseError &e) {
        ReportWriteFailure(ExceptionText(e));
    }
}

void TDomainCrawler::WriteClickDepths()
{
    const TResult<TStoredClickDepths> stored = StoreClickDepths(
        FResultDataBaseFileName, FDatabasePassword, FAnalyseURL, QString::fromLatin1(VarnholtDatabaseConnection));
    if (!stored.Ok()) {
        LogDatabaseError(100120, 100420, stored.Error());
        return;
    }
    const TStoredClickDepths &figures = stored.Value();
    qCInfo(lcEngine).noquote() << QStringLiteral("Click depths of %1 rows over %2 links: read %3 ms, worked out %4 ms, "
                                                 "written %5 ms")
                                      .arg(figures.Rows)
                                      .arg(figures.Links)
                                      .arg(figures.ReadMs)
                                      .arg(figures.ComputeMs)
                                      .arg(figures.WriteMs);
}

void TDomainCrawler::StopCrawlThreads()
{
    // Every wait below lets pending window messages run: the window stays
    // responsive while the threads finish what they are doing.
    const auto finished = [](QThread *thread) { return [thread] { return thread->isFinished(); }; };
    // The domain worker finishes its analysis first (every step of it is
    // bounded); only then is it ended, before the distributor. After a cancel
    // each of its requests gets a second at most: quick ones still finish, a
    // slow server cannot hold the stop.
    if (FDomainWorkerThread) {
        if (FCancelled)
            FDomainWorkerThread->LimitRequestTime(CancelledDomainRequestTime);
        WaitWithMessagesUntil([this] { return FDomainWorkerThread->WaitForAnalysisDone(1); });
        FDomainWorkerThread->requestInterruption();
        FDomainWorkerThread->AbortRequest();
        WaitWithMessagesUntil(finished(FDomainWorkerThread));
        FDomainWorkerThread->wait();
        delete FDomainWorkerThread;
        FDomainWorkerThread = nullptr;
    }
    if (FURLDistributorThread) {
        FURLDistributorThread->requestInterruption();
        NotifyChange();
        WaitWithMessagesUntil(finished(FURLDistributorThread));
        FURLDistributorThread->wait();
        delete FURLDistributorThread;
        FURLDistributorThread = nullptr;
    }
    // Requests in flight are cut off so that a stop does not wait for slow
    // servers; their URLs go back as waiting.
    for (auto it = URLWorkerThreadPool.rbegin(); it != URLWorkerThreadPool.rend(); ++it) {
        (*it)->requestInterruption();
        (*it)->AbortRequest();
    }
    for (auto it = URLWorkerThreadPool.rbegin(); it != URLWorkerThreadPool.rend(); ++it) {
        WaitWithMessagesUntil(finished(*it));
        (*it)->wait();
    }
    for (auto it = URLWorkerThreadPool.rbegin(); it != URLWorkerThreadPool.rend(); ++it)
        delete *it;
    URLWorkerThreadPool.clear();
    // Everything the workers handed over is written and committed before the
    // statistics row.
    for (TResultWriter *writer : {FResultWriter.get(), FLinkRowWriter.get()}) {
        if (!writer)
            continue;
        writer->RequestFinish();
        WaitWithMessagesUntil(finished(writer));
    }
    FResultWriter.reset();
    FLinkRowWriter.reset();
    // Every crawl thread has ended (see ThreadRunEnded).
    (void)FThreadRunsEnded.load(std::memory_order_acquire);
}

THTTPClientSettings TDomainCrawler::RequestSettings() const
{
    THTTPClientSettings s;
    s.UserAgent = FUserAgent;
    s.Accept = QStringLiteral("*/*");
    s.CacheControl = QStringLiteral("no-cache");
    s.MaxRedirects = FMaxHTTPRedirect;
    s.ReadTimeOut = FReadTimeOut;
    s.ConnectTimeOut = FConnectionTimeOut;
    s.TotalTimeOut = FTotalTimeOut;
    s.LowSpeedLimit = FMinimumSpeed;
    s.VerifyTLS = !FAcceptInvalidTLSCertificates;
    s.UseProxy = FUseProxyServer;
    if (FUseProxyServer) {
        s.ProxyHost = FProxyServer;
        s.ProxyUser = FProxyUsername;
        s.ProxyPassword = FProxyPassword;
        s.ProxyPort = FProxyServerPort;
    }
    s.HostLookups = FHostLookups;
    return s;
}

bool TDomainCrawler::IsInternalURL(const QString &url, const QString &rootURL) const
{
    const QString &root = rootURL.isEmpty() ? FAnalyseURL : rootURL;
    return StartsWithUpperCased(url, root) || StartsWithUpperCased(url, FURLName) ||
           StartsWithUpperCased(url, FWWWURLName);
}

void TDomainCrawler::ReportWriteFailure(const QString &reason)
{
    {
        std::lock_guard<std::mutex> lock(FWriteFailureLock);
        if (FWriteFailed.load(std::memory_order_relaxed))
            return;
        FWriteFailure = reason.trimmed();
        FWriteFailed.store(true, std::memory_order_release);
    }
    NotifyChange();
    if (FStatus == csRunning)
        PostCheckIfThreadingIsDone(FFormHandle);
}

QString TDomainCrawler::WriteFailure() const
{
    std::lock_guard<std::mutex> lock(FWriteFailureLock);
    return FWriteFailure;
}

void TDomainCrawler::NotifyChange()
{
    {
        std::lock_guard<std::mutex> lock(FChangeLock);
        ++FChangeCount;
    }
    FChangeCondition.notify_all();
}

quint64 TDomainCrawler::ChangeCount() const
{
    std::lock_guard<std::mutex> lock(FChangeLock);
    return FChangeCount;
}

void TDomainCrawler::WaitForChange(quint64 seen, int ms)
{
    std::unique_lock<std::mutex> lock(FChangeLock);
    FChangeCondition.wait_for(lock, std::chrono::milliseconds(ms), [&] { return FChangeCount != seen; });
}

void TDomainCrawler::Stop()
{
    if (FStatus == csStopping)
        return;
    // Called from an event handled during Start's waits: the threads Start is
    // about to make are ended once they exist, when Start has finished.
    if (FStarting) {
        FStopAfterStart = true;
        return;
    }
    FStatus = csStopping;
    StopCrawlThreads();
    FProgressData->FActiveThreads = 0;
    FStopTime = QDateTime::currentDateTime();
    FNeededTime = FStartTime.msecsTo(FStopTime);
    // After a failed write the file takes nothing more: the index and the
    // statistics row would only fail again (or wait on a full disk).
    RunWithMessages([this] {
        if (!HasWriteFailure())
            BuildFinishingIndices();
        if (!HasWriteFailure())
            UpdateStatistics();
        if (!HasWriteFailure())
            WriteClickDepths();
    });
    // Every thread has closed its own connection by now; nothing stays open.
    // The host learns of the end once Stop has returned: the messages go
    // after every earlier one, in their order.
    FStatus = csIdle;
    PostCrawlMessage(FFormHandle, WM_PROGRESS);
    PostCrawlMessage(FFormHandle, WM_ANALYSISSTOP);
    if (FLOGMode == 1)
        CloseLOGFile();
}

void TDomainCrawler::OpenLOGFile()
{
    QMutexLocker locker(&FLOGLock);
    QDir().mkpath(QFileInfo(FLogFileName).absolutePath());
    auto file = std::make_unique<QFile>(FLogFileName);
    if (file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        FLOGFile = std::move(file);
}

void TDomainCrawler::CloseLOGFile()
{
    QMutexLocker locker(&FLOGLock);
    if (FLOGFile)
        FLOGFile->close();
    FLOGFile.reset();
}

void TDomainCrawler::WriteToLOGFile(const QString &LOGText)
{
    QMutexLocker locker(&FLOGLock);
    if (!FLOGFile)
        return;
    const QString line = CurrentDateTimeText() + QStringLiteral(" - ") + LOGText + QLatin1Char('\n');
    FLOGFile->write(line.toUtf8());
}

void TDomainCrawler::LogEngineError(const TEngineError &error)
{
    const QString line = EngineErrorLine(error);
    qCWarning(lcEngine).noquote() << line;
    if (FLOGMode == 1)
        WriteToLOGFile(line);
}

void TDomainCrawler::LogControllerError(int code, const QString &msg, const QString &suffix)
{
    LogEngineError({.Code = code, .Source = QStringLiteral("DOMAINCRAWLER"), .Message = msg, .Suffix = suffix});
}

void TDomainCrawler::LogDatabaseError(int handlerCode, int stepCode, const QString &msg, const QString &suffix)
{
    LogControllerError(handlerCode, msg);
    LogControllerError(stepCode, msg, suffix);
}

void TDomainCrawler::AddMimeType(const QString &mimeType)
{
    QMutexLocker locker(&FMimeTypeListLock);
    const auto it = std::lower_bound(FMimeTypeList.begin(), FMimeTypeList.end(), mimeType);
    if (it == FMimeTypeList.end() || *it != mimeType)
        FMimeTypeList.insert(it, mimeType);
}

QStringList TDomainCrawler::MimeTypes() const
{
    QMutexLocker locker(&FMimeTypeListLock);
    return FMimeTypeList;
}

bool CrawlShouldEnd(const TDomainCrawler &crawler, qint64 maxAnalysisItems)
{
    const TProgressData &progress = *crawler.FProgressData;
    // Nothing more can be recorded: the crawl ends in order, not as a success.
    return crawler.HasWriteFailure() || (maxAnalysisItems > 0 && progress.FAdded >= maxAnalysisItems) ||
           (progress.FAnalysed >= progress.FAdded && progress.FActiveThreads == 0);
}

bool CheckIfThreadingIsDone(TDomainCrawler &crawler)
{
    if (crawler.FStatus != csRunning || !CrawlShouldEnd(crawler, crawler.FMaxAnalysisItems))
        return false;
    crawler.FCancelled = false;
    crawler.Stop();
    return true;
}
