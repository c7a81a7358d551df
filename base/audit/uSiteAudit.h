#pragma once
// The site audit: reads a result file once and finds every issue of the
// catalogue (uAuditCatalogue.h) in it. Runs on any thread (it makes its own
// reader); never writes to the file.

#include "audit/uAuditCatalogue.h"
#include "audit/uAuditThresholds.h"
#include "resultdb/uProgramDatabases.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

// One affected URL, or for a link issue one link to it.
struct TAuditFinding
{
    QString URL;
    QString LinkingPage; // link issues: the page with the link
    QString Anchor;      // link issues: the link's text (its alt text for an image)
    QString Detail;      // what is wrong, in a few words: "404", a failure reason, the duplicate title, "4 clicks"
};

struct TAuditIssue
{
    const TAuditIssueType *Type = nullptr;
    // False when the file lacks what the type needs (a file of an older
    // version, or a crawl without sitemaps): not counted, shown as "n/a".
    bool Available = true;
    std::vector<TAuditFinding> Findings; // ordered by URL, then linking page
    // Distinct URLs among the findings.
    qint64 URLCount() const;
};

// What the comparison looks at for each URL.
struct TAuditPageFacts
{
    int HTTPStatus = -1;
    QString Title, Description, Canonical;
    bool Indexable = true;
};

struct TAuditResult
{
    QString FileName;
    QString StartURL;
    qint64 URLTotal = 0;              // URL rows of the crawl: the base of each issue's share
    std::vector<TAuditIssue> Issues;  // one per catalogue type, in catalogue order
    std::unordered_map<QString, TAuditPageFacts> Pages; // by URL, every crawled URL
    std::unordered_map<QString, int> ClickDepths;       // by URL, the pages reached from the start

    const TAuditIssue *Issue(const QString &key) const;
    // True when an available issue of `severity` or a more severe one has findings.
    bool HasIssueAtLeast(TAuditSeverity severity) const;
};

// Progress 0..100; return false to cancel (RunSiteAudit then returns nullopt).
using TAuditProgress = std::function<bool(int percent)>;

// Throws EDatabaseError when the file cannot be read.
std::optional<TAuditResult> RunSiteAudit(const QString &fileName, const TAuditThresholds &thresholds,
                                         const TAuditProgress &progress = {},
                                         const QString &password = QString::fromLatin1(DefaultDatabasePassword));
