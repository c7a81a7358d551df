/*
 * Implements the in-memory dataset, the item makers and the shared list, label/value and heading
 * bands of the report layout. The makers only fill TReportItem fields. ReportColumnList and the
 * band builders combine those items with fixed heights and the program's colours. The report
 * layouts stack the results into sections, which the engine later expands and splits into sheets.
 */
#include "reports/uReportLayout.h"

#include "reports/uReportPages.h"

TReportTable::TReportTable(QStringList fields) : FFields(std::move(fields)) {}

void TReportTable::AddRow(const QStringList &values)
{
    FRows.push_back(values);
}

int TReportTable::RowCount() const
{
    return int(FRows.size());
}

QString TReportTable::FieldValue(int row, const QString &field) const
{
    // A row out of range gives an empty value. The field is found by a linear, case-insensitive
    // search over the field names, and the first match wins; value() gives empty when the row
    // holds fewer values than there are fields.
    if (row < 0 || row >= int(FRows.size()))
        return {};
    for (qsizetype column = 0; column < FFields.size(); ++column)
        if (FFields[column].compare(field, Qt::CaseInsensitive) == 0)
            return FRows[size_t(row)].value(column);
    return {};
}

TReportFont ReportFont(double pointSize, bool bold)
{
    TReportFont font;
    font.PointSize = pointSize;
    font.Bold = bold;
    return font;
}

TReportItem ReportText(const QRectF &rect, const QString &text, const TReportFont &font, Qt::Alignment alignment)
{
    TReportItem item;
    item.Kind = rikText;
    item.Rect = rect;
    item.Text = text;
    item.Font = font;
    item.Alignment = alignment;
    return item;
}

TReportItem ReportLine(const QPointF &from, const QPointF &to, const QColor &color, double width)
{
    TReportItem item;
    item.Kind = rikLine;
    // QRectF(from, to) keeps from as the top left and to as the bottom right, so a horizontal line
    // is a rect of zero height.
    item.Rect = QRectF(from, to);
    item.LineColor = color;
    item.LineWidth = width;
    return item;
}

TReportItem ReportRect(const QRectF &rect, const QColor &background)
{
    TReportItem item;
    item.Kind = rikRect;
    item.Rect = rect;
    item.Background = background;
    // Width 0 leaves the rectangle without an outline; only the background is painted.
    item.LineWidth = 0;
    return item;
}

TReportItem ReportPicture(const QRectF &rect, const QImage &picture)
{
    TReportItem item;
    item.Kind = rikPicture;
    item.Rect = rect;
    item.Picture = picture;
    return item;
}

TReportItem ReportPieChart(const QRectF &rect, const QString &dataset, const QString &labelField, const QString &valueField)
{
    TReportItem item;
    item.Kind = rikPieChart;
    item.Rect = rect;
    item.ChartDataset = dataset;
    item.ChartLabelField = labelField;
    item.ChartValueField = valueField;
    return item;
}

double TReportLayout::BodyWidth() const
{
    // An invalid size falls back to A4 and a negative margin to 10 mm. For A4 (210 mm) at 96 units
    // per inch this gives about 794 − 2 × 37.8 ≈ 718, the builders' default width.
    const QSizeF paper = PageSize.isValid() ? PageSize : A4PageSize();
    const double margin = Margin >= 0 ? Margin : 10.0 * ReportUnitsPerMM;
    return paper.width() - 2 * margin;
}

QColor ReportAccentColor()
{
    return QColor(0xFF, 0x72, 0x00);
}

QColor ReportHeaderRowColor()
{
    return QColor(0xFE, 0x72, 0x00);
}

QColor ReportOddRowColor()
{
    return QColor(0xDB, 0xDB, 0xDB);
}

TReportList ReportColumnList(const QString &dataset, const std::vector<TReportColumn> &columns, double width, int maxRows)
{
    // Columns without a width share what the others leave.
    double fixed = 0;
    int flexible = 0;
    for (const TReportColumn &c : columns) {
        if (c.Width > 0)
            fixed += c.Width;
        else
            ++flexible;
    }
    // Example: width 718 with columns of 539 and 0 gives fixed 539, one flexible column and rest
    // 179. When the fixed widths exceed the width, the flexible columns get 0.
    const double rest = flexible > 0 ? std::max(0.0, width - fixed) / flexible : 0;

    TReportList list;
    list.Dataset = dataset;
    list.MaxRows = maxRows;
    list.OddRowColor = ReportOddRowColor();
    list.HeaderRow.Height = 26;
    list.Row.Height = 18;
    TReportItem background = ReportRect(QRectF(0, 0, width, 26), ReportHeaderRowColor());
    // Lets the header background grow with header texts that wrap.
    background.FillBandHeight = true;
    list.HeaderRow.Items.push_back(background);
    double x = 0;
    for (const TReportColumn &c : columns) {
        const double w = c.Width > 0 ? c.Width : rest;
        TReportItem header = ReportText(QRectF(x, 0, w, 26), c.Header, ReportFont(11, true),
                                        (c.Alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
        header.Padding = 3;
        header.Stretch = true;
        list.HeaderRow.Items.push_back(header);
        // Each cell holds a [dataset."field"] reference, which is read from the current record as
        // each row prints.
        TReportItem cell = ReportText(QRectF(x, 0, w, 18), QStringLiteral("[%1.\"%2\"]").arg(dataset, c.Field),
                                      ReportFont(11), (c.Alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
        cell.Padding = 2;
        cell.Stretch = true;
        list.Row.Items.push_back(cell);
        x += w;
    }
    return list;
}

TReportBand ReportLabelValueBand(const QString &label, const QString &value, double labelX, double valueX, double width)
{
    TReportBand band;
    band.Height = 20;
    // The label ends 4 units before valueX, so with the defaults 50 and 225 it is 171 wide and the
    // value 493. max(0) keeps the widths from going negative when valueX lies left of labelX or
    // beyond width.
    band.Items.push_back(ReportText(QRectF(labelX, 0, std::max(0.0, valueX - labelX - 4), 20), label, ReportFont(11)));
    TReportItem v = ReportText(QRectF(valueX, 0, std::max(0.0, width - valueX), 20), value, ReportFont(11));
    v.Stretch = true;
    band.Items.push_back(v);
    // Set after both pushes, so the label grows when its text wraps, not just the value.
    band.Items.front().Stretch = true;
    return band;
}

TReportBand ReportSectionHeading(const QString &heading, double width)
{
    TReportBand band;
    band.Height = 34;
    band.Items.push_back(ReportText(QRectF(0, 6, width, 22), heading, ReportFont(15, true)));
    band.Items.push_back(ReportLine(QPointF(0, 30), QPointF(width, 30), ReportAccentColor(), 2));
    return band;
}

TReportBand ReportHeadlineBlock(const QString &headline, const QString &description, double width)
{
    TReportBand band;
    band.Height = 96;
    band.Items.push_back(ReportLine(QPointF(0, 2), QPointF(width, 2), ReportAccentColor(), 1));
    band.Items.push_back(ReportText(QRectF(0, 8, width, 24), headline, ReportFont(15, true)));
    // Never wider than 640 units; a body narrower than 660 gives it the width less its 20-unit
    // indent.
    TReportItem text = ReportText(QRectF(20, 36, std::min(640.0, width - 20), 54), description, ReportFont(11),
                                  Qt::AlignJustify | Qt::AlignTop);
    text.Stretch = true;
    band.Items.push_back(text);
    return band;
}
