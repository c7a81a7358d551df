/*
 * Supplies the SQL of report generation for each report kind: the CREATE statements of the tables
 * a report fills, an INSERT builder, the column list of a copied URL row, and the queries the
 * report's datasets are read with. Each query carries its name, its dataset name, its source, its
 * SQL and the parameters it binds. qdResult queries read the analysis result tables, and qdReport
 * queries read tables that CreateTables makes for the same kind. The query lists are built once,
 * on the first call of Queries.
 */
#include "reports/uReportStatements.h"
#include "resultdb/uResultDBReader.h"

namespace {

// The chart and usage tables of the domain and analysis reports.
const QStringList SiteTables = {
    "CREATE TABLE GlobalKeywordsTable (KEYWORD VARCHAR(4000) CHARACTER SET UTF8, USAGECOUNT INTEGER );",
    "CREATE TABLE GlobalDescriptionTable (DESCRIPTION VARCHAR(4000) CHARACTER SET UTF8, USAGECOUNT INTEGER );",
    "CREATE TABLE GlobalTitleTable (Title VARCHAR(4000) CHARACTER SET UTF8, USAGECOUNT INTEGER );",
    "CREATE TABLE GlobalLinkageTable (LINKTYPE VARCHAR(4000) CHARACTER SET UTF8, LINKCOUNT INTEGER, CHARTCOLOR "
    "VARCHAR(100) CHARACTER SET UTF8 );",
    "CREATE TABLE GlobalPageRankTable (PAGERANK VARCHAR(4000) CHARACTER SET UTF8, URLCOUNT INTEGER, CHARTCOLOR "
    "VARCHAR(100) CHARACTER SET UTF8 );",
    "CREATE TABLE GlobalHTagTable (HTAG VARCHAR(4000) CHARACTER SET UTF8, HTAGCOUNT INTEGER, CHARTCOLOR VARCHAR(100) "
    "CHARACTER SET UTF8 );",
    "CREATE TABLE GlobalHTTPStatusTable (HTTPSTATUS VARCHAR(4000) CHARACTER SET UTF8, URLCOUNT INTEGER, CHARTCOLOR "
    "VARCHAR(100) CHARACTER SET UTF8 );",
    "CREATE TABLE TitleTagChartTable (TITLETYPE VARCHAR(4000) CHARACTER SET UTF8, TITLECOUNT INTEGER, CHARTCOLOR "
    "VARCHAR(100) CHARACTER SET UTF8 );",
    "CREATE TABLE DescriptionTagChartTable (DESCRIPTIONTYPE VARCHAR(4000) CHARACTER SET UTF8, DESCRIPTIONCOUNT "
    "INTEGER, CHARTCOLOR VARCHAR(100) CHARACTER SET UTF8 );",
    "CREATE TABLE KeywordsTagChartTable (KEYWORDSTYPE VARCHAR(4000) CHARACTER SET UTF8, KEYWORDSCOUNT INTEGER, "
    "CHARTCOLOR VARCHAR(100) CHARACTER SET UTF8 );",
};

// The copy of the URL row keeps its URL in UTF-8: a crawled address may hold
// characters beyond ASCII, and the copy must not fail on them.
const QStringList URLTables = {
    "CREATE TABLE AnalyseResultURLTable (RETRYCOUNT INTEGER, HTTPSTATUS INTEGER, STATUS SMALLINT, URL VARCHAR(4000) "
    "CHARACTER SET UTF8, URLLINKSOURCE BLOB SUB_TYPE TEXT, PAGERANK INTEGER, CONTENTLENGTH INTEGER, INTERNALLINKS "
    "INTEGER, EXTERNALLINKS INTEGER, REFERRINGLINKS INTEGER, ANALYSISTIME INTEGER, MIMETYPE BLOB SUB_TYPE TEXT, "
    "REQUESTDATETIME BLOB SUB_TYPE TEXT, CHARSET BLOB SUB_TYPE TEXT, SERVER BLOB SUB_TYPE TEXT, LOCATION INTEGER, "
    "URLLOCATIONTEXT BLOB SUB_TYPE TEXT, TITLE BLOB SUB_TYPE TEXT, TITLELENGTH INTEGER, DOCTYPE BLOB SUB_TYPE TEXT, "
    "BASE BLOB SUB_TYPE TEXT, ALTERNATE BLOB SUB_TYPE TEXT, URLCONTENT BLOB SUB_TYPE TEXT, CANONICAL BLOB SUB_TYPE "
    "TEXT, KEYWORDS BLOB SUB_TYPE TEXT, KEYWORDSLENGTH INTEGER, DESCRIPTION BLOB SUB_TYPE TEXT, DESCRIPTIONLENGTH "
    "INTEGER, SITESIZE INTEGER, ROBOTS BLOB SUB_TYPE TEXT, LASTUPDATED TIMESTAMP, WORDCOUNT BIGINT, URLLEVEL "
    "INTEGER, SOURCECODELENGTH INTEGER, CHARCOUNT BIGINT, URLH1COUNT BIGINT, URLH2COUNT BIGINT, URLH3COUNT BIGINT, "
    "URLH4COUNT BIGINT, URLH5COUNT BIGINT, URLH6COUNT BIGINT, LASTPING TIMESTAMP, LASTADDEDTOSITEMAP TIMESTAMP, "
    "LASTPINGTEXT BLOB SUB_TYPE TEXT, PAGERANKTEXT BLOB SUB_TYPE TEXT, LASTADDEDTOSITEMAPTEXT BLOB SUB_TYPE TEXT, "
    "LASTUPDATEDTEXT BLOB SUB_TYPE TEXT, INLINECSSSTYLES INTEGER);",
    "CREATE TABLE GlobalLinkageTable (LINKTYPE VARCHAR(4000) CHARACTER SET UTF8, LINKCOUNT INTEGER, CHARTCOLOR "
    "VARCHAR(100) CHARACTER SET UTF8 );",
    "CREATE TABLE GlobalKeywordsTable (KEYWORD VARCHAR(4000) CHARACTER SET UTF8, USAGECOUNT INTEGER );",
    "CREATE TABLE GlobalHTagTable (HTAG VARCHAR(4000) CHARACTER SET UTF8, HTAGCOUNT INTEGER, CHARTCOLOR VARCHAR(100) "
    "CHARACTER SET UTF8 );",
    "CREATE TABLE GlobalMETATagTable (TAGNAME VARCHAR(4000) CHARACTER SET UTF8, TAGCONTENT VARCHAR(4000) CHARACTER "
    "SET UTF8 );",
    "CREATE TABLE GlobalURLLinkTable (URL VARCHAR(4000) CHARACTER SET UTF8 );",
    "CREATE TABLE GlobalURLReferringLinkTable (URL VARCHAR(4000) CHARACTER SET UTF8, PAGERANKTEXT BLOB SUB_TYPE "
    "TEXT, PAGERANK INTEGER );",
    "CREATE TABLE GlobalConProtocolTable (ENTRY VARCHAR(4000) CHARACTER SET UTF8 );",
    "CREATE TABLE GlobalRedirectTable (DEST VARCHAR(4000) CHARACTER SET UTF8, METHOD VARCHAR(4000) CHARACTER SET "
    "UTF8 );",
};

using ReportStatements::qdReport;
using ReportStatements::qdResult;
using ReportStatements::TQuery;

// Binding :MIMETYPE restricts a result-database query to rows of HTML pages.
const QVariantMap HTMLOnly = {{":MIMETYPE", QStringLiteral("text/html")}};

TQuery DomainDataQuery()
{
    // FIRST 1 reads a single row, and no parameters are bound.
    return {"DomainDataQuery", "DomainDataQueryDataset", qdResult,
            "SELECT FIRST 1 DOMAINURL, ANALYSISDATE, PAGERANK, ROBOTSTXT, HUMANSTXT, PROTOCOL, HOST, DOMAINIPV4, "
            "DOMAINIPV6, NAMESERVER, CPU, OS, RESPONSIBLEMAIL, ERRORMAIL, EXCHANGESERVER, REVERSEDNSLOOKUP "
            "FROM AnalyseResultDomainTable",
            {},
            {}};
}

TQuery StatisticsDataQuery()
{
    // The derived table c aggregates the URL table into one row, so the CROSS JOIN adds its two
    // counts to the single statistics row. COALESCE turns the NULL sum over no rows into 0.
    // TITLELENGTH <> -1 is the same HTML-page test that MissingTag uses.
    return {"StatisticsDataQuery", "StatisticsDataQueryDataSet", qdResult,
            // The pages without a description or keywords tag counted from the
            // pages (as ResultDBReader::PagesWithoutTagCounts): files written
            // before the crawl counted a missing tag stored 0.
            // Both counted in one walk over the rows.
            "SELECT FIRST 1 s.*, c.PAGESWITHOUTDESCRIPTION, c.PAGESWITHOUTKEYWORDS FROM AnalyseStatisticsTable s "
            "CROSS JOIN (SELECT COALESCE(SUM(IIF(u.DESCRIPTIONLENGTH <= 0, 1, 0)), 0) AS PAGESWITHOUTDESCRIPTION, "
            "COALESCE(SUM(IIF(u.KEYWORDSLENGTH <= 0, 1, 0)), 0) AS PAGESWITHOUTKEYWORDS FROM AnalyseResultURLTable u "
            "WHERE u.TITLELENGTH <> -1) c",
            {}, {}};
}

// A list of the URL rows of HTML pages whose text column is not empty, in
// the order of that column (ordered and sifted by the reader of the rows, see
// TQuery::OrderByText).
TQuery TaggedURLs(const char *name, const char *dataset, const QString &column)
{
    // For ROBOTS, for example, this selects ID, URL and ROBOTS from HTML rows without any ORDER
    // BY. The column is passed again for the reader of the rows to list and order by.
    return {name, dataset, qdResult, ReportStatements::TextListsSQL({column}), HTMLOnly, {column}, column};
}

// A list of the HTML pages whose tag is missing: a length of 0 or less, but
// not -1 (not measured).
TQuery MissingTag(const char *name, const char *dataset, const char *lengthColumn)
{
    // This is a copy of the shared map, so inserting here leaves HTMLOnly unchanged for other
    // queries.
    QVariantMap params = HTMLOnly;
    // For DESCRIPTIONLENGTH, a page with description length -1 and title length 0 is listed, but
    // no page whose title length is -1. For TITLELENGTH, only lengths of 0 or less other than -1
    // remain.
    params.insert(":NOTMEASURED", -1);
    // Every page read as HTML has a title length (0 without one); the length
    // of a description or keywords tag the page lacks stays -1, and such a
    // page lacks the tag as much as one with an empty tag.
    return {name, dataset, qdResult,
            QStringLiteral("SELECT URL FROM AnalyseResultURLTable WHERE %1 <= 0 AND TITLELENGTH <> :NOTMEASURED AND "
                           "MIMETYPE = :MIMETYPE ORDER BY ID")
                .arg(QLatin1String(lengthColumn)),
            params,
            {}};
}

TQuery ReportTable(const char *name, const char *dataset, const char *sql)
{
    // Reads every row of a table made by CreateTables, with no ORDER BY and no parameters.
    return {name, dataset, qdReport, sql, {}, {}};
}

std::vector<TQuery> ChartQueries()
{
    // These are the six chart tables shared by the domain and analysis reports.
    return {
        ReportTable("GlobalLinkageQuery", "GlobalLinkageDataset", "select * from GlobalLinkageTable"),
        ReportTable("GlobalHTagQuery", "GlobalHTagDataset", "select * from GlobalHTagTable"),
        ReportTable("GlobalHTTPStatusQuery", "GlobalHTTPStatusDataset", "select * from GlobalHTTPStatusTable"),
        ReportTable("TitleTagChartQuery", "TitleTagChartDataset", "select * from TitleTagChartTable"),
        ReportTable("DescriptionTagChartQuery", "DescriptionTagChartDataset", "select * from DescriptionTagChartTable"),
        ReportTable("KeywordsTagChartQuery", "KeywordsTagChartDataset", "select * from KeywordsTagChartTable"),
    };
}

std::vector<TQuery> DomainQueries(bool withPageRank)
{
    // The domain row and the statistics row come first, followed by the chart tables.
    std::vector<TQuery> q = {DomainDataQuery(), StatisticsDataQuery()};
    // The loop runs over the returned temporary, which lives until the loop ends, so moving each
    // query out of it is allowed.
    for (TQuery &chart : ChartQueries())
        q.push_back(std::move(chart));
    // Only the full domain report adds the page-rank chart and the top list. The spider variant
    // and the analysis report, which starts from DomainQueries(false), do not.
    if (withPageRank) {
        q.push_back(ReportTable("GlobalPageRankQuery", "GlobalPageRankDataset", "select * from GlobalPageRankTable"));
        QVariantMap params = HTMLOnly;
        // -1 marks pages without a page rank. The rest come highest rank first, with ID breaking
        // ties.
        params.insert(":NONE", -1);
        q.push_back({"PageRankTopXQuery", "PageRankTopXQueryDataset", qdResult,
                     "SELECT URL, PAGERANK FROM AnalyseResultURLTable WHERE PAGERANK <> :NONE AND MIMETYPE = "
                     ":MIMETYPE ORDER BY PAGERANK DESC, ID",
                     params,
                     {}});
    }
    return q;
}

// The usage and referring-link tables are read in the order they were
// written, which is the order their pages show (uReportDataModule.cpp): a
// sort of their VARCHAR(4000) rows would carry each at full length.
std::vector<TQuery> AnalysisQueries()
{
    // Starts from the spider domain list, so an analysis report holds the domain, statistics and
    // chart queries before its own lists.
    std::vector<TQuery> q = DomainQueries(false);
    // In the 4xx list, :LOW 400 and :HIGH 500 take 404 but not 500, and rows are sorted by status
    // and then by ID.
    const std::vector<TQuery> lists = {
        ReportTable("TitlesByUsageCount", "TitlesByUsageCountDataset",
                    "select * from GlobalTitleTable"),
        ReportTable("DescriptionByUsageCountQuery", "DescriptionByUsageCountDataset",
                    "select * from GlobalDescriptionTable"),
        ReportTable("KeywordsByUsageCountQuery", "KeywordsByUsageCountDataset",
                    "select * from GlobalKeywordsTable"),
        MissingTag("NoTitleTagQuery", "NoTitleTagQueryDataset", "TITLELENGTH"),
        MissingTag("NoDescriptionQuery", "NoDescriptionQueryDataset", "DESCRIPTIONLENGTH"),
        MissingTag("NoKeywordsQuery", "NoKeywordsQueryDataset", "KEYWORDSLENGTH"),
        {"HTTPStatus4XXQuery", "HTTPStatus4XXQueryDataSet", qdResult,
         "SELECT URL, HTTPSTATUS FROM AnalyseResultURLTable WHERE HTTPSTATUS >= :LOW AND HTTPSTATUS < :HIGH "
         "ORDER BY HTTPSTATUS, ID",
         {{":LOW", 400}, {":HIGH", 500}},
         {}},
        TaggedURLs("METATagRobotsQuery", "METATagRobotsDataset", "ROBOTS"),
        TaggedURLs("CanonicalQuery", "CanonicalDataset", "CANONICAL"),
        TaggedURLs("AlternateQuery", "AlternateDataset", "ALTERNATE"),
        TaggedURLs("BaseQuery", "BaseDataset", "BASE"),
    };
    q.insert(q.end(), lists.begin(), lists.end());
    return q;
}

// The URL report reads the domain row, the copied URL row and the eight other tables that
// URLTables creates.
std::vector<TQuery> URLQueries()
{
    // Reads the whole copied URL table, with ALTERNATE and CANONICAL named as list columns for the
    // reader of its rows.
    TQuery url = ReportTable("URLReportURLQuery", "URLReportURLDataset", "select * from AnalyseResultURLTable");
    url.ListColumns = {"ALTERNATE", "CANONICAL"};
    return {
        DomainDataQuery(),
        url,
        ReportTable("GlobalLinkageQuery", "GlobalLinkageDataset", "select * from GlobalLinkageTable"),
        // The words of the URL in the order they stand.
        ReportTable("KeywordsByUsageCountQuery", "KeywordsByUsageCountDataset",
                    "select * from GlobalKeywordsTable"),
        ReportTable("GlobalHTagQuery", "GlobalHTagDataset", "select * from GlobalHTagTable"),
        ReportTable("GlobalMETATagQuery", "GlobalMETATagDataset", "select * from GlobalMETATagTable"),
        ReportTable("GlobalURLLinkQuery", "GlobalURLLinkDataset", "select * from GlobalURLLinkTable"),
        ReportTable("GlobalURLReferringLinkQuery", "GlobalURLReferringLinkDataset",
                    "select * from GlobalURLReferringLinkTable"),
        ReportTable("ConProtocolQuery", "ConProtocolDataset", "select * from GlobalConProtocolTable"),
        ReportTable("URLRedirectsQuery", "URLRedirectsDataset", "select * from GlobalRedirectTable"),
    };
}

} // namespace

QString ReportStatements::TextListsSQL(const QStringList &columns)
{
    // ID and URL come first in every list, followed by each requested column, and each is split by
    // TResultDBReader::SplitText under its own name.
    QStringList items = {QStringLiteral("ID"), TResultDBReader::SplitText(QStringLiteral("URL"), QStringLiteral("URL"))};
    for (const QString &column : columns)
        items << TResultDBReader::SplitText(column, column);
    // There is no ORDER BY, so the order is left to the reader of the rows, and the caller must
    // bind :MIMETYPE.
    return QStringLiteral("SELECT %1 FROM AnalyseResultURLTable WHERE MIMETYPE = :MIMETYPE").arg(items.join(QStringLiteral(", ")));
}

int ReportGeneratorModeOf(TReportKind kind)
{
    // The two domain kinds share a mode, and a value outside the enum falls through to 0.
    switch (kind) {
    case rkDomainReportSpider:
    case rkDomainReport:
        return 1;
    case rkURLReportSpider:
        return 2;
    case rkAnalyseReportSpider:
        return 3;
    }
    return 0;
}

const QStringList &ReportStatements::CreateTables(TReportKind kind)
{
    // Every kind except the URL report uses the site tables.
    return kind == rkURLReportSpider ? URLTables : SiteTables;
}

QString ReportStatements::Insert(const QString &table, const QStringList &columns)
{
    QStringList params;
    for (const QString &c : columns)
        params << QLatin1Char(':') + c;
    // For example, Insert("T", {"A", "B"}) gives "insert into T(A, B) VALUES (:A, :B)", so each
    // value is bound under its column's name. An empty list gives empty parentheses.
    return QStringLiteral("insert into %1(%2) VALUES (%3)").arg(table, columns.join(QStringLiteral(", ")),
                                                                params.join(QStringLiteral(", ")));
}

const QStringList &ReportStatements::URLRowColumns()
{
    // These are the same names in the same order as the columns of AnalyseResultURLTable in
    // URLTables, so an Insert built from this list fits that copy column for column.
    static const QStringList columns = {
        "RETRYCOUNT",      "HTTPSTATUS",     "STATUS",       "URL",          "URLLINKSOURCE",   "PAGERANK",
        "CONTENTLENGTH",   "INTERNALLINKS",  "EXTERNALLINKS", "REFERRINGLINKS", "ANALYSISTIME",  "MIMETYPE",
        "REQUESTDATETIME", "CHARSET",        "SERVER",       "LOCATION",     "URLLOCATIONTEXT", "TITLE",
        "TITLELENGTH",     "DOCTYPE",        "BASE",         "ALTERNATE",    "URLCONTENT",      "CANONICAL",
        "KEYWORDS",        "KEYWORDSLENGTH", "DESCRIPTION",  "DESCRIPTIONLENGTH", "SITESIZE",   "ROBOTS",
        "LASTUPDATED",     "WORDCOUNT",      "URLLEVEL",     "SOURCECODELENGTH", "CHARCOUNT",   "URLH1COUNT",
        "URLH2COUNT",      "URLH3COUNT",     "URLH4COUNT",   "URLH5COUNT",   "URLH6COUNT",      "LASTPING",
        "LASTADDEDTOSITEMAP", "LASTPINGTEXT", "PAGERANKTEXT", "LASTADDEDTOSITEMAPTEXT", "LASTUPDATEDTEXT",
        "INLINECSSSTYLES"};
    return columns;
}

const std::vector<TQuery> &ReportStatements::Queries(TReportKind kind)
{
    // Function-local statics build each list once, on the first call, and the returned references
    // stay valid for the rest of the program.
    static const std::vector<TQuery> domainSpider = DomainQueries(false);
    static const std::vector<TQuery> domain = DomainQueries(true);
    static const std::vector<TQuery> analysis = AnalysisQueries();
    static const std::vector<TQuery> url = URLQueries();
    // rkURLReportSpider, and any value outside the enum, get the URL list.
    switch (kind) {
    case rkDomainReportSpider:
        return domainSpider;
    case rkDomainReport:
        return domain;
    case rkAnalyseReportSpider:
        return analysis;
    case rkURLReportSpider:
        break;
    }
    return url;
}
