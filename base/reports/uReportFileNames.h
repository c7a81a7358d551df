#pragma once
// The file name proposed for saving or exporting a report.

#include <QDate>
#include <QLocale>
#include <QString>

// Kind word by report kind (1 "Domain", 2 "URL", 3 "Analyse", otherwise
// none), "_", the word "Report" in the loaded language, "_", the start URL
// without "http://" and "https://" with "." turned into "-", "_" and the date
// in the locale's short format with ".", ";", ":" and "/" turned into "-".
// Characters that cannot stand in a file name become "-" as well, and
// trailing slashes of the URL are dropped, so that the name never points into
// a folder. Example: 3, "http://a.b.c", 12.05.2016 -> "Analyse_Report_a-b-c_12-05-2016".
QString GenerateReportFilename(int reportGeneratorMode, const QString &analyseURL, const QDate &date = QDate::currentDate(),
                               const QLocale &locale = QLocale::system());
