#pragma once
// Names of a crawl's result database and log file: host part and start stamp.

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace ResultFileNames {
// The start URL's host cut before its last "." ("www.example.com" -> "www.example");
// empty for a host without any ".".
QString HostPart(const QString &url);
// The start's date and time as numbers joined by "-": day, month and four-digit
// year in the order of the locale's short date, "_", then hours (0 to 23),
// minutes and seconds ("11-12-2016_18-09-33" under a German locale). Only
// digits, "-" and "_": the text goes into file names.
QString Stamp(const QDateTime &startTime, const QLocale &locale = QLocale::system());
// host part + "_" + stamp + extension, joined to the folder.
QString FileName(const QString &folder, const QString &url, const QDateTime &startTime, const QString &extension);
} // namespace ResultFileNames
