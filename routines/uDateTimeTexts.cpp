/*
 * Formats with the system locale: a short date, a long time with any zone designator taken out,
 * and the two joined by one blank.
 */
#include "uDateTimeTexts.h"

#include <QLocale>
#include <QRegularExpression>

QString ShortDateText(const QDate &date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

QString LongTimeText(const QTime &time)
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // "t" is the zone designator in Qt's format strings (outside quotes).
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    // Each run of "t" and the blanks around it become one blank, so "HH:mm:ss t" turns into
    // "HH:mm:ss ", which trimmed gives "HH:mm:ss".
    format.replace(zone, QStringLiteral(" "));
    return QLocale::system().toString(time, format.trimmed());
}

QString DateTimeText(const QDateTime &dateTime)
{
    return ShortDateText(dateTime.date()) + QLatin1Char(' ') + LongTimeText(dateTime.time());
}
