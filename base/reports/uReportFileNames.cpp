/*
 * Builds the proposed report file name from the report kind, the translated word for report, the
 * start URL and a short-format date. Each part is cleaned, so the joined name holds no path
 * separators and none of the characters that file systems reject.
 */
#include "reports/uReportFileNames.h"

#include <QCoreApplication>

QString GenerateReportFilename(int reportGeneratorMode, const QString &analyseURL, const QDate &date, const QLocale &locale)
{
    QString name;
    switch (reportGeneratorMode) {
    case 1:
        name = QStringLiteral("Domain");
        break;
    case 2:
        name = QStringLiteral("URL");
        break;
    case 3:
        name = QStringLiteral("Analyse");
        break;
    default:
        break;
    }
    name += QLatin1Char('_') + QCoreApplication::translate("TfrmReportGenerator", "Report");

    QString url = analyseURL;
    url.remove(QLatin1String("http://"));
    url.remove(QLatin1String("https://"));
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    url.replace(QLatin1Char('.'), QLatin1Char('-'));
    QString day = locale.toString(date, QLocale::ShortFormat);
    for (const char c : {'.', ';', ':', '/'})
        day.replace(QLatin1Char(c), QLatin1Char('-'));
    name += QLatin1Char('_') + url + QLatin1Char('_') + day;
    // Whatever would make the name a path or trouble a file system.
    for (const char c : {'/', '\\', ':', '*', '?', '"', '<', '>', '|'})
        name.replace(QLatin1Char(c), QLatin1Char('-'));
    return name;
}
