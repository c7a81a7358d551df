/*
 * Builds one complete TReportLayout that the report tests print: in-memory tables are stored by
 * name in Datasets, and band items reach their cells through bracketed placeholders such as
 * [Dataset."FIELD"]. The Resolver lambda supplies the bracketed names that are not dataset fields.
 * Sections are appended in print order, and each section's Blocks run top to bottom. The page
 * header and footer are shared by every section unless the section turns them off. Call Layout()
 * once per report, because each call builds new tables and a new layout.
 */
#pragma once
// A sample report built with the engine the way the program's reports are:
// a title page without header, an information page with label/value lines
// and a pie chart, a list long enough to run over several sheets (with rows
// of several lines), a list page whose list is empty (left out), a list page
// that prints with an empty list, and a text of one row taller than a sheet.

#include "reports/uReportLayout.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace SampleReport {

// Rows of the long list; every seventh one has a text of three lines.
constexpr int LongListRows = 120;
// Lines of the text that is taller than a sheet.
constexpr int LongTextLines = 90;

// Pads the row to three digits, so row 7 gives page-007.html and row 120 gives page-120.html.
// Every URL of the long list therefore has the same width, and the URLs sort by row as text.
inline QString LongListURL(int row)
{
    return QStringLiteral("http://127.0.0.1/page-%1.html").arg(row, 3, 10, QLatin1Char('0'));
}

inline QString LongTextLine(int line)
{
    return QStringLiteral("Disallow: /private-%1/").arg(line, 2, 10, QLatin1Char('0'));
}

// The transparent fill leaves the corners outside the disc see-through. With no pen, the 56-pixel
// disc inset by 4 pixels is drawn by its brush alone.
inline QImage Logo()
{
    QImage logo(64, 64, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xFF, 0x72, 0x00));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(4, 4, 56, 56));
    return logo;
}

// w is the body width, and every horizontal position below is derived from it, so the layout
// follows a change of page size or margins.
inline TReportLayout Layout()
{
    TReportLayout layout;
    layout.Title = QStringLiteral("Sample report");
    const double w = layout.BodyWidth();

    // The single domain row carries the 90 robots lines joined by newlines into one cell. That
    // cell is what makes the RobotsTXT row taller than a sheet.
    auto domain = std::make_shared<TReportTable>(QStringList{"DOMAINURL", "ANALYSISDATE", "ROBOTSTXT"});
    QStringList robots;
    for (int i = 1; i <= LongTextLines; ++i)
        robots << LongTextLine(i);
    domain->AddRow({"http://127.0.0.1:8080/", "12.05.2016 10:11:12", robots.join('\n')});
    layout.Datasets["DomainDataQueryDataset"] = domain;

    auto urls = std::make_shared<TReportTable>(QStringList{"URL", "HTTPSTATUS", "TITLE"});
    for (int i = 1; i <= LongListRows; ++i) {
        // Every seventh row gets a title that wraps: rows 7, 14, …, 119, which is 17 of the 120.
        // All the other rows get a one-line "Page n".
        const QString title = i % 7 == 0 ? QStringLiteral("A long title that takes several lines in its cell because it "
                                                          "goes on and on about page %1 and what it holds")
                                                 .arg(i)
                                           : QStringLiteral("Page %1").arg(i);
        // HTTPSTATUS cycles through 201, 202, 200: i = 1 gives 201, i = 3 gives 200.
        urls->AddRow({LongListURL(i), QString::number(200 + i % 3), title});
    }
    layout.Datasets["URLDataset"] = urls;
    // Both tables have columns but no rows. EmptyDataset feeds the section that is left out, and
    // KeywordsDataset feeds the section that prints anyway.
    layout.Datasets["EmptyDataset"] = std::make_shared<TReportTable>(QStringList{"URL"});
    layout.Datasets["KeywordsDataset"] = std::make_shared<TReportTable>(QStringList{"KEYWORD", "USAGECOUNT"});
    auto linkage = std::make_shared<TReportTable>(QStringList{"LINKTYPE", "LINKCOUNT"});
    linkage->AddRow({"Internal links", "70"});
    linkage->AddRow({"External links", "30"});
    layout.Datasets["GlobalLinkageDataset"] = linkage;

    // Sets value only for the four names it knows and returns true for them. For any other name it
    // returns false and leaves value as it was.
    layout.Resolver = [](const QString &name, QString &value) {
        if (name == QLatin1String("ofpages"))
            value = QStringLiteral("of");
        else if (name == QLatin1String("ReportCreatedWith"))
            value = QStringLiteral("Varnholt Quillet");
        else if (name == QLatin1String("ReportKindName"))
            value = QStringLiteral("Sample Report");
        else if (name == QLatin1String("memoReportInfo"))
            value = QStringLiteral("This report was made by the engine's own tests. It shows every kind of band the "
                                   "reports of the program use, and this text is justified across the width of its "
                                   "box so that both edges line up, except for the last line of the paragraph.");
        else
            return false;
        return true;
    };

    // Page frame.
    layout.PageHeader.Height = 28;
    // The left half shows the domain's URL, and [Date] is right-aligned in the right half. Both
    // boxes are 20 high, so the accent line at y 22 sits below them inside the 28-high header.
    layout.PageHeader.Items.push_back(ReportText(QRectF(0, 0, w / 2, 20), "[DomainDataQueryDataset.\"DOMAINURL\"]"));
    layout.PageHeader.Items.push_back(ReportText(QRectF(w / 2, 0, w / 2, 20), "[Date]", {}, Qt::AlignRight | Qt::AlignTop));
    layout.PageHeader.Items.push_back(ReportLine(QPointF(0, 22), QPointF(w, 22), ReportAccentColor(), 2));
    layout.PageFooter.Height = 26;
    layout.PageFooter.Items.push_back(ReportLine(QPointF(0, 2), QPointF(w, 2), ReportAccentColor(), 2));
    layout.PageFooter.Items.push_back(ReportText(QRectF(0, 6, 240, 20), "www.example.com"));
    // The middle box starts where the left 240-wide box ends and stops 240 before the right edge,
    // so its width is w − 480.
    layout.PageFooter.Items.push_back(ReportText(QRectF(240, 6, w - 480, 20), "[ReportCreatedWith]", {}, Qt::AlignHCenter | Qt::AlignTop));
    // [ofpages] comes from the Resolver as "of", so the footer reads, for example, "3 of 9".
    layout.PageFooter.Items.push_back(
        ReportText(QRectF(w - 240, 6, 240, 20), "[Page#] [ofpages] [TotalPages#]", {}, Qt::AlignRight | Qt::AlignTop));

    // Title page: no header.
    TReportSection title;
    title.Name = "Title";
    // The title sheet is printed without the page header. Its footer is left as it is.
    title.ShowPageHeader = false;
    TReportBand titleBand;
    titleBand.Height = 520;
    // The 64-pixel logo is drawn into a 256-square box centred at x = (w − 256) / 2.
    titleBand.Items.push_back(ReportPicture(QRectF((w - 256) / 2, 60, 256, 256), Logo()));
    // The three 30-high lines start 36 apart, at y 360, 396 and 432. The last ends at 462, inside
    // the band's height of 520.
    for (int i = 0; i < 3; ++i) {
        static const char *const lines[] = {"[ReportKindName]", "[DomainDataQueryDataset.\"DOMAINURL\"]",
                                            "[DomainDataQueryDataset.\"ANALYSISDATE\"]"};
        titleBand.Items.push_back(ReportText(QRectF(0, 360 + i * 36, w, 30), lines[i], ReportFont(19, true), Qt::AlignHCenter | Qt::AlignTop));
    }
    title.Blocks.push_back(titleBand);
    TReportBand info;
    info.Height = 150;
    info.AtPageBottom = true;
    info.Items.push_back(ReportRect(QRectF(40, 0, 50, 50), QColor(0x30, 0x60, 0xC0)));
    // The justified text box starts 110 in, leaving room for the 50-wide square at x 40. Its
    // height of 150 equals the band's.
    info.Items.push_back(ReportText(QRectF(110, 0, 565, 150), "[memoReportInfo]", ReportFont(13), Qt::AlignJustify | Qt::AlignTop));
    title.Blocks.push_back(info);
    layout.Sections.push_back(title);

    // Information page with a chart.
    TReportSection general;
    general.Name = "GlobalInfo1";
    general.Blocks.push_back(ReportSectionHeading("Link distribution"));
    general.Blocks.push_back(ReportLabelValueBand("Internal links", "70 URL's"));
    general.Blocks.push_back(ReportLabelValueBand("External links", "30 URL's"));
    TReportBand chart;
    chart.Height = 335;
    // The 641 × 325 chart is centred horizontally and starts at y 5. It ends at 330, within the
    // band's height of 335.
    chart.Items.push_back(ReportPieChart(QRectF((w - 641) / 2, 5, 641, 325), "GlobalLinkageDataset", "LINKTYPE", "LINKCOUNT"));
    general.Blocks.push_back(chart);
    layout.Sections.push_back(general);

    // A list over several sheets.
    TReportSection list;
    list.Name = "URLs";
    list.Blocks.push_back(ReportHeadlineBlock("URL's of the site", "Every URL of the sample with its status and title."));
    list.Blocks.push_back(ReportColumnList("URLDataset", {{"URL", "URL", 300}, {"Title", "TITLE", 0}, {"HTTP status code", "HTTPSTATUS", 140, Qt::AlignHCenter}}));
    layout.Sections.push_back(list);

    // Left out: its only list is empty.
    TReportSection empty;
    empty.Name = "NoTitle";
    empty.Blocks.push_back(ReportHeadlineBlock("URL's with no Title Tag", "Never printed."));
    empty.Blocks.push_back(ReportColumnList("EmptyDataset", {{"URL", "URL", 0}}));
    layout.Sections.push_back(empty);

    // Printed although empty.
    TReportSection keywords;
    keywords.Name = "KeywordUsage";
    keywords.Blocks.push_back(ReportHeadlineBlock("Keywords of the Domain sorted by usage count", "No keywords on this site."));
    TReportList keywordList = ReportColumnList("KeywordsDataset", {{"URL", "KEYWORD", 0}, {"Usage count", "USAGECOUNT", 165, Qt::AlignHCenter}});
    // With this flag off, the empty keyword list does not take part in the emptiness check, so its
    // section still prints. The NoTitle section above is left out because its only list is empty.
    keywordList.CountsForEmptyCheck = false;
    keywords.Blocks.push_back(keywordList);
    layout.Sections.push_back(keywords);

    // One row taller than a sheet.
    TReportSection robotsTxt;
    robotsTxt.Name = "RobotsTXT";
    robotsTxt.Blocks.push_back(ReportHeadlineBlock("Robots.txt", "The robots.txt file of the site."));
    // A second table is built from the domain table and stored under its own name. The robots list
    // reads RobotsDataset, while the header and title items still read DomainDataQueryDataset.
    auto domainOnly = std::make_shared<TReportTable>(*domain);
    layout.Datasets["RobotsDataset"] = domainOnly;
    robotsTxt.Blocks.push_back(ReportColumnList("RobotsDataset", {{"Content", "ROBOTSTXT", 0}}));
    layout.Sections.push_back(robotsTxt);
    return layout;
}

} // namespace SampleReport
