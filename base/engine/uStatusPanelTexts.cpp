/*
 * Builds the five status-panel texts. StatusPanelValuesOf copies the crawler's counters and times
 * into a value struct, and StatusPanelTexts formats that struct, showing either a running clock or
 * the stored duration.
 */
#include "engine/uStatusPanelTexts.h"

#include "engine/uDomainCrawler32.h"
#include "routines/uDateTimeTexts.h"
#include "routines/uGlobalRoutines.h"

#include <QCoreApplication>

// An invalid start gives 0, and a now earlier than start is held at 0. For example, start 10:00:00
// and now 10:01:05 give 65 seconds.
QString RunningClockText(const QString &label, const QDateTime &start, const QDateTime &now)
{
    // The same text as the stored duration shows once the crawl has ended.
    const qint64 seconds = start.isValid() ? qMax<qint64>(0, start.secsTo(now)) : 0;
    return DurationPanelText(label, seconds);
}

QString DurationPanelText(const QString &label, qint64 seconds)
{
    return label + QLatin1Char(' ') + SecondsToDurationText(seconds);
}

int PercentageDone(qint64 added, qint64 analysed)
{
    // With 3 added and 2 analysed, 200 / 3 gives 66; more analysed than added is capped at 100.
    if (added <= 0)
        return 0;
    return int(qBound<qint64>(qint64(0), analysed * 100 / added, qint64(100)));
}

TStatusPanelValues StatusPanelValuesOf(const TDomainCrawler &crawler, bool runningClock)
{
    const TProgressData &p = *crawler.FProgressData;
    TStatusPanelValues v;
    v.Threads = p.FActiveThreads;
    v.Added = p.FAdded;
    v.Analysed = p.FAnalysed;
    v.Processed = p.FProcessed;
    v.RunningClock = runningClock;
    v.Start = crawler.FStartTime;
    // Now is taken once, here, so the running clock shows the moment of the snapshot, not the
    // moment of formatting.
    v.Now = QDateTime::currentDateTime();
    v.Seconds = crawler.FNeededSeconds;
    v.Percentage = PercentageDone(v.Added, v.Analysed);
    return v;
}

// The panels are in fixed order: threads, URLs in the database, analysed, processed, elapsed time.
std::array<QString, 5> StatusPanelTexts(const TStatusPanelValues &v)
{
    // The window's own texts: their translations belong to it.
    const auto tr = [](const char *text) { return QCoreApplication::translate("TfrmQuillet", text); };
    return {tr("Threads:") + QLatin1Char(' ') + QString::number(v.Threads),
            tr("URLs in Database:") + QLatin1Char(' ') + QString::number(v.Added),
            tr("Analysed URLs:") + QLatin1Char(' ') + QString::number(v.Analysed),
            // Every link found is counted, also links to URLs already known.
            tr("Links processed:") + QLatin1Char(' ') + QString::number(v.Processed),
            v.RunningClock ? RunningClockText(tr("elapsed time:"), v.Start, v.Now)
                           : DurationPanelText(tr("elapsed time:"), v.Seconds)};
}
