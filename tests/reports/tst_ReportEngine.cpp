// The report engine: pages, page frame, lists over several sheets, rows that
// grow, alternating row colours, empty list pages left out, text taller than
// a sheet, named values, and the errors of a faulty layout.

#include "reports/uReportEngine.h"
#include "uSampleReport.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One drawn text of a page and the point it is drawn at, taken from the page's operations.
struct TText
{
    QString Text;
    QPointF Position;
};

// Collects a page's text operations in drawing order and skips fills, paths and images. The tests
// rely on this order when they read list rows one after another.
std::vector<TText> Texts(const TReportPage &page)
{
    std::vector<TText> texts;
    for (const TReportOp &op : page.Ops)
        if (op.Kind == rokText)
            texts.push_back({op.Text, op.Position});
    return texts;
}

// True only if some text operation matches the whole text exactly. A text that merely contains it
// does not count.
bool HasText(const TReportPage &page, const QString &text)
{
    const auto texts = Texts(page);
    return std::any_of(texts.begin(), texts.end(), [&](const TText &t) { return t.Text == text; });
}

// The page margin in report units, 10 mm times the units-per-millimetre factor. Header and footer
// positions below are measured from it.
const double Margin = 10.0 * ReportUnitsPerMM;

// Prepares the sample report once for the whole suite, because the tests here only read it.
class ReportEngineTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Report is created here and deleted in TearDownTestSuite. Each test dereferences it, so
        // the tests cannot run without this set-up.
        Report = new TPreparedReport(PrepareReport(SampleReport::Layout()));
        // Pictures of the pages to look at.
        const QString folder = QStringLiteral(QUILLET_SCREENSHOT_DIR);
        QDir().mkpath(folder);
        // Writes one picture per page, numbered from 1: page index 0 becomes report-sample-1.png.
        for (int i = 0; i < int(Report->Pages.size()); ++i)
            RenderReportPage(*Report, i, 794).save(QStringLiteral("%1/report-sample-%2.png").arg(folder).arg(i + 1));
    }
    static void TearDownTestSuite()
    {
        delete Report;
        Report = nullptr;
    }
    // Shared by every test of the fixture. It is owned by the suite's set-up and tear-down.
    static TPreparedReport *Report;
};

TPreparedReport *ReportEngineTest::Report = nullptr;

TEST_F(ReportEngineTest, EveryPageHasTheFooterWithItsNumberAndEveryPageButTheTitleTheHeader)
{
    const TPreparedReport &r = *Report;
    const int total = int(r.Pages.size());
    // Title, information, at least two list sheets, keywords, two robots.txt sheets.
    ASSERT_GE(total, 7);
    // The footer band starts 26 units above the bottom margin. Any text drawn lower than this
    // belongs to the footer.
    const double footerTop = r.PageSize.height() - Margin - 26;
    for (int i = 0; i < total; ++i) {
        const TReportPage &page = r.Pages[size_t(i)];
        // The footer counts pages from 1, for example "3 of 9" on the third page of nine.
        const QString pageOf = QStringLiteral("%1 of %2").arg(i + 1).arg(total);
        const auto texts = Texts(page);
        const auto footer = std::find_if(texts.begin(), texts.end(), [&](const TText &t) { return t.Text == pageOf; });
        ASSERT_NE(footer, texts.end()) << "page " << i + 1;
        // The page number must lie inside the footer band, not merely somewhere on the page.
        EXPECT_GT(footer->Position.y(), footerTop) << "page " << i + 1;
        EXPECT_TRUE(HasText(page, "Varnholt Quillet")) << "page " << i + 1;
        // The header: the site URL at the very top of the sheet.
        const bool header = std::any_of(texts.begin(), texts.end(), [](const TText &t) {
            return t.Text == QLatin1String("http://127.0.0.1:8080/") && t.Position.y() < Margin + 22;
        });
        // The title page, index 0, has no header. Every other page must draw the site URL within
        // 22 units below the top margin.
        EXPECT_EQ(header, i > 0) << "page " << i + 1;
        // Nothing of the body runs into the footer.
        for (const TText &t : texts) {
            // Below the footer line only the footer's three texts may appear. Any other text there
            // means the body ran into the footer.
            if (t.Position.y() > footerTop) {
                EXPECT_TRUE(t.Text == pageOf || t.Text == "Varnholt Quillet" || t.Text == "www.example.com") << t.Text.toStdString();
            }
        }
    }
    // Every bracketed name in the sample layout must have been resolved.
    EXPECT_TRUE(r.UnresolvedNames.isEmpty()) << r.UnresolvedNames.join(", ").toStdString();
}

TEST_F(ReportEngineTest, LongListRunsOverSheetsWithItsHeaderRowOnEachAndShadedOddRows)
{
    std::vector<QString> urls;
    int listSheets = 0;
    for (const TReportPage &page : Report->Pages) {
        const auto texts = Texts(page);
        // The sheet's list rows, recognised by their URL prefix. A sheet without any is not a list
        // sheet and is skipped.
        std::vector<TText> rows;
        for (const TText &t : texts)
            if (t.Text.startsWith("http://127.0.0.1/page-"))
                rows.push_back(t);
        if (rows.empty())
            continue;
        ++listSheets;
        // The header row sits above the sheet's first record.
        const auto header = std::find_if(texts.begin(), texts.end(), [](const TText &t) { return t.Text == "HTTP status code"; });
        ASSERT_NE(header, texts.end());
        EXPECT_LT(header->Position.y(), rows.front().Position.y());
        for (const TText &row : rows) {
            urls.push_back(row.Text);
            // The prefix matched above is 22 characters long, so mid(22, 3) takes the three
            // characters after it as the row number.
            const int number = row.Text.mid(22, 3).toInt();
            // Shaded exactly when the row's number is odd.
            const bool shaded = std::any_of(page.Ops.begin(), page.Ops.end(), [&](const TReportOp &op) {
                return op.Kind == rokFillRect && op.Color == ReportOddRowColor() && op.Rect.top() < row.Position.y()
                       && op.Rect.bottom() > row.Position.y();
            });
            EXPECT_EQ(shaded, number % 2 == 1) << row.Text.toStdString();
        }
    }
    // The list must really span at least two sheets. Otherwise the repeated header and the row
    // order across a break go untested.
    EXPECT_GE(listSheets, 2);
    ASSERT_EQ(int(urls.size()), SampleReport::LongListRows);
    // Rows are gathered across sheets in page order, so this also shows that no row is lost or
    // repeated at a sheet break.
    for (int i = 0; i < SampleReport::LongListRows; ++i)
        EXPECT_EQ(urls[size_t(i)], SampleReport::LongListURL(i + 1));
}

TEST_F(ReportEngineTest, RowsGrowWithTheirTextAndTheNextRowStartsBelow)
{
    for (const TReportPage &page : Report->Pages) {
        const auto texts = Texts(page);
        for (size_t i = 0; i < texts.size(); ++i) {
            // Row 7's URL is the anchor. Its title column lies between 250 and 450 units to the
            // right of it.
            if (texts[i].Text != SampleReport::LongListURL(7))
                continue;
            // The title of row 7 takes several lines, all above row 8.
            double lastTitleLine = 0;
            int titleLines = 0;
            // A title line is a text at or below the URL (0.5 units of tolerance), inside the
            // title column, not a date starting with "20", not a page footer, and less than 80
            // units below the URL.
            for (const TText &t : texts)
                if (t.Position.y() >= texts[i].Position.y() - 0.5 && t.Position.x() > texts[i].Position.x() + 250
                    && t.Position.x() < texts[i].Position.x() + 450 && !t.Text.startsWith("20") && !t.Text.startsWith("Page ")) {
                    if (t.Position.y() < texts[i].Position.y() + 80) {
                        ++titleLines;
                        lastTitleLine = std::max(lastTitleLine, t.Position.y());
                    }
                }
            // The title has to wrap, so that the row grows taller than a single line.
            EXPECT_GE(titleLines, 2);
            const auto next = std::find_if(texts.begin(), texts.end(), [](const TText &t) { return t.Text == SampleReport::LongListURL(8); });
            ASSERT_NE(next, texts.end());
            // Row 8 must begin more than 10 units below row 7's last title line. That shows the
            // row height followed its wrapped text.
            EXPECT_GT(next->Position.y(), lastTitleLine + 10);
            // Only the first page that holds row 7 is checked.
            return;
        }
    }
    // Reached only when no page holds row 7's URL.
    FAIL() << "row 7 not found";
}

TEST_F(ReportEngineTest, EmptyListPageIsLeftOutUnlessItPrintsWhenEmpty)
{
    bool keywordPage = false;
    for (const TReportPage &page : Report->Pages) {
        // This list is empty and does not print when empty, so its page must not appear at all.
        EXPECT_FALSE(HasText(page, "URL's with no Title Tag"));
        if (HasText(page, "Keywords of the Domain sorted by usage count")) {
            keywordPage = true;
            // The keywords list also has no rows, yet its page prints, header row included.
            EXPECT_TRUE(HasText(page, "Usage count")) << "the header row prints over the empty list";
        }
    }
    // The keywords page must exist at all.
    EXPECT_TRUE(keywordPage);
}

TEST_F(ReportEngineTest, TextTallerThanASheetIsSplitBetweenLinesAndKeepsEveryLine)
{
    std::vector<QString> lines;
    int sheets = 0;
    for (const TReportPage &page : Report->Pages) {
        bool any = false;
        for (const TText &t : Texts(page))
            if (t.Text.startsWith("Disallow: /private-")) {
                lines.push_back(t.Text);
                any = true;
            }
        // Counts the sheets that hold at least one of these lines.
        sheets += any;
    }
    EXPECT_GE(sheets, 2);
    // Every line appears once and in order, so the split between sheets neither drops nor repeats
    // a line.
    ASSERT_EQ(int(lines.size()), SampleReport::LongTextLines);
    for (int i = 0; i < SampleReport::LongTextLines; ++i)
        EXPECT_EQ(lines[size_t(i)], SampleReport::LongTextLine(i + 1));
}

TEST_F(ReportEngineTest, TitlePageHasItsLinesAndTheInformationTextAtTheFoot)
{
    const TReportPage &title = Report->Pages.front();
    EXPECT_TRUE(HasText(title, "Sample Report"));
    EXPECT_TRUE(HasText(title, "12.05.2016 10:11:12"));
    // The justified information text sits low on the page, its words one by one.
    const auto texts = Texts(title);
    // Justified text is drawn word by word, so the single word "justified" is a text operation of
    // its own.
    const auto justified = std::find_if(texts.begin(), texts.end(), [](const TText &t) { return t.Text == "justified"; });
    ASSERT_NE(justified, texts.end());
    // Its position must lie in the lowest quarter of the page.
    EXPECT_GT(justified->Position.y(), Report->PageSize.height() * 0.75);
    // The chart of the next page is drawn as shapes and its captions as text.
    const TReportPage &info = Report->Pages[1];
    // The chart is present as path operations, not as a picture.
    EXPECT_TRUE(std::any_of(info.Ops.begin(), info.Ops.end(), [](const TReportOp &op) { return op.Kind == rokPath; }));
    const QString allText = ReportPageText(info);
    // ReportPageText joins all text of the page. The caption shows the share with one decimal
    // place.
    EXPECT_TRUE(allText.contains("Internal links (70.0 %)")) << allText.toStdString();
}

TEST(ReportEngine, NamedValuesFieldsAndConditions)
{
    TReportLayout layout;
    // Dataset D has one row whose value itself contains a bracketed name. Case two shows that such
    // a value is printed as it stands.
    auto data = std::make_shared<TReportTable>(QStringList{"NAME"});
    data->AddRow({"first [Page#]"});
    layout.Datasets["D"] = data;
    layout.Datasets["Empty"] = std::make_shared<TReportTable>(QStringList{"NAME"});
    // Sets value and returns true for the names it knows. For any other name it returns false, so
    // that name stays unresolved.
    layout.Resolver = [](const QString &name, QString &value) {
        if (name == "Known")
            value = "known value";
        else if (name == "Hidden")
            value = "0";
        else
            return false;
        return true;
    };
    struct Case {
        QString text;
        QString printed;
    };
    // An empty dataset's field prints nothing. An unknown name prints nothing and is recorded. An
    // unclosed bracket is kept as it is. [Page#] becomes the page number, 1 here.
    const std::vector<Case> cases = {
        {"[Known]", "known value"},
        {"a [D.\"NAME\"] b", "a first [Page#] b"}, // a value is not expanded again
        {"[D.\"name\"]", "first [Page#]"},         // field names ignore case
        {"[Empty.\"NAME\"]x", "x"},
        {"[Unknown] y", "y"},
        {"open [bracket", "open [bracket"},
        {"page [Page#]", "page 1"},
    };
    TReportSection section;
    // Header and footer are turned off, so the page holds only the texts of the cases.
    section.ShowPageHeader = section.ShowPageFooter = false;
    for (size_t i = 0; i < cases.size(); ++i) {
        TReportBand band;
        band.Height = 20;
        band.Items.push_back(ReportText(QRectF(0, 0, 600, 20), cases[i].text));
        section.Blocks.push_back(band);
    }
    TReportBand hidden;
    hidden.Height = 20;
    // The condition resolves to "0", which keeps the band from printing.
    hidden.PrintCondition = "[Hidden]";
    hidden.Items.push_back(ReportText(QRectF(0, 0, 600, 20), "never printed"));
    section.Blocks.push_back(hidden);
    layout.Sections.push_back(section);
    const TPreparedReport r = PrepareReport(layout);
    // Eight bands of 20 units each must fit on one page.
    ASSERT_EQ(r.Pages.size(), 1u);
    const auto texts = Texts(r.Pages[0]);
    std::vector<QString> printed;
    for (const TText &t : texts)
        printed.push_back(t.Text);
    for (const Case &c : cases)
        EXPECT_NE(std::find(printed.begin(), printed.end(), c.printed), printed.end()) << c.text.toStdString();
    EXPECT_EQ(std::find(printed.begin(), printed.end(), "never printed"), printed.end());
    // Only "Unknown" is reported. Resolved names, dataset fields and [Page#] are not listed.
    EXPECT_EQ(r.UnresolvedNames, QStringList{"Unknown"});
}

TEST(ReportEngine, FaultyLayoutsAreRefused)
{
    TReportLayout noDataset;
    TReportSection s;
    // A list over a dataset that is not in layout.Datasets makes PrepareReport throw EReportError.
    s.Blocks.push_back(ReportColumnList("Missing", {{"URL", "URL", 0}}));
    noDataset.Sections.push_back(s);
    EXPECT_THROW(PrepareReport(noDataset), EReportError);

    TReportLayout chart;
    TReportSection c;
    TReportBand band;
    band.Height = 100;
    TReportPieSlice slice{"one", 1};
    TReportItem pie = ReportPieChart(QRectF(0, 0, 100, 100), QString(), QString(), QString());
    // A single slice with value 1 is enough to prepare a chart.
    pie.Slices = {slice};
    band.Items.push_back(pie);
    c.Blocks.push_back(band);
    chart.Sections.push_back(c);
    // Pie charts need nothing installed: the engine paints them itself.
    EXPECT_NO_THROW(PrepareReport(chart));
}

} // namespace
