/*
 * Builds result file names from the start URL's host and the start time, with the date and time
 * separators replaced by dashes.
 */
#include "uResultFileNames.h"

#include "uDateTimeTexts.h"
#include "uGlobalRoutines.h"

QString ResultFileNames::HostPart(const QString &url)
{
    const QString host = GetURLHost(url);
    const qsizetype lastDot = host.lastIndexOf(QLatin1Char('.'));
    return lastDot < 0 ? QString() : host.left(lastDot);
}

QString ResultFileNames::Stamp(const QDateTime &startTime)
{
    QString stamp = ShortDateText(startTime.date()) + QLatin1Char('_') + LongTimeText(startTime.time());
    for (QChar c : {QLatin1Char(':'), QLatin1Char('/'), QLatin1Char('.')})
        stamp.replace(c, QLatin1Char('-'));
    return stamp;
}

QString ResultFileNames::FileName(const QString &folder, const QString &url, const QDateTime &startTime,
                                  const QString &extension)
{
    return JoinPath(folder, HostPart(url) + QLatin1Char('_') + Stamp(startTime) + extension);
}
