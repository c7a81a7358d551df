#pragma once
// The crawl's progress as the main window's status bar and the command line's
// progress line show it: five panels, each a label, one blank and a value,
// and the share done.

#include <QDateTime>
#include <QString>

#include <array>

class TDomainCrawler;

struct TStatusPanelValues
{
    qint64 Threads = 0, Added = 0, Analysed = 0, Processed = 0;
    bool RunningClock = false; // panel 4: running clock, else duration
    QDateTime Start, Now;      // the running clock's times
    qint64 Seconds = 0;        // the duration
    int Percentage = 0;
};

// The controller's counters and times; with runningClock the elapsed time runs
// from the crawl's start to now, otherwise it is the stored duration.
TStatusPanelValues StatusPanelValuesOf(const TDomainCrawler &crawler, bool runningClock);
// The five panels' texts in the current language.
std::array<QString, 5> StatusPanelTexts(const TStatusPanelValues &values);

// "elapsed time:" + " " + the duration text of (now - start), as DurationPanelText.
QString RunningClockText(const QString &label, const QDateTime &start, const QDateTime &now);
// "elapsed time:" + " " + the duration text of the seconds.
QString DurationPanelText(const QString &label, qint64 seconds);
// analysed / added * 100, cut toward zero; 0 while nothing was added.
int PercentageDone(qint64 added, qint64 analysed);
