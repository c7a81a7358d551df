/*
 * Holds the value comparison of page operations and their replay through a QPainter.
 * PaintReportPage maps a page's layout units onto any target rectangle. RenderReportPage wraps it
 * to give a white raster image of a chosen width, and ReportPageText collects the text operations
 * in drawing order.
 */
#include "reports/uReportPages.h"

#include <QPaintDevice>
#include <QPainter>

namespace {
// Colours compare by value: the same colour may come in another colour spec.
bool Same(const QColor &a, const QColor &b)
{
    // Because the stored ARGB value is compared, two invalid colours count as equal, as do an RGB
    // and an HSV colour that give the same ARGB.
    return ReportColorValue(a) == ReportColorValue(b);
}
} // namespace

quint32 ReportColorValue(const QColor &color)
{
    return color.isValid() ? color.rgba() : 0u;
}

bool TReportOp::operator==(const TReportOp &o) const
{
    if (Kind != o.Kind)
        return false;
    // Only the fields the kind uses are compared, and a Kind outside the enum compares unequal
    // even with itself.
    switch (Kind) {
    case rokText:
        return Position == o.Position && Text == o.Text && FontFamily == o.FontFamily && FontSize == o.FontSize
               && Bold == o.Bold && Italic == o.Italic && Same(Color, o.Color);
    case rokFillRect:
        return Rect == o.Rect && Same(Color, o.Color);
    case rokLine:
        return Position == o.Position && EndPosition == o.EndPosition && LineWidth == o.LineWidth && Same(Color, o.Color);
    case rokPath:
        return Path == o.Path && Same(Color, o.Color) && Same(PenColor, o.PenColor) && LineWidth == o.LineWidth;
    case rokImage:
        return Rect == o.Rect && Image == o.Image;
    }
    return false;
}

QSizeF A4PageSize()
{
    // This comes to about 793.7 by 1122.5 units.
    return {210.0 * ReportUnitsPerMM, 297.0 * ReportUnitsPerMM};
}

namespace {

// The font of a text operation for the painter's device: its size is given in
// layout units, so the point size is chosen such that the device's resolution
// turns it back into that many units before the painter's scale applies.
QFont OpFont(const TReportOp &op, const QPaintDevice *device)
{
    QFont font(op.FontFamily);
    font.setBold(op.Bold);
    font.setItalic(op.Italic);
    const int dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : int(ReportUnitsPerInch);
    // For example, 16 units at 96 dpi give 12 pt, and at 300 dpi they give 3.84 pt, which is again
    // 16 device pixels. The 0.1 floor keeps the size positive when FontSize is 0.
    font.setPointSizeF(std::max(0.1, op.FontSize * 72.0 / dpi));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

void PaintReportPage(QPainter &painter, const TReportPage &page, const QSizeF &pageSize, const QRectF &target)
{
    // An empty page size would divide by zero in the scale below.
    if (pageSize.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / pageSize.width(), target.height() / pageSize.height());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const TReportOp &op : page.Ops) {
        switch (op.Kind) {
        case rokText:
            painter.setPen(op.Color);
            painter.setFont(OpFont(op, painter.device()));
            painter.drawText(op.Position, op.Text);
            break;
        case rokFillRect:
            painter.fillRect(op.Rect, op.Color);
            break;
        case rokLine: {
            QPen pen(op.Color, op.LineWidth);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(op.Position, op.EndPosition);
            break;
        }
        case rokPath:
            // This matches the recorder's encoding: a transparent Color means no fill, and a
            // LineWidth of 0 means no outline.
            painter.setBrush(op.Color.alpha() > 0 ? QBrush(op.Color) : QBrush(Qt::NoBrush));
            painter.setPen(op.LineWidth > 0 ? QPen(op.PenColor, op.LineWidth) : QPen(Qt::NoPen));
            painter.drawPath(op.Path);
            break;
        case rokImage:
            painter.drawImage(op.Rect, op.Image);
            break;
        }
    }
    painter.restore();
}

QImage RenderReportPage(const TPreparedReport &report, int pageIndex, int widthPixels)
{
    const QSizeF size = report.PageSize;
    // An out-of-range index, an empty page size or a non-positive width gives a null image.
    if (pageIndex < 0 || pageIndex >= int(report.Pages.size()) || size.isEmpty() || widthPixels <= 0)
        return {};
    // For example, 800 pixels wide on A4 gives 800 × 1122.5 / 793.7 ≈ 1131 rows.
    const int height = qRound(widthPixels * size.height() / size.width());
    QImage image(widthPixels, height, QImage::Format_RGB32);
    // Physical resolution to match the width, so that the image says how big the page is.
    const double dpi = widthPixels / (size.width() / ReportUnitsPerInch);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // RGB32 pixels start undefined, so the white fill has to come before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintReportPage(painter, report.Pages[size_t(pageIndex)], size, QRectF(0, 0, widthPixels, height));
    return image;
}

QString ReportPageText(const TReportPage &page)
{
    QStringList lines;
    for (const TReportOp &op : page.Ops)
        if (op.Kind == rokText)
            lines << op.Text;
    // A page without text gives an empty string.
    return lines.join(QLatin1Char('\n'));
}
