#pragma once
// Making a report from a result database: the report data of the kind
// (uReportDataModule.h), its layout with the resolver (uReportLayouts.h) and
// the prepared pages (uReportEngine.h). The report window and the command
// line both make their reports here. Without widgets; needs a QGuiApplication.

#include "reports/uReportDataModule.h"
#include "reports/uReportLayouts.h"
#include "reports/uReportPages.h"

#include <QString>
#include <QStringList>

#include <optional>

struct TReportGeneration
{
    // The report; empty when it could not be made.
    std::optional<TPreparedReport> Report;
    // Why not, for the user: "The necessary databases are not
    // available/connectable." and, on a line of its own, what failed.
    QString Error;
    // The URL of a URL report has no row in the result database.
    bool NoURLRow = false;
    // What the report had to go without (a reference database that cannot
    // be read), one sentence each.
    QStringList Warnings;
};

// The layout of a kind with its resolver (datasets not yet filled in).
TReportLayout ReportLayoutOf(TReportKind kind, const TReportLayoutValues &values, const TReportDecoration &decoration);

// Prepares data (its DataBaseFile, URL and ID set by the caller) for the
// kind, runs the kind's layout and closes data's connections again. Texts
// are in the loaded language; the translated ones follow
// AppSettings->FCurrentLanguageID, the PageRank top list
// AppSettings->FReportPageRankTopX.
TReportGeneration GenerateReport(TReportDataModule &data, TReportKind kind, const TReportDecoration &decoration);
