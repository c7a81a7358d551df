#pragma once
// Names of a crawl's result database and log file: host part and start stamp.

#include <QDateTime>
#include <QString>

namespace ResultFileNames {
// The start URL's host cut before its last "." ("www.example.com" -> "www.example");
// empty for a host without any ".".
QString HostPart(const QString &url);
// Short date + "_" + long time of the start, with ":", "/" and "." replaced by "-".
QString Stamp(const QDateTime &startTime);
// host part + "_" + stamp + extension, joined to the folder.
QString FileName(const QString &folder, const QString &url, const QDateTime &startTime, const QString &extension);
} // namespace ResultFileNames
