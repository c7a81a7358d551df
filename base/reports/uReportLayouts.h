#pragma once
// The program's report layouts, built with the engine's API (uReportLayout.h):
//   DomainReportSpider   the domain report of the main window
//   DomainReport         the same pages with the PageRank content (domain data window)
//   AnalyseReportSpider  the analysis report
//   URLReportSpider      the report of one URL
// and their named-value resolvers AnalyseReportNewGetValue (domain and
// analysis layouts) and URLReportNewGetValue. The layouts read the datasets
// of the report data module (uReportDataModule.h) by the names of its
// queries; the caller puts them into the layout's Datasets.
//
// Every text is made in the language loaded when the layout is built: labels
// and headlines from the text table (context "uReportLayouts"), descriptions
// and the title page's information from the translation database (through
// Translation). Widgets-free.

#include "reports/uReportLayout.h"

#include <QImage>
#include <QString>

#include <functional>

// The pictures and the web address printed on every report.
struct TReportDecoration
{
    QImage AppLogoQuillet; // title page logo of this program's crawls
    QImage AppLogoCorvane; // ... of crawls made by the sibling product
    QImage InfoIcon;       // beside the title page's information text
    QString MakerAddress;  // the text in every footer (ReportFooterText); empty: none
};

// What the resolvers answer besides the datasets.
struct TReportLayoutValues
{
    int ReportGeneratorMode = 3; // 1 domain, 2 URL, 3 analysis report
    int AnalyserMode = 1;        // of the reported crawl (TReportAnalyserMode)
    qint64 TempNeededSeconds = 0; // crawl seconds; in the URL report the URL's analysis time in ms
    int ReportPageRankTopX = 100;
    // The long text of a translation key; empty when unknown.
    std::function<QString(const QString &TextID)> Translation;
};

// The resolvers: set Value for a name the layouts use and return true.
bool AnalyseReportNewGetValue(const TReportLayoutValues &values, const QString &VarName, QString &Value);
bool URLReportNewGetValue(const TReportLayoutValues &values, const QString &VarName, QString &Value);

TReportLayout DomainReportSpider(const TReportLayoutValues &values, const TReportDecoration &decoration);
TReportLayout DomainReport(const TReportLayoutValues &values, const TReportDecoration &decoration);
TReportLayout AnalyseReportSpider(const TReportLayoutValues &values, const TReportDecoration &decoration);
TReportLayout URLReportSpider(const TReportLayoutValues &values, const TReportDecoration &decoration);

// The names both resolvers know and the texts of the page frame; for the
// layouts' own files.
namespace ReportLayoutParts {
// "[Page#] [ofpages] [TotalPages#]", [ReportCreatedWith], the site URL, the date.
void AddPageFrame(TReportLayout &layout, const TReportDecoration &decoration);
// The title page: logo, three centred lines and, when infoText is not empty,
// the information icon with the text at the foot of the page.
TReportSection TitlePage(const TReportDecoration &decoration, int analyserMode, const QStringList &lines,
                         const QString &infoText);
// Names that both resolvers answer the same way (ReportKindName, ofpages,
// ReportCreatedWith); false for any other name.
bool CommonValue(const TReportLayoutValues &values, const QString &name, QString &value);
} // namespace ReportLayoutParts
