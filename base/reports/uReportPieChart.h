#pragma once
// The pie charts of the reports, drawn with QPainter alone so that reports
// are made without widgets (the command line links none): the look of the
// windows' charts, a flat pie whose slices take the chart palette's colours
// in order (a 19th slice and later grey), each marked with its percentage
// beside it, and a legend at the top right with each slice's caption and
// percentage. Slices of value 0 or less are left out.

#include "reports/uReportLayout.h"

#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

void PaintReportPieChart(QPainter &painter, const QRectF &rect, const QString &title,
                         const std::vector<TReportPieSlice> &slices);
