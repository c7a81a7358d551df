/*
 * Turns a report layout into prepared pages. Each band is first drawn at the origin as a list of
 * drawing operations, with the stretches that must not be cut (lines of text, pictures, charts)
 * noted. TPaginator then places the bands on sheets, moving a band to a new sheet or splitting it
 * at a cut that avoids those stretches. Texts in square brackets are filled from the page numbers,
 * the date and time, the current list row, the first row of a named dataset or the layout's
 * Resolver. Page headers and footers are measured once at the start and drawn on each sheet only
 * in Finish, when the number of sheets is known.
 */
#include "reports/uReportEngine.h"
#include "reports/uReportPieChart.h"

#include "reports/uReportRecorder.h"
#include "reports/uReportTexts.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTextLayout>
#include <QTime>

#include <algorithm>

namespace {

// Tolerance in report units for comparing heights and positions, so that rounding alone never
// moves a band to a new sheet or forces a cut.
constexpr double Epsilon = 0.01;

// ---------------------------------------------------------------- references

struct TRowBinding
{
    // Name of the dataset whose field references this row answers; references to other datasets
    // read their first row.
    QString Dataset;
    const TReportDataset *Data = nullptr;
    // Zero-based row; [Line#] shows Row + 1.
    int Row = 0;
};

// What a reference can be resolved against. Unresolved is null when names must not be collected,
// as in the header and footer probe of TPaginator.
struct TContext
{
    const TReportLayout *Layout = nullptr;
    QSet<QString> *Unresolved = nullptr;
    int PageNumber = 0; // 0 while the sheet is not known
    int TotalPages = 0; // 0 while the report is not complete
    const TRowBinding *Row = nullptr;
};

// Null when the layout has no dataset of that name; the dataset stays owned by the layout.
const TReportDataset *FindDataset(const TReportLayout &layout, const QString &name)
{
    const auto it = layout.Datasets.find(name);
    return it == layout.Datasets.end() ? nullptr : it->second.get();
}

// Page# and TotalPages# give an empty text while their counter is 0, and Line# does so outside a
// list row. A reference of the form Name."Field" reads the current row when Name is the bound
// dataset, otherwise row 0 of that dataset; any other form goes to the layout's Resolver. A field
// reference whose dataset is missing never reaches the Resolver. Every name that yields nothing is
// recorded in Unresolved when that set is given.
QString ResolveReference(const QString &ref, const TContext &ctx)
{
    if (ref == QLatin1String("Page#"))
        return ctx.PageNumber > 0 ? QString::number(ctx.PageNumber) : QString();
    if (ref == QLatin1String("TotalPages#"))
        return ctx.TotalPages > 0 ? QString::number(ctx.TotalPages) : QString();
    if (ref == QLatin1String("Date"))
        return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    if (ref == QLatin1String("Time"))
        return QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat);
    if (ref == QLatin1String("Line#"))
        return ctx.Row ? QString::number(ctx.Row->Row + 1) : QString();

    static const QRegularExpression field(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\.\"([^\"]*)\"$"));
    const QRegularExpressionMatch m = field.match(ref);
    if (m.hasMatch()) {
        const QString dataset = m.captured(1);
        if (ctx.Row && ctx.Row->Dataset == dataset)
            return ctx.Row->Data->FieldValue(ctx.Row->Row, m.captured(2));
        if (const TReportDataset *data = FindDataset(*ctx.Layout, dataset))
            return data->FieldValue(0, m.captured(2));
    } else if (ctx.Layout->Resolver) {
        QString value;
        if (ctx.Layout->Resolver(ref, value))
            return value;
    }
    if (ctx.Unresolved)
        ctx.Unresolved->insert(ref);
    return {};
}

// Fills in every [reference]; text without a closing bracket stays as it is.
QString Expand(const QString &text, const TContext &ctx)
{
    // For "Page [Page#] of [TotalPages#]" on sheet 2 of 5 the result is "Page 2 of 5". Brackets do
    // not nest: in "[a[b]" the reference is "a[b", and an unclosed "[a" is copied as it stands.
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open + 1);
        if (open < 0 || close < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, open - i);
        out += ResolveReference(text.mid(open + 1, close - open - 1), ctx);
        i = close + 1;
    }
    return out;
}

// ---------------------------------------------------------------- rendered bands

// A band drawn at the origin, with the stretches that must not be cut when
// the band is split between sheets (lines of text, pictures, charts).
struct TRendered
{
    // Height of the band after stretching; the ops lie between 0 and this height.
    double Height = 0;
    std::vector<TReportOp> Ops;
    // Pairs of top and bottom, in the band's coordinates, that a cut must not pass through.
    std::vector<std::pair<double, double>> Unbreakable;
};

// Moves both points and the rectangle of every op; only a path op also has its path moved.
void Translate(TReportOp &op, const QPointF &by)
{
    op.Position += by;
    op.EndPosition += by;
    op.Rect.translate(by);
    if (op.Kind == rokPath)
        op.Path.translate(by);
}

// 96 units per inch, for measuring text the way it is laid out on the page.
const QPaintDevice *LayoutDevice()
{
    // One measuring device for all layouts, built on first use; text is measured with it at the
    // same resolution as the report units.
    static TReportRecorder device(QSizeF(1, 1));
    return &device;
}

QFont LayoutFont(const TReportFont &f)
{
    QFont font(f.Family);
    font.setPointSizeF(f.PointSize);
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    // No hinting, so widths measured here match those on printers and image exports.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

struct TLaidText
{
    double Height = 0;
    std::vector<TReportOp> Ops; // relative to the text's top left corner
    std::vector<std::pair<double, double>> Lines;
};

// Lays text out in lines of the given width; justified lines become one
// operation per word so that the spacing survives on every device.
TLaidText LayoutText(QString text, const TReportItem &item, double width)
{
    TLaidText result;
    // The three kinds of line end become line separators, which QTextLayout breaks at inside one
    // paragraph. "\r\n" goes first, or it would give two breaks.
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (text.isEmpty())
        return result;

    const QFont font = LayoutFont(item.Font);
    QTextLayout layout(text, font, const_cast<QPaintDevice *>(LayoutDevice()));
    QTextOption option;
    // Breaks a word with no spaces anywhere when it is wider than the line, so only wrapped text
    // stays inside its width.
    option.setWrapMode(item.WordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    const Qt::Alignment horizontal = item.Alignment & Qt::AlignHorizontal_Mask;
    option.setAlignment(horizontal ? horizontal : Qt::AlignLeft);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // At least one unit wide, so an item whose padding exceeds its width still gets lines.
        line.setLineWidth(std::max(1.0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    result.Height = y;

    // Points to report units: a 10-point font at 96 units per inch becomes 10 * 96 / 72 ≈ 13.3.
    const double pixelSize = item.Font.PointSize * ReportUnitsPerInch / 72.0;
    const auto addOp = [&](const QString &piece, double x, double baseline) {
        TReportOp op;
        op.Kind = rokText;
        op.Position = QPointF(x, baseline);
        op.Text = piece;
        op.FontFamily = item.Font.Family;
        op.FontSize = pixelSize;
        op.Bold = item.Font.Bold;
        op.Italic = item.Font.Italic;
        op.Color = item.Color;
        result.Ops.push_back(std::move(op));
    };
    // Justified text is placed word by word below; any other alignment gives one op per line.
    const bool justify = horizontal & Qt::AlignJustify;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        result.Lines.emplace_back(line.y(), line.y() + line.height());
        const double baseline = line.y() + line.ascent();
        const int start = line.textStart();
        const int end = start + line.textLength();
        if (!justify) {
            // Leading spaces are skipped so that x is where the first visible character stands,
            // with the alignment offset that cursorToX includes.
            int first = start;
            while (first < end && text.at(first).isSpace())
                ++first;
            const QString piece = text.mid(first, end - first).trimmed();
            if (!piece.isEmpty())
                addOp(piece, line.cursorToX(first), baseline);
            continue;
        }
        // One operation per word, at the position the justified line gives it.
        int pos = start;
        // Each word is placed at the x the justified line gives it, so the stretched spaces
        // survive on any device.
        while (pos < end) {
            while (pos < end && text.at(pos).isSpace())
                ++pos;
            int wordEnd = pos;
            while (wordEnd < end && !text.at(wordEnd).isSpace())
                ++wordEnd;
            if (wordEnd > pos)
                addOp(text.mid(pos, wordEnd - pos), line.cursorToX(pos), baseline);
            pos = wordEnd;
        }
    }
    return result;
}

TReportOp FillOp(const QRectF &rect, const QColor &color)
{
    TReportOp op;
    op.Kind = rokFillRect;
    op.Rect = rect;
    op.Color = color;
    return op;
}

TReportOp LineOp(const QPointF &a, const QPointF &b, const QColor &color, double width)
{
    TReportOp op;
    op.Kind = rokLine;
    op.Position = a;
    op.EndPosition = b;
    op.Color = color;
    op.LineWidth = width;
    return op;
}

// Runs code of its own (a chart, a drawing) on a recorder the size of rect.
void Record(TRendered &out, const QRectF &rect, const std::function<void(QPainter &, const QSizeF &)> &draw)
{
    if (rect.isEmpty() || !draw)
        return;
    TReportRecorder recorder(rect.size());
    {
        QPainter painter(&recorder);
        draw(painter, rect.size());
    }
    for (TReportOp &op : recorder.TakeOps(rect.topLeft()))
        out.Ops.push_back(std::move(op));
    out.Unbreakable.emplace_back(rect.top(), rect.bottom());
}

// Without a chart dataset the item's fixed slices are used; otherwise each row gives one slice,
// and a value that is not a number counts as 0. A missing dataset throws EReportError.
std::vector<TReportPieSlice> ChartSlices(const TReportItem &item, const TContext &ctx)
{
    if (item.ChartDataset.isEmpty())
        return item.Slices;
    const TReportDataset *data = FindDataset(*ctx.Layout, item.ChartDataset);
    if (!data)
        throw EReportError(QStringLiteral("The report layout has no dataset \"%1\".").arg(item.ChartDataset).toStdString());
    std::vector<TReportPieSlice> slices;
    for (int row = 0; row < data->RowCount(); ++row)
        slices.push_back({data->FieldValue(row, item.ChartLabelField), data->FieldValue(row, item.ChartValueField).toDouble()});
    return slices;
}

// An empty condition always holds. Otherwise the expanded, trimmed text fails when it is empty,
// "0" or "false" in any case, so a reference that resolves to nothing hides the band.
bool ConditionHolds(const QString &condition, const TContext &ctx)
{
    if (condition.isEmpty())
        return true;
    const QString value = Expand(condition, ctx).trimmed();
    return !(value.isEmpty() || value == QLatin1String("0") || value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

// Works in two passes. The first lays out the texts and finds the band's final height and its
// rightmost edge. The second draws, because row shading and FillBandHeight items need that final
// height. Only items marked Stretch can make the band taller than its Height.
TRendered RenderBand(const TReportBand &band, const TContext &ctx, const QColor &rowColor = QColor())
{
    struct TPlaced
    {
        const TReportItem *Item;
        QRectF Rect;
        TLaidText Text;
    };
    std::vector<TPlaced> placed;
    placed.reserve(band.Items.size());
    double height = band.Height;
    double width = 0;
    for (const TReportItem &item : band.Items) {
        TPlaced p{&item, item.Rect, {}};
        if (item.Kind == rikText) {
            const QString text = item.Expand ? Expand(item.Text, ctx) : item.Text;
            p.Text = LayoutText(text, item, item.Rect.width() - 2 * item.Padding);
            // A stretching text item only grows, never shrinks below its Rect.
            if (item.Stretch)
                p.Rect.setHeight(std::max(item.Rect.height(), p.Text.Height + 2 * item.Padding));
        }
        if (item.Stretch)
            height = std::max(height, p.Rect.bottom());
        width = std::max(width, p.Rect.right());
        placed.push_back(std::move(p));
    }

    TRendered out;
    out.Height = height;
    // Row shading spans from 0 to the rightmost edge of the band's items, not the full body width.
    if (rowColor.isValid())
        out.Ops.push_back(FillOp(QRectF(0, 0, width, height), rowColor));
    for (TPlaced &p : placed) {
        const TReportItem &item = *p.Item;
        if (item.FillBandHeight)
            p.Rect.setHeight(std::max(0.0, height - p.Rect.top()));
        if (item.Background.isValid() && (item.Kind == rikText || item.Kind == rikRect))
            out.Ops.push_back(FillOp(p.Rect, item.Background));
        switch (item.Kind) {
        case rikText: {
            const double inner = p.Rect.height() - 2 * item.Padding;
            double offset = 0;
            // Vertical offset never goes below 0, so text taller than its box starts at the top
            // and runs over the bottom.
            if (item.Alignment & Qt::AlignVCenter)
                offset = std::max(0.0, (inner - p.Text.Height) / 2);
            else if (item.Alignment & Qt::AlignBottom)
                offset = std::max(0.0, inner - p.Text.Height);
            const QPointF origin = p.Rect.topLeft() + QPointF(item.Padding, item.Padding + offset);
            for (TReportOp &op : p.Text.Ops) {
                Translate(op, origin);
                out.Ops.push_back(std::move(op));
            }
            for (const auto &[top, bottom] : p.Text.Lines)
                out.Unbreakable.emplace_back(origin.y() + top, origin.y() + bottom);
            break;
        }
        case rikLine:
            out.Ops.push_back(LineOp(item.Rect.topLeft(), item.Rect.bottomRight(), item.LineColor, item.LineWidth));
            break;
        case rikRect:
            if (item.LineWidth > 0) {
                TReportOp op;
                op.Kind = rokPath;
                op.Path.addRect(p.Rect);
                // Transparent fill, so only the outline of the rect is drawn.
                op.Color = QColor(0, 0, 0, 0);
                op.PenColor = item.LineColor;
                op.LineWidth = item.LineWidth;
                out.Ops.push_back(std::move(op));
            }
            break;
        case rikPicture: {
            if (item.Picture.isNull() || p.Rect.isEmpty())
                break;
            // The picture keeps its aspect ratio and is centred in the item's rect.
            QSizeF size = QSizeF(item.Picture.size()).scaled(p.Rect.size(), Qt::KeepAspectRatio);
            TReportOp op;
            op.Kind = rokImage;
            op.Rect = QRectF(p.Rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
            op.Image = item.Picture.convertToFormat(QImage::Format_ARGB32);
            out.Ops.push_back(std::move(op));
            out.Unbreakable.emplace_back(op.Rect.top(), op.Rect.bottom());
            break;
        }
        case rikPieChart: {
            const std::vector<TReportPieSlice> slices = ChartSlices(item, ctx);
            const QString title = item.Expand ? Expand(item.Text, ctx) : item.Text;
            Record(out, p.Rect, [&](QPainter &qp, const QSizeF &size) { PaintReportPieChart(qp, QRectF(QPointF(), size), title, slices); });
            break;
        }
        case rikDrawing:
            Record(out, p.Rect, item.Draw);
            break;
        }
    }
    return out;
}

// ---------------------------------------------------------------- splitting

// The lowest cut at or above limit that goes through no unbreakable stretch.
double FindCut(const TRendered &r, double limit)
{
    // Moves the cut up to the top of any stretch it passes through, and repeats until none does.
    // With limit 100, a text line from 90 to 110 moves the cut to 90; a picture from 80 to 95 then
    // moves it to 80. A result of 0 means nothing fits above the cut.
    double cut = limit;
    bool moved = true;
    while (moved) {
        moved = false;
        for (const auto &[top, bottom] : r.Unbreakable)
            if (top < cut - Epsilon && bottom > cut + Epsilon) {
                cut = top;
                moved = true;
            }
    }
    return std::max(0.0, cut);
}

std::pair<TRendered, TRendered> SplitAt(const TRendered &r, double cut)
{
    // The part below is shifted up by cut so that it starts at 0 on the next sheet.
    TRendered above, below;
    above.Height = cut;
    below.Height = r.Height - cut;
    const QPointF up(0, -cut);
    for (const TReportOp &op : r.Ops) {
        double top = 0, bottom = 0;
        switch (op.Kind) {
        case rokText:
            top = bottom = op.Position.y();
            break;
        case rokFillRect:
        case rokImage:
            top = op.Rect.top();
            bottom = op.Rect.bottom();
            break;
        case rokLine:
            top = std::min(op.Position.y(), op.EndPosition.y());
            bottom = std::max(op.Position.y(), op.EndPosition.y());
            break;
        case rokPath:
            top = op.Path.boundingRect().top();
            bottom = op.Path.boundingRect().bottom();
            break;
        }
        // Text goes with its baseline: on or above the cut stays above.
        if (op.Kind == rokText) {
            // A line of text belongs where its baseline is; cuts never go through text.
            if (top <= cut) {
                above.Ops.push_back(op);
            } else {
                below.Ops.push_back(op);
                Translate(below.Ops.back(), up);
            }
            continue;
        }
        // Pictures and paths are never split: they go wholly to the side where their top lies, so
        // one starting just above the cut stays above and runs past it.
        if (bottom <= cut + Epsilon || op.Kind == rokImage || op.Kind == rokPath) {
            if (top >= cut - Epsilon) {
                below.Ops.push_back(op);
                Translate(below.Ops.back(), up);
            } else {
                above.Ops.push_back(op);
            }
            continue;
        }
        if (top >= cut - Epsilon) {
            below.Ops.push_back(op);
            Translate(below.Ops.back(), up);
            continue;
        }
        // Backgrounds and vertical lines that run across the cut go on both sides.
        TReportOp first = op, second = op;
        if (op.Kind == rokFillRect) {
            first.Rect.setBottom(cut);
            second.Rect.setTop(cut);
        } else if (op.Kind == rokLine) {
            // For a line drawn upwards the end points swap roles, so the part above always ends at
            // the cut.
            const bool downward = op.Position.y() <= op.EndPosition.y();
            QPointF &firstEnd = downward ? first.EndPosition : first.Position;
            QPointF &secondStart = downward ? second.Position : second.EndPosition;
            firstEnd.setY(cut);
            secondStart.setY(cut);
        }
        above.Ops.push_back(first);
        Translate(second, up);
        below.Ops.push_back(second);
    }
    // Stretches across the cut are clipped into both halves.
    for (const auto &[top, bottom] : r.Unbreakable) {
        if (top < cut)
            above.Unbreakable.emplace_back(top, std::min(bottom, cut));
        if (bottom > cut)
            below.Unbreakable.emplace_back(std::max(0.0, top - cut), bottom - cut);
    }
    return {std::move(above), std::move(below)};
}

// ---------------------------------------------------------------- pagination

class TPaginator
{
public:
    TPaginator(const TReportLayout &layout, QSet<QString> &unresolved) : FLayout(layout)
    {
        // A4 paper and a 10 mm margin unless the layout sets them; a negative Margin means the
        // default.
        FPaper = layout.PageSize.isValid() ? layout.PageSize : A4PageSize();
        FMargin = layout.Margin >= 0 ? layout.Margin : 10.0 * ReportUnitsPerMM;
        FContext.Layout = &layout;
        FContext.Unresolved = &unresolved;
        // Heights of the frame bands; their texts are filled in per sheet at the end.
        TContext probe = FContext;
        probe.Unresolved = nullptr;
        probe.PageNumber = 1;
        probe.TotalPages = 1;
        FHeaderHeight = RenderBand(layout.PageHeader, probe).Height;
        FFooterHeight = RenderBand(layout.PageFooter, probe).Height;
    }

    // Every shown section starts on a new sheet. A block that is neither band nor list forces a
    // new sheet.
    void RunSection(const TReportSection &section)
    {
        if (section.LeaveOutWhenEmpty && AllListsEmpty(section))
            return;
        FSection = &section;
        NewSheet();
        for (const TReportBlock &block : section.Blocks) {
            if (const auto *band = std::get_if<TReportBand>(&block)) {
                if (!ConditionHolds(band->PrintCondition, FContext))
                    continue;
                const TRendered r = RenderBand(*band, FContext);
                if (band->AtPageBottom)
                    PlaceAtBottom(r);
                else
                    Place(r);
            } else if (const auto *list = std::get_if<TReportList>(&block)) {
                RunList(*list);
            } else {
                NewSheet();
            }
        }
    }

    // Headers and footers are drawn now, when the total number of sheets is known. The footer
    // always sits at its measured height above the bottom margin.
    TPreparedReport Finish()
    {
        TPreparedReport report;
        report.PageSize = FPaper;
        report.Title = FLayout.Title;
        const int total = int(FSheets.size());
        for (int i = 0; i < total; ++i) {
            TSheet &sheet = FSheets[size_t(i)];
            TContext ctx = FContext;
            ctx.PageNumber = i + 1;
            ctx.TotalPages = total;
            if (sheet.Header)
                Append(sheet.Page, RenderBand(FLayout.PageHeader, ctx), FMargin);
            if (sheet.Footer)
                Append(sheet.Page, RenderBand(FLayout.PageFooter, ctx), FPaper.height() - FMargin - FFooterHeight);
            report.Pages.push_back(std::move(sheet.Page));
        }
        return report;
    }

private:
    struct TSheet
    {
        TReportPage Page;
        bool Header = false;
        bool Footer = false;
    };

    // True only when the section holds at least one list and every list both counts for the check
    // and has no rows. A list that does not count keeps the section, whatever its rows.
    bool AllListsEmpty(const TReportSection &section) const
    {
        bool anyList = false;
        for (const TReportBlock &block : section.Blocks) {
            const auto *list = std::get_if<TReportList>(&block);
            if (!list)
                continue;
            if (!list->CountsForEmptyCheck || RowsOf(*list) > 0)
                return false;
            anyList = true;
        }
        return anyList;
    }

    const TReportDataset &DataOf(const TReportList &list) const
    {
        const TReportDataset *data = FindDataset(FLayout, list.Dataset);
        if (!data)
            throw EReportError(QStringLiteral("The report layout has no dataset \"%1\".").arg(list.Dataset).toStdString());
        return *data;
    }

    int RowsOf(const TReportList &list) const
    {
        const int rows = DataOf(list).RowCount();
        // A negative MaxRows means no cap.
        return list.MaxRows >= 0 ? std::min(rows, list.MaxRows) : rows;
    }

    // Body top and bottom depend on whether this section shows the page header and footer.
    // PageNumber is updated so references in bands of this sheet read it.
    void NewSheet()
    {
        TSheet sheet;
        sheet.Header = FSection->ShowPageHeader;
        sheet.Footer = FSection->ShowPageFooter;
        FBodyTop = FMargin + (sheet.Header ? FHeaderHeight : 0);
        FBodyBottom = FPaper.height() - FMargin - (sheet.Footer ? FFooterHeight : 0);
        FY = FBodyTop;
        FSheets.push_back(std::move(sheet));
        FContext.PageNumber = int(FSheets.size());
    }

    bool AtTop() const { return FY <= FBodyTop + Epsilon; }

    void Append(TReportPage &page, TRendered r, double y)
    {
        for (TReportOp &op : r.Ops) {
            Translate(op, QPointF(FMargin, y));
            page.Ops.push_back(std::move(op));
        }
    }

    // When the band fits, it is appended. A band that would fit on an empty sheet moves to a new
    // one. Otherwise it is cut as low as the unbreakable stretches allow, and the rest goes on
    // after a new sheet. With a body of 1000 units and FY at 900, a band of 300 moves whole; a
    // band of 2500 is cut into pieces of at most 1000.
    void Place(TRendered r)
    {
        for (;;) {
            if (FY + r.Height <= FBodyBottom + Epsilon) {
                const double height = r.Height;
                Append(FSheets.back().Page, std::move(r), FY);
                FY += height;
                return;
            }
            if (!AtTop() && r.Height <= FBodyBottom - FBodyTop + Epsilon) {
                NewSheet();
                continue;
            }
            const double cut = FindCut(r, FBodyBottom - FY);
            // No cut is possible above the limit: try a fresh sheet first, and only on an empty
            // sheet let the band run over the bottom.
            if (cut <= Epsilon) {
                if (!AtTop()) {
                    NewSheet();
                    continue;
                }
                // Nothing can be cut off (a picture taller than a sheet): it runs over.
                Append(FSheets.back().Page, std::move(r), FY);
                FY = FBodyBottom;
                return;
            }
            auto [above, below] = SplitAt(r, cut);
            Append(FSheets.back().Page, std::move(above), FY);
            NewSheet();
            r = std::move(below);
        }
    }

    // The band's bottom is put on the body bottom, or lower when FY is already past that point. FY
    // then moves to the body bottom, so the next band starts a new sheet.
    void PlaceAtBottom(TRendered r)
    {
        if (FY + r.Height > FBodyBottom + Epsilon && !AtTop())
            NewSheet();
        const double y = std::max(FY, FBodyBottom - r.Height);
        Append(FSheets.back().Page, std::move(r), y);
        FY = FBodyBottom;
    }

    // The header row is placed even when the list has no rows. It is repeated on each new sheet
    // that the list starts.
    void RunList(const TReportList &list)
    {
        const TReportDataset &data = DataOf(list);
        const int rows = RowsOf(list);
        const TRendered header = RenderBand(list.HeaderRow, FContext);
        if (rows == 0) {
            Place(header);
            return;
        }
        TRowBinding binding{list.Dataset, &data, 0};
        for (int row = 0; row < rows; ++row) {
            binding.Row = row;
            TContext rowContext = FContext;
            rowContext.Row = &binding;
            // Rows counted from 1: the odd ones are shaded.
            TRendered r = RenderBand(list.Row, rowContext, row % 2 == 0 ? list.OddRowColor : QColor());
            const double room = FBodyBottom - FY;
            // A record taller than any sheet starts wherever a few lines fit.
            const double firstPiece =
                r.Height > FBodyBottom - FBodyTop - header.Height ? std::min(r.Height, 60.0) : r.Height;
            if (row == 0) {
                // The header row stays with the first record.
                if (!AtTop() && header.Height + firstPiece > room + Epsilon)
                    NewSheet();
                Place(header);
            } else if (r.Height > room + Epsilon && !AtTop()) {
                NewSheet();
                Place(header);
            }
            Place(std::move(r));
        }
        // The list was cut short: say by how much (the export has every row).
        if (data.MoreRows() > 0 && (list.MaxRows < 0 || list.MaxRows >= data.RowCount())) {
            TReportBand more;
            more.Height = 16;
            more.Items.push_back(ReportText(QRectF(0, 2, FLayout.BodyWidth(), 14),
                                            ReportText(REPORT_TEXT("... and %1 more")).arg(data.MoreRows()),
                                            ReportFont(8, true)));
            Place(RenderBand(more, FContext));
        }
    }

    // Current write position on the last sheet, between FBodyTop and FBodyBottom.
    const TReportLayout &FLayout;
    QSizeF FPaper;
    double FMargin = 0;
    double FHeaderHeight = 0;
    double FFooterHeight = 0;
    TContext FContext;
    const TReportSection *FSection = nullptr;
    std::vector<TSheet> FSheets;
    // Body bounds of the last sheet, set by NewSheet.
    double FBodyTop = 0;
    double FBodyBottom = 0;
    double FY = 0;
};

} // namespace

// Runs every section in layout order. The unresolved names are gathered across all sections and
// returned sorted, without duplicates.
TPreparedReport PrepareReport(const TReportLayout &layout)
{
    QSet<QString> unresolved;
    TPaginator paginator(layout, unresolved);
    for (const TReportSection &section : layout.Sections)
        paginator.RunSection(section);
    TPreparedReport report = paginator.Finish();
    report.UnresolvedNames = QStringList(unresolved.begin(), unresolved.end());
    report.UnresolvedNames.sort();
    return report;
}
