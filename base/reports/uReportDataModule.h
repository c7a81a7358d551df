#pragma once
// The report data: everything a report needs before its layout runs. For one
// result database (only ever read, through TResultDBReader) the module builds
// a report database of its own in the temporary folder, fills it with the
// derived rows of the report kind (usage counts, chart rows with their
// colours, the URL report's small tables), loads the reference data (the
// translated long texts and, for the analysis report, the HTTP status codes)
// and then hands the layouts their datasets, read through the named queries
// of uReportStatements.h.
//
//   TReportDataModule data(AppSettings->TempFolder);
//   data.DataBaseFile = file; data.URL = url; data.ID = id;
//   data.Prepare(rkAnalyseReportSpider);          // throws EReportDataError
//   auto datasets = data.Datasets(rkAnalyseReportSpider, AppSettings->FReportPageRankTopX);
//   data.Close();
//
// Every module has a report database file of its own, so that two windows or
// two copies of the program never remove each other's; the file is made anew
// by each Prepare and deleted with the module. Texts (chart captions, the
// location text) are made in the loaded language; the translated long texts
// follow AppSettings->FCurrentLanguageID. Widgets-free; user-interface thread.

#include "settings/uReferenceLookups.h"
#include "reports/uReportLayout.h"
#include "reports/uReportStatements.h"
#include "routines/uErrors.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QSqlQuery;
class TDBConnection;
class TResultDBReader;

// A report that cannot be prepared. Detail() says what went wrong (a database
// that cannot be opened, a failed statement, a URL without a row).
class EReportDataError : public EQuilletError
{
public:
    enum TKind { rdeDatabase, rdeNoURLRow };
    EReportDataError(TKind kind, const QString &detail);
    TKind Kind() const { return FKind; }
    const QString &Detail() const { return FDetail; }

private:
    TKind FKind;
    QString FDetail;
};

// "The necessary databases are not available/connectable." in the loaded language.
QString ReportDatabasesNotAvailableText();

// The analyser modes of a crawl's settings row (ANALYSERMODE).
enum TReportAnalyserMode { ramNone = 0, ramQuillet = 1, ramCorvane = 2, ramFennick = 3, ramAblor = 4 };

class TReportDataModule
{
public:
    explicit TReportDataModule(const QString &tempFolder);
    ~TReportDataModule();
    TReportDataModule(const TReportDataModule &) = delete;
    TReportDataModule &operator=(const TReportDataModule &) = delete;

    // A list of a report shows at most this many rows, then how many more
    // there are; the export of the result list has them all.
    static constexpr int ListRowCap = 1000;

    // What to report on: the result database, the start URL (domain and
    // analysis report) or the reported URL, and that URL's row ID (-1: found
    // by its URL).
    QString DataBaseFile;
    QString URL;
    qint32 ID = -1;

    // Read from the result database by Prepare: the crawl's start URL and
    // analyser mode (from its settings row; this program's mode when the row
    // is missing).
    QString AnalyseURL;
    int AnalyserMode = ramQuillet;

    // Counters of the statistics row (or, in the URL report, of the URL's own
    // row). Without a statistics row they keep the values of the previous
    // preparation of this module (0 at first).
    qint32 InternalLinks = 0, ExternalLinks = 0;
    qint32 H1Count = 0, H2Count = 0, H3Count = 0, H4Count = 0, H5Count = 0, H6Count = 0;
    qint32 PR0Count = 0, PR1Count = 0, PR2Count = 0, PR3Count = 0, PR4Count = 0, PR5Count = 0, PR6Count = 0,
           PR7Count = 0, PR8Count = 0, PR9Count = 0, PR10Count = 0;
    qint32 HTTPStatus1XXCount = 0, HTTPStatus2XXCount = 0, HTTPStatus3XXCount = 0, HTTPStatus4XXCount = 0,
           HTTPStatus5XXCount = 0, HTTPStatus9XXCount = 0;
    qint64 TempNeededSeconds = 0;
    qint32 GlobalTitleCount = 0, GlobalDescriptionCount = 0, GlobalKeywordsCount = 0;
    qint32 GlobalURLsWithoutTitleTagCount = 0, GlobalURLsWithoutDescriptionTagCount = 0,
           GlobalURLsWithoutKeywordsTagCount = 0;
    // Row caps of the analysis report's lists (crawls of this program only).
    qint32 GlobalSpiderListLengthBig = 30, GlobalSpiderListLengthSmall = 30;

    // Builds the report database of the kind. Throws EReportDataError; rows
    // written before the failure stay in the report database.
    void Prepare(TReportKind kind);

    // The datasets the kind's layout reads (after Prepare), with the lists
    // capped as the kind asks; pageRankTopX caps the PageRank top list (0 or
    // less: no rows). Throws EReportDataError.
    std::map<QString, std::shared_ptr<const TReportDataset>> Datasets(TReportKind kind, int pageRankTopX);

    // Closes the connections to the result and report databases (the report
    // database file stays until the next Prepare or the module's end).
    void Close();

    // The long text of a translation key in the current language; empty when
    // the translation database is missing or lacks the key.
    QString GetTextFromTranslationDB(const QString &TextID) const;
    // The HTTP status codes; nullptr when their database is missing or damaged.
    const THTTPStatusCodeTable *HTTPStatusCodes() const;
    // What was missing while preparing (a reference database that cannot be
    // read), one sentence each, in the loaded language.
    const QStringList &Warnings() const { return FWarnings; }

    const QString &ReportDatabaseFile() const { return FReportDatabaseFile; }

private:
    void OpenDatabases(TReportKind kind);
    void ReadCrawlFacts();
    void ReadStatistics();
    void PrepareSiteRows(TReportKind kind);
    void InsertChartRows();
    void PrepareURLRows();
    void LoadReferenceData(bool withHTTPStatusCodes);
    void InsertRow(const QString &table, const QStringList &columns, const QVariantList &values);
    void Commit();
    std::shared_ptr<TReportTable> RunQuery(const ReportStatements::TQuery &query, int maxRows);
    std::shared_ptr<TReportTable> RunOrderedByText(const ReportStatements::TQuery &query, int maxRows);
    void ReadTextLists(TReportKind kind, const std::function<void(const QVariantMap &row)> &usage);
    int MaxRows(TReportKind kind, const QString &query, int pageRankTopX) const;

    QString FTempFolder;
    QString FReportDatabaseFile;
    std::unique_ptr<TResultDBReader> FResultDB;   // ResultDBConnection
    std::unique_ptr<TDBConnection> FReportDB;     // TempDBConnection
    std::map<QString, std::unique_ptr<QSqlQuery>> FInserts; // TempDBInsertQuery, by statement
    std::map<QString, qint64> FMoreRows; // rows a query's list leaves out, by query name
    // The rows of the lists ordered by a text (TQuery::OrderByText), by column.
    struct TTextListRow
    {
        QString Text;
        qint64 ID;
        QString URL;
    };
    std::map<QString, std::vector<TTextListRow>> FTextLists;
    bool FTextListsRead = false;
    std::optional<TTextTranslationTable> FTexts;  // TXTTransDBConnection
    std::optional<THTTPStatusCodeTable> FHTTPStatusCodes; // HTTPStatusCodeDBConnection
    QStringList FWarnings;
};
