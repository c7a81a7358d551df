#pragma once
// The texts of the main window's status bar: a label, one blank and a value.

#include <QDateTime>
#include <QString>

// "elapsed time:" + " " + (now - start) as a time of day in the locale's long
// time format + " (" + whole seconds + " " + "Second(s)" + ")".
QString RunningClockText(const QString &label, const QDateTime &start, const QDateTime &now);
// "elapsed time:" + " " + the duration text of the seconds.
QString DurationPanelText(const QString &label, qint64 seconds);
// analysed / added * 100, cut toward zero; 0 while nothing was added.
int PercentageDone(qint64 added, qint64 analysed);
