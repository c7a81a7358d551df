/*
 * Draws a pie chart with QPainter alone. Values become shares of their positive total, and then
 * the title, the legend and the pie with its outside percentage labels are painted on white, in
 * that order. Text is measured on the painter's device, and the painter's state is restored
 * afterwards.
 */
#include "reports/uReportPieChart.h"

#include "artwork/uColors.h"
#include "routines/uGlobalRoutines.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr int PaletteSize = 18;
constexpr double Margin = 8;

QString PercentText(double share)
{
    return QString::number(share * 100, 'f', 1) + QStringLiteral(" %");
}

struct TSlice
{
    QString Caption;
    double Share = 0;
    QColor Colour;
};

} // namespace

void PaintReportPieChart(QPainter &painter, const QRectF &rect, const QString &title,
                         const std::vector<TReportPieSlice> &slices)
{
    std::vector<TSlice> pie;
    // Only positive values are added, so total is above 0 whenever a slice is kept.
    double total = 0;
    for (const TReportPieSlice &s : slices)
        if (s.Value > 0)
            total += s.Value;
    int colour = 0;
    for (const TReportPieSlice &s : slices) {
        if (s.Value <= 0)
            continue;
        ++colour;
        // The colour index counts only kept slices, starting from 1, so skipped values use up no
        // palette colour.
        pie.push_back({s.Caption, s.Value / total,
                       colour <= PaletteSize ? ColorFromTColor(GetChartColor(colour, 0)) : QColor(Qt::gray)});
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect, Qt::white);
    QFont font = painter.font();
    font.setPointSizeF(8);
    QFont titleFont = font;
    titleFont.setPointSizeF(10);
    titleFont.setBold(true);

    QRectF area = rect.adjusted(Margin, Margin, -Margin, -Margin);
    if (!title.isEmpty()) {
        painter.setFont(titleFont);
        painter.setPen(Qt::black);
        const double height = QFontMetricsF(titleFont, painter.device()).height();
        painter.drawText(QRectF(area.left(), area.top(), area.width(), height), Qt::AlignHCenter | Qt::AlignVCenter,
                         title);
        // The legend and the pie share what is left below the title.
        area.setTop(area.top() + height + Margin);
    }
    painter.setFont(font);
    // Measured for the device painted on (a page, a picture, a printer).
    const QFontMetricsF metrics(font, painter.device());

    // The legend: top right, at most half the width. Text is measured with
    // some room to spare: a recorded page may be drawn at another resolution.
    double legendWidth = 0;
    QStringList legendTexts;
    for (const TSlice &s : pie) {
        legendTexts << QStringLiteral("%1 (%2)").arg(s.Caption, PercentText(s.Share));
        // The 1.15 factor leaves spare room: 100 units of measured text count as 115.
        legendWidth = qMax(legendWidth, 1.15 * metrics.horizontalAdvance(legendTexts.last()));
    }
    const double box = metrics.height() * 0.7, line = metrics.height() + 4;
    // Each row holds a box, a 6-unit gap and the text, and the legend is capped at half the room's
    // width.
    legendWidth = qMin(legendWidth + box + 6, area.width() / 2);
    const double textLeft = area.right() - legendWidth + box + 6, textWidth = area.right() - textLeft;
    for (size_t i = 0; i < pie.size(); ++i) {
        const double y = area.top() + line * double(i);
        // Rows that would pass the bottom, with a 0.5-unit tolerance, are left out.
        if (y + line > area.bottom() + 0.5)
            break;
        painter.setPen(Qt::NoPen);
        painter.setBrush(pie[i].Colour);
        painter.drawRect(QRectF(area.right() - legendWidth, y + (line - box) / 2, box, box));
        painter.setPen(Qt::black);
        const QString &text = legendTexts[int(i)];
        painter.drawText(QRectF(textLeft, y, textWidth, line), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                         metrics.horizontalAdvance(text) > textWidth
                             ? metrics.elidedText(text, Qt::ElideRight, textWidth)
                             : text);
    }

    // The pie: centred at 38 % of the width, 60 % of the room, labels outside.
    const double diameter = 0.6 * qMin(area.width(), area.height());
    // For example, a room of 500 by 300 gives a diameter of 180, centred 190 units from its left
    // edge.
    const QPointF centre(area.left() + 0.38 * area.width(), area.center().y());
    const QRectF pieRect(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);
    double start = 90; // degrees, counter-clockwise as QPainter counts; slices run clockwise
    for (const TSlice &s : pie) {
        // QPainter counts angles counter-clockwise in sixteenths of a degree. A share of 0.25
        // therefore gives -90°, or -1440, which runs clockwise from 12 o'clock.
        const double span = -360.0 * s.Share;
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(s.Colour);
        // A full-circle pie would draw a white edge from the centre to the rim, so a lone slice is
        // drawn as an ellipse instead.
        if (pie.size() == 1)
            painter.drawEllipse(pieRect);
        else
            painter.drawPie(pieRect, int(std::lround(start * 16)), int(std::lround(span * 16)));
        const double middle = qDegreesToRadians(start + span / 2);
        // Y is negated because the painter's y axis points down. The leader runs 10 units out from
        // the rim at the slice's middle angle.
        const QPointF direction(std::cos(middle), -std::sin(middle));
        const QPointF from = centre + direction * (diameter / 2);
        const QPointF to = centre + direction * (diameter / 2 + 10);
        const QString label = PercentText(s.Share);
        const double width = metrics.horizontalAdvance(label);
        painter.setPen(QPen(s.Colour.darker(120), 1));
        painter.drawLine(from, to);
        painter.setPen(Qt::black);
        // Labels on the right half start 2 units past the leader, and those on the left end 2
        // units before it.
        const QRectF labelRect(direction.x() >= 0 ? to.x() + 2 : to.x() - width - 2, to.y() - metrics.height() / 2,
                               width, metrics.height());
        painter.drawText(labelRect, Qt::AlignCenter, label);
        start += span;
    }
    painter.restore();
}
