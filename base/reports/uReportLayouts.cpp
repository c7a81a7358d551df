// The page frame and title page of every report, and the domain and analysis
// layouts with their resolver. The URL layout is in uURLReportLayout.cpp.

#include "reports/uReportLayouts.h"

#include "routines/uGlobalRoutines.h"
#include "reports/uReportTexts.h"

namespace {

// --- Names and their texts ------------------------------------------------------

struct TNamedText
{
    // The name as written between the brackets in a layout text, compared exactly (letter case
    // counts).
    const char *Name;
    const char *Text; // English; translated when resolved
};

// Names whose value is a translated long text (key of the translation database).
struct TNamedKey
{
    // Looked up by name like TNamedText, but the value comes from the layout values' Translation
    // function, called with Key.
    const char *Name;
    const char *Key;
};

// AnalyseReportNewGetValue searches this table front to back, after the common and computed names.
// The first entry with an equal name wins, and its English text goes through ReportText to be
// translated when resolved. Several names share a text (the many URL and Content headers), so each
// column header still has its own name.
const TNamedText SiteTexts[] = {
    {"memoDomainURL", REPORT_TEXT("URL")},
    {"memoDomainProtocol", REPORT_TEXT("Protocol:")},
    {"memoDomainHost", REPORT_TEXT("Hostname:")},
    {"memoDomainIPV4", REPORT_TEXT("IPV4:")},
    {"memoDomainIPV6", REPORT_TEXT("IPV6:")},
    {"memoDomainGooglePR", REPORT_TEXT("Google PageRank")},
    {"memoDomainAnalysisDate", REPORT_TEXT("Analysis timestamp:")},
    {"memoDomainAnalysisTime", REPORT_TEXT("Analysis time:")},
    {"memoDomainAddedCount", REPORT_TEXT("URLs in database")},
    {"memoDomainAnalysedCount", REPORT_TEXT("URLs analysed")},
    {"memoDomainProcessedCount", REPORT_TEXT("Links processed")},
    {"memoServerCPU", REPORT_TEXT("CPU:")},
    {"memoServerOS", REPORT_TEXT("OS:")},
    {"memoNameServer", REPORT_TEXT("Nameserver:")},
    {"memoExchangeServer", REPORT_TEXT("EMail server:")},
    {"memoServerResponsibleMail", REPORT_TEXT("Responsible email:")},
    {"memoServerErrorMail", REPORT_TEXT("Error email:")},
    {"memoGlobalLinkage", REPORT_TEXT("Link distribution")},
    {"memoDomainInternalLinks", REPORT_TEXT("Internal links")},
    {"memoDomainExternalLinks", REPORT_TEXT("External links")},
    {"memoURLsWithTitleTag", REPORT_TEXT("URLs with Title Tag:")},
    {"memoURLsWithoutTitleTag", REPORT_TEXT("URLs without Title Tag:")},
    {"memoURLsWithToShortTitleTag", REPORT_TEXT("URLs with too short Title Tag:")},
    {"memoURLsWithToLongTitleTag", REPORT_TEXT("URLs with too long Title Tag:")},
    {"memoURLsWithDescriptionTag", REPORT_TEXT("URLs with Description Tag:")},
    {"memoURLsWithoutDescriptionTag", REPORT_TEXT("URLs without Description Tag:")},
    {"memoURLsWithToShortDescriptionTag", REPORT_TEXT("URLs with too short Description Tag:")},
    {"memoURLsWithToLongDescriptionTag", REPORT_TEXT("URLs with too long Description Tag:")},
    {"memoURLsWithKeywordsTag", REPORT_TEXT("URLs with Keywords Tag:")},
    {"memoURLsWithoutKeywordsTag", REPORT_TEXT("URLs without Keywords Tag:")},
    {"memoURLsWithToShortKeywordsTag", REPORT_TEXT("URLs with too short Keywords Tag:")},
    {"memoURLsWithToLongKeywordsTag", REPORT_TEXT("URLs with too long Keywords Tag:")},
    {"memoLinkageTagsTitle", REPORT_TEXT("URLs with link depending Tags")},
    {"memoCanonicalURLs", REPORT_TEXT("URLs with a Canonical URL Tag:")},
    {"memoAlternateURLs", REPORT_TEXT("URLs with an Alternate Tag:")},
    {"memoRefreshURLs", REPORT_TEXT("URLs with a Refresh Tag:")},
    {"memoNoIndexURLs", REPORT_TEXT("URLs with a Robots Tag containing 'NoIndex':")},
    {"memoNoFollowURLs", REPORT_TEXT("URLs with a Robots Tag containing 'NoFollow':")},
    {"memoFeedURLs", REPORT_TEXT("URLs containing a Feed")},
    {"memoImageURLs", REPORT_TEXT("URLs containing an image")},
    {"memoInlineCSSUsageCount", REPORT_TEXT("Inline CSS usage in the domain:")},
    {"memoGlobalHTagHeadline", REPORT_TEXT("H Tag distribution of the domain sorted by usage count")},
    {"memoGlobalHTagHeader", REPORT_TEXT("H Tag")},
    {"memoGlobalHTagCounterHeader", REPORT_TEXT("Quantity")},
    {"memoGlobalHTTPStatusHeadline", REPORT_TEXT("HTTP status codes of the domain sorted by HTTP status code")},
    {"memoGlobalHTTPStatusHeader", REPORT_TEXT("HTTP status code")},
    {"memoGlobalHTTPStatusCounterHeader", REPORT_TEXT("Quantity")},
    {"memoGlobalPageRankHeadline", REPORT_TEXT("PageRank distribution of the domain sorted by PageRank")},
    {"memoGlobalPageRankHeader", REPORT_TEXT("Google PageRank")},
    {"memoGlobalPageRankCounterHeader", REPORT_TEXT("Quantity")},
    {"memoRobotsTXTHeadline", REPORT_TEXT("Robots.txt")},
    {"memoRobotsTXTContentHeader", REPORT_TEXT("Content")},
    {"memoHumansTXTHeadline", REPORT_TEXT("Humans.txt")},
    {"memoHumansTXTContentHeader", REPORT_TEXT("Content")},
    {"memoReverseDNSLookUpHeadline", REPORT_TEXT("Reverse DNS LookUp")},
    {"memoReverseDNSLookUpContentHeader", REPORT_TEXT("Content")},
    {"memoPageRankTOPXURLHeader", REPORT_TEXT("URL")},
    {"memoPageRankTOPXStatusHeader", REPORT_TEXT("Google PageRank")},
    {"memoRobotsHeadline", REPORT_TEXT("URLs with a Robots Tag")},
    {"memoRobotsURLHeader", REPORT_TEXT("URL")},
    {"memoRobotsContentrHeader", REPORT_TEXT("Content")},
    {"memoCanonicalHeadline", REPORT_TEXT("URLs with a Canonical URL Tag")},
    {"memoCanonicalURLHeader", REPORT_TEXT("URL")},
    {"memoCanonicalContentHeader", REPORT_TEXT("Content")},
    {"memoAlternateHeadline", REPORT_TEXT("URLs with an Alternate Tag")},
    {"memoAlternateURLHeader", REPORT_TEXT("URL")},
    {"memoAlternateContentHeader", REPORT_TEXT("Content")},
    {"memoBaseHeadline", REPORT_TEXT("URLs with a Base URL Tag")},
    {"memoBaseURLHeader", REPORT_TEXT("URL")},
    {"memoBaseContentHeader", REPORT_TEXT("Content")},
    {"memoDomainTitleUsageHeadline", REPORT_TEXT("Title of the Domain sorted by usage count")},
    {"memoDomainTitleUsageURLHeader", REPORT_TEXT("URL")},
    {"memoDomainTitleUsageCounterHeader", REPORT_TEXT("Usage count")},
    {"memoNoTitleHeadline", REPORT_TEXT("URLs with no Title Tag")},
    {"memoNoTitleURLHeader", REPORT_TEXT("URL")},
    {"memoDomainKeywordUsageHeadline", REPORT_TEXT("Keywords of the Domain sorted by usage count")},
    {"memoDomainKeywordsURLHeader", REPORT_TEXT("URL")},
    {"memoDomainKeywordsCounterHeader", REPORT_TEXT("Usage count")},
    {"memoNoKeywordsHeadline", REPORT_TEXT("URLs with no Keywords Tag")},
    {"memoNoKeywordsURLHeader", REPORT_TEXT("URL")},
    {"memoDomainDescriptionUsageHeadline", REPORT_TEXT("Description of the Domain sorted by usage count")},
    {"memoDomainDescriptionUsageURLHeader", REPORT_TEXT("URL")},
    {"memoDomainDescriptionUsageCounterHeader", REPORT_TEXT("Usage count")},
    {"memoNoDescriptionHeadline", REPORT_TEXT("URLs with no Description Tag")},
    {"memoNoDescriptionURLHeader", REPORT_TEXT("URL")},
    {"memoHTTPStatus4XXHeadline", REPORT_TEXT("URLs with a HTTP status code 4XX")},
    {"memoHTTPStatus4XXURLHeader", REPORT_TEXT("URL")},
    {"memoHTTPStatus4XXStatusHeader", REPORT_TEXT("HTTP status code")},
    {"memoHTTPStatusAppendixHeadline", REPORT_TEXT("HTTP Status code list")},
    {"memoHTTPStatusCodeAppendixHeader", REPORT_TEXT("HTTP status code")},
    {"memoHTTPStatusCodeMessageAppendixHeader", REPORT_TEXT("Message")},
    {"memoHTTPStatusCodeAppendixDescriptionHeader", REPORT_TEXT("Description")},
};

// The long descriptions and the title page's info text. Key mostly equals the name without "memo",
// but not always (the appendix description reads HTTPStatusListDescription), so this table maps
// them and not a rule.
const TNamedKey SiteKeys[] = {
    {"memoReportInfo", "ReportInfo"},
    {"memoGlobalHTagDescription", "GlobalHTagDescription"},
    {"memoGlobalHTTPStatusDescription", "GlobalHTTPStatusDescription"},
    {"memoGlobalPageRankDescription", "GlobalPageRankDescription"},
    {"memoRobotsTXTDescription", "RobotsTXTDescription"},
    {"memoHumansTXTDescription", "HumansTXTDescription"},
    {"memoReverseDNSLookUpDescription", "ReverseDNSLookUpDescription"},
    {"memoPageRankTOPXDescription", "PageRankTOPXDescription"},
    {"memoRobotsDescription", "RobotsDescription"},
    {"memoCanonicalDescription", "CanonicalDescription"},
    {"memoAlternateDescription", "AlternateDescription"},
    {"memoBaseDescription", "BaseDescription"},
    {"memoDomainTitleUsageDescription", "DomainTitleUsageDescription"},
    {"memoNoTitleDescription", "NoTitleDescription"},
    {"memoDomainKeywordUsageDescription", "DomainKeywordUsageDescription"},
    {"memoNoKeywordsDescription", "NoKeywordsDescription"},
    {"memoDomainDescriptionUsageDescription", "DomainDescriptionUsageDescription"},
    {"memoNoDescriptionDescription", "NoDescriptionDescription"},
    {"memoHTTPStatus4XXDescription", "HTTPStatus4XXDescription"},
    {"memoHTTPStatusAppendixDescription", "HTTPStatusListDescription"},
};

// Section headings without a name of their own.
[[maybe_unused]] const char *const SectionHeadings[] = {
    REPORT_TEXT("Domain"),  REPORT_TEXT("Analysis"),        REPORT_TEXT("Server"),   REPORT_TEXT("Title Tag"),
    REPORT_TEXT("Description Tag"), REPORT_TEXT("Keywords Tag"), REPORT_TEXT("HTML/CSS"),
};

// --- Building blocks ------------------------------------------------------------

constexpr double Width = 718; // printable width of A4 with 10 mm margins, in layout units

// Builds a field reference, e.g. Field("DomainDataQueryDataset", "HOST") gives
// [DomainDataQueryDataset."HOST"]. Outside a list row the engine reads it from the dataset's first
// record.
QString Field(const char *dataset, const char *field)
{
    return QStringLiteral("[%1.\"%2\"]").arg(QLatin1String(dataset), QLatin1String(field));
}

// Builds a reference for the resolver, e.g. Name("memoServerOS") gives [memoServerOS].
QString Name(const char *name)
{
    return QStringLiteral("[%1]").arg(QLatin1String(name));
}

// The " URLs" suffix is appended as is and is not translated.
QString URLCount(const char *field)
{
    return Field("StatisticsDataQueryDataSet", field) + QStringLiteral(" URLs");
}

// A count of links: its label names them, so the number stands alone.
QString LinkCount(const char *field)
{
    return Field("StatisticsDataQueryDataSet", field);
}

// A pie chart under label/value lines (641 x 325, centred) or under a list (full width, 380 high).
TReportBand InfoChart(const char *dataset, const char *label, const char *value)
{
    // x = (718 − 641) / 2 = 38.5 centres the chart; the band leaves 5 units above the 325-unit
    // chart and 5 below it.
    TReportBand band;
    band.Height = 335;
    // Each row of the dataset becomes a slice, captioned by the label field and sized by the value
    // field.
    band.Items.push_back(ReportPieChart(QRectF((Width - 641) / 2, 5, 641, 325), QLatin1String(dataset),
                                        QLatin1String(label), QLatin1String(value)));
    return band;
}

TReportBand ListChart(const char *dataset, const char *label, const char *value)
{
    // 10 units of space above a chart 380 high make up the band's 390.
    TReportBand band;
    band.Height = 390;
    band.Items.push_back(
        ReportPieChart(QRectF(0, 10, Width, 380), QLatin1String(dataset), QLatin1String(label), QLatin1String(value)));
    return band;
}

// A list page: headline block, then the list; left out when the list is empty.
TReportSection ListPage(const char *name, const char *headline, const char *description, TReportList list)
{
    // LeaveOutWhenEmpty keeps its default of true, so the whole page, headline included, is
    // dropped when the list's dataset has no rows. A list with CountsForEmptyCheck false keeps the
    // page.
    TReportSection s;
    s.Name = QLatin1String(name);
    // headline and description are names, so both are wrapped as [name] references for the
    // resolver.
    s.Blocks.push_back(ReportHeadlineBlock(Name(headline), Name(description), Width));
    s.Blocks.push_back(std::move(list));
    return s;
}

struct TLabelValue
{
    QString Label, Value;
};

// One band per line lets a sheet break fall between lines. valueX moves the value column right for
// longer labels (275 and 350 in the tag sections).
void AddLabelValues(TReportSection &s, const std::vector<TLabelValue> &lines, double valueX = 225)
{
    for (const TLabelValue &l : lines)
        s.Blocks.push_back(ReportLabelValueBand(l.Label, l.Value, 50, valueX, Width));
}

// A page that shows one text of the domain row under a content header.
TReportSection DomainTextPage(const char *name, const char *headline, const char *description, const char *header,
                              const char *field)
{
    // A single column without a width, so it spans the full 718 units. It shows one field of the
    // domain dataset under its header and is dropped when that dataset has no row.
    TReportSection s =
        ListPage(name, headline, description,
                 ReportColumnList(QStringLiteral("DomainDataQueryDataset"), {{Name(header), QLatin1String(field)}}, Width));
    return s;
}

// --- The pages of the domain and analysis reports ---------------------------------

TReportSection GlobalInfo1(bool withPageRank)
{
    // General information: domain, analysis, server and link figures, read from the first record
    // of the domain and statistics datasets, and closed by the link type pie chart.
    TReportSection s;
    s.Name = QStringLiteral("GlobalInfo1");
    // Printed whatever the datasets hold.
    s.LeaveOutWhenEmpty = false;
    // Translated now, when the layout is built, rather than through the resolver like the
    // [memo...] labels.
    s.Blocks.push_back(ReportSectionHeading(ReportText(REPORT_TEXT("Domain")), Width));
    std::vector<TLabelValue> domain = {
        {Name("memoDomainURL"), Field("DomainDataQueryDataset", "DOMAINURL")},
        {Name("memoDomainProtocol"), Field("DomainDataQueryDataset", "PROTOCOL")},
        {Name("memoDomainHost"), Field("DomainDataQueryDataset", "HOST")},
        {Name("memoDomainIPV4"), Field("DomainDataQueryDataset", "DOMAINIPV4")},
        {Name("memoDomainIPV6"), Field("DomainDataQueryDataset", "DOMAINIPV6")},
    };
    // Only the layout with PageRank adds the row with the domain's PageRank.
    if (withPageRank)
        domain.push_back({Name("memoDomainGooglePR"), Field("DomainDataQueryDataset", "PAGERANK")});
    AddLabelValues(s, domain);
    s.Blocks.push_back(ReportSectionHeading(ReportText(REPORT_TEXT("Analysis")), Width));
    AddLabelValues(s, {
                          {Name("memoDomainAnalysisDate"), Field("DomainDataQueryDataset", "ANALYSISDATE")},
                          {Name("memoDomainAnalysisTime"), Name("memoNeededAnalysisTime")},
                          {Name("memoDomainAddedCount"), URLCount("ADDEDCOUNT")},
                          {Name("memoDomainAnalysedCount"), URLCount("ANALYSEDCOUNT")},
                          {Name("memoDomainProcessedCount"), LinkCount("PROCESSEDCOUNT")},
                      });
    s.Blocks.push_back(ReportSectionHeading(ReportText(REPORT_TEXT("Server")), Width));
    AddLabelValues(s, {
                          {Name("memoServerCPU"), Field("DomainDataQueryDataset", "CPU")},
                          {Name("memoServerOS"), Field("DomainDataQueryDataset", "OS")},
                          {Name("memoNameServer"), Field("DomainDataQueryDataset", "NAMESERVER")},
                          {Name("memoExchangeServer"), Field("DomainDataQueryDataset", "EXCHANGESERVER")},
                          {Name("memoServerResponsibleMail"), Field("DomainDataQueryDataset", "RESPONSIBLEMAIL")},
                          {Name("memoServerErrorMail"), Field("DomainDataQueryDataset", "ERRORMAIL")},
                      });
    s.Blocks.push_back(ReportSectionHeading(Name("memoGlobalLinkage"), Width));
    AddLabelValues(s, {
                          {Name("memoDomainInternalLinks"), LinkCount("GLOBALINTERNALLINKS")},
                          {Name("memoDomainExternalLinks"), LinkCount("GLOBALEXTERNALLINKS")},
                      });
    // One slice per row of GlobalLinkageDataset, captioned by LINKTYPE and sized by LINKCOUNT.
    s.Blocks.push_back(InfoChart("GlobalLinkageDataset", "LINKTYPE", "LINKCOUNT"));
    return s;
}

// One tag's section of the general information: with, without and, with the
// PageRank content, too short and too long.
void AddTagSection(TReportSection &s, const char *heading, const char *tag, const char *with, const char *without,
                   const char *tooShort, const char *tooLong, bool withPageRank, const char *chart, const char *label,
                   const char *value)
{
    // heading is English text translated here. tag builds the label names, e.g. "Keywords" gives
    // memoURLsWithKeywordsTag and memoURLsWithoutKeywordsTag, plus the ToShort and ToLong names
    // with PageRank. These must equal SiteTexts entries or the label prints empty.
    s.Blocks.push_back(ReportSectionHeading(ReportText(heading), Width));
    std::vector<TLabelValue> lines = {
        {Name(QStringLiteral("memoURLsWith%1Tag").arg(QLatin1String(tag)).toLatin1().constData()), URLCount(with)},
        {Name(QStringLiteral("memoURLsWithout%1Tag").arg(QLatin1String(tag)).toLatin1().constData()), URLCount(without)},
    };
    // The too short and too long counts appear only in the layout with PageRank; without it their
    // fields are not read.
    if (withPageRank) {
        lines.push_back({Name(QStringLiteral("memoURLsWithToShort%1Tag").arg(QLatin1String(tag)).toLatin1().constData()),
                         URLCount(tooShort)});
        lines.push_back({Name(QStringLiteral("memoURLsWithToLong%1Tag").arg(QLatin1String(tag)).toLatin1().constData()),
                         URLCount(tooLong)});
    }
    // The value column at 275 leaves room for the longer tag labels.
    AddLabelValues(s, lines, 275);
    s.Blocks.push_back(InfoChart(chart, label, value));
}

// The title tag and description tag blocks, each with its chart, share one section that starts its
// own sheet.
TReportSection GlobalInfo2(bool withPageRank)
{
    TReportSection s;
    s.Name = QStringLiteral("GlobalInfo2");
    s.LeaveOutWhenEmpty = false;
    AddTagSection(s, REPORT_TEXT("Title Tag"), "Title", "GLOBALTITLE", "GLOBALURLWITHOUTTITLETAG",
                  "GLOBALURLTITLETAGTOSHORT", "GLOBALURLTITLETAGTOLONG", withPageRank, "TitleTagChartDataset",
                  "TITLETYPE", "TITLECOUNT");
    // The field names of this tag do not follow the title tag's pattern (PAGESWITHOUTDESCRIPTION),
    // so each field is passed by name.
    AddTagSection(s, REPORT_TEXT("Description Tag"), "Description", "GLOBALDESCRIPTION", "PAGESWITHOUTDESCRIPTION",
                  "GLOBALURLDESCRIPTIONTOSHORT", "GLOBALURLDESCRIPTIONTOLONG", withPageRank,
                  "DescriptionTagChartDataset", "DESCRIPTIONTYPE", "DESCRIPTIONCOUNT");
    return s;
}

TReportSection GlobalInfo3(bool withPageRank)
{
    TReportSection s;
    s.Name = QStringLiteral("GlobalInfo3");
    s.LeaveOutWhenEmpty = false;
    AddTagSection(s, REPORT_TEXT("Keywords Tag"), "Keywords", "GLOBALKEYWORD", "PAGESWITHOUTKEYWORDS",
                  "GLOBALURLKEYWORDTAGTOSHORT", "GLOBALURLKEYWORDTAGTOLONG", withPageRank, "KeywordsTagChartDataset",
                  "KEYWORDSTYPE", "KEYWORDSCOUNT");
    // The linkage tag counts follow the keywords chart, with the value column at 350 for the
    // longest labels.
    s.Blocks.push_back(ReportSectionHeading(Name("memoLinkageTagsTitle"), Width));
    AddLabelValues(s,
                   {
                       {Name("memoCanonicalURLs"), URLCount("GLOBALURLWITHCANONICALTAG")},
                       {Name("memoAlternateURLs"), URLCount("GLOBALURLWITHALTERNATETAG")},
                       {Name("memoRefreshURLs"), URLCount("GLOBALURLWITHREFRESHTAG")},
                       {Name("memoNoIndexURLs"), URLCount("GLOBALURLWITHNOINDEXTAG")},
                       {Name("memoNoFollowURLs"), URLCount("GLOBALURLWITHNOFOLLOWTAG")},
                       {Name("memoFeedURLs") + QLatin1Char(':'), URLCount("GLOBALFEEDCOUNT")},
                       {Name("memoImageURLs") + QLatin1Char(':'), URLCount("GLOBALIMAGELINKS")},
                   },
                   350);
    s.Blocks.push_back(ReportSectionHeading(ReportText(REPORT_TEXT("HTML/CSS")), Width));
    // The inline CSS count stands alone, without the " URLs" suffix that URLCount adds.
    AddLabelValues(s, {{Name("memoInlineCSSUsageCount"), Field("StatisticsDataQueryDataSet", "GLOBALINLINECSS")}}, 350);
    return s;
}

// A distribution page: a list of a chart table and its pie chart beneath.
TReportSection DistributionPage(const char *name, const char *headline, const char *description, const char *dataset,
                                const char *header, const char *labelField, double labelWidth, const char *counterHeader,
                                const char *countField)
{
    // The label column has a fixed width and the centred count column takes the rest: 718 − 204 =
    // 514 for H tags, 718 − 199 = 519 for status codes and PageRank. The chart reads the same
    // dataset and fields, so the list and the slices show the same rows.
    TReportSection s = ListPage(name, headline, description,
                                ReportColumnList(QLatin1String(dataset),
                                                 {{Name(header), QLatin1String(labelField), labelWidth},
                                                  {Name(counterHeader), QLatin1String(countField), 0, Qt::AlignHCenter}},
                                                 Width));
    // Added after the list, so a long list pushes the chart onto a following sheet when the chart
    // no longer fits.
    s.Blocks.push_back(ListChart(dataset, labelField, countField));
    return s;
}

TReportSection HTagInfo()
{
    return DistributionPage("HTagInfo", "memoGlobalHTagHeadline", "memoGlobalHTagDescription", "GlobalHTagDataset",
                            "memoGlobalHTagHeader", "HTAG", 204, "memoGlobalHTagCounterHeader", "HTAGCOUNT");
}

TReportSection HTTPStatusInfo()
{
    return DistributionPage("HTTPStatusInfo", "memoGlobalHTTPStatusHeadline", "memoGlobalHTTPStatusDescription",
                            "GlobalHTTPStatusDataset", "memoGlobalHTTPStatusHeader", "HTTPSTATUS", 199,
                            "memoGlobalHTTPStatusCounterHeader", "URLCOUNT");
}

// Only the layout with PageRank adds this page.
TReportSection PageRankInfo()
{
    return DistributionPage("PageRankInfo", "memoGlobalPageRankHeadline", "memoGlobalPageRankDescription",
                            "GlobalPageRankDataset", "memoGlobalPageRankHeader", "PAGERANK", 199,
                            "memoGlobalPageRankCounterHeader", "URLCOUNT");
}

std::vector<TReportSection> DomainTextPages()
{
    // The robots.txt, humans.txt and reverse DNS pages, shared by the domain and analysis layouts;
    // each is dropped when the domain dataset has no row.
    return {
        DomainTextPage("RobotsTXT", "memoRobotsTXTHeadline", "memoRobotsTXTDescription", "memoRobotsTXTContentHeader",
                       "ROBOTSTXT"),
        DomainTextPage("HumansTXT", "memoHumansTXTHeadline", "memoHumansTXTDescription", "memoHumansTXTContentHeader",
                       "HUMANSTXT"),
        DomainTextPage("ReverseDNSLookUp", "memoReverseDNSLookUpHeadline", "memoReverseDNSLookUpDescription",
                       "memoReverseDNSLookUpContentHeader", "REVERSEDNSLOOKUP"),
    };
}

TReportSection PRTOPX()
{
    // The URL column is 539 wide and the centred PageRank column takes the remaining 179. The
    // headline name is not in SiteTexts; the resolver builds it from ReportPageRankTopX.
    return ListPage("PRTOPX", "memoPageRankTOPXHeadline", "memoPageRankTOPXDescription",
                    ReportColumnList(QStringLiteral("PageRankTopXQueryDataset"),
                                     {{Name("memoPageRankTOPXURLHeader"), QStringLiteral("URL"), 539},
                                      {Name("memoPageRankTOPXStatusHeader"), QStringLiteral("PAGERANK"), 0, Qt::AlignHCenter}},
                                     Width));
}

// A list of URLs with the content of one of their tags.
TReportSection TaggedURLPage(const char *name, const char *prefix, const char *dataset, const char *content,
                             const char *contentHeader, double urlWidth)
{
    // Names follow the prefix, e.g. "memoCanonical" gives memoCanonicalHeadline,
    // memoCanonicalDescription and memoCanonicalURLHeader. The content header is passed as written
    // because it does not always follow the pattern (memoRobotsContentrHeader).
    const QString p = QLatin1String(prefix);
    return ListPage(name, (p + "Headline").toLatin1().constData(), (p + "Description").toLatin1().constData(),
                    ReportColumnList(QLatin1String(dataset),
                                     {{Name((p + "URLHeader").toLatin1().constData()), QStringLiteral("URL"), urlWidth},
                                      {Name(contentHeader), QLatin1String(content)}},
                                     Width));
}

TReportSection UsagePage(const char *name, const char *prefix, const char *dataset, const char *textField,
                         const char *urlHeader, const char *counterHeader, bool printWhenEmpty)
{
    const QString p = QLatin1String(prefix);
    // The text column takes what the 165-unit count column leaves: 718 − 165 = 553. Unlike
    // TaggedURLPage, urlHeader is passed whole instead of being built from the prefix.
    TReportList list = ReportColumnList(QLatin1String(dataset),
                                        {{Name(urlHeader), QLatin1String(textField)},
                                         {Name(counterHeader), QStringLiteral("USAGECOUNT"), 165, Qt::AlignHCenter}},
                                        Width);
    // With printWhenEmpty true the list does not count for the emptiness check, so the page prints
    // even without rows. The keyword page sets it; the title and description pages do not.
    list.CountsForEmptyCheck = !printWhenEmpty;
    return ListPage(name, (p + "Headline").toLatin1().constData(), (p + "Description").toLatin1().constData(),
                    std::move(list));
}

TReportSection MissingTagPage(const char *name, const char *prefix, const char *dataset)
{
    const QString p = QLatin1String(prefix);
    // One URL column spanning the full width; the page is dropped when its dataset has no rows.
    return ListPage(name, (p + "Headline").toLatin1().constData(), (p + "Description").toLatin1().constData(),
                    ReportColumnList(QLatin1String(dataset),
                                     {{Name((p + "URLHeader").toLatin1().constData()), QStringLiteral("URL")}}, Width));
}

// The appendix: each code on two lines, the code and its message, then its
// description across the whole width.
TReportSection HTTPStatusCodes()
{
    TReportSection s;
    s.Name = QStringLiteral("HTTPStatusCodes");
    s.Blocks.push_back(ReportHeadlineBlock(Name("memoHTTPStatusAppendixHeadline"), Name("memoHTTPStatusAppendixDescription"), Width));
    // The header row is kept from here, with columns of 103, 250 and 718 − 353 = 365 units.
    TReportList list = ReportColumnList(QStringLiteral("HTTPStatusCodeDBDataset"),
                                        {{Name("memoHTTPStatusCodeAppendixHeader"), QStringLiteral("HTTPSTATUSCODE"), 103},
                                         {Name("memoHTTPStatusCodeMessageAppendixHeader"), QStringLiteral("HTTPSTATUSMESSAGE"), 250},
                                         {Name("memoHTTPStatusCodeAppendixDescriptionHeader"), QStringLiteral("HTTPSTATUSDESCRIPTION")}},
                                        Width);
    // The generated one-line row is replaced by a two-line row; the list's odd-row colour still
    // applies to the new row.
    list.Row = TReportBand();
    list.Row.Height = 36;
    // Each cell reads one field of the current status code record, with 2 units of padding.
    const auto cell = [](const QRectF &rect, const char *field, bool bold, bool stretch) {
        TReportItem item = ReportText(rect, Field("HTTPStatusCodeDBDataset", field), ReportFont(11, bold));
        item.Padding = 2;
        item.Stretch = stretch;
        return item;
    };
    list.Row.Items.push_back(cell(QRectF(0, 0, 103, 18), "HTTPSTATUSCODE", true, false));
    // The message runs from 103 to the right edge rather than stopping under its 250-unit header,
    // and without wrapping it stays on the first line.
    TReportItem message = cell(QRectF(103, 0, Width - 103, 18), "HTTPSTATUSMESSAGE", true, false);
    message.WordWrap = false;
    list.Row.Items.push_back(message);
    // The description starts on the second line, 20 units in. It is the only stretching item, so a
    // long description makes the row taller than 36.
    list.Row.Items.push_back(cell(QRectF(20, 18, Width - 20, 18), "HTTPSTATUSDESCRIPTION", false, true));
    s.Blocks.push_back(std::move(list));
    return s;
}

// Shared start of the domain and analysis layouts: page header and footer, resolver and title
// page. Callers append their own sections after it.
TReportLayout SiteLayout(const TReportLayoutValues &values, const TReportDecoration &decoration, const QString &title)
{
    TReportLayout layout;
    layout.Title = title;
    ReportLayoutParts::AddPageFrame(layout, decoration);
    // values is captured by copy, its Translation function included. That function may refer to
    // the caller's objects (GenerateReport captures the data module by reference), so the resolver
    // may only run while those objects exist.
    layout.Resolver = [values](const QString &name, QString &value) {
        return AnalyseReportNewGetValue(values, name, value);
    };
    // Three title lines: the report kind name from CommonValue, then the domain URL and the
    // analysis date from the domain dataset's first record.
    layout.Sections.push_back(ReportLayoutParts::TitlePage(
        decoration, values.AnalyserMode,
        {Name("ReportKindName"), Field("DomainDataQueryDataset", "DOMAINURL"), Field("DomainDataQueryDataset", "ANALYSISDATE")},
        Name("memoReportInfo")));
    return layout;
}

TReportLayout DomainLayout(const TReportLayoutValues &values, const TReportDecoration &decoration, bool withPageRank)
{
    // Section order is print order: title, the three general pages, the H tag and status
    // distributions, the PageRank distribution when present, the three domain text pages and the
    // PageRank top list.
    TReportLayout layout = SiteLayout(values, decoration, ReportText(REPORT_TEXT("Domain Report")));
    layout.Sections.push_back(GlobalInfo1(withPageRank));
    layout.Sections.push_back(GlobalInfo2(withPageRank));
    layout.Sections.push_back(GlobalInfo3(withPageRank));
    layout.Sections.push_back(HTagInfo());
    layout.Sections.push_back(HTTPStatusInfo());
    if (withPageRank)
        layout.Sections.push_back(PageRankInfo());
    for (TReportSection &s : DomainTextPages())
        layout.Sections.push_back(std::move(s));
    if (withPageRank)
        layout.Sections.push_back(PRTOPX());
    return layout;
}

} // namespace

// --- Page frame and title page ---------------------------------------------------------

void ReportLayoutParts::AddPageFrame(TReportLayout &layout, const TReportDecoration &decoration)
{
    // Uses the layout's BodyWidth as it stands, so PageSize and Margin must be set before this
    // call. SiteLayout calls it on a fresh layout, which gives about 718.
    const double w = layout.BodyWidth();
    layout.PageHeader.Height = 30;
    layout.PageHeader.Items.push_back(
        ReportText(QRectF(0, 0, w * 0.7, 20), Field("DomainDataQueryDataset", "DOMAINURL"), ReportFont(11)));
    // The domain URL stays on one line within its 70 % of the width instead of wrapping.
    layout.PageHeader.Items.back().WordWrap = false;
    layout.PageHeader.Items.push_back(
        ReportText(QRectF(w * 0.7, 0, w * 0.3, 20), QStringLiteral("[Date]"), ReportFont(11), Qt::AlignRight | Qt::AlignTop));
    layout.PageHeader.Items.push_back(ReportLine(QPointF(0, 22), QPointF(w, 22), ReportAccentColor(), 2));

    layout.PageFooter.Height = 28;
    layout.PageFooter.Items.push_back(ReportLine(QPointF(0, 2), QPointF(w, 2), ReportAccentColor(), 2));
    TReportItem address = ReportText(QRectF(0, 8, 250, 20), decoration.MakerAddress, ReportFont(11));
    // The address prints exactly as given; brackets in it are not taken as references.
    address.Expand = false;
    address.WordWrap = false;
    layout.PageFooter.Items.push_back(address);
    // The middle part gets what the two 250-unit side parts leave: 218 units at a body width of
    // 718.
    layout.PageFooter.Items.push_back(ReportText(QRectF(250, 8, w - 500, 20), QStringLiteral("[ReportCreatedWith]"),
                                                 ReportFont(11), Qt::AlignHCenter | Qt::AlignTop));
    // [ofpages] comes from CommonValue, giving e.g. "3 of 12" on the third of twelve sheets.
    layout.PageFooter.Items.push_back(ReportText(QRectF(w - 250, 8, 250, 20),
                                                 QStringLiteral("[Page#] [ofpages] [TotalPages#]"), ReportFont(11),
                                                 Qt::AlignRight | Qt::AlignTop));
}

TReportSection ReportLayoutParts::TitlePage(const TReportDecoration &decoration, int analyserMode,
                                            const QStringList &lines, const QString &infoText)
{
    // Uses the fixed 718 rather than a layout's BodyWidth, so the positions fit the default page
    // only.
    constexpr double w = Width;
    TReportSection s;
    s.Name = QStringLiteral("Title");
    // The title sheet has no page header but keeps the footer, and it is printed whatever the
    // datasets hold.
    s.ShowPageHeader = false;
    s.LeaveOutWhenEmpty = false;
    TReportBand band;
    band.Height = 560;
    // Crawls of the sibling product show its logo.
    const QImage &logo = analyserMode == 2 ? decoration.AppLogoCorvane : decoration.AppLogoQuillet;
    // Centred: x = (718 − 256) / 2 = 231.
    band.Items.push_back(ReportPicture(QRectF((w - 256) / 2, 90, 256, 256), logo));
    // Lines start at y 400 and follow every 40 units, so the third sits at 480; each line may grow
    // with its text.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        TReportItem line = ReportText(QRectF(0, 400 + 40 * double(i), w, 32), lines[i], ReportFont(19, true),
                                      Qt::AlignHCenter | Qt::AlignTop);
        line.Stretch = true;
        band.Items.push_back(line);
    }
    s.Blocks.push_back(band);
    // An empty infoText leaves out the info block, while a [name] reference that resolves to empty
    // still adds it.
    if (!infoText.isEmpty()) {
        TReportBand info;
        info.Height = 150;
        // Placed at the foot of the title sheet's body instead of directly below the title band.
        info.AtPageBottom = true;
        info.Items.push_back(ReportPicture(QRectF(40, 0, 50, 50), decoration.InfoIcon));
        info.Items.push_back(
            ReportText(QRectF(110, 0, 565, 150), infoText, ReportFont(13), Qt::AlignJustify | Qt::AlignTop));
        s.Blocks.push_back(info);
    }
    return s;
}

// Names that every layout shares. True means the name is handled even when its value comes out
// empty, so these names never reach the unresolved list.
bool ReportLayoutParts::CommonValue(const TReportLayoutValues &values, const QString &name, QString &value)
{
    if (name == QLatin1String("ReportKindName")) {
        // Modes 1, 2 and 3 follow ReportGeneratorMode, e.g. 2 gives the translated "URL Report";
        // any other mode gives an empty value.
        switch (values.ReportGeneratorMode) {
        case 1:
            value = ReportText(REPORT_TEXT("Domain Report"));
            break;
        case 2:
            value = ReportText(REPORT_TEXT("URL Report"));
            break;
        case 3:
            value = ReportText(REPORT_TEXT("Analysis Report"));
            break;
        default:
            value.clear();
        }
        return true;
    }
    if (name == QLatin1String("ofpages")) {
        value = ReportText(REPORT_TEXT("of"));
        return true;
    }
    if (name == QLatin1String("ReportCreatedWith")) {
        // The products' names, the same in every language.
        static const char *const products[] = {"", "Varnholt Quillet", "Varnholt Corvane", "Varnholt Fennick",
                                               "Varnholt Ablor"};
        // The range check keeps the index inside the five-entry table; mode 0 and modes out of
        // range give an empty name.
        value = values.AnalyserMode >= 0 && values.AnalyserMode <= 4 ? QLatin1String(products[values.AnalyserMode])
                                                                      : QString();
        return true;
    }
    return false;
}

// --- The domain and analysis layouts --------------------------------------------------

bool AnalyseReportNewGetValue(const TReportLayoutValues &values, const QString &VarName, QString &Value)
{
    // Resolution order: shared names, then the two computed values, then fixed texts, then
    // translation keys. False tells the engine the name is unknown.
    if (ReportLayoutParts::CommonValue(values, VarName, Value))
        return true;
    if (VarName == QLatin1String("memoNeededAnalysisTime")) {
        Value = SecondsToDurationText(values.TempNeededSeconds);
        return true;
    }
    if (VarName == QLatin1String("memoPageRankTOPXHeadline")) {
        // e.g. ReportPageRankTopX 10 gives "… TOP 10 " followed by the translated "URL" and "'s".
        Value = QStringLiteral("Google PageRank TOP %1 ").arg(values.ReportPageRankTopX) + ReportText(REPORT_TEXT("URL")) +
                QStringLiteral("'s");
        return true;
    }
    for (const TNamedText &t : SiteTexts)
        if (VarName == QLatin1String(t.Name)) {
            Value = ReportText(t.Text);
            return true;
        }
    for (const TNamedKey &k : SiteKeys)
        if (VarName == QLatin1String(k.Name)) {
            // Without a Translation function the name still counts as resolved and prints empty.
            Value = values.Translation ? values.Translation(QLatin1String(k.Key)) : QString();
            return true;
        }
    return false;
}

// The domain layout without any PageRank content.
TReportLayout DomainReportSpider(const TReportLayoutValues &values, const TReportDecoration &decoration)
{
    return DomainLayout(values, decoration, false);
}

// The same pages plus the PageRank row, the too short and too long counts, the PageRank
// distribution and the top list.
TReportLayout DomainReport(const TReportLayoutValues &values, const TReportDecoration &decoration)
{
    return DomainLayout(values, decoration, true);
}

TReportLayout AnalyseReportSpider(const TReportLayoutValues &values, const TReportDecoration &decoration)
{
    // In print order: the general pages without PageRank, the domain text pages, tagged URL lists,
    // usage and missing-tag lists, the distributions, the 4XX URLs and the status code appendix.
    TReportLayout layout = SiteLayout(values, decoration, ReportText(REPORT_TEXT("Analysis Report")));
    layout.Sections.push_back(GlobalInfo1(false));
    layout.Sections.push_back(GlobalInfo2(false));
    layout.Sections.push_back(GlobalInfo3(false));
    for (TReportSection &s : DomainTextPages())
        layout.Sections.push_back(std::move(s));
    // The URL column is 554 wide for robots and 359 on the other tag pages; the content column
    // takes the rest (164 or 359).
    layout.Sections.push_back(TaggedURLPage("Robots", "memoRobots", "METATagRobotsDataset", "ROBOTS",
                                            "memoRobotsContentrHeader", 554));
    layout.Sections.push_back(TaggedURLPage("Canonical", "memoCanonical", "CanonicalDataset", "CANONICAL",
                                            "memoCanonicalContentHeader", 359));
    layout.Sections.push_back(TaggedURLPage("Alternate", "memoAlternate", "AlternateDataset", "ALTERNATE",
                                            "memoAlternateContentHeader", 359));
    layout.Sections.push_back(TaggedURLPage("Base", "memoBase", "BaseDataset", "BASE", "memoBaseContentHeader", 359));
    layout.Sections.push_back(UsagePage("TitleUsage", "memoDomainTitleUsage", "TitlesByUsageCountDataset", "TITLE",
                                        "memoDomainTitleUsageURLHeader", "memoDomainTitleUsageCounterHeader", false));
    layout.Sections.push_back(MissingTagPage("NoTitle", "memoNoTitle", "NoTitleTagQueryDataset"));
    layout.Sections.push_back(UsagePage("KeywordUsage", "memoDomainKeywordUsage", "KeywordsByUsageCountDataset",
                                        "KEYWORD", "memoDomainKeywordsURLHeader", "memoDomainKeywordsCounterHeader", true));
    layout.Sections.push_back(MissingTagPage("NoKeywords", "memoNoKeywords", "NoKeywordsQueryDataset"));
    layout.Sections.push_back(UsagePage("DescriptionUsage", "memoDomainDescriptionUsage", "DescriptionByUsageCountDataset",
                                        "DESCRIPTION", "memoDomainDescriptionUsageURLHeader",
                                        "memoDomainDescriptionUsageCounterHeader", false));
    layout.Sections.push_back(MissingTagPage("NoDescription", "memoNoDescription", "NoDescriptionQueryDataset"));
    layout.Sections.push_back(HTagInfo());
    layout.Sections.push_back(HTTPStatusInfo());
    // The URL column is 539 wide and the centred status column takes the remaining 179; the page
    // is dropped when no URL has a 4XX status.
    layout.Sections.push_back(ListPage("HTTP4XX", "memoHTTPStatus4XXHeadline", "memoHTTPStatus4XXDescription",
                                       ReportColumnList(QStringLiteral("HTTPStatus4XXQueryDataSet"),
                                                        {{Name("memoHTTPStatus4XXURLHeader"), QStringLiteral("URL"), 539},
                                                         {Name("memoHTTPStatus4XXStatusHeader"), QStringLiteral("HTTPSTATUS"),
                                                          0, Qt::AlignHCenter}},
                                                        Width)));
    // The appendix is a list too, so it is dropped when the status code dataset is empty.
    layout.Sections.push_back(HTTPStatusCodes());
    return layout;
}
