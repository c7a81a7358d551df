// The pie charts every window and report shares: palette order, captions with
// percentages, language switch of captions, and drawing onto a page.

#include "routines/uGlobalRoutines.h"
#include "common/uGlobalUIRoutines.h"
#include "common/uPieChart.h"

#include <QApplication>
#include <QChartView>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QLegendMarker>
#include <QPieSlice>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The colour the chart code is expected to give a slice: GetChartColor at the given index with
// second argument 0, converted to a QColor; index 1 is what the first slice gets.
QColor Palette(int index)
{
    return ColorFromTColor(GetChartColor(index, 0));
}

// Legend marker labels in legend order; each holds a caption and its percentage.
QStringList LegendTexts(QChart *chart)
{
    QStringList texts;
    for (QLegendMarker *marker : chart->legend()->markers())
        texts << marker->label();
    return texts;
}

TEST(PieChart, SlicesTakeThePaletteInOrderAndEmptyOnesAreLeftOut)
{
    // H1 and H3 headings only: two slices in the palette's first two colours.
    std::unique_ptr<QChart> chart(CreatePieChart(
        "H tag distribution", {{"H1 Tags", 3}, {"H2 Tags", 0}, {"H3 Tags", 1}, {"H4 Tags", -2}}));
    QPieSeries *pie = PieSeriesOf(chart.get());
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 2);
    EXPECT_EQ(pie->slices()[0]->color(), Palette(1));
    EXPECT_EQ(pie->slices()[1]->color(), Palette(2));
    EXPECT_EQ(pie->slices()[0]->label(), "75.0 %");
    EXPECT_EQ(LegendTexts(chart.get()), QStringList({"H1 Tags (75.0 %)", "H3 Tags (25.0 %)"}));
    EXPECT_EQ(chart->title(), "H tag distribution");

    // When every value is zero the chart is still made, with an empty series.
    std::unique_ptr<QChart> empty(CreatePieChart("Link distribution", {{"Internal links", 0}, {"External links", 0}}));
    EXPECT_EQ(PieSeriesOf(empty.get())->count(), 0);
}

// Nineteen equal slices: the first eighteen take palette indexes 1 to 18, and the nineteenth falls
// back to the colour passed as the third argument.
TEST(PieChart, ANineteenthSliceTakesTheDefaultColour)
{
    std::vector<TPieSlice> slices;
    for (int i = 1; i <= 19; ++i)
        slices.push_back({QString::number(i), 1});
    std::unique_ptr<QChart> chart(CreatePieChart("many", slices, QColor(Qt::black)));
    const auto pieSlices = PieSeriesOf(chart.get())->slices();
    EXPECT_EQ(pieSlices[17]->color(), Palette(18));
    EXPECT_EQ(pieSlices[18]->color(), QColor(Qt::black));
}

TEST(PieChart, NewCaptionsKeepTheirPercentages)
{
    std::unique_ptr<QChart> chart(CreatePieChart("Link distribution", {{"Internal links", 1}, {"External links", 3}}));
    SetPieSliceCaptions(chart.get(), {"Interne Links", "Externe Links", "ignored"});
    EXPECT_EQ(LegendTexts(chart.get()), QStringList({"Interne Links (25.0 %)", "Externe Links (75.0 %)"}));
    EXPECT_EQ(PieSliceCaption(chart.get(), 1), "Externe Links");
    EXPECT_EQ(PieSliceCaption(chart.get(), 2), QString());
}

TEST(PieChart, DrawsOntoAPageWithItsColours)
{
    std::unique_ptr<QChart> chart(CreatePieChart("one slice", {{"all", 1}}));
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        RenderPieChart(chart.get(), &painter, QRectF(0, 0, 400, 300));
    }
    int inPaletteColour = 0;
    // Every fourth pixel in both directions gives 100 by 75 samples, of which more than 200 must
    // have the first palette colour.
    for (int y = 0; y < page.height(); y += 4)
        for (int x = 0; x < page.width(); x += 4)
            inPaletteColour += QColor(page.pixel(x, y)) == Palette(1);
    EXPECT_GT(inPaletteColour, 200) << "the pie is drawn";
    // The legend's marker, in the same colour, sits in the top right quarter.
    bool markerTopRight = false;
    // Columns 200 to 399 and rows 0 to 149 make up the top right quarter of the 400 by 300 page.
    for (int y = 0; y < 150; ++y)
        for (int x = 200; x < 400; ++x)
            markerTopRight |= QColor(page.pixel(x, y)) == Palette(1);
    EXPECT_TRUE(markerTopRight);
    // RenderPieChart must not leave the chart attached to a scene.
    EXPECT_EQ(chart->scene(), nullptr) << "the chart is left as it was";
}

TEST(PieChart, LegendFitsEveryCaptionInAWindow)
{
    // As the detail windows show it: in a view that gets its size after the
    // chart was made, then with longer captions after a language switch.
    QChartView view(CreatePieChart("Link distribution", {{"Internal links", 53}, {"External links", 1}}));
    view.resize(1200, 700);
    view.show();
    // Lets the resize and show take effect before the legend is measured.
    QApplication::processEvents();
    // Each label must be narrower than the legend box, the box must be at least one font line high
    // per marker, and the box must lie inside the chart's rect.
    const auto fits = [&view](const char *when) {
        QLegend *legend = view.chart()->legend();
        const QFontMetricsF metrics(legend->font());
        const QRectF box = legend->geometry();
        for (QLegendMarker *marker : legend->markers())
            EXPECT_GT(box.width(), metrics.horizontalAdvance(marker->label())) << when << ": " << marker->label().toStdString();
        EXPECT_GE(box.height(), legend->markers().size() * metrics.height()) << when;
        EXPECT_TRUE(view.chart()->rect().contains(box)) << when;
    };
    fits("first shown");
    // Longer captions after creation; events are processed again so the measurement sees the new
    // layout.
    SetPieSliceCaptions(view.chart(), {"Interne Verweise auf dieselbe Domain", "Externe Verweise"});
    QApplication::processEvents();
    fits("captions changed");
}

} // namespace
