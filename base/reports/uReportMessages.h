#pragma once
// The messages of the report output, in the loaded language (context
// "uReportMessages" of the text table).

#include <QString>

// "The file <name> could not be written: <reason>"
QString ReportWriteErrorText(const QString &fileName, const QString &reason);
// "The file <name> could not be read: <reason>"
QString ReportReadErrorText(const QString &fileName, const QString &reason);
// "The file <name> is not a saved report."
QString ReportNotAReportText(const QString &fileName);
// "The saved report <name> comes from a newer version of the program (format <n>)."
QString ReportNewerFormatText(const QString &fileName, quint32 version);
// "The saved report <name> is damaged or incomplete."
QString ReportDamagedText(const QString &fileName);
// "The saved report <name> holds more pictures than a report may (over <n> MB when shown); it is not opened."
QString ReportTooManyPicturesText(const QString &fileName, qint64 megabytes);
// "The report has no pages."
QString ReportEmptyText();
// "Export cancelled."
QString ReportExportCancelledText();
