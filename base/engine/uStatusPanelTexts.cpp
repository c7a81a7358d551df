#include "engine/uStatusPanelTexts.h"

#include "routines/uDateTimeTexts.h"
#include "routines/uGlobalRoutines.h"

#include <QCoreApplication>

QString RunningClockText(const QString &label, const QDateTime &start, const QDateTime &now)
{
    const qint64 seconds = start.isValid() ? qMax<qint64>(0, start.secsTo(now)) : 0;
    const QTime clock = QTime(0, 0).addSecs(int(seconds % 86400));
    return label + QLatin1Char(' ') + LongTimeText(clock) + QStringLiteral(" (") + QString::number(seconds) +
           QLatin1Char(' ') + QCoreApplication::translate("uGlobalResStrings", "Second(s)") + QLatin1Char(')');
}

QString DurationPanelText(const QString &label, qint64 seconds)
{
    return label + QLatin1Char(' ') + SecondsToDurationText(seconds);
}

int PercentageDone(qint64 added, qint64 analysed)
{
    if (added <= 0)
        return 0;
    return int(qBound<qint64>(qint64(0), analysed * 100 / added, qint64(100)));
}
