#pragma once
// The audit as text, CSV and JSON: the command line prints these, the Issues
// view's "Export issues ..." writes the CSV.

#include "audit/uAuditComparison.h"
#include "audit/uSiteAudit.h"

#include <QByteArray>

// A summary line per issue type with findings, then its URLs.
QByteArray AuditAsText(const TAuditResult &audit, const TAuditComparison *comparison = nullptr);
// Header "issue,severity,url,linking_page,anchor,detail" and one row per
// finding; with a comparison a "change" column (new, fixed, unchanged).
QByteArray AuditAsCSV(const TAuditResult &audit, const TAuditComparison *comparison = nullptr);
// {"file":..., "urls":N, "issues":[{"key","severity","title","count","findings":[...]}], "comparison":...}
QByteArray AuditAsJSON(const TAuditResult &audit, const TAuditComparison *comparison = nullptr);
