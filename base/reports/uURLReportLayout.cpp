// The URL report: one crawled URL's facts, META information, keywords,
// headings, links, referring pages, redirects and connection log.

#include "reports/uReportLayouts.h"

#include "routines/uGlobalRoutines.h"
#include "reports/uReportTexts.h"

namespace {

// Pairs a layout variable name with the English text the resolver translates for it; REPORT_TEXT
// only marks the text for the catalogue, and ReportText translates it when the name is asked for.
struct TNamedText
{
    const char *Name;
    const char *Text;
};

// Pairs a layout variable name with the key that values.Translation turns into its text.
struct TNamedKey
{
    const char *Name;
    const char *Key;
};

// URLReportNewGetValue compares a name with each entry in turn, so a name listed twice would only
// ever give its first text; the texts stay untranslated until asked for, so the language loaded at
// that moment applies.
const TNamedText URLTexts[] = {
    {"memoURLGlobalInfo", REPORT_TEXT("Global information")},
    {"memoReportMimeType", REPORT_TEXT("MIME type")},
    {"memoReportCharSet", REPORT_TEXT("Encoding")},
    {"memoReportDomainURL", REPORT_TEXT("Root URL")},
    {"memoReportURLLevel", REPORT_TEXT("Level")},
    {"memoReportURLLocation", REPORT_TEXT("Location")},
    {"memoReportHTTPStatus", REPORT_TEXT("HTTP status code")},
    {"memoReportURLLastUpdated", REPORT_TEXT("Last updated")},
    {"memoReportURLLinkage", REPORT_TEXT("Linkage information")},
    {"memoReportURLInternalLinks", REPORT_TEXT("Internal links")},
    {"memoReportURLExternalLinks", REPORT_TEXT("External links")},
    {"memoReportURLReferringLinks", REPORT_TEXT("Referring links")},
    {"memoReportURLAnalysisInfo", REPORT_TEXT("Analysis information")},
    {"memoReportURLRequestDateTime", REPORT_TEXT("Request timestamp")},
    {"memoReportURLAnalysisTime", REPORT_TEXT("Analysis time")},
    {"memoReportURLRetryCount", REPORT_TEXT("Retries")},
    {"memoReportURLServer", REPORT_TEXT("Server")},
    {"memoReportURLTitle", REPORT_TEXT("Title tag")},
    {"memoReportURLDescription", REPORT_TEXT("META Description")},
    {"memoReportURLRobots", REPORT_TEXT("Robots Tag")},
    {"memoReportURLBase", REPORT_TEXT("Base Tag")},
    {"memoReportURLAlternate", REPORT_TEXT("Alternate Tag")},
    {"memoReportURLCanonical", REPORT_TEXT("Canonical URL")},
    {"memoReportURLDocType", REPORT_TEXT("DOC type")},
    {"memoGlobalMETATagContent", REPORT_TEXT("Content")},
    {"memoDomainKeywordUsageHeadline", REPORT_TEXT("Keywords of the URL")},
    {"memoDomainKeywordsURLHeader", REPORT_TEXT("URL")},
    {"memoGlobalHTagHeader", REPORT_TEXT("H Tag")},
    {"memoGlobalHTagCounterHeader", REPORT_TEXT("Quantity")},
    {"memoURLLinksHeadline", REPORT_TEXT("URL links")},
    {"memoURLReferringLinksHeadline", REPORT_TEXT("URL referring links")},
    {"memoURLPageRank", REPORT_TEXT("Google PageRank")},
    {"memoURLRedirectsHeadline", REPORT_TEXT("URL Redirects")},
    {"memoMethod", REPORT_TEXT("Method")},
    {"memoURLConProtocolHeadline", REPORT_TEXT("URL connection protocol")},
    {"memoProtocolEntry", REPORT_TEXT("Connection protocol entry")},
};

// These names get their text from values.Translation by the key beside them, not from the
// catalogue that REPORT_TEXT marks for.
const TNamedKey URLKeys[] = {
    {"memoDomainKeywordUsageDescription", "URLKeywordsDescription"},
    {"memoGlobalHTagDescription", "GlobalHTagDescription"},
    {"memoURLLinksDescription", "ReportLinksDescription"},
    {"memoURLReferringLinksDescription", "ReportReferringLinksDescription"},
    {"memoURLRedirectsDescription", "ReportURLRedirectsDescription"},
    {"memoURLConProtocolDescription", "ReportConnectionProtocolDescription"},
};

// The width every heading, band, list and chart of this report is laid out to; the chart positions
// below are computed from it.
constexpr double Width = 718;

QString Name(const QString &name)
{
    // Turns a variable name into the bracketed form the layout prints through its resolver:
    // memoURLGlobalInfo becomes [memoURLGlobalInfo].
    return QLatin1Char('[') + name + QLatin1Char(']');
}

QString URLField(const char *field)
{
    // A column of the URL row dataset: URLField("TITLE") gives [URLReportURLDataset."TITLE"].
    return QStringLiteral("[URLReportURLDataset.\"%1\"]").arg(QLatin1String(field));
}

struct TLabelValue
{
    const char *Label;
    QString Value;
    // Default line height; the title and description lines of METAInfo ask for 40, twice this.
    double Height = 20;
};

void AddLabelValues(TReportSection &s, const std::vector<TLabelValue> &lines)
{
    // Each line becomes a band of its own, labelled by the bracketed Label name, and its height is
    // overridden after ReportLabelValueBand has built it.
    for (const TLabelValue &l : lines) {
        TReportBand band = ReportLabelValueBand(Name(QLatin1String(l.Label)), l.Value, 50, 225, Width);
        band.Height = l.Height;
        s.Blocks.push_back(std::move(band));
    }
}

TReportSection ListPage(const char *name, const QString &headline, const char *description, TReportList list)
{
    TReportSection s;
    s.Name = QLatin1String(name);
    // The description is a variable name, so its text comes from URLKeys through
    // values.Translation; the headline is passed as given and may be a bracketed name or literal
    // text.
    s.Blocks.push_back(ReportHeadlineBlock(headline, Name(QLatin1String(description)), Width));
    s.Blocks.push_back(std::move(list));
    return s;
}

TReportSection GlobalInfoPage1()
{
    TReportSection s;
    s.Name = QStringLiteral("GlobalInfoPage1");
    // This page and METAInfo clear LeaveOutWhenEmpty; ListPage and HTags leave it as a new
    // TReportSection has it.
    s.LeaveOutWhenEmpty = false;
    s.Blocks.push_back(ReportSectionHeading(Name(QStringLiteral("memoURLGlobalInfo")), Width));
    AddLabelValues(s, {
                          {"memoReportURL", URLField("URL")},
                          {"memoReportMimeType", URLField("MIMETYPE")},
                          {"memoReportCharSet", URLField("CHARSET")},
                          {"memoReportDomainURL", QStringLiteral("[DomainDataQueryDataset.\"DOMAINURL\"]")},
                          {"memoReportURLLevel", URLField("URLLEVEL")},
                          {"memoReportURLLocation", URLField("URLLOCATIONTEXT")},
                          {"memoReportHTTPStatus", URLField("HTTPSTATUS")},
                          {"memoReportURLLastUpdated", URLField("LASTUPDATEDTEXT")},
                      });
    s.Blocks.push_back(ReportSectionHeading(Name(QStringLiteral("memoReportURLLinkage")), Width));
    AddLabelValues(s, {
                          {"memoReportURLInternalLinks", URLField("INTERNALLINKS")},
                          {"memoReportURLExternalLinks", URLField("EXTERNALLINKS")},
                          {"memoReportURLReferringLinks", URLField("REFERRINGLINKS")},
                      });
    TReportBand chart;
    chart.Height = 335;
    // The 641-wide chart is centred: (718 - 641) / 2 = 38.5 on each side, and 5 + 325 leaves 5
    // below it in the 335-high band. It draws LINKCOUNT per LINKTYPE from GlobalLinkageDataset.
    chart.Items.push_back(ReportPieChart(QRectF((Width - 641) / 2, 5, 641, 325), QStringLiteral("GlobalLinkageDataset"),
                                         QStringLiteral("LINKTYPE"), QStringLiteral("LINKCOUNT")));
    s.Blocks.push_back(chart);
    s.Blocks.push_back(ReportSectionHeading(Name(QStringLiteral("memoReportURLAnalysisInfo")), Width));
    AddLabelValues(s, {
                          {"memoReportURLRequestDateTime", URLField("REQUESTDATETIME")},
                          {"memoReportURLAnalysisTime", Name(QStringLiteral("memoURLNeededAnalysisTime"))},
                          {"memoReportURLRetryCount", URLField("RETRYCOUNT")},
                          {"memoReportURLServer", URLField("SERVER")},
                      });
    return s;
}

TReportSection METAInfo()
{
    TReportSection s;
    s.Name = QStringLiteral("METAInfo");
    s.LeaveOutWhenEmpty = false;
    // Literal text rather than a bracketed variable name.
    s.Blocks.push_back(ReportSectionHeading(QStringLiteral("URL META Information"), Width));
    AddLabelValues(s, {
                          {"memoReportURLTitle", URLField("TITLE"), 40},
                          {"memoReportURLDescription", URLField("DESCRIPTION"), 40},
                          {"memoReportURLRobots", URLField("ROBOTS")},
                          {"memoReportURLBase", URLField("BASE")},
                          {"memoReportURLAlternate", URLField("ALTERNATE")},
                          {"memoReportURLCanonical", URLField("CANONICAL")},
                          {"memoReportURLDocType", URLField("DOCTYPE")},
                      });
    // An empty 16-high band separates the label lines from the tag list.
    TReportBand gap;
    gap.Height = 16;
    s.Blocks.push_back(gap);
    // The first header is literal text and the second a variable name; only TAGNAME is given a
    // width, 223.
    TReportList tags = ReportColumnList(QStringLiteral("GlobalMETATagDataset"),
                                        {{QStringLiteral("META Tag"), QStringLiteral("TAGNAME"), 223},
                                         {Name(QStringLiteral("memoGlobalMETATagContent")), QStringLiteral("TAGCONTENT")}},
                                        Width);
    tags.HeaderRow.Items[1].Expand = false; // "META Tag" as written
    s.Blocks.push_back(std::move(tags));
    return s;
}

TReportSection HTags()
{
    // ListPage places the heading and the tag list; the pie chart band is appended after them.
    TReportSection s = ListPage("HTags", QStringLiteral("Header Tag Information"), "memoGlobalHTagDescription",
                                ReportColumnList(QStringLiteral("GlobalHTagDataset"),
                                                 {{Name(QStringLiteral("memoGlobalHTagHeader")), QStringLiteral("HTAG"), 204},
                                                  {Name(QStringLiteral("memoGlobalHTagCounterHeader")),
                                                   QStringLiteral("HTAGCOUNT"), 0, Qt::AlignHCenter}},
                                                 Width));
    TReportBand chart;
    chart.Height = 390;
    // The chart spans the full 718 width and sits 10 down in its 390-high band, drawing HTAGCOUNT
    // per HTAG from the same dataset as the list above.
    chart.Items.push_back(ReportPieChart(QRectF(0, 10, Width, 380), QStringLiteral("GlobalHTagDataset"),
                                         QStringLiteral("HTAG"), QStringLiteral("HTAGCOUNT")));
    s.Blocks.push_back(chart);
    return s;
}

} // namespace

bool URLReportNewGetValue(const TReportLayoutValues &values, const QString &VarName, QString &Value)
{
    // Names shared by the report layouts are tried first, so a common name wins over the same name
    // in this file's tables; a name no step knows returns false.
    if (ReportLayoutParts::CommonValue(values, VarName, Value))
        return true;
    if (VarName == QLatin1String("memoURLNeededAnalysisTime")) {
        // The URL's analysis time is kept in milliseconds.
        Value = MillisecondsToDurationText(values.TempNeededSeconds);
        return true;
    }
    if (VarName == QLatin1String("memoReportURL")) {
        // Built here rather than in URLTexts, as it appends a colon to the translated text: in
        // English, URL:.
        Value = ReportText(REPORT_TEXT("URL")) + QLatin1Char(':');
        return true;
    }
    for (const TNamedText &t : URLTexts)
        if (VarName == QLatin1String(t.Name)) {
            Value = ReportText(t.Text);
            return true;
        }
    for (const TNamedKey &k : URLKeys)
        if (VarName == QLatin1String(k.Name)) {
            // A layout without a Translation function still gets a true answer, with an empty
            // text.
            Value = values.Translation ? values.Translation(QLatin1String(k.Key)) : QString();
            return true;
        }
    return false;
}

TReportLayout URLReportSpider(const TReportLayoutValues &values, const TReportDecoration &decoration)
{
    TReportLayout layout;
    layout.Title = ReportText(REPORT_TEXT("URL Report"));
    ReportLayoutParts::AddPageFrame(layout, decoration);
    // values is captured by copy, so the resolver stays valid after the caller's values are gone.
    layout.Resolver = [values](const QString &name, QString &value) { return URLReportNewGetValue(values, name, value); };
    // The title page gets three lines: the report kind name, the URL and its request timestamp.
    layout.Sections.push_back(ReportLayoutParts::TitlePage(
        decoration, values.AnalyserMode,
        {Name(QStringLiteral("ReportKindName")), URLField("URL"), URLField("REQUESTDATETIME")}, QString()));
    layout.Sections.push_back(GlobalInfoPage1());
    layout.Sections.push_back(METAInfo());
    // The keywords page lists KEYWORD from KeywordsByUsageCountDataset in one column headed by
    // memoDomainKeywordsURLHeader, which reads URL in English.
    layout.Sections.push_back(ListPage("Keywords", Name(QStringLiteral("memoDomainKeywordUsageHeadline")),
                                       "memoDomainKeywordUsageDescription",
                                       ReportColumnList(QStringLiteral("KeywordsByUsageCountDataset"),
                                                        {{Name(QStringLiteral("memoDomainKeywordsURLHeader")),
                                                          QStringLiteral("KEYWORD")}},
                                                        Width)));
    layout.Sections.push_back(HTags());
    {
        TReportList links = ReportColumnList(QStringLiteral("GlobalURLLinkDataset"),
                                             {{QStringLiteral("URL"), QStringLiteral("URL")}}, Width);
        layout.Sections.push_back(
            ListPage("Links", Name(QStringLiteral("memoURLLinksHeadline")), "memoURLLinksDescription", std::move(links)));
    }
    // The URL column is given a width of 539; the PageRank column is given none and is centred.
    layout.Sections.push_back(ListPage("ReferringLinks", Name(QStringLiteral("memoURLReferringLinksHeadline")),
                                       "memoURLReferringLinksDescription",
                                       ReportColumnList(QStringLiteral("GlobalURLReferringLinkDataset"),
                                                        {{QStringLiteral("URL"), QStringLiteral("URL"), 539},
                                                         {Name(QStringLiteral("memoURLPageRank")),
                                                          QStringLiteral("PAGERANKTEXT"), 0, Qt::AlignHCenter}},
                                                        Width)));
    // The redirect list shows the DEST column under the header URL, with the method centred beside
    // it.
    layout.Sections.push_back(ListPage("Redirects", Name(QStringLiteral("memoURLRedirectsHeadline")),
                                       "memoURLRedirectsDescription",
                                       ReportColumnList(QStringLiteral("URLRedirectsDataset"),
                                                        {{QStringLiteral("URL"), QStringLiteral("DEST"), 539},
                                                         {Name(QStringLiteral("memoMethod")), QStringLiteral("METHOD"), 0,
                                                          Qt::AlignHCenter}},
                                                        Width)));
    // The connection log is one column, ENTRY, with a row for each row of ConProtocolDataset.
    layout.Sections.push_back(ListPage("Connection", Name(QStringLiteral("memoURLConProtocolHeadline")),
                                       "memoURLConProtocolDescription",
                                       ReportColumnList(QStringLiteral("ConProtocolDataset"),
                                                        {{Name(QStringLiteral("memoProtocolEntry")),
                                                          QStringLiteral("ENTRY")}},
                                                        Width)));
    return layout;
}
