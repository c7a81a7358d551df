/*
 * Builds the messages that report saving, loading and export show to the user. Each message is
 * looked up in the loaded language under the context "uReportMessages", and each file name is
 * shown with the platform's native separators. The functions keep no state, so they can be called
 * in any order.
 */
#include "reports/uReportMessages.h"

#include <QCoreApplication>
#include <QDir>

namespace {
// QCoreApplication::translate gives back the source text unchanged when the loaded table has no
// entry for it.
QString Text(const char *source)
{
    return QCoreApplication::translate("uReportMessages", source);
}
} // namespace

QString ReportWriteErrorText(const QString &fileName, const QString &reason)
{
    // The two-argument arg fills %1 and %2 in one pass, so a "%2" inside the file name is not
    // replaced again.
    return Text("The file %1 could not be written: %2").arg(QDir::toNativeSeparators(fileName), reason);
}

QString ReportReadErrorText(const QString &fileName, const QString &reason)
{
    return Text("The file %1 could not be read: %2").arg(QDir::toNativeSeparators(fileName), reason);
}

QString ReportNotAReportText(const QString &fileName)
{
    return Text("The file %1 is not a saved report.").arg(QDir::toNativeSeparators(fileName));
}

QString ReportNewerFormatText(const QString &fileName, quint32 version)
{
    // Each chained arg fills the lowest marker still left. For version 7 the text ends "(format
    // 7)."
    return Text("The saved report %1 comes from a newer version of the program (format %2).")
        .arg(QDir::toNativeSeparators(fileName))
        .arg(version);
}

QString ReportDamagedText(const QString &fileName)
{
    return Text("The saved report %1 is damaged or incomplete.").arg(QDir::toNativeSeparators(fileName));
}

QString ReportTooManyPicturesText(const QString &fileName, qint64 megabytes)
{
    // The megabytes go into %2 as a plain decimal number, for example "over 512 MB".
    return Text("The saved report %1 holds more pictures than a report may (over %2 MB when shown); it is not opened.")
        .arg(QDir::toNativeSeparators(fileName))
        .arg(megabytes);
}

QString ReportEmptyText()
{
    return Text("The report has no pages.");
}

QString ReportExportCancelledText()
{
    return Text("Export cancelled.");
}
