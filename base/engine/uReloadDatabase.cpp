// Reloading a stored crawl: settings, counters and one record per stored URL
// are read back from a result database on the main thread, and every record is
// announced to the main window as a running crawl would announce it.

#include "engine/uDomainCrawler32.h"

#include "resultdb/uConnectionDefinitions.h"
#include "engine/uCrawlMessages.h"
#include "resultdb/uFirebirdEmbedded.h"
#include "routines/uGlobalRoutines.h"
#include "resultdb/uProgramDatabases.h"
#include "resultdb/uResultDBReader.h"
#include "engine/uSettingsRowColumns.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

const QString ReloadConnectionName = QStringLiteral("Varnholt-Database-ReloadDBAccess");

// Pending window messages run at most this often while rows are read: often
// enough for the Cancel button and the bar, rarely enough that a large crawl
// is not dominated by event processing.
constexpr qint64 EventIntervalMs = 20;

// Only the columns a record is built from: the other columns of a URL row are
// large text blobs (page text, link lists, headers) that the driver would read
// in full for every row without using them. The two texts come as short
// VARCHARs with the row where they fit (TResultDBReader::SplitText).
const QString URLRowsStatement =
    QStringLiteral("SELECT ID, STATUS, FAILURESTATUS, HTTPSTATUS, %1, %2 FROM AnalyseResultURLTable")
        .arg(TResultDBReader::SplitText(QStringLiteral("MIMETYPE"), QStringLiteral("MIMETYPE")),
             TResultDBReader::SplitText(QStringLiteral("URL"), QStringLiteral("URL")));

TConnectionDefinition ReloadConnection(const QString &databaseFileName, const QString &password)
{
    return ProgramDatabases::Definition(ReloadConnectionName, databaseFileName, password);
}

// The current row of a query, read by column name. A column the file does not
// have, or a NULL in it, leaves the field as it was (the values of the reset),
// just as a missing row does.
class TStoredRow
{
public:
    explicit TStoredRow(const QSqlQuery &query) : FQuery(query), FRecord(query.record()) {}

    QVariant Value(const char *column) const
    {
        const int index = FRecord.indexOf(QLatin1String(column));
        if (index < 0)
            return {};
        const QVariant value = FQuery.value(index);
        return value.isNull() ? QVariant() : value;
    }
    void Read(const char *column, int &field) const
    {
        if (const QVariant v = Value(column); v.isValid())
            field = v.toInt();
    }
    void Read(const char *column, QString &field) const
    {
        if (const QVariant v = Value(column); v.isValid())
            field = v.toString();
    }
    void Read(const char *column, QDateTime &field) const
    {
        if (const QVariant v = Value(column); v.isValid())
            field = v.toDateTime();
    }
    // Counters stored as 64-bit columns but read back as 32-bit values.
    void Read32(const char *column, TCounter &counter) const
    {
        if (const QVariant v = Value(column); v.isValid())
            counter = qint32(v.toLongLong());
    }
    void Read64(const char *column, TCounter &counter) const
    {
        if (const QVariant v = Value(column); v.isValid())
            counter = v.toLongLong();
    }

private:
    const QSqlQuery &FQuery;
    const QSqlRecord FRecord;
};

// Runs a query on the domain URL; false when the statement fails.
bool ExecForURL(QSqlQuery &query, const QString &sql, const QString &url)
{
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return false;
    query.bindValue(QStringLiteral(":ANALYSEURL"), url);
    return query.exec();
}

} // namespace

void TDomainCrawler::ReloadDatabase(const QString &DatabaseFilename, const TReloadProgressHooks &progress)
{
    FStatus = csRunning;
    // Whatever ends the reload (also an error that leaves it), the controller is
    // idle afterwards, so the main window can return to its idle state.
    struct TIdleOnExit
    {
        TDomainCrawler &Crawler;
        ~TIdleOnExit() { Crawler.FStatus = csIdle; }
    } idleOnExit{*this};

    // Throws EDatabaseError naming the file when it cannot be opened at all.
    TDBConnection connection(ReloadConnection(DatabaseFilename, FDatabasePassword));

    // The domain row proves that the file is a result database.
    QString domainURL;
    {
        QSqlQuery query(connection.Database());
        query.setForwardOnly(true);
        const bool read = query.exec(QStringLiteral("SELECT * FROM AnalyseResultDomainTable"));
        const int column = read ? query.record().indexOf(QStringLiteral("DOMAINURL")) : -1;
        if (column >= 0 && query.next())
            domainURL = query.value(column).toString();
    }
    if (domainURL.isEmpty()) {
        PostCrawlMessage(FFormHandle, WM_DATABASENOTLOADED);
        return;
    }

    FResultDataBaseFileName = DatabaseFilename;
    bool readFailed = false;
    {
        QSqlQuery query(connection.Database());
        if (!ExecForURL(query, QStringLiteral("SELECT * FROM AnalyseSettingsTable WHERE ANALYSEURL = :ANALYSEURL;"),
                        domainURL)) {
            readFailed = true;
        } else if (query.next()) {
            const TStoredRow row(query);
            for (const TSettingsRowColumn &column : SettingsRow::Columns()) {
                if (!column.Reloaded)
                    continue;
                if (const QVariant v = row.Value(column.Column); v.isValid())
                    SettingsRow::Read(*this, column, v);
            }
            // URLANALYSISDEPTH is not read: the current maximum link level stays.
            const TSiteAddress site = SiteAddressOf(FAnalyseURL);
            FParsedURLHost = site.Host;
            FParsedURLProtocol = site.Protocol;
            FURLName = site.URLName;
            FWWWURLName = site.WWWURLName;
        }
    }

    if (!readFailed) {
        QSqlQuery query(connection.Database());
        // With several rows (a crawl stopped more than once) the first one returned is used.
        if (!ExecForURL(query,
                        QStringLiteral("SELECT * FROM AnalyseStatisticsTable WHERE ANALYSEURL = :ANALYSEURL;"),
                        domainURL)) {
            readFailed = true;
        } else if (query.next()) {
            const TStoredRow row(query);
            row.Read("ANALYSEURL", FAnalyseURL);
            row.Read("ANALYSISDATE", FStartTime);
            {
                QMutexLocker locker(&FProgressData->Lock);
                row.Read32("ADDEDCOUNT", FProgressData->FAdded);
                row.Read32("ANALYSEDCOUNT", FProgressData->FAnalysed);
                row.Read32("PROCESSEDCOUNT", FProgressData->FProcessed);
            }
            {
                QMutexLocker locker(&FGlobalAnalysisData->Lock);
                for (const auto &c : TGlobalAnalysisData::CounterColumns())
                    row.Read64(c.Column, FGlobalAnalysisData.get()->*c.Counter);
            }
            row.Read("NEEDEDSECONDS", FNeededSeconds);
        }
    }

    qint64 rowCount = 0;
    if (!readFailed) {
        QSqlQuery query(connection.Database());
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral("SELECT COUNT(*) FROM AnalyseResultURLTable;")) && query.next())
            rowCount = query.value(0).toLongLong();
        else
            readFailed = true;
    }

    if (readFailed) {
        PostCrawlMessage(FFormHandle, WM_DATABASENOTLOADED);
        return;
    }

    // The window is closed on every way out of here, also when a receiver throws.
    struct TCloseOnExit
    {
        const TReloadProgressHooks &Progress;
        ~TCloseOnExit()
        {
            if (Progress.Close)
                Progress.Close();
        }
    };
    if (progress.Show)
        progress.Show(rowCount);
    TCloseOnExit closeOnExit{progress};
    QCoreApplication::processEvents();

    bool cancelled = false;
    {
        QSqlQuery query(connection.Database());
        query.setForwardOnly(true);
        int iID = -1, iStatus = -1, iFailureStatus = -1, iHttpStatus = -1, iMimeType = -1, iURL = -1;
        if (query.exec(URLRowsStatement)) {
            const QSqlRecord columns = query.record();
            iID = columns.indexOf(QStringLiteral("ID"));
            iStatus = columns.indexOf(QStringLiteral("STATUS"));
            iFailureStatus = columns.indexOf(QStringLiteral("FAILURESTATUS"));
            iHttpStatus = columns.indexOf(QStringLiteral("HTTPSTATUS"));
            iMimeType = columns.indexOf(QStringLiteral("MIMETYPE$S"));
            iURL = columns.indexOf(QStringLiteral("URL$S"));
        }
        if (iID < 0 || iStatus < 0 || iFailureStatus < 0 || iHttpStatus < 0 || iMimeType < 0 || iURL < 0)
            readFailed = true;

        qint64 position = 0;
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        while (!readFailed) {
            if (progress.Cancelled && progress.Cancelled()) {
                cancelled = true;
                break;
            }
            if (!query.next()) {
                // The end of the rows, or a file that breaks off part-way.
                readFailed = query.lastError().isValid();
                break;
            }

            auto record = std::make_unique<TURLNodeTreeData>();
            record->URL = TResultDBReader::JoinedText(query, iURL).toString();
            record->URLStatus = TURLStatus(query.value(iStatus).toInt());
            record->URLFailureStatus = TURLFailureStatus(query.value(iFailureStatus).toInt());
            record->URLHttpStatus = query.value(iHttpStatus).toInt();
            const QString mimeType = TResultDBReader::JoinedText(query, iMimeType).toString();
            record->SetMimeType(mimeType);
            record->DataSetID = qint32(query.value(iID).toLongLong());
            record->URLSource.clear();

            // A URL stored twice: the second record is announced like every
            // other, so the dictionary keeps it alive beside the first.
            TURLNodeTreeData *announced = nullptr;
            bool duplicate = false;
            {
                QMutexLocker locker(&ResultURLDictionary->Lock);
                if (ResultURLDictionary->Find(record->URL)) {
                    duplicate = true;
                    announced = ResultURLDictionary->KeepAnnouncedDuplicate(std::move(record));
                } else {
                    ResultURLDictionary->TryAdd(std::move(record), &announced);
                }
            }
            if (duplicate)
                LogControllerError(100000, QStringLiteral("Duplicates not allowed"));

            ++position;
            if (progress.Step)
                progress.Step(position, rowCount);
            if (sinceEvents.elapsed() >= EventIntervalMs) {
                QCoreApplication::processEvents();
                sinceEvents.restart();
            }

            SendCrawlMessage(FFormHandle, WM_ADDITEM, quintptr(position));
            if (!mimeType.isEmpty())
                AddMimeType(mimeType);
            SendCrawlMessage(FFormHandle, WM_PROGRESS);
        }
    }

    if (readFailed)
        PostCrawlMessage(FFormHandle, WM_DATABASENOTLOADED);
    else if (cancelled)
        SendCrawlMessage(FFormHandle, WM_DATABASELOADCANCELLED);
    else
        PostCrawlMessage(FFormHandle, WM_DATABASELOADED);
}
