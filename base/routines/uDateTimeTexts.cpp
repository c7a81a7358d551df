#include "routines/uDateTimeTexts.h"

#include <QFile>

#include <QLocale>
#include <QRegularExpression>

namespace {

// The system locale and the time format derived from it are read once: every
// connection event of a crawl writes a time text.
const QLocale &SystemLocale()
{
    static const QLocale locale = QLocale::system();
    return locale;
}

QString TimeFormatWithoutZone()
{
    QString format = SystemLocale().timeFormat(QLocale::LongFormat);
    // "t" is the zone designator in Qt's format strings (outside quotes).
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    format.replace(zone, QStringLiteral(" "));
    return format.trimmed();
}

} // namespace

QString ShortDateText(const QDate &date)
{
    return SystemLocale().toString(date, QLocale::ShortFormat);
}

QString LongTimeText(const QTime &time)
{
    static const QString format = TimeFormatWithoutZone();
    return SystemLocale().toString(time, format);
}

void CacheLocalTimeZone()
{
    // Without TZ the C library looks at /etc/localtime again for every local
    // time it converts; with TZ naming that file it reads it once.
    if (!qEnvironmentVariableIsSet("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}

QString DateTimeText(const QDateTime &dateTime)
{
    return ShortDateText(dateTime.date()) + QLatin1Char(' ') + LongTimeText(dateTime.time());
}

QString CurrentDateTimeText()
{
    // A crawl thread writes a time text for every connection event: the text
    // changes once a second, so each thread makes it once a second.
    thread_local qint64 second = -1;
    thread_local QString text;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (now != second) {
        second = now;
        text = DateTimeText(QDateTime::fromSecsSinceEpoch(now));
    }
    return text;
}
