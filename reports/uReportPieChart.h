#pragma once
// Pie charts in reports look like the pie charts of the windows: the report
// engine's chart painter draws them with the program's chart
// (ui/uPieChart.h). Call once before reports are prepared, with a
// QApplication (Qt Charts needs one; the offscreen platform is enough).

void InstallReportPieChartPainter();
