/*
 * Registers with the report engine a painter that turns report pie slices into the program's own
 * pie chart, drawn into the given rectangle on white without a shadow.
 */
#include "uReportPieChart.h"

#include "uPieChart.h"
#include "uReportLayout.h"

#include <memory>

void InstallReportPieChartPainter()
{
    SetReportPieChartPainter(
        [](QPainter &painter, const QRectF &rect, const QString &title, const std::vector<TReportPieSlice> &slices) {
            std::vector<TPieSlice> pie;
            pie.reserve(slices.size());
            for (const TReportPieSlice &s : slices)
                pie.push_back({s.Caption, s.Value});
            // The chart lives only for this one drawing and is deleted when the painter returns.
            const std::unique_ptr<QChart> chart(CreatePieChart(title, pie));
            chart->setBackgroundBrush(Qt::white);
            chart->setDropShadowEnabled(false);
            RenderPieChart(chart.get(), &painter, rect);
        });
}
