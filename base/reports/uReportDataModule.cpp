/*
 * Builds a temporary report database from a crawl's result database and answers the report
 * layouts' queries from either database. Prepare checks the result file and opens both databases.
 * It reads the crawl's settings, fills the chart, usage or single-URL rows inside one transaction
 * and commits, then loads the reference tables. Datasets needs a finished Prepare; it runs every
 * query of the report kind and returns their tables by dataset name. Lists cut at ListRowCap
 * record in FMoreRows how many rows were left out. The lists ordered by a text are read once into
 * FTextLists and sorted in memory.
 */
#include "reports/uReportDataModule.h"

#include "resultdb/uResultDatabaseCheck.h"

#include "settings/uAppSettingsObject.h"
#include "resultdb/uConnectionDefinitions.h"
#include "routines/uDateTimeTexts.h"
#include "resultdb/uFirebirdEmbedded.h"
#include "routines/uGlobalRoutines.h"
#include "reports/uReportTexts.h"
#include "reports/uReportUsageLists.h"
#include "resultdb/uRedirectList.h"
#include "resultdb/uResultDBReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <atomic>
#include <set>

namespace {

// Passed as :MIMETYPE to the text-list pass, so only pages of this type are read there.
const QString HTMLType = QStringLiteral("text/html");

// The text columns of the report database hold at most 4000 characters.
constexpr int TextColumnLength = 4000;

// Example: a 4500-character title is stored as its first 4000 characters; shorter text is kept as
// it is.
QString Fit(const QString &text)
{
    return text.size() > TextColumnLength ? text.left(TextColumnLength) : text;
}

qint64 Number(const QVariant &value)
{
    // A null field counts as 0, and so does a value that does not convert to a number.
    return value.isNull() ? 0 : value.toLongLong();
}

QString Text(const TResultDBReader::TRow &row, const char *column)
{
    return row.value(QLatin1String(column)).toString();
}

// The chart palette's colour k (from 1) in the text form the charts read
// back: "$" and the eight hexadecimal digits 00BBGGRR.
QString ChartColorText(int k)
{
    // Example: a colour value of 255 becomes "000000ff", zero-padded to eight digits, then
    // "$000000FF" after upper-casing.
    return QStringLiteral("$%1").arg(GetChartColor(k, 0), 8, 16, QLatin1Char('0')).toUpper();
}

// A stored date and time as text, or empty for a date that is none (day 0
// or -1 of the stored calendar, 30 or 29 December 1899).
QString StoredDateTimeText(const QVariant &value)
{
    const QDateTime dt = value.toDateTime();
    // A null or unreadable value gives empty text before the calendar check.
    if (value.isNull() || !dt.isValid())
        return {};
    const QDate date = dt.date();
    // These two days are day 0 and day -1 of the stored calendar, which mark a date that was never
    // set.
    if (date == QDate(1899, 12, 30) || date == QDate(1899, 12, 29))
        return {};
    return DateTimeText(dt);
}

// The value of a database field as the layouts print it.
QString FieldText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    // Dates go through DateTimeText and byte fields are decoded as UTF-8; every other type uses
    // QVariant's own text.
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return DateTimeText(value.toDateTime());
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

// A stored list ("#|TS|#" or line breaks between entries) one entry a line.
QString ListText(const QString &stored)
{
    QStringList lines;
    SplitTextToList(lines, stored, QStringLiteral("#|TS|#"));
    // Empty entries are dropped before the join, so separators at either end leave no blank lines.
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}

// The entries of a list field: split at the separator, the line break that
// the stored list puts after each separator dropped, empty entries dropped.
// A line break inside an entry (a META tag's content) stays.
QStringList Entries(const QString &stored, const QString &separator)
{
    QStringList entries;
    // Example: "a#|TS|#\nb#|TS|#\n" splits into "a", "\nb" and "\n". Stripping the line ends
    // leaves "a", "b" and an empty last entry, which is dropped.
    for (QString entry : stored.split(separator)) {
        while (!entry.isEmpty() && (entry.front() == QLatin1Char('\n') || entry.front() == QLatin1Char('\r')))
            entry.remove(0, 1);
        while (!entry.isEmpty() && (entry.back() == QLatin1Char('\n') || entry.back() == QLatin1Char('\r')))
            entry.chop(1);
        if (!entry.isEmpty())
            entries << entry;
    }
    return entries;
}

// Atomic, so modules created at the same time get different numbers; the first module gets 1.
std::atomic<int> ReportDatabaseCounter{0};

// The lists the analysis report caps at GlobalSpiderListLengthBig / ...Small.
const std::set<QString> BigLists = {"TitlesByUsageCount",        "NoTitleTagQuery",   "DescriptionByUsageCountQuery",
                                    "NoDescriptionQuery",        "KeywordsByUsageCountQuery", "NoKeywordsQuery",
                                    "HTTPStatus4XXQuery",        "BaseQuery"};
const std::set<QString> SmallLists = {"METATagRobotsQuery", "CanonicalQuery", "AlternateQuery"};

} // namespace

// The detail serves both as the exception text and as FDetail.
EReportDataError::EReportDataError(TKind kind, const QString &detail)
    : EQuilletError(detail), FKind(kind), FDetail(detail)
{
}

QString ReportDatabasesNotAvailableText()
{
    return ReportText(REPORT_TEXT("The necessary databases are not available/connectable."));
}

TReportDataModule::TReportDataModule(const QString &tempFolder) : FTempFolder(tempFolder)
{
    // The process ID and the counter keep the files of several modules and processes apart in one
    // folder. For example, the second module of process 4242 uses TEMPREPORTDB_4242_2.db.
    FReportDatabaseFile = JoinPath(tempFolder, QStringLiteral("TEMPREPORTDB_%1_%2.db")
                                                   .arg(QCoreApplication::applicationPid())
                                                   .arg(++ReportDatabaseCounter));
}

TReportDataModule::~TReportDataModule()
{
    // Close releases the connections and prepared statements before the file is removed.
    Close();
    QFile::remove(FReportDatabaseFile);
}

void TReportDataModule::Close()
{
    // The prepared statements belong to the report connection, so they are cleared before it.
    FInserts.clear();
    FResultDB.reset();
    FReportDB.reset();
}

void TReportDataModule::Prepare(TReportKind kind)
{
    // Per-report state is cleared so that a second Prepare starts from nothing; setting
    // FTextListsRead to false makes the text lists be read again.
    FWarnings.clear();
    FMoreRows.clear();
    FTextLists.clear();
    FTextListsRead = false;
    Close();
    // A file that is no result database is named with the reason in plain
    // words; the engine's text goes to the log only.
    const TStatus check = CheckResultDatabase(
        DataBaseFile, AppSettings ? AppSettings->FDatabasePassword : QString::fromLatin1(DefaultDatabasePassword), false);
    if (!check.Ok())
        throw EReportDataError(EReportDataError::rdeDatabase, ResultDatabaseUnreadableText(DataBaseFile, check.Error()));
    // Only EDatabaseError is turned into rdeDatabase here; the rdeNoURLRow error of PrepareURLRows
    // passes through as thrown. Rows go into the transaction that OpenDatabases begins and Commit
    // ends.
    try {
        OpenDatabases(kind);
        ReadCrawlFacts();
        switch (kind) {
        case rkAnalyseReportSpider:
        case rkDomainReportSpider:
        case rkDomainReport:
            PrepareSiteRows(kind);
            break;
        case rkURLReportSpider:
            PrepareURLRows();
            break;
        }
        Commit();
    } catch (const EDatabaseError &e) {
        throw EReportDataError(EReportDataError::rdeDatabase, QString::fromUtf8(e.what()));
    }
    // Outside the try, so failures of the reference tables become warnings, not errors. Only the
    // analysis report loads the HTTP status codes.
    LoadReferenceData(kind == rkAnalyseReportSpider);
}

void TReportDataModule::OpenDatabases(TReportKind kind)
{
    const QString password = AppSettings ? AppSettings->FDatabasePassword : QString::fromLatin1(DefaultDatabasePassword);
    // The previous report database goes first.
    if (QFileInfo::exists(FReportDatabaseFile) && !QFile::remove(FReportDatabaseFile))
        throw EDatabaseError(QStringLiteral("The report database \"%1\" cannot be replaced.")
                                 .arg(FReportDatabaseFile)
                                 .toStdString());
    // The result database is opened before the report file is created, so a failure to open it
    // creates no new report file.
    FResultDB = std::make_unique<TResultDBReader>(DataBaseFile, password);
    ProgramDatabases::CreateDatabaseFile(FReportDatabaseFile, password);
    FReportDB = std::make_unique<TDBConnection>(
        ProgramDatabases::Definition(QStringLiteral("Varnholt-Report-TempDBAccess"), FReportDatabaseFile, password));
    QSqlQuery query(FReportDB->Database());
    // Every statement must succeed; the first failure throws with the statement and the engine's
    // message.
    for (const QString &statement : ReportStatements::CreateTables(kind))
        if (!query.exec(statement))
            throw EDatabaseError(QStringLiteral("%1: %2").arg(statement, query.lastError().text()).toStdString());
    // One transaction holds all rows of this Prepare, and Prepare's Commit ends it.
    if (!FReportDB->Database().transaction())
        throw EDatabaseError(FReportDB->Database().lastError().text().toStdString());
}

void TReportDataModule::ReadCrawlFacts()
{
    // Reads a single settings row. With no row, or with a null mode, AnalyserMode stays
    // ramQuillet.
    const auto settings = FResultDB->Rows(QStringLiteral("SELECT FIRST 1 ANALYSEURL, ANALYSERMODE FROM AnalyseSettingsTable"));
    AnalyserMode = ramQuillet;
    AnalyseURL.clear();
    if (!settings.empty()) {
        AnalyseURL = Text(settings.front(), "ANALYSEURL");
        if (!settings.front().value(QStringLiteral("ANALYSERMODE")).isNull())
            AnalyserMode = int(Number(settings.front().value(QStringLiteral("ANALYSERMODE"))));
    }
    // Without a stored analysis URL, the domain row's DOMAINURL names the site.
    if (AnalyseURL.isEmpty())
        if (const auto domain = FResultDB->DomainRow({QStringLiteral("DOMAINURL")}))
            AnalyseURL = Text(*domain, "DOMAINURL");
}

void TReportDataModule::ReadStatistics()
{
    const auto rows = FResultDB->Rows(QStringLiteral("SELECT FIRST 1 * FROM AnalyseStatisticsTable"));
    // Without a statistics row, the counters keep the values they already hold.
    if (rows.empty())
        return;
    const TResultDBReader::TRow &row = rows.front();
    // Each counter is the column's number narrowed to 32 bits, or 0 when null.
    const auto get = [&row](const char *column) { return qint32(Number(row.value(QLatin1String(column)))); };
    InternalLinks = get("GLOBALINTERNALLINKS");
    ExternalLinks = get("GLOBALEXTERNALLINKS");
    // Index i fills the member for H(i+1): i = 0 reads GLOBALH1COUNT into H1Count.
    qint32 *const h[] = {&H1Count, &H2Count, &H3Count, &H4Count, &H5Count, &H6Count};
    for (int i = 0; i < 6; ++i)
        *h[i] = get(QStringLiteral("GLOBALH%1COUNT").arg(i + 1).toLatin1().constData());
    qint32 *const pr[] = {&PR0Count, &PR1Count, &PR2Count, &PR3Count, &PR4Count, &PR5Count,
                          &PR6Count, &PR7Count, &PR8Count, &PR9Count, &PR10Count};
    // i = 0 to 10 reads GLOBALURLWITHPAGERANK0 through GLOBALURLWITHPAGERANK10 into PR0Count
    // through PR10Count.
    for (int i = 0; i <= 10; ++i)
        *pr[i] = get(QStringLiteral("GLOBALURLWITHPAGERANK%1").arg(i).toLatin1().constData());
    HTTPStatus1XXCount = get("GLOBALURLWITHHTTPSTATUS1XX");
    HTTPStatus2XXCount = get("GLOBALURLWITHHTTPSTATUS2XX");
    HTTPStatus3XXCount = get("GLOBALURLWITHHTTPSTATUS3XX");
    HTTPStatus4XXCount = get("GLOBALURLWITHHTTPSTATUS4XX");
    HTTPStatus5XXCount = get("GLOBALURLWITHHTTPSTATUS5XX");
    HTTPStatus9XXCount = get("GLOBALURLWITHHTTPSTATUS9XX");
    GlobalTitleCount = get("GLOBALTITLE");
    GlobalDescriptionCount = get("GLOBALDESCRIPTION");
    GlobalKeywordsCount = get("GLOBALKEYWORD");
    GlobalURLsWithoutTitleTagCount = get("GLOBALURLWITHOUTTITLETAG");
    // Counted from the pages, as the window does: older files stored 0 for pages without the tag.
    const TResultDBReader::TPagesWithoutTags without = FResultDB->PagesWithoutTagCounts();
    GlobalURLsWithoutDescriptionTagCount = qint32(without.Description);
    GlobalURLsWithoutKeywordsTagCount = qint32(without.Keywords);
    // The crawl's duration, read at full width rather than narrowed.
    TempNeededSeconds = Number(row.value(QStringLiteral("NEEDEDSECONDS")));
}

void TReportDataModule::PrepareSiteRows(TReportKind kind)
{
    // Usage counting: one pass over the HTML pages, which also reads the
    // lists ordered by a text.
    const bool countUsage = kind == rkAnalyseReportSpider;
    TReportUsageList titles, descriptions, keywords;
    // The text lists are read in the same pass, and FTextListsRead then keeps Datasets from
    // reading them again.
    if (countUsage)
        ReadTextLists(kind, [&](const TResultDBReader::TRow &row) {
            titles.Add(row.value(QStringLiteral("TITLE")).toString());
            descriptions.Add(row.value(QStringLiteral("DESCRIPTION")).toString());
            for (const QString &word : SplitReportKeywords(row.value(QStringLiteral("KEYWORDS")).toString()))
                keywords.Add(word);
        });
    // Statistics and chart rows are written for every site report; usage rows only for the
    // analysis report.
    ReadStatistics();
    InsertChartRows();
    if (!countUsage)
        return;
    // The rows go in in the order the usage pages show them, most used
    // first, and are read back in that order: sorting a table of
    // VARCHAR(4000) columns makes the database engine carry every row at full
    // length, hundreds of megabytes for a big site.
    // A site of distinct titles has as many as pages: the lists show the
    // first ListRowCap, and only those are stored.
    const auto insertUsage = [this](const char *table, const char *column, const TReportUsageList &list,
                                    const char *query) {
        // Most used first; the stable sort keeps the order of Entries among equal counts.
        std::vector<TReportUsageList::TEntry> entries = list.Entries();
        std::stable_sort(entries.begin(), entries.end(),
                         [](const TReportUsageList::TEntry &a, const TReportUsageList::TEntry &b) {
                             return a.Counter > b.Counter;
                         });
        // The number left out is recorded under the query's name. RunQuery adds it to the count of
        // further rows when the query runs without a length of its own.
        if (entries.size() > size_t(ListRowCap)) {
            FMoreRows[QLatin1String(query)] = qint64(entries.size()) - ListRowCap;
            entries.resize(size_t(ListRowCap));
        }
        // Each text is cut to the column length before it is stored with its count.
        for (const TReportUsageList::TEntry &e : entries)
            InsertRow(QLatin1String(table), {QLatin1String(column), QStringLiteral("USAGECOUNT")}, {Fit(e.Text), e.Counter});
    };
    insertUsage("GlobalKeywordsTable", "KEYWORD", keywords, "KeywordsByUsageCountQuery");
    insertUsage("GlobalTitleTable", "TITLE", titles, "TitlesByUsageCount");
    insertUsage("GlobalDescriptionTable", "DESCRIPTION", descriptions, "DescriptionByUsageCountQuery");
}

void TReportDataModule::InsertChartRows()
{
    // Each chart row holds a label, a count, and its colour in the text form the charts read back.
    const auto chart = [this](const char *table, const char *label, const char *count, const QString &text,
                              qint64 value, int colour) {
        InsertRow(QLatin1String(table), {QLatin1String(label), QLatin1String(count), QStringLiteral("CHARTCOLOR")},
                  {text, value, ChartColorText(colour)});
    };
    // The two linkage rows take palette colours 1 and 2.
    chart("GlobalLinkageTable", "LINKTYPE", "LINKCOUNT", ReportText(REPORT_TEXT("Internal links")), InternalLinks, 1);
    chart("GlobalLinkageTable", "LINKTYPE", "LINKCOUNT", ReportText(REPORT_TEXT("External links")), ExternalLinks, 2);
    const qint32 pr[] = {PR0Count, PR1Count, PR2Count, PR3Count, PR4Count, PR5Count,
                         PR6Count, PR7Count, PR8Count, PR9Count, PR10Count};
    // The labels "PageRank 0" to "PageRank 10" take colours 1 to 11.
    for (int i = 0; i <= 10; ++i)
        chart("GlobalPageRankTable", "PAGERANK", "URLCOUNT", ReportText(REPORT_TEXT("PageRank")) + QStringLiteral(" %1").arg(i),
              pr[i], i + 1);
    const qint32 h[] = {H1Count, H2Count, H3Count, H4Count, H5Count, H6Count};
    // The H tag rows take colours 1 to 6; their labels are not translated.
    for (int i = 0; i < 6; ++i)
        chart("GlobalHTagTable", "HTAG", "HTAGCOUNT", QStringLiteral("H%1 Tag").arg(i + 1), h[i], i + 1);
    const qint32 status[] = {HTTPStatus1XXCount, HTTPStatus2XXCount, HTTPStatus3XXCount,
                             HTTPStatus4XXCount, HTTPStatus5XXCount, HTTPStatus9XXCount};
    // Each suffix begins with a space, giving labels such as "HTTP status code" + " 4XX".
    const char *const classes[] = {" 1XX", " 2XX", " 3XX", " 4XX", " 5XX", " 9XX"};
    for (int i = 0; i < 6; ++i)
        chart("GlobalHTTPStatusTable", "HTTPSTATUS", "URLCOUNT",
              ReportText(REPORT_TEXT("HTTP status code")) + QLatin1String(classes[i]), status[i], i + 1);
    // Each tag chart pairs a "with" row and a "without" row, in colours 1 and 2.
    chart("TitleTagChartTable", "TITLETYPE", "TITLECOUNT", ReportText(REPORT_TEXT("URLs with Title Tag:")),
          GlobalTitleCount, 1);
    chart("TitleTagChartTable", "TITLETYPE", "TITLECOUNT", ReportText(REPORT_TEXT("URLs without Title Tag:")),
          GlobalURLsWithoutTitleTagCount, 2);
    chart("DescriptionTagChartTable", "DESCRIPTIONTYPE", "DESCRIPTIONCOUNT",
          ReportText(REPORT_TEXT("URLs with Description Tag:")), GlobalDescriptionCount, 1);
    chart("DescriptionTagChartTable", "DESCRIPTIONTYPE", "DESCRIPTIONCOUNT",
          ReportText(REPORT_TEXT("URLs without Description Tag:")), GlobalURLsWithoutDescriptionTagCount, 2);
    chart("KeywordsTagChartTable", "KEYWORDSTYPE", "KEYWORDSCOUNT", ReportText(REPORT_TEXT("URLs with Keywords Tag:")),
          GlobalKeywordsCount, 1);
    chart("KeywordsTagChartTable", "KEYWORDSTYPE", "KEYWORDSCOUNT",
          ReportText(REPORT_TEXT("URLs without Keywords Tag:")), GlobalURLsWithoutKeywordsTagCount, 2);
}

void TReportDataModule::PrepareURLRows()
{
    // The URL's row, by its ID or, without one, by its text (the start page
    // when no URL is given).
    const QString wanted = URL.isEmpty() ? AnalyseURL : URL;
    // A non-negative ID takes precedence over the URL text. With neither an ID nor a URL, the
    // analysis URL is looked up.
    std::optional<TResultDBReader::TRow> found = ID >= 0 ? FResultDB->URLRow(ID) : FResultDB->URLRowByURL(wanted);
    // A missing row ends Prepare with rdeNoURLRow, naming the ID or the URL that was sought.
    if (!found)
        throw EReportDataError(EReportDataError::rdeNoURLRow,
                               ID >= 0 ? ReportText(REPORT_TEXT("The result database has no URL with the ID %1.")).arg(ID)
                                       : ReportText(REPORT_TEXT("The result database has no row for the URL %1.")).arg(wanted));
    const TResultDBReader::TRow &row = *found;
    const QString url = Text(row, "URL");

    // The pages that link to it with their PageRank (a page without a row of
    // its own has none), in alphabetical order, a page that links twice
    // listed twice.
    std::vector<std::pair<QString, qint64>> ranked;
    // Each referring page comes with its link row and, when the parent has a row of its own, that
    // page row's PAGERANK.
    for (const TResultDBReader::TReferringPage &page :
         FResultDB->ReferringPagesTo(url, {}, {QStringLiteral("PAGERANK")})) {
        const QString parent = Text(page.Link, "PARENTURL");
        if (parent.isEmpty())
            continue;
        const QVariant rank = page.Page ? page.Page->value(QStringLiteral("PAGERANK")) : QVariant();
        // -1 marks a PageRank that is null or missing; such pages sort last further below.
        ranked.emplace_back(parent, rank.isNull() ? -1 : Number(rank));
    }
    {
        // Sorted by keys folded once: comparing without regard to case folds both texts each time.
        std::vector<std::pair<QString, size_t>> keys;
        keys.reserve(ranked.size());
        for (size_t i = 0; i < ranked.size(); ++i)
            keys.emplace_back(ranked[i].first.toCaseFolded(), i);
        std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        std::vector<std::pair<QString, qint64>> sorted;
        sorted.reserve(ranked.size());
        for (const auto &key : keys)
            sorted.push_back(std::move(ranked[key.second]));
        ranked = std::move(sorted);
    }

    // The copy of the row.
    const QStringList copied = {"URL",          "URLLINKSOURCE", "STATUS",        "HTTPSTATUS",    "INTERNALLINKS",
                                "EXTERNALLINKS", "LOCATION",     "ANALYSISTIME",  "MIMETYPE",      "REQUESTDATETIME",
                                "CHARSET",      "SERVER",        "RETRYCOUNT",    "TITLE",         "DOCTYPE",
                                "BASE",         "KEYWORDS",      "DESCRIPTION",   "ROBOTS",        "URLCONTENT",
                                "LASTUPDATED",  "WORDCOUNT",     "CHARCOUNT",     "INLINECSSSTYLES", "URLH1COUNT",
                                "URLH2COUNT",   "URLH3COUNT",    "URLH4COUNT",    "URLH5COUNT",    "URLH6COUNT",
                                "LASTPING",     "LASTADDEDTOSITEMAP", "TITLELENGTH", "DESCRIPTIONLENGTH",
                                "KEYWORDSLENGTH", "ALTERNATE",   "CANONICAL",     "URLLEVEL"};
    QStringList columns = copied;
    QVariantList values;
    // Only the URL is cut to the column length; every other column is copied as read.
    for (const QString &c : copied)
        values << (c == QLatin1String("URL") ? QVariant(Fit(url)) : row.value(c));
    const qint64 location = Number(row.value(QStringLiteral("LOCATION")));
    // LOCATION is tested for null separately, because Number reads null as 0, which would look
    // like an internal link.
    const bool hasLocation = !row.value(QStringLiteral("LOCATION")).isNull();
    const qint64 pageRank = row.value(QStringLiteral("PAGERANK")).isNull() ? -1 : Number(row.value(QStringLiteral("PAGERANK")));
    columns << "URLLOCATIONTEXT" << "REFERRINGLINKS" << "PAGERANKTEXT" << "LASTPINGTEXT" << "LASTADDEDTOSITEMAPTEXT"
            << "LASTUPDATEDTEXT";
    // 0 gives the internal text, 1 the external text, and any other or null value gives empty
    // text. REFERRINGLINKS is the full count of referring pages, taken before that list is cut at
    // ListRowCap.
    values << (hasLocation && location == 0   ? ReportText(REPORT_TEXT("Internal link"))
               : hasLocation && location == 1 ? ReportText(REPORT_TEXT("External link"))
                                              : QString())
           << qint64(ranked.size()) << (pageRank == -1 ? QString() : QString::number(pageRank))
           << StoredDateTimeText(row.value(QStringLiteral("LASTPING")))
           << StoredDateTimeText(row.value(QStringLiteral("LASTADDEDTOSITEMAP")))
           << StoredDateTimeText(row.value(QStringLiteral("LASTUPDATED")));
    InsertRow(QStringLiteral("AnalyseResultURLTable"), columns, values);

    // In the URL report, the duration is the page's own analysis time.
    TempNeededSeconds = Number(row.value(QStringLiteral("ANALYSISTIME")));
    qint32 *const h[] = {&H1Count, &H2Count, &H3Count, &H4Count, &H5Count, &H6Count};
    // The page's H counts replace whatever counts the module already holds.
    for (int i = 0; i < 6; ++i)
        *h[i] = qint32(Number(row.value(QStringLiteral("URLH%1COUNT").arg(i + 1))));
    InternalLinks = qint32(Number(row.value(QStringLiteral("INTERNALLINKS"))));
    ExternalLinks = qint32(Number(row.value(QStringLiteral("EXTERNALLINKS"))));

    const QStringList linkage = {QStringLiteral("LINKTYPE"), QStringLiteral("LINKCOUNT"), QStringLiteral("CHARTCOLOR")};
    // The URL's own link counts fill the same linkage chart rows that the site reports use.
    InsertRow(QStringLiteral("GlobalLinkageTable"), linkage,
              {ReportText(REPORT_TEXT("Internal links")), InternalLinks, ChartColorText(1)});
    InsertRow(QStringLiteral("GlobalLinkageTable"), linkage,
              {ReportText(REPORT_TEXT("External links")), ExternalLinks, ChartColorText(2)});

    for (const QString &word : SplitReportKeywords(Text(row, "KEYWORDS")))
        InsertRow(QStringLiteral("GlobalKeywordsTable"), {QStringLiteral("KEYWORD"), QStringLiteral("USAGECOUNT")},
                  {Fit(word), 1});

    const qint32 hcounts[] = {H1Count, H2Count, H3Count, H4Count, H5Count, H6Count};
    for (int i = 0; i < 6; ++i)
        InsertRow(QStringLiteral("GlobalHTagTable"),
                  {QStringLiteral("HTAG"), QStringLiteral("HTAGCOUNT"), QStringLiteral("CHARTCOLOR")},
                  {QStringLiteral("H%1 Tag").arg(i + 1), hcounts[i], ChartColorText(i + 1)});

    // Entries are split at their separators only: a line break inside a META
    // tag's content belongs to the content.
    const QString entry = QStringLiteral("#|TS|#"), part = QStringLiteral("#|TCS|#");
    for (const QString &e : Entries(Text(row, "METATAGLIST"), entry)) {
        // Name and content are split at "#|TCS|#". A missing content part gives empty text, and an
        // entry without a name is skipped.
        const QStringList parts = e.split(part);
        if (!parts.value(0).isEmpty())
            InsertRow(QStringLiteral("GlobalMETATagTable"), {QStringLiteral("TAGNAME"), QStringLiteral("TAGCONTENT")},
                      {Fit(parts.value(0)), Fit(parts.value(1))});
    }
    // Redirects without a destination are skipped.
    for (const TRedirectEntry &e : ParseRedirectList(Text(row, "REDIRECTLIST")))
        if (!e.Destination.isEmpty())
            InsertRow(QStringLiteral("GlobalRedirectTable"), {QStringLiteral("DEST"), QStringLiteral("METHOD")},
                      {Fit(e.Destination), Fit(e.Method)});
    QStringList lines;
    SplitTextToList(lines, Text(row, "CONNECTIONLIST"), QStringLiteral("#|CES|#"));
    // Empty lines of the connection list give no row, and the same holds for the link list below.
    for (const QString &line : lines)
        if (!line.isEmpty())
            InsertRow(QStringLiteral("GlobalConProtocolTable"), {QStringLiteral("ENTRY")}, {Fit(line)});
    SplitTextToList(lines, Text(row, "LINKLIST"), QStringLiteral("#|LS|#"));
    for (const QString &line : lines)
        if (!line.isEmpty())
            InsertRow(QStringLiteral("GlobalURLLinkTable"), {QStringLiteral("URL")}, {Fit(line)});

    // The referring pages stored highest PageRank first (alphabetical among
    // equals), the order in which they are read back (see the usage rows).
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    // A page every page links to would fill thousands of sheets: the first
    // ListRowCap are listed, then how many more there are.
    if (ranked.size() > size_t(ListRowCap)) {
        // The pages beyond ListRowCap are counted under GlobalURLReferringLinkQuery, for the count
        // of further rows.
        FMoreRows[QStringLiteral("GlobalURLReferringLinkQuery")] = qint64(ranked.size()) - ListRowCap;
        ranked.resize(size_t(ListRowCap));
    }
    for (const auto &[parent, rank] : ranked) {
        // PAGERANKTEXT is empty for an unknown rank, while PAGERANK keeps -1 so the order can be
        // read back.
        InsertRow(QStringLiteral("GlobalURLReferringLinkTable"),
                  {QStringLiteral("URL"), QStringLiteral("PAGERANKTEXT"), QStringLiteral("PAGERANK")},
                  {Fit(parent), rank == -1 ? QString() : QString::number(rank), rank});
    }
}

void TReportDataModule::InsertRow(const QString &table, const QStringList &columns, const QVariantList &values)
{
    // Each statement is prepared once, inside the transaction the rows go
    // into: a page linked from every other page has tens of thousands of rows.
    const QString sql = ReportStatements::Insert(table, columns);
    // Statements are cached by their SQL text, so each table and column set is prepared only once.
    std::unique_ptr<QSqlQuery> &query = FInserts[sql];
    if (!query) {
        query = std::make_unique<QSqlQuery>(FReportDB->Database());
        if (!query->prepare(sql)) {
            const QString error = query->lastError().text();
            // On failure the entry is reset to null, so the next call with the same SQL prepares
            // again.
            query.reset();
            throw EDatabaseError(QStringLiteral("%1: %2").arg(sql, error).toStdString());
        }
    }
    // Each column binds to ":" plus its name. A missing value binds an invalid QVariant, which Qt
    // stores as NULL.
    for (qsizetype i = 0; i < columns.size(); ++i)
        query->bindValue(QLatin1Char(':') + columns[i], values.value(i));
    if (!query->exec())
        throw EDatabaseError(QStringLiteral("%1: %2").arg(sql, query->lastError().text()).toStdString());
}

void TReportDataModule::Commit()
{
    // The cached statements are dropped before the commit; a later InsertRow prepares anew.
    FInserts.clear();
    if (!FReportDB->Database().commit())
        throw EDatabaseError(FReportDB->Database().lastError().text().toStdString());
}

void TReportDataModule::LoadReferenceData(bool withHTTPStatusCodes)
{
    const QString password = AppSettings ? AppSettings->FDatabasePassword : QString::fromLatin1(DefaultDatabasePassword);
    // Without settings, the reference file name is empty.
    const auto file = [](const char *name) {
        return AppSettings ? AppSettings->ReferenceDatabaseFile(QLatin1String(name)) : QString();
    };
    // Tables from an earlier Prepare are dropped first, so a failed load leaves none behind.
    FTexts.reset();
    TResult<TTextTranslationTable> texts = TTextTranslationTable::TryLoad(file(ReferenceDatabases::TxtTransDB), password);
    // A table that does not load becomes a warning, and the report goes on without it.
    if (texts.Ok())
        FTexts = std::move(texts).Value();
    else
        FWarnings << texts.Error();
    FHTTPStatusCodes.reset();
    if (withHTTPStatusCodes) {
        TResult<THTTPStatusCodeTable> codes =
            THTTPStatusCodeTable::TryLoad(file(ReferenceDatabases::HTTPStatusCodeDB), password);
        if (codes.Ok())
            FHTTPStatusCodes = std::move(codes).Value();
        else
            FWarnings << codes.Error();
    }
}

QString TReportDataModule::GetTextFromTranslationDB(const QString &TextID) const
{
    // Without the translation table, every text is empty.
    if (!FTexts)
        return {};
    return FTexts->Text(TextID, AppSettings ? AppSettings->FCurrentLanguageID : lIdEnglish);
}

const THTTPStatusCodeTable *TReportDataModule::HTTPStatusCodes() const
{
    // Points into the held table. It is null when no table is loaded, and valid only until the
    // next LoadReferenceData.
    return FHTTPStatusCodes ? &*FHTTPStatusCodes : nullptr;
}

int TReportDataModule::MaxRows(TReportKind kind, const QString &query, int pageRankTopX) const
{
    // The PageRank top list has the length asked for, never below 0.
    if (query == QLatin1String("PageRankTopXQuery"))
        return std::max(0, pageRankTopX);
    // Crawls of this program get short lists; those of the sibling product do not.
    if (kind == rkAnalyseReportSpider && AnalyserMode == ramQuillet) {
        if (BigLists.count(query))
            return GlobalSpiderListLengthBig;
        if (SmallLists.count(query))
            return GlobalSpiderListLengthSmall;
    }
    // -1 means the query has no length of its own; RunQuery then cuts it at ListRowCap and counts
    // the rest.
    return -1;
}

void TReportDataModule::ReadTextLists(TReportKind kind, const std::function<void(const QVariantMap &row)> &usage)
{
    // Every list of the kind ordered by a text, read in one pass over the
    // HTML pages, with the usage texts when they are counted.
    if (FTextListsRead)
        return;
    // Set before reading, so a later call does nothing, even when the pass found nothing.
    FTextListsRead = true;
    FTextLists.clear();
    QStringList columns;
    // Only queries ordered by a text need a list; their OrderByText columns are the ones read.
    for (const ReportStatements::TQuery &q : ReportStatements::Queries(kind))
        if (!q.OrderByText.isEmpty())
            columns << q.OrderByText;
    if (columns.isEmpty() && !usage)
        return;
    // An empty list is made for every column, so RunOrderedByText finds one even when no page has
    // that text.
    for (const QString &column : columns)
        FTextLists[column];
    QStringList read = columns;
    if (usage)
        read << QStringLiteral("TITLE") << QStringLiteral("DESCRIPTION") << QStringLiteral("KEYWORDS");
    // A list column that is also a usage column is read only once.
    read.removeDuplicates();
    FResultDB->ForEachRow(ReportStatements::TextListsSQL(read), {{QStringLiteral(":MIMETYPE"), HTMLType}},
                          [&](const QSqlQuery &query) {
                              const TResultDBReader::TRow row = TResultDBReader::RowOf(query);
                              const qint64 id = row.value(QStringLiteral("ID")).toLongLong();
                              for (const QString &column : columns) {
                                  const QString text = row.value(column).toString();
                                  // Pages whose text in a column is empty are left out of that
                                  // column's list.
                                  if (!text.isEmpty())
                                      FTextLists[column].push_back({text, id, row.value(QStringLiteral("URL")).toString()});
                              }
                              if (usage)
                                  usage(row);
                              // Returning true keeps the pass going over every row.
                              return true;
                          });
}

std::shared_ptr<TReportTable> TReportDataModule::RunOrderedByText(const ReportStatements::TQuery &q, int maxRows)
{
    std::vector<TTextListRow> &rows = FTextLists[q.OrderByText];
    // Ordered by the first 1000 characters, as the engine would order the text.
    std::sort(rows.begin(), rows.end(), [](const TTextListRow &a, const TTextListRow &b) {
        const int order = QStringView(a.Text).left(1000).compare(QStringView(b.Text).left(1000));
        return order != 0 ? order < 0 : a.ID < b.ID;
    });
    auto table = std::make_shared<TReportTable>(QStringList{QStringLiteral("URL"), q.OrderByText});
    // A negative maxRows keeps every row; otherwise at most maxRows rows are kept.
    const size_t kept = maxRows < 0 ? rows.size() : std::min(rows.size(), size_t(maxRows));
    for (size_t i = 0; i < kept; ++i) {
        const QString text = FieldText(rows[i].Text);
        // List columns are shown one entry per line.
        table->AddRow({FieldText(rows[i].URL), q.ListColumns.contains(q.OrderByText) ? ListText(text) : text});
    }
    // The rows not kept become the table's count of further rows.
    table->SetMoreRows(qint64(rows.size() - kept));
    return table;
}

std::shared_ptr<TReportTable> TReportDataModule::RunQuery(const ReportStatements::TQuery &q, int maxRows)
{
    // With a length of its own, the rows beyond that length are cut without being counted. Without
    // one, the cap is ListRowCap and the rest is counted.
    if (!q.OrderByText.isEmpty()) {
        // A list of its own length is cut without a word; one without is cut at ListRowCap.
        auto table = RunOrderedByText(q, maxRows < 0 ? ListRowCap : maxRows);
        if (maxRows >= 0)
            table->SetMoreRows(0);
        return table;
    }
    std::shared_ptr<TReportTable> table;
    int rows = 0;
    // A list without a length of its own is cut at ListRowCap; the rest is counted.
    const bool capped = maxRows < 0;
    if (capped)
        maxRows = ListRowCap;
    // Builds the table's fields from the first record, trimmed and upper-cased. It returns false
    // to stop the pass once maxRows rows are in.
    const auto read = [&](const QSqlQuery &query) {
        const QSqlRecord record = query.record();
        if (!table) {
            QStringList fields;
            for (int i = 0; i < record.count(); ++i)
                fields << record.fieldName(i).trimmed().toUpper();
            table = std::make_shared<TReportTable>(fields);
        }
        if (maxRows >= 0 && rows >= maxRows)
            return false;
        QStringList values;
        for (int i = 0; i < record.count(); ++i) {
            const QString text = FieldText(query.value(i));
            values << (q.ListColumns.contains(table->Fields().value(i)) ? ListText(text) : text);
        }
        table->AddRow(values);
        // Example: with maxRows 3, it returns true after rows 1 and 2 and false after row 3.
        return ++rows < maxRows || maxRows < 0;
    };
    // A length of 0 runs no query, leaving a table without fields.
    if (maxRows != 0) {
        if (q.Database == ReportStatements::qdResult) {
            FResultDB->ForEachRow(q.SQL, q.Params, read);
        } else {
            QSqlQuery query(FReportDB->Database());
            // Forward-only, since the rows are read once, in order.
            query.setForwardOnly(true);
            if (!query.prepare(q.SQL) || !query.exec())
                throw EDatabaseError(QStringLiteral("%1: %2").arg(q.SQL, query.lastError().text()).toStdString());
            while (query.next())
                if (!read(query))
                    break;
        }
    }
    if (!table)
        table = std::make_shared<TReportTable>();
    if (capped) {
        // Rows left out when the rows were stored are counted first. When the cap was reached, the
        // query's own total minus the rows read is added; for example, a total of 1200 with 1000
        // read adds 200.
        qint64 more = FMoreRows.count(q.Name) ? FMoreRows.at(q.Name) : 0;
        if (rows >= maxRows) {
            // The query itself is wrapped in a COUNT, so its parameters are passed again for the
            // result database.
            const QString count = QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(q.SQL);
            if (q.Database == ReportStatements::qdResult) {
                more += FResultDB->Scalar(count, q.Params).toLongLong() - rows;
            } else {
                QSqlQuery query(FReportDB->Database());
                if (!query.exec(count) || !query.next())
                    throw EDatabaseError(QStringLiteral("%1: %2").arg(count, query.lastError().text()).toStdString());
                more += query.value(0).toLongLong() - rows;
            }
        }
        table->SetMoreRows(more);
    }
    return table;
}

std::map<QString, std::shared_ptr<const TReportDataset>> TReportDataModule::Datasets(TReportKind kind, int pageRankTopX)
{
    // Datasets needs a Prepare that opened both databases.
    if (!FResultDB || !FReportDB)
        throw EReportDataError(EReportDataError::rdeDatabase, QStringLiteral("The report data has not been prepared."));
    std::map<QString, std::shared_ptr<const TReportDataset>> datasets;
    try {
        // Reads the text lists unless Prepare has already read them.
        ReadTextLists(kind, {});
        for (const ReportStatements::TQuery &q : ReportStatements::Queries(kind)) {
            std::shared_ptr<TReportTable> table = RunQuery(q, MaxRows(kind, q.Name, pageRankTopX));
            // The domain table is rebuilt with the same fields. When no row was stored, it gets
            // one row of empty values naming AnalyseURL. Otherwise it gets the stored first row,
            // with a PAGERANK of -1 printed as empty.
            if (q.Name == QLatin1String("DomainDataQuery")) {
                // No domain row (the domain analysis never finished): the
                // report still names the site. An undetermined PageRank prints empty.
                auto domain = std::make_shared<TReportTable>(table->Fields());
                if (table->RowCount() == 0) {
                    QStringList values;
                    for (const QString &f : table->Fields())
                        values << (f == QLatin1String("DOMAINURL") ? AnalyseURL : QString());
                    domain->AddRow(values);
                } else {
                    QStringList values;
                    for (const QString &f : table->Fields()) {
                        const QString v = table->FieldValue(0, f);
                        values << (f == QLatin1String("PAGERANK") && v == QLatin1String("-1") ? QString() : v);
                    }
                    domain->AddRow(values);
                }
                table = domain;
            }
            // A later query with the same dataset name replaces the earlier table.
            datasets[q.Dataset] = table;
        }
    } catch (const EDatabaseError &e) {
        throw EReportDataError(EReportDataError::rdeDatabase, QString::fromUtf8(e.what()));
    }
    if (kind == rkAnalyseReportSpider) {
        // The appendix in the current language's columns.
        auto codes = std::make_shared<TReportTable>(QStringList{"HTTPSTATUSCODE", "NACHRICHT", "BESCHREIBUNG", "MESSAGE",
                                                                "EXPLANATION", "HTTPSTATUSMESSAGE", "HTTPSTATUSDESCRIPTION"});
        // The last two columns hold the current language's texts under neutral names.
        const TLanguageID language = AppSettings ? AppSettings->FCurrentLanguageID : lIdEnglish;
        // Without the status-code table, the appendix has its columns and no rows.
        if (FHTTPStatusCodes)
            for (const THTTPStatusCodeEntry &e : FHTTPStatusCodes->Entries())
                codes->AddRow({QString::number(e.HTTPStatusCode), e.Nachricht, e.Beschreibung, e.Message, e.Explanation,
                               e.MessageText(language), e.DescriptionText(language)});
        datasets[QStringLiteral("HTTPStatusCodeDBDataset")] = codes;
    }
    return datasets;
}
