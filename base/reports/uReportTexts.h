#pragma once
// The texts printed in reports (labels, headlines, chart captions, the
// report's messages): English in the code, German in the catalogue
// quillet_de_reports.ts, context "uReportLayouts".

#include <QCoreApplication>
#include <QString>

// Marks a text of the report layouts for the catalogue (in tables of texts).
#define REPORT_TEXT(text) QT_TRANSLATE_NOOP("uReportLayouts", text)

// A report text in the loaded language.
inline QString ReportText(const char *text)
{
    return QCoreApplication::translate("uReportLayouts", text);
}
