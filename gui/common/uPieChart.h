#pragma once
// The program's pie charts, one look for every window and report: a flat pie
// whose slices take the colours of the chart palette in the order they are
// added (a 19th slice and later take the caller's default colour), each slice
// marked with its percentage, and a legend at the top right that gives each
// slice's caption with its percentage.
// User-interface thread only (Qt Charts needs a QApplication; offscreen is enough).

#include <QChart>
#include <QColor>
#include <QPieSeries>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;
class QRectF;

struct TPieSlice
{
    QString Caption;
    double Value = 0;
};

// A new chart with the given title and slices (slices of value 0 or less are
// left out, so an empty list gives an empty chart). The caller owns it.
QChart *CreatePieChart(const QString &title, const std::vector<TPieSlice> &slices,
                       const QColor &defaultColor = QColor(Qt::gray));

// The chart's pie; nullptr when it has none.
QPieSeries *PieSeriesOf(QChart *chart);

// Gives slice i the caption captions[i] (its percentage is kept after it),
// for a language switch. Extra captions are ignored.
void SetPieSliceCaptions(QChart *chart, const QStringList &captions);

// The caption of slice i without its percentage.
QString PieSliceCaption(QChart *chart, int index);

// Draws the chart into target: vector drawing when the painter paints on a
// QPicture, a PDF or a printer. The chart may be shown in a view at the same time.
void RenderPieChart(QChart *chart, QPainter *painter, const QRectF &target);
