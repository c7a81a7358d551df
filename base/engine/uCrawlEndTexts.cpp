/*
 * Builds the translatable message for a crawl stopped because its result file could not be
 * written, with the path in native separators and the reason collapsed onto one line.
 */
#include "engine/uCrawlEndTexts.h"

#include <QCoreApplication>
#include <QDir>

QString CrawlWriteFailureText(const QString &fileName, const QString &reason)
{
    return QCoreApplication::translate(
               "uCrawlEndTexts",
               "The analysis of the website has been stopped: the result file %1 could not be written (%2). "
               "What was written before stays readable; free space or choose another results folder and "
               "start the analysis again.")
        .arg(QDir::toNativeSeparators(fileName), reason.simplified());
}
