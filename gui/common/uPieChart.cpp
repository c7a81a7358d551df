#include "common/uPieChart.h"

#include "routines/uGlobalRoutines.h"
#include "common/uGlobalUIRoutines.h"

#include <QGraphicsScene>
#include <QFontMetricsF>
#include <QLegend>
#include <QPainter>
#include <QPieLegendMarker>
#include <QPieSlice>

namespace {

// The caption is kept apart from the label, which also shows the percentage.
const char *const CaptionProperty = "quilletCaption";

QString PercentText(const QPieSlice *slice)
{
    return QString::number(slice->percentage() * 100, 'f', 1) + QStringLiteral(" %");
}

// The slice shows its percentage beside it (short, so it is never cut off);
// its legend entry shows the caption with the percentage.
void Label(QChart *chart, QPieSlice *slice)
{
    const QString caption = slice->property(CaptionProperty).toString();
    slice->setLabel(PercentText(slice));
    for (QLegendMarker *marker : chart->legend()->markers(slice->series()))
        if (auto *pieMarker = qobject_cast<QPieLegendMarker *>(marker); pieMarker && pieMarker->slice() == slice)
            pieMarker->setLabel(QStringLiteral("%1 (%2)").arg(caption, PercentText(slice)));
}

// The legend sits at the top right corner, over the chart's free space.
void PlaceLegend(QChart *chart)
{
    QLegend *legend = chart->legend();
    // The legend's own size hint is cached and not renewed when a marker's
    // label changes; what its labels need is measured here as well.
    static_cast<QGraphicsLayoutItem *>(legend)->updateGeometry();
    QSizeF size = legend->effectiveSizeHint(Qt::PreferredSize);
    const QFontMetricsF metrics(legend->font());
    qreal labelWidth = 0;
    const QList<QLegendMarker *> markers = legend->markers();
    for (const QLegendMarker *marker : markers)
        labelWidth = qMax(labelWidth, metrics.horizontalAdvance(marker->label()));
    size = size.expandedTo(QSizeF(labelWidth + metrics.height() + 24, markers.size() * (metrics.height() + 6) + 12));
    const QRectF area = chart->rect();
    const qreal width = qMin(size.width(), area.width() / 2);
    legend->setGeometry(QRectF(area.right() - width - 8, area.top() + 8 + (chart->title().isEmpty() ? 0 : 24),
                               width, qMin(size.height(), area.height() - 16)));
    legend->update();
}

} // namespace

QChart *CreatePieChart(const QString &title, const std::vector<TPieSlice> &slices, const QColor &defaultColor)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setShowToolTips(true);
    chart->setBackgroundRoundness(0);
    auto *series = new QPieSeries;
    int colour = 0;
    for (const TPieSlice &s : slices) {
        if (s.Value <= 0)
            continue;
        QPieSlice *slice = series->append(s.Caption, s.Value);
        slice->setProperty(CaptionProperty, s.Caption);
        const TColor tcolor = GetChartColor(++colour, 0);
        slice->setColor(colour <= 18 ? ColorFromTColor(tcolor) : defaultColor);
        slice->setBorderColor(Qt::white);
        slice->setLabelVisible(true);
        slice->setLabelPosition(QPieSlice::LabelOutside);
    }
    series->setPieSize(0.6);
    series->setHorizontalPosition(0.38);
    chart->addSeries(series);
    // Percentages are known once every slice is in.
    for (QPieSlice *slice : series->slices())
        Label(chart, slice);
    QLegend *legend = chart->legend();
    legend->detachFromChart();
    legend->setBackgroundVisible(false);
    QObject::connect(chart, &QGraphicsWidget::geometryChanged, chart, [chart] { PlaceLegend(chart); });
    PlaceLegend(chart);
    return chart;
}

QPieSeries *PieSeriesOf(QChart *chart)
{
    if (!chart)
        return nullptr;
    for (QAbstractSeries *series : chart->series())
        if (auto *pie = qobject_cast<QPieSeries *>(series))
            return pie;
    return nullptr;
}

void SetPieSliceCaptions(QChart *chart, const QStringList &captions)
{
    QPieSeries *pie = PieSeriesOf(chart);
    if (!pie)
        return;
    const QList<QPieSlice *> slices = pie->slices();
    for (int i = 0; i < slices.size() && i < captions.size(); ++i) {
        slices[i]->setProperty(CaptionProperty, captions[i]);
        Label(chart, slices[i]);
    }
    PlaceLegend(chart);
}

QString PieSliceCaption(QChart *chart, int index)
{
    QPieSeries *pie = PieSeriesOf(chart);
    if (!pie || index < 0 || index >= pie->count())
        return {};
    return pie->slices().at(index)->property(CaptionProperty).toString();
}

void RenderPieChart(QChart *chart, QPainter *painter, const QRectF &target)
{
    if (!chart || !painter)
        return;
    // A chart that is not in a view is drawn through a scene of its own, at the
    // target's size so that fonts keep their size on the page.
    QGraphicsScene *ownScene = nullptr;
    QGraphicsScene *scene = chart->scene();
    const QRectF previous = chart->geometry();
    if (!scene) {
        ownScene = new QGraphicsScene;
        ownScene->addItem(chart);
        scene = ownScene;
    }
    chart->resize(target.size());
    scene->render(painter, target, chart->sceneBoundingRect());
    if (ownScene) {
        ownScene->removeItem(chart);
        delete ownScene;
    } else {
        chart->setGeometry(previous);
    }
}
