#pragma once
// The report layout: a declarative description of a report that the report
// engine (uReportEngine.h) turns into prepared pages (uReportPages.h).
//
// A layout is a list of sections. Each section starts on a new sheet and may
// run over several; the engine breaks to a new sheet whenever the next band
// does not fit, and prints the page header and footer bands on every sheet.
//
//   TReportLayout
//     PageSize, Margins                A4 portrait, 10 mm all round by default
//     PageHeader, PageFooter           bands printed on every sheet of a section
//                                      whose ShowPageHeader / ShowPageFooter is set
//     Datasets                         named tables that texts and lists read
//     Sections[]
//       Blocks[]                       stacked from the top of the body area:
//         TReportBand                  a fixed group of items ("title block")
//         TReportList                  header row + one row band per record
//         page break                   continue on a new sheet
//       LeaveOutWhenEmpty              drop the section when every list in it
//                                      has no rows
//
// Coordinates are layout units (96 per inch). Item positions are relative to
// the band's top left corner, which lies on the left margin.
//
// Texts may contain references in square brackets, filled in while the report
// is prepared:
//   [Page#]            the sheet's number (counted from 1 over the whole report)
//   [TotalPages#]      the number of sheets of the whole report
//   [Date] [Time]      today, in the user's short date / time format
//   [Dataset."FIELD"]  field FIELD of Dataset: the current record inside a
//                      list's row band, otherwise the dataset's first record
//                      (empty when it has none)
//   [Name]             anything else: asked of the layout's resolver
// The resolver (TReportValueResolver) gets the name exactly as written and
// returns true when it knows it. A name nobody knows prints empty and is
// listed in TPreparedReport::UnresolvedNames. Values are inserted as they
// are; brackets inside a value are not looked at again. Set Expand = false
// on an item whose text must print exactly as written.
//
// Example, a list page with a headline and a two-column list:
//
//   TReportSection s;
//   s.Name = "HTTP4XX";
//   s.LeaveOutWhenEmpty = true;
//   s.Blocks.push_back(ReportHeadlineBlock("[memoHTTPStatus4XXHeadline]", "[memoHTTPStatus4XXDescription]"));
//   s.Blocks.push_back(ReportColumnList("HTTPStatus4XXQueryDataSet",
//       {{"[memoHTTPStatus4XXURLHeader]", "URL", 539},
//        {"[memoHTTPStatus4XXStatusHeader]", "HTTPSTATUS", 0, Qt::AlignHCenter}}));
//   layout.Sections.push_back(s);

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <variant>
#include <vector>

// ---------------------------------------------------------------- data

// A named table of text values that the layout reads. Implement it over any
// source; TReportTable below keeps its rows in memory.
class TReportDataset
{
public:
    virtual ~TReportDataset() = default;
    virtual int RowCount() const = 0;
    // The value of field in row (0-based); empty for an unknown field or row.
    // Field names are compared without regard to letter case.
    virtual QString FieldValue(int row, const QString &field) const = 0;
    // Rows the data had beyond those kept (a long list is cut short): a list
    // of the dataset ends with a line that says how many.
    virtual qint64 MoreRows() const { return 0; }
};

class TReportTable : public TReportDataset
{
public:
    explicit TReportTable(QStringList fields = {});
    // Values in the order of the fields; missing values are empty.
    void AddRow(const QStringList &values);
    int RowCount() const override;
    QString FieldValue(int row, const QString &field) const override;
    const QStringList &Fields() const { return FFields; }
    qint64 MoreRows() const override { return FMoreRows; }
    void SetMoreRows(qint64 rows) { FMoreRows = rows; }

private:
    QStringList FFields;
    std::vector<QStringList> FRows;
    qint64 FMoreRows = 0;
};

// Fills Value for a named value of a layout; returns false when it does not
// know the name.
using TReportValueResolver = std::function<bool(const QString &name, QString &value)>;

// ---------------------------------------------------------------- items

struct TReportFont
{
    QString Family = QStringLiteral("Arial");
    double PointSize = 11; // points (1/72 inch)
    bool Bold = false;
    bool Italic = false;
};

// The font sizes the program's reports use.
TReportFont ReportFont(double pointSize, bool bold = false);

struct TReportPieSlice
{
    QString Caption;
    double Value = 0;
};


enum TReportItemKind { rikText, rikLine, rikRect, rikPicture, rikPieChart, rikDrawing };

// One thing placed in a band.
struct TReportItem
{
    TReportItemKind Kind = rikText;
    // Position and size relative to the band. For a text, Rect.height() is the
    // least height; with Stretch the item grows to fit its text.
    QRectF Rect;

    // rikText: the text (with references), its font, colour and alignment.
    // Qt::AlignJustify justifies every line but the last of a paragraph.
    // Text wraps at word boundaries (and inside words longer than the
    // item's width). Padding is left free inside Rect on every side.
    QString Text;
    TReportFont Font;
    QColor Color = Qt::black;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignTop;
    double Padding = 0;
    bool Stretch = false;
    bool WordWrap = true;
    bool Expand = true;

    // rikText and rikRect: background filled behind the item (none when
    // invalid). FillBandHeight makes the item as high as the band once the
    // band's stretching items have grown (cell backgrounds, frames).
    QColor Background;
    bool FillBandHeight = false;

    // rikLine: from Rect.topLeft() to Rect.bottomRight(), LineWidth thick.
    // rikRect: outlined with LineColor when LineWidth is above 0.
    QColor LineColor = Qt::black;
    double LineWidth = 1;

    // rikPicture: scaled into Rect keeping its proportions, centred.
    QImage Picture;

    // rikPieChart: slices taken from a dataset (label field, value field; the
    // current record's dataset rows are not used: every row is a slice), or
    // given directly in Slices when ChartDataset is empty. Title may hold references.
    QString ChartDataset;
    QString ChartLabelField;
    QString ChartValueField;
    std::vector<TReportPieSlice> Slices;

    // rikDrawing: code of its own draws into Rect (coordinates of the
    // painter are those of the item, origin at its top left).
    std::function<void(QPainter &painter, const QSizeF &size)> Draw;
};

// Item makers for the common cases.
TReportItem ReportText(const QRectF &rect, const QString &text, const TReportFont &font = {},
                       Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
TReportItem ReportLine(const QPointF &from, const QPointF &to, const QColor &color, double width);
TReportItem ReportRect(const QRectF &rect, const QColor &background);
TReportItem ReportPicture(const QRectF &rect, const QImage &picture);
TReportItem ReportPieChart(const QRectF &rect, const QString &dataset, const QString &labelField, const QString &valueField);

// ---------------------------------------------------------------- blocks

// A group of items printed as one piece; it grows with its stretching texts.
// A band that does not fit on the rest of a sheet starts the next sheet; a
// band taller than a whole sheet is split between lines of text.
struct TReportBand
{
    double Height = 0;
    std::vector<TReportItem> Items;
    // Printed only when this is true after references are filled in; empty
    // means always. The text is expanded and compared with "0", "" and
    // "false" (those hide the band), e.g. "[memoPageRankVisible]".
    QString PrintCondition;
    // Printed at the bottom of the sheet's body area instead of below the
    // band before it (e.g. a note at the foot of a title page); a new sheet
    // when the rest of the sheet is too short.
    bool AtPageBottom = false;
};

// A master list: HeaderRow above the first record and again at the top of
// every further sheet the list runs onto, then Row once per record of Dataset
// (up to MaxRows when that is 0 or more). Inside Row, [Dataset."FIELD"]
// reads the current record; [Line#] is the record's number, from 1. Rows whose
// number is odd get OddRowColor behind them (none when invalid).
struct TReportList
{
    QString Dataset;
    TReportBand HeaderRow;
    TReportBand Row;
    int MaxRows = -1;
    QColor OddRowColor = QColor(0xDB, 0xDB, 0xDB);
    // When false the list counts as having rows even when its dataset is
    // empty (so that a section with LeaveOutWhenEmpty still prints).
    bool CountsForEmptyCheck = true;
};

struct TReportPageBreak
{
};

using TReportBlock = std::variant<TReportBand, TReportList, TReportPageBreak>;

// One section: starts a new sheet.
struct TReportSection
{
    QString Name;
    std::vector<TReportBlock> Blocks;
    bool ShowPageHeader = true;
    bool ShowPageFooter = true;
    // Leave the section out when it holds lists and every one of them is
    // empty (lists with CountsForEmptyCheck false never are).
    bool LeaveOutWhenEmpty = true;
};

struct TReportLayout
{
    QString Title;
    QSizeF PageSize;       // invalid: A4 portrait
    double Margin = -1;    // below 0: 10 mm
    TReportBand PageHeader;
    TReportBand PageFooter;
    std::map<QString, std::shared_ptr<const TReportDataset>> Datasets;
    std::vector<TReportSection> Sections;
    TReportValueResolver Resolver;

    // The body area's width: paper width less both margins.
    double BodyWidth() const;
};

// ---------------------------------------------------------------- builders
// The pieces that every report of the program shares (colours, fonts, the
// list look); the report layouts are built from these.

// The program's report colours.
QColor ReportAccentColor();     // lines: #FF7200
QColor ReportHeaderRowColor();  // list header rows: #FE7200
QColor ReportOddRowColor();     // #DBDBDB

// A column of a list made by ReportColumnList.
struct TReportColumn
{
    QString Header;                 // text of the header cell (with references)
    QString Field;                  // field of the list's dataset shown in the cell
    double Width = 0;               // 0: the rest of the width, shared by all such columns
    Qt::Alignment Alignment = Qt::AlignLeft;
};

// A list with a bold header row (26 units high, on the header row colour) and
// rows 18 units high that grow with their text, alternating row colours,
// the font 11 points, over the width given (the body width by default).
TReportList ReportColumnList(const QString &dataset, const std::vector<TReportColumn> &columns, double width = 718,
                             int maxRows = -1);

// One line of a label/value section: the label at labelX, the value from
// valueX to the right edge, 20 units high, the value growing with its text.
TReportBand ReportLabelValueBand(const QString &label, const QString &value, double labelX = 50, double valueX = 225,
                                 double width = 718);

// A section heading: bold 15 text with an accent line beneath it.
TReportBand ReportSectionHeading(const QString &heading, double width = 718);

// Headline block of a list page: a thin accent line, the headline (bold 15)
// and beneath it, indented, the description (up to about four lines, 640
// units wide, growing when longer).
TReportBand ReportHeadlineBlock(const QString &headline, const QString &description, double width = 718);
