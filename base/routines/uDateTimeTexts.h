#pragma once
// Date and time texts in the user's own formats ("short date" and "long time"),
// used by log lines, file name stamps and stored request times.

#include <QDateTime>
#include <QString>

QString ShortDateText(const QDate &date);
// The locale's long time format without a time-zone name: a time text that ends
// up in file names and log lines must not depend on the zone abbreviation.
QString LongTimeText(const QTime &time);
// Short date, one blank, long time.
QString DateTimeText(const QDateTime &dateTime);
// DateTimeText of the current local time.
QString CurrentDateTimeText();
// Called first thing by the programs: lets the C library keep the local time
// zone instead of checking its file on every conversion (a crawl converts the
// current time thousands of times a second). Does nothing when TZ is set.
void CacheLocalTimeZone();
