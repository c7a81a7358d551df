#pragma once
// The report engine: runs a layout (uReportLayout.h) into prepared pages
// (uReportPages.h). The whole report is laid out before anything is shown, so
// that every footer knows the number of pages.
//
// Needs a QGuiApplication (fonts). User-interface thread only.

#include "reports/uReportLayout.h"
#include "reports/uReportPages.h"
#include "routines/uErrors.h"

// A layout that cannot be run: a list or chart names a dataset the layout
// does not have, or a chart is asked for while no chart painter is installed.
class EReportError : public EQuilletError
{
public:
    using EQuilletError::EQuilletError;
};

// Prepares the report. Throws EReportError for a faulty layout.
TPreparedReport PrepareReport(const TReportLayout &layout);
