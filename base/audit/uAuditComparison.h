#pragma once
// Compares the audits of two crawls of one site: per issue type which URLs
// (or links) are new, fixed and unchanged, and per URL what changed.

#include "audit/uSiteAudit.h"

struct TAuditIssueComparison
{
    const TAuditIssueType *Type = nullptr;
    std::vector<TAuditFinding> New, Fixed; // findings only in the newer, only in the older audit
    qint64 Unchanged = 0;                  // findings in both
};

struct TAuditURLChange
{
    QString URL;
    QString Field;   // "status", "title", "description", "canonical", "indexability"
    QString Before;  // "" when the URL was not in the older crawl
    QString After;   // "" when it is not in the newer one
};

struct TAuditComparison
{
    std::vector<TAuditIssueComparison> Issues; // catalogue order, types available in both
    std::vector<TAuditURLChange> Changes;      // by URL, then field
};

TAuditComparison CompareAudits(const TAuditResult &older, const TAuditResult &newer);
