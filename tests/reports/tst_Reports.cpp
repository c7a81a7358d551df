// The program's reports on the result database of a real crawl of a site on
// 127.0.0.1 (uReportSite.h): the derived tables of the report database, the
// lists and their caps, every report in English and German with every named
// value resolved, list pages left out when empty, the URL report's own
// tables, bad input (a URL without a row, missing reference databases) and
// the report window's generate operations. Every page of each report is
// saved as a PNG for a look (report-<kind>-<lang>-<page>.png).

#include "fixtures/uTestServices.h"
#include "uReportSite.h"

#include "settings/uAppSettingsObject.h"
#include "localisation/uGlobalResStrings.h"
#include "common/uMessageDialogs.h"
#include "reports/uReportDataModule.h"
#include "reports/uReportDecoration.h"
#include "reports/uReportGenerator.h"
#include "resultdb/uResultDBReader.h"
#include "resultdb/uURLRowWriter.h"
#include "fixtures/uTestResultDatabase.h"
#include "support/TestResults.h"
#include "reportwindow/ufrmReportGenerator.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

// Readable failures.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Path of the result database crawled once for the whole suite. It stays null if SetUpTestSuite
// stops before the crawl, which is why SetUp checks it before any test dereferences it.
QString *Database = nullptr;
// Created first in SetUpTestSuite and deleted last in TearDownTestSuite, so it outlives the
// database path and the start URL.
TTestServices *Services = nullptr;
// The crawled site's URL of "/". URL() builds every other page address from it.
QString *StartURL = nullptr;

class Reports : public ::testing::Test
{
protected:
    // Crawls the report site once for all tests. The HTTP server is local to this function and
    // goes away when it returns, so the tests only read the stored result database and never reach
    // a live site.
    static void SetUpTestSuite()
    {
        Services = new TTestServices;
        AppSettings->InstallReferenceDatabases(QStringLiteral(QUILLET_REFDATA_DIR));
        // The reference databases are installed before the crawl and kept for every test. The
        // reference-database test swaps the settings folder only for the length of one generation.
        TTestHTTPServer server;
        ReportSite::Serve(server.Server());
        // An ASSERT in this void function only returns from it. On failure Database stays null and
        // each test then fails in SetUp.
        ASSERT_TRUE(server.Start());
        Database = new QString(ReportSite::Crawl(server));
        StartURL = new QString(server.URL("/"));
        // An empty path is how Crawl reports a failed crawl.
        ASSERT_FALSE(Database->isEmpty());
    }
    static void TearDownTestSuite()
    {
        delete Database;
        delete StartURL;
        // The chained assignment nulls both pointers. Deleting them is harmless when setup stopped
        // early and they were never allocated.
        Database = StartURL = nullptr;
        delete Services;
        Services = nullptr;
    }

    // Gives each test its own temporary folder as TempFolder, which every TReportDataModule here
    // is constructed with. It also resets the PageRank top-X setting and the language, so tests
    // start alike.
    void SetUp() override
    {
        ASSERT_TRUE(Database && !Database->isEmpty());
        ASSERT_TRUE(Temp.isValid());
        AppSettings->TempFolder = Temp.path();
        AppSettings->FReportPageRankTopX = 10;
        // Generate picks its decoration from FCurrentLanguageID, so tests that don't switch
        // language always build English reports.
        SetLanguage(lIdEnglish);
    }
    // Restores English after every test, so a test that switched to German, even one that failed
    // mid-way, leaves no German texts behind.
    void TearDown() override { SetLanguage(lIdEnglish); }

    // Switches the language ID and the loaded texts together. The report decoration follows the
    // ID, while the labels come from the loaded texts.
    static void SetLanguage(TLanguageID language)
    {
        AppSettings->FCurrentLanguageID = language;
        language == lIdGerman ? LoadGermanTexts() : LoadEnglishTexts();
    }

    // mid(1) drops the path's leading "/", which StartURL (the URL of "/") already ends with.
    // URL("/a.html") gives the start URL followed by "a.html".
    static QString URL(const char *path) { return *StartURL + QLatin1String(path).mid(1); }

    // Builds a fresh data module per call. An empty url and id -1 mean no page is chosen. For URL
    // reports an id other than -1 selects the row even when the URL says otherwise.
    TReportGeneration Generate(TReportKind kind, const QString &url = QString(), qint32 id = -1)
    {
        TReportDataModule data(AppSettings->TempFolder);
        data.DataBaseFile = *Database;
        data.URL = url;
        data.ID = id;
        return GenerateReport(data, kind, ReportDecoration(AppSettings->FCurrentLanguageID));
    }

    // Every page's text, one string per page.
    static QStringList PageTexts(const TPreparedReport &report)
    {
        // Pages keep their order, so pages.last() is the report's final page.
        QStringList pages;
        for (const TReportPage &p : report.Pages)
            pages << ReportPageText(p);
        return pages;
    }

    // The rows of a query on a report database, each as its values in the
    // order selected, joined by "|".
    static QStringList TableRows(const QString &file, const QString &sql)
    {
        // Each value goes through QVariant::toString, so an empty or NULL value shows as nothing
        // between the separators. For example, a META tag with empty content reads "x-empty|".
        TResultDBReader db(file);
        QStringList rows;
        db.ForEachRow(sql, {}, [&rows](const QSqlQuery &q) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            rows << values.join(QLatin1Char('|'));
            return true;
        });
        return rows;
    }

    // One temporary folder per test fixture, created with the fixture and used by SetUp as the
    // temp folder for report databases.
    QTemporaryDir Temp;
};

TEST_F(Reports, AnalysisReportCountsTitlesDescriptionsAndKeywordsIgnoringLetterCase)
{
    // Prepare builds the report database's derived tables, and Close comes before the file is read
    // by TableRows' own reader.
    TReportDataModule data(AppSettings->TempFolder);
    data.DataBaseFile = *Database;
    data.Prepare(rkAnalyseReportSpider);
    data.Close();
    const QString file = data.ReportDatabaseFile();

    // a, b and c share one title in two spellings: one entry, counted 3 times
    // (/moved is a redirect to a, without a's title).
    const QStringList titles = TableRows(file, "SELECT UPPER(TITLE) AS T, USAGECOUNT FROM GlobalTitleTable");
    // The query has no ORDER BY, so the first row shows the order the rows were stored in. UPPER
    // folds the two spellings of the shared title into one comparable text.
    EXPECT_EQ(titles.value(0), "SHARED TITLE|3") << "most used first";
    EXPECT_EQ(titles.filter("SHARED TITLE").size(), 1);
    const QStringList descriptions =
        TableRows(file, "SELECT DESCRIPTION, USAGECOUNT FROM GlobalDescriptionTable ORDER BY DESCRIPTION");
    // Ordered by the text itself so the comparison doesn't depend on storage order.
    EXPECT_EQ(descriptions, QStringList({"Shared description|2", "Start of the report site|1"}));
    // "alpha, beta,,  gamma" and "beta, Delta" (a): the empty item
    // counts nothing, the blanks before gamma are dropped. Stored as the page
    // lists them: most used first, then alphabetical with letter case ignored.
    EXPECT_EQ(TableRows(file, "SELECT KEYWORD, USAGECOUNT FROM GlobalKeywordsTable"),
              QStringList({"beta|2", "alpha|1", "Delta|1", "gamma|1"}));

    // The chart rows carry the statistics row's counts and the palette's colours 1, 2, ...
    TResultDBReader result(*Database);
    // The crawl writes exactly one statistics row, and the chart rows below are checked against
    // its columns.
    const auto statistics = result.Rows("SELECT * FROM AnalyseStatisticsTable");
    ASSERT_EQ(statistics.size(), 1u);
    const QStringList status = TableRows(file, "SELECT HTTPSTATUS, URLCOUNT FROM GlobalHTTPStatusTable");
    // Six status groups in a fixed order: index 3 is the 4XX group and the last, index 5, is the
    // 9XX group.
    ASSERT_EQ(status.size(), 6);
    // The first check ties the chart to the statistics row. The second pins the value the site is
    // built to give.
    EXPECT_EQ(status[3], "HTTP status code 4XX|" + statistics[0]["GLOBALURLWITHHTTPSTATUS4XX"].toString());
    EXPECT_EQ(status[3], "HTTP status code 4XX|3") << "404, 410 and the alternate page's 404";
    EXPECT_EQ(status[5].section('|', 0, 0), "HTTP status code 9XX");
    const QStringList colours = TableRows(file, "SELECT CHARTCOLOR FROM GlobalHTagTable");
    ASSERT_EQ(colours.size(), 6);
    // A set as large as the list proves no colour repeats among the six rows.
    EXPECT_EQ(QSet<QString>(colours.begin(), colours.end()).size(), 6) << "one palette entry per row";
    // Each colour is "$00" followed by six hex digits.
    for (const QString &c : colours)
        EXPECT_TRUE(QRegularExpression("^\\$00[0-9A-F]{6}$").match(c).hasMatch()) << c.toStdString();
    // Internal links come before external ones, each count copied from the statistics row.
    EXPECT_EQ(TableRows(file, "SELECT LINKTYPE, LINKCOUNT FROM GlobalLinkageTable"),
              QStringList({"Internal links|" + statistics[0]["GLOBALINTERNALLINKS"].toString(),
                           "External links|" + statistics[0]["GLOBALEXTERNALLINKS"].toString()}));
    EXPECT_EQ(TableRows(file, "SELECT TITLETYPE, TITLECOUNT FROM TitleTagChartTable"),
              QStringList({"URLs with Title Tag:|" + statistics[0]["GLOBALTITLE"].toString(),
                           "URLs without Title Tag:|" + statistics[0]["GLOBALURLWITHOUTTITLETAG"].toString()}));
}

// Pages without a description or keywords tag lack them: counted in the
// statistics row and the report's charts, and listed.
TEST_F(Reports, PagesWithoutDescriptionAndKeywordsTagsCountAsWithout)
{
    // A separate two-page site whose pages have a title but no description or keywords tags. One
    // handler serves both paths with the same HTML.
    TTestHTTPServer site;
    for (const char *path : {"/", "/two.html"})
        site.Server().Get(path, [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><head><title>Plain page</title></head><body><a href=\"/two.html\">2</a></body>"
                            "</html>",
                            "text/html");
        });
    ASSERT_TRUE(site.Start());
    // Crawl returns the new result database's path, or an empty string on failure.
    const QString crawl = ReportSite::Crawl(site);
    ASSERT_FALSE(crawl.isEmpty());

    TResultDBReader result(crawl);
    const auto statistics = result.Rows("SELECT * FROM AnalyseStatisticsTable");
    ASSERT_EQ(statistics.size(), 1u);
    // Both pages count as without a description.
    EXPECT_EQ(statistics[0]["GLOBALURLWITHOUTDESCRIPTION"].toInt(), 2);
    // The column name is used as it stands in the statistics table.
    EXPECT_EQ(statistics[0]["GLOBALURLWITHOUTKEYORDTAG"].toInt(), 2);
    // A missing tag is stored with length -1, not 0, so "without" is told apart from "empty".
    EXPECT_EQ(result.Scalar("SELECT COUNT(*) FROM AnalyseResultURLTable WHERE DESCRIPTIONLENGTH = -1").toInt(), 2)
        << "a missing tag keeps its length of -1";

    TReportDataModule data(AppSettings->TempFolder);
    data.DataBaseFile = crawl;
    data.Prepare(rkAnalyseReportSpider);
    // Datasets is called between Prepare and Close, the order every test here keeps when it needs
    // datasets.
    const auto datasets = data.Datasets(rkAnalyseReportSpider, AppSettings->FReportPageRankTopX);
    data.Close();
    const QString file = data.ReportDatabaseFile();
    EXPECT_EQ(TableRows(file, "SELECT DESCRIPTIONTYPE, DESCRIPTIONCOUNT FROM DescriptionTagChartTable"),
              QStringList({"URLs with Description Tag:|0", "URLs without Description Tag:|2"}));
    EXPECT_EQ(TableRows(file, "SELECT KEYWORDSTYPE, KEYWORDSCOUNT FROM KeywordsTagChartTable"),
              QStringList({"URLs with Keywords Tag:|0", "URLs without Keywords Tag:|2"}));
    // Both lists hold exactly the two pages, in crawl order.
    for (const char *list : {"NoDescriptionQueryDataset", "NoKeywordsQueryDataset"}) {
        QStringList urls;
        const auto &d = datasets.at(QLatin1String(list));
        for (int i = 0; i < d->RowCount(); ++i)
            urls << d->FieldValue(i, "URL");
        EXPECT_EQ(urls, QStringList({site.URL("/"), site.URL("/two.html")})) << list;
    }
}

// Checks each analysis list against pages the report site is built to fall into it, and the 30-row
// cap on the long ones.
TEST_F(Reports, AnalysisListsHoldTheRightPagesCappedAtThirtyRows)
{
    TReportDataModule data(AppSettings->TempFolder);
    data.DataBaseFile = *Database;
    data.Prepare(rkAnalyseReportSpider);
    auto datasets = data.Datasets(rkAnalyseReportSpider, AppSettings->FReportPageRankTopX);
    data.Close();
    // Collects one dataset's URL column in row order.
    const auto urls = [&datasets](const char *dataset) {
        QStringList list;
        const auto &d = datasets.at(QLatin1String(dataset));
        for (int i = 0; i < d->RowCount(); ++i)
            list << d->FieldValue(i, "URL");
        return list;
    };
    // A case fixes a dataset's row count always, and its exact URLs only when expected is
    // non-empty.
    struct Case {
        const char *dataset;
        QStringList expected; // exactly these URLs, or empty with a count
        int count;
    };
    const std::vector<Case> cases = {
        // A title length of 0 is "no title"; pages that are no HTML or were never measured are not.
        {"NoTitleTagQueryDataset", {URL("/no-title.html")}, 1},
        // Alternate without canonical is listed; canonical without alternate is not.
        {"AlternateDataset", {URL("/alternate.html")}, 1},
        {"CanonicalDataset", {URL("/")}, 1},
        {"BaseDataset", {URL("/base.html")}, 1},
        {"METATagRobotsDataset", {URL("/")}, 1},
        {"HTTPStatus4XXQueryDataSet", {URL("/missing.html"), URL("/gone.html"), URL("/de.html")}, 3},
        // 35 pages of many/ and others lack a description: the list stops at 30.
        {"NoDescriptionQueryDataset", {}, 30},
        {"NoKeywordsQueryDataset", {}, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dataset);
        const QStringList found = urls(c.dataset);
        EXPECT_EQ(found.size(), c.count) << found.join(", ").toStdString();
        // Capped lists give only a count. Exact lists are compared sorted, so their row order is
        // not tested here.
        if (!c.expected.isEmpty()) {
            QStringList sorted = found, expected = c.expected;
            sorted.sort();
            expected.sort();
            EXPECT_EQ(sorted, expected);
        }
    }
    // Ordered by status, 404 comes before the 410 row.
    EXPECT_EQ(datasets.at("HTTPStatus4XXQueryDataSet")->FieldValue(0, "HTTPSTATUS"), "404") << "ordered by status";
    // The usage lists: most used first.
    EXPECT_EQ(datasets.at("KeywordsByUsageCountDataset")->FieldValue(0, "KEYWORD"), "beta");
    // Lower-cased because the shared title is stored in one of its two spellings.
    EXPECT_EQ(datasets.at("TitlesByUsageCountDataset")->FieldValue(0, "TITLE").toLower(), "shared title");
    EXPECT_EQ(datasets.at("TitlesByUsageCountDataset")->FieldValue(0, "USAGECOUNT"), "3");
    // More titles exist than the list shows; the list stops at 30 rows.
    EXPECT_EQ(datasets.at("TitlesByUsageCountDataset")->RowCount(), 30) << "capped";
    EXPECT_EQ(datasets.at("DomainDataQueryDataset")->RowCount(), 1);
    // The appendix comes from the status code database, uncapped, in the language's columns.
    const auto &codes = datasets.at("HTTPStatusCodeDBDataset");
    // The status code appendix is not capped, so it exceeds 30 rows.
    EXPECT_GT(codes->RowCount(), 30);
    EXPECT_EQ(codes->FieldValue(0, "HTTPSTATUSCODE"), "100");
    // The language's message column is also given as HTTPSTATUSMESSAGE, so both names hold the
    // same text.
    EXPECT_EQ(codes->FieldValue(0, "HTTPSTATUSMESSAGE"), codes->FieldValue(0, "MESSAGE"));
}

// One report kind in one language. name also goes into the trace and the PNG file names, and
// present and absent are checked against all pages joined.
struct TReportCase {
    TReportKind kind;
    const char *name;
    TLanguageID language;
    QStringList present; // texts some page shows
    QStringList absent;  // texts no page shows
};

TEST_F(Reports, EveryReportBuildsInBothLanguagesWithEveryNameResolved)
{
    const std::vector<TReportCase> cases = {
        {rkAnalyseReportSpider, "analysis", lIdEnglish,
         {"Analysis Report", "URLs with no Title Tag", "Title of the Domain sorted by usage count",
          "Keywords of the Domain sorted by usage count", "URLs with a HTTP status code 4XX", "HTTP Status code list",
          "Not Found", "Robots.txt", "Disallow: /private/", "Shared description"},
         {"Google PageRank TOP", "Nicht gefunden"}},
        {rkAnalyseReportSpider, "analysis", lIdGerman,
         {"Analysebericht", "URLs ohne Title Tag", "Liste der HTTP Statuscodes", "Nicht gefunden", "von"},
         {"Analysis Report", "URLs with no Title Tag"}},
        {rkDomainReportSpider, "domain", lIdEnglish,
         {"Domain Report", "Link distribution", "H Tag distribution of the domain sorted by usage count",
          "HTTP status codes of the domain sorted by HTTP status code", "Humans.txt", "Developer: A. Person"},
         {"PageRank distribution of the domain", "Google PageRank TOP", "URLs with too short Title Tag:",
          "URLs with no Title Tag"}},
        {rkDomainReportSpider, "domain", lIdGerman,
         {"Domainbericht", "Verteilung der Links", "Inhalt"},
         {"Domain Report", "Link distribution"}},
        // The domain data window's report: the PageRank lines and pages besides.
        {rkDomainReport, "domain-pagerank", lIdEnglish,
         {"Domain Report", "PageRank distribution of the domain sorted by PageRank", "URLs with too short Title Tag:",
          "Google PageRank"},
         {}},
        {rkURLReportSpider, "url", lIdEnglish,
         {"URL Report", "Global information", "Linkage information", "URL META Information", "Keywords of the URL",
          "Header Tag Information", "URL links", "URL referring links", "Report start", "noindex, nofollow",
          "x-empty", "Internal link"},
         {"Keywords of the Domain sorted by usage count"}},
        {rkURLReportSpider, "url", lIdGerman,
         {"URL-Bericht", "Allgemeine Informationen", "Keywords der URL", "Links der URL", "Interner Link"},
         {"URL Report", "Global information"}},
    };
    // Each case sets its own language. TearDown restores English after the loop.
    for (const TReportCase &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.language == lIdGerman ? " de" : " en"));
        SetLanguage(c.language);
        const TReportGeneration g = Generate(c.kind);
        // An ASSERT here ends the whole test at the first case without a report. Error tells why.
        ASSERT_TRUE(g.Report) << g.Error.toStdString();
        EXPECT_TRUE(g.Warnings.isEmpty()) << g.Warnings.join("; ").toStdString();
        // Every named value in the layout found a value; any left over are listed here.
        EXPECT_TRUE(g.Report->UnresolvedNames.isEmpty()) << g.Report->UnresolvedNames.join(", ").toStdString();
        const QStringList pages = PageTexts(*g.Report);
        // At least three pages, so the footer check on the last page has a multi-page count to
        // match.
        ASSERT_GE(pages.size(), 3);
        const QString all = pages.join('\n');
        for (const QString &text : c.present)
            EXPECT_TRUE(all.contains(text)) << "missing: " << text.toStdString();
        for (const QString &text : c.absent)
            EXPECT_FALSE(all.contains(text)) << "present: " << text.toStdString();
        // Counts of links are not given as URLs.
        if (c.kind == rkDomainReportSpider && c.language == lIdEnglish) {
            // The label, then a line holding only digits. "Internal links\n42\n" matches, while a
            // URL in its place would not.
            for (const char *label : {"Links processed", "Internal links", "External links"})
                EXPECT_TRUE(QRegularExpression(QString(label) + "\n\\d+\n").match(all).hasMatch()) << label;
        }
        // "page of pages" in every footer but the count is the real one.
        const QString of = c.language == lIdGerman ? "von" : "of";
        // Both %1 take the page count, so a seven-page English report must show "7 of 7" on its
        // last page, and a German one "7 von 7".
        EXPECT_TRUE(pages.last().contains(QString("%1 %2 %1").arg(pages.size()).arg(of)))
            << pages.last().toStdString();
        // A look at every page.
        const QString folder = QStringLiteral(QUILLET_SCREENSHOT_DIR);
        QDir().mkpath(folder);
        // Files are numbered from 1: the first page of the English analysis report is
        // report-analysis-en-1.png.
        for (int i = 0; i < int(g.Report->Pages.size()); ++i)
            RenderReportPage(*g.Report, i, 900)
                .save(QStringLiteral("%1/report-%2-%3-%4.png")
                          .arg(folder, QLatin1String(c.name), c.language == lIdGerman ? "de" : "en")
                          .arg(i + 1));
    }
}

// The footer of every page: the settings' ReportFooterText on its left, and
// nothing there by default (no address of a maker is made up).
TEST_F(Reports, PageFootersShowTheConfiguredTextAndNothingByDefault)
{
    // The footer's texts: those on the line of the page count ("N of M").
    const auto footerTexts = [](const TReportPage &page) {
        // The page-count text is matched in English only; Generate builds English here because
        // SetUp set that language.
        const auto count = std::find_if(page.Ops.begin(), page.Ops.end(), [](const TReportOp &op) {
            return op.Kind == rokText && op.Text.contains(QRegularExpression("^\\d+ of \\d+$"));
        });
        QStringList texts;
        // A page without a count line yields nothing and is not counted as framed, which the check
        // after the page loop then catches.
        if (count == page.Ops.end())
            return texts;
        // Texts within one unit of the count's y position share its line. The count text itself is
        // among them.
        for (const TReportOp &op : page.Ops)
            if (op.Kind == rokText && std::abs(op.Position.y() - count->Position.y()) < 1)
                texts << op.Text;
        return texts;
    };
    // The configured footer contains a non-ASCII letter, so its text is checked through to the
    // page as it stands.
    const QString configured = QStringLiteral("Prepared by Müller Web Services");
    for (TReportKind kind : {rkAnalyseReportSpider, rkDomainReportSpider, rkURLReportSpider}) {
        // Each kind is generated once with no footer and once with the configured one.
        for (const QString &footer : {QString(), configured}) {
            SCOPED_TRACE(std::to_string(int(kind)) + " footer '" + footer.toStdString() + "'");
            AppSettings->FReportFooterText = footer;
            const TReportGeneration g = Generate(kind);
            // Cleared before any ASSERT, so a failure here can't leave the footer set for later
            // tests.
            AppSettings->FReportFooterText.clear();
            ASSERT_TRUE(g.Report) << g.Error.toStdString();
            int framed = 0;
            for (const TReportPage &page : g.Report->Pages) {
                const QStringList texts = footerTexts(page);
                if (texts.isEmpty())
                    continue;
                ++framed;
                // Without a footer the line holds two texts; the configured text, when set, adds
                // exactly one more.
                EXPECT_EQ(texts.count(configured), footer.isEmpty() ? 0 : 1) << texts.join(" | ").toStdString();
                EXPECT_EQ(texts.size(), footer.isEmpty() ? 2 : 3) << texts.join(" | ").toStdString();
                // No footer text may look like a web or mail address.
                for (const QString &t : texts)
                    EXPECT_FALSE(t.contains("example.com") || t.contains("www.")) << t.toStdString();
            }
            // Every page has a footer line.
            EXPECT_EQ(framed, int(g.Report->Pages.size()));
        }
    }
}

TEST_F(Reports, URLReportShowsTheURLsOwnTablesAndLeavesEmptyListsOut)
{
    // The start page links to /a.html twice: a counts two referring links
    // from the start page, listed twice.
    {
        TReportDataModule data(AppSettings->TempFolder);
        data.DataBaseFile = *Database;
        // The URL report is prepared for /a.html only, so its derived tables hold that page's
        // data.
        data.URL = URL("/a.html");
        data.Prepare(rkURLReportSpider);
        data.Close();
        const QString file = data.ReportDatabaseFile();
        // Two rows from the start page, one per link, not merged into one.
        EXPECT_EQ(TableRows(file, "SELECT URL FROM GlobalURLReferringLinkTable WHERE URL = '" + URL("/") + "'").size(), 2);
        // One row for the chosen URL. Fields are URL, REFERRINGLINKS and URLLOCATIONTEXT, split by
        // "|".
        const QStringList row = TableRows(file, "SELECT URL, REFERRINGLINKS, URLLOCATIONTEXT FROM AnalyseResultURLTable");
        ASSERT_EQ(row.size(), 1);
        EXPECT_TRUE(row[0].startsWith(URL("/a.html") + "|")) << row[0].toStdString();
        // section(…, 2) takes the third field to the end of the row, here the location text alone.
        EXPECT_EQ(row[0].section('|', 2), "Internal link");
        // At least 2, as other pages may link to /a.html besides the start page's two links.
        EXPECT_GE(row[0].section('|', 1, 1).toInt(), 2);
        // Only a's own keywords, once each, in usage order and then alphabetical with letter case
        // ignored.
        EXPECT_EQ(TableRows(file, "SELECT KEYWORD, USAGECOUNT FROM GlobalKeywordsTable"),
                  QStringList({"beta|1", "Delta|1"}));
    }
    // The start page: its META tags (one with empty content), headings and links.
    {
        TReportDataModule data(AppSettings->TempFolder);
        data.DataBaseFile = *Database;
        data.URL = URL("/");
        data.Prepare(rkURLReportSpider);
        data.Close();
        const QString file = data.ReportDatabaseFile();
        const QStringList meta = TableRows(file, "SELECT TAGNAME, TAGCONTENT FROM GlobalMETATagTable");
        // An empty META content keeps its row with nothing after the separator.
        EXPECT_TRUE(meta.contains("x-empty|")) << meta.join(", ").toStdString();
        EXPECT_TRUE(meta.contains("robots|noindex, nofollow")) << meta.join(", ").toStdString();
        // The first two heading rows: one H1 and two H2 on the start page.
        EXPECT_EQ(TableRows(file, "SELECT HTAG, HTAGCOUNT FROM GlobalHTagTable").mid(0, 2),
                  QStringList({"H1 Tag|1", "H2 Tag|2"}));
        const QStringList links = TableRows(file, "SELECT URL FROM GlobalURLLinkTable");
        EXPECT_TRUE(links.contains(URL("/many.html")));
        // The link to another host is listed along with the internal ones.
        EXPECT_TRUE(links.contains("http://127.0.0.2:1/away.html"));
    }
    // A page without links, keywords, META tags or redirects: those list pages are left out.
    const TReportGeneration g = Generate(rkURLReportSpider, URL("/no-title.html"));
    ASSERT_TRUE(g.Report) << g.Error.toStdString();
    EXPECT_TRUE(g.Report->UnresolvedNames.isEmpty());
    const QString all = PageTexts(*g.Report).join('\n');
    // These sections print even when the page has none of the listed extras.
    for (const char *present : {"Global information", "URL META Information", "Header Tag Information",
                                "URL referring links", "URL connection protocol"})
        EXPECT_TRUE(all.contains(present)) << present;
    // Each empty list's page is left out entirely, heading included.
    for (const char *absent : {"Keywords of the URL", "URL links", "URL Redirects"})
        EXPECT_FALSE(all.contains(absent)) << absent;
    // A redirect lists its target and method.
    TReportDataModule moved(AppSettings->TempFolder);
    moved.DataBaseFile = *Database;
    moved.URL = URL("/moved");
    moved.Prepare(rkURLReportSpider);
    moved.Close();
    // The redirect table of /moved names /a.html as its destination.
    const QStringList redirects = TableRows(moved.ReportDatabaseFile(), "SELECT DEST FROM GlobalRedirectTable");
    EXPECT_TRUE(redirects.contains(URL("/a.html"))) << redirects.join(", ").toStdString();
}

// A page that more pages link to than a report lists: the URL report lists
// the first ones, highest PageRank first, then says how many more there are,
// and counts them all.
TEST_F(Reports, URLReportListsTheFirstReferringPagesAndSaysHowManyMore)
{
    // 205 more referring pages than a URL report lists, so the report must drop exactly 205 of
    // them.
    const int pages = TReportDataModule::ListRowCap + 205;
    const QString file = Temp.filePath(QStringLiteral("wide.db"));
    const QString target = QStringLiteral("http://127.0.0.1:1/common.html");
    // An empty result database built directly, with no crawl, filled through the writer under the
    // same connection name.
    ASSERT_TRUE(CreateResultDatabase(QStringLiteral("wide-report"), file));
    {
        TURLRowWriter writer(QStringLiteral("wide-report"));
        ASSERT_TRUE(Succeeded(writer.InsertURLRow(target, QString())));
        for (int n = 0; n < pages; ++n) {
            // Zero-padded to five digits (p00000.html, p00001.html, ...), so names sort in numeric
            // order.
            const QString page = QStringLiteral("http://127.0.0.1:1/p%1.html").arg(n, 5, 10, QLatin1Char('0'));
            const TResult<qint32> id = writer.InsertURLRow(page, QString());
            ASSERT_TRUE(Succeeded(id));
            TURLRowUpdate update;
            update.ID = id.Value();
            // PageRank cycles 0..6 over n, so one page in each run of seven has the highest rank,
            // 6.
            update.Values = {{"PAGERANK", n % 7}, {"HTTPSTATUS", 200}};
            ASSERT_TRUE(Succeeded(writer.UpdateURLRow(update)));
            // Each page gets one link row to the common target.
            ASSERT_TRUE(Succeeded(writer.InsertLinkRow(id.Value(), target, page)));
        }
        ASSERT_TRUE(Succeeded(writer.Commit()));
    }
    // The writer's named connection is removed before the report module opens the file.
    ConnectionDefinitions::Remove(QStringLiteral("wide-report"));

    TReportDataModule data(AppSettings->TempFolder);
    data.DataBaseFile = file;
    data.URL = target;
    data.Prepare(rkURLReportSpider);
    data.Close();
    const QStringList listed = TableRows(data.ReportDatabaseFile(), "SELECT PAGERANK FROM GlobalURLReferringLinkTable");
    // The referring-link table holds exactly ListRowCap rows, however many pages link.
    ASSERT_EQ(listed.size(), TReportDataModule::ListRowCap);
    // n % 7 == 6 holds for n = 6, 13, 20, ..., pages/7 of them. All of them listed within the cap
    // shows the highest ranks are taken first.
    EXPECT_EQ(listed.count("6"), pages / 7 + (pages % 7 > 6)) << "every page of the highest PageRank is listed";
    // REFERRINGLINKS counts every referring page, not only the listed ones.
    EXPECT_EQ(TableRows(data.ReportDatabaseFile(), "SELECT REFERRINGLINKS FROM AnalyseResultURLTable"),
              QStringList{QString::number(pages)});

    // A new module for generation. GenerateReport prepares the report database itself.
    TReportDataModule report(AppSettings->TempFolder);
    report.DataBaseFile = file;
    report.URL = target;
    const TReportGeneration g = GenerateReport(report, rkURLReportSpider, ReportDecoration(lIdEnglish));
    ASSERT_TRUE(g.Report) << g.Error.toStdString();
    const QString all = PageTexts(*g.Report).join('\n');
    // The excess over the cap appears in the report's text.
    EXPECT_TRUE(all.contains("... and 205 more")) << "the rows left out are counted";
}

// The lists of pages by a tag's text: pages with the text only, ordered by
// the text (code point order), equal texts in the order the pages were
// written; a long text comes whole.
TEST_F(Reports, TagListsAreOrderedByTheirTextThenByPage)
{
    // Six pages with chosen robots texts, written directly in this order.
    const QString file = Temp.filePath(QStringLiteral("tags.db"));
    ASSERT_TRUE(CreateResultDatabase(QStringLiteral("tags-report"), file));
    // Begins with "zz" so it sorts after the other texts, and is 1103 characters long so it tests
    // that a long text isn't cut.
    const QString longText = QStringLiteral("zz ") + QString(1100, QLatin1Char('x'));
    // p3's empty robots text keeps it off the list. "All" and "all" differ only in letter case.
    const std::vector<std::pair<const char *, QString>> pages = {
        {"/p0.html", QStringLiteral("noindex")}, {"/p1.html", QStringLiteral("all")},
        {"/p2.html", QStringLiteral("noindex")}, {"/p3.html", QString()},
        {"/p4.html", QStringLiteral("All")},     {"/p5.html", longText},
    };
    {
        TURLRowWriter writer(QStringLiteral("tags-report"));
        for (const auto &[path, robots] : pages) {
            const TResult<qint32> id = writer.InsertURLRow(QStringLiteral("http://127.0.0.1:1") + path, QString());
            ASSERT_TRUE(Succeeded(id));
            TURLRowUpdate update;
            update.ID = id.Value();
            // Each page is set as an HTML page with status 200 and the one-letter title "T".
            update.Values = {{"ROBOTS", robots}, {"MIMETYPE", QStringLiteral("text/html")}, {"HTTPSTATUS", 200},
                             {"TITLE", QStringLiteral("T")}, {"TITLELENGTH", 1}};
            ASSERT_TRUE(Succeeded(writer.UpdateURLRow(update)));
        }
        ASSERT_TRUE(Succeeded(writer.Commit()));
    }
    ConnectionDefinitions::Remove(QStringLiteral("tags-report"));
    TReportDataModule data(AppSettings->TempFolder);
    data.DataBaseFile = file;
    data.Prepare(rkAnalyseReportSpider);
    const auto datasets = data.Datasets(rkAnalyseReportSpider, AppSettings->FReportPageRankTopX);
    data.Close();
    const auto &robots = datasets.at("METATagRobotsDataset");
    QStringList order, texts;
    for (int i = 0; i < robots->RowCount(); ++i) {
        order << robots->FieldValue(i, "URL").section('/', -1);
        texts << robots->FieldValue(i, "ROBOTS");
    }
    // Code point order puts "All" (p4) before "all" (p1), the two "noindex" pages keep write order
    // (p0, p2), and the "zz" text (p5) comes last.
    EXPECT_EQ(order, QStringList({"p4.html", "p1.html", "p0.html", "p2.html", "p5.html"}));
    EXPECT_EQ(texts.value(4), longText);
    // All six pages share title "T", so one entry counts 6.
    EXPECT_EQ(datasets.at("TitlesByUsageCountDataset")->FieldValue(0, "USAGECOUNT"), "6") << "one pass counts every page";
}

TEST_F(Reports, AURLWithoutARowGivesTheErrorAndNoReport)
{
    TResultDBReader db(*Database);
    // The largest ID serves both to form an ID no row has and to show afterwards that no row was
    // added or the table lost.
    const qint64 maxID = db.Scalar("SELECT MAX(ID) FROM AnalyseResultURLTable").toLongLong();
    struct Case {
        QString url;
        qint32 id;
    };
    // Quotes and SQL in the URL are only a URL that is not there.
    for (const Case &c : std::vector<Case>{{URL("/never-crawled.html"), -1},
                                           {URL("/x' OR '1'='1"), -1},
                                           {"'; DROP TABLE AnalyseResultURLTable; --", -1},
                                           {URL("/"), qint32(maxID + 100)}}) {
        SCOPED_TRACE(c.url.toStdString());
        const TReportGeneration g = Generate(rkURLReportSpider, c.url, c.id);
        EXPECT_FALSE(g.Report);
        // NoURLRow tells this case apart from other failures that also carry the error text.
        EXPECT_TRUE(g.NoURLRow);
        EXPECT_TRUE(g.Error.startsWith("The necessary databases are not available/connectable.\n"))
            << g.Error.toStdString();
    }
    // The quoted and SQL-like URLs left the table as it was.
    EXPECT_EQ(db.Scalar("SELECT MAX(ID) FROM AnalyseResultURLTable").toLongLong(), maxID);
    // By ID: the row of that ID, whatever the URL says.
    const qint64 startID = db.URLRowByURL(URL("/"), {"ID"})->value("ID").toLongLong();
    const TReportGeneration g = Generate(rkURLReportSpider, "http://ignored/", qint32(startID));
    ASSERT_TRUE(g.Report) << g.Error.toStdString();
    EXPECT_TRUE(PageTexts(*g.Report).join('\n').contains("Report start"));
}

TEST_F(Reports, WithoutReferenceDatabasesReportsArePrintedWithoutTheirTexts)
{
    // Points the settings folder at an empty directory only for this generation. It is restored
    // before any ASSERT so a failure can't leave it swapped.
    const QString settings = AppSettings->SettingsFolder;
    QTemporaryDir empty;
    AppSettings->SettingsFolder = empty.path() + '/';
    const TReportGeneration g = Generate(rkAnalyseReportSpider);
    AppSettings->SettingsFolder = settings;
    ASSERT_TRUE(g.Report) << g.Error.toStdString();
    // Two warnings, and still a report: missing reference data degrades the report instead of
    // failing it.
    EXPECT_EQ(g.Warnings.size(), 2) << g.Warnings.join("; ").toStdString();
    const QString all = PageTexts(*g.Report).join('\n');
    EXPECT_TRUE(all.contains("URLs with no Title Tag"));
    // With no status codes the appendix is left out entirely, heading included.
    EXPECT_FALSE(all.contains("HTTP Status code list")) << "no codes: the appendix is left out";

    // With them, the descriptions print.
    const TReportGeneration full = Generate(rkAnalyseReportSpider);
    ASSERT_TRUE(full.Report);
    // The same report with the reference databases restored prints more text, their descriptions.
    EXPECT_GT(PageTexts(*full.Report).join('\n').size(), all.size());
}

TEST_F(Reports, ABrokenResultDatabaseGivesTheErrorAndIsLeftAsItWas)
{
    // A file that exists but holds plain text, not a database.
    QFile bad(Temp.filePath("bad.db"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a database");
    bad.close();
    // One broken and one absent file, each expected to give the error and no report.
    for (const QString &file : {Temp.filePath("bad.db"), Temp.filePath("missing.db")}) {
        TReportDataModule data(AppSettings->TempFolder);
        data.DataBaseFile = file;
        const TReportGeneration g = GenerateReport(data, rkDomainReportSpider, ReportDecoration(lIdEnglish));
        EXPECT_FALSE(g.Report);
        EXPECT_TRUE(g.Error.startsWith("The necessary databases are not available/connectable."));
    }
    // Generation must not create the missing file.
    EXPECT_FALSE(QFileInfo::exists(Temp.filePath("missing.db")));
    QFile again(Temp.filePath("bad.db"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // The broken file's bytes are unchanged.
    EXPECT_EQ(again.readAll(), QByteArray("not a database"));
}

TEST_F(Reports, EachModuleHasAReportDatabaseOfItsOwnMadeAnewEachTime)
{
    // Held in unique_ptrs so the first module can be destroyed at a chosen point below.
    auto first = std::make_unique<TReportDataModule>(AppSettings->TempFolder);
    auto second = std::make_unique<TReportDataModule>(AppSettings->TempFolder);
    // Two modules in the same temp folder get distinct report database files before any
    // generation.
    EXPECT_NE(first->ReportDatabaseFile(), second->ReportDatabaseFile());
    first->DataBaseFile = second->DataBaseFile = *Database;
    const TReportGeneration a = GenerateReport(*first, rkDomainReportSpider, ReportDecoration(lIdEnglish));
    const TReportGeneration b = GenerateReport(*second, rkDomainReportSpider, ReportDecoration(lIdEnglish));
    ASSERT_TRUE(a.Report && b.Report);
    EXPECT_TRUE(QFileInfo::exists(first->ReportDatabaseFile()));
    // The second generation in one module gives the same report.
    const TReportGeneration again = GenerateReport(*first, rkDomainReportSpider, ReportDecoration(lIdEnglish));
    ASSERT_TRUE(again.Report);
    // Regenerating in the same module remakes its report database and gives identical pages.
    EXPECT_EQ(again.Report->Pages, a.Report->Pages);
    const QString file = first->ReportDatabaseFile();
    // Destroying the module removes its report database file but not the other module's.
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(file)) << "removed with its module";
    EXPECT_TRUE(QFileInfo::exists(second->ReportDatabaseFile())) << "the other module's file stays";
}

TEST_F(Reports, TheWindowGeneratesAndRegeneratesTheReportItShows)
{
    std::vector<QString> messages;
    // Records each message's text and answers Ok, so no dialog waits for input.
    SetMessageDialogHook([&messages](TMessageKind, const QString &text, QMessageBox::StandardButtons) {
        messages.push_back(text);
        return QMessageBox::Ok;
    });
    {
        // The domain data window's report keeps its PageRank pages on "Create report".
        TfrmReportGenerator window;
        window.DataBaseFile = *Database;
        window.URL = *StartURL;
        // The domain data window's path sets mode 1, whose report has the PageRank pages.
        window.GenerateDomainReport();
        ASSERT_FALSE(window.Report().Pages.empty());
        EXPECT_EQ(window.ReportGeneratorMode, 1);
        const auto pages = window.Report().Pages;
        EXPECT_TRUE(PageTexts(window.Report()).join('\n').contains("PageRank distribution of the domain"));
        // "Create report" regenerates in the window's current mode, so the PageRank pages stay.
        window.acGenerateReport->trigger();
        EXPECT_EQ(window.Report().Pages, pages);
    }
    {
        TfrmReportGenerator window;
        window.DataBaseFile = *Database;
        window.URL = URL("/a.html");
        // The URL report path sets mode 2.
        window.GenerateURLReportSpider();
        EXPECT_EQ(window.ReportGeneratorMode, 2);
        EXPECT_TRUE(PageTexts(window.Report()).join('\n').contains(URL("/a.html")));
        window.URL = URL("/not-there.html");
        // A URL with no row shows one message through the hook.
        window.GenerateURLReportSpider();
    }
    // Only the missing URL produced a message; the three successful generations produced none.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith("The necessary databases are not available/connectable."));
    // The hook captures the local vector by reference, so it is cleared before the vector goes out
    // of scope.
    SetMessageDialogHook(nullptr);
}

} // namespace
