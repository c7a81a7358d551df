#pragma once
// quillet-cli audit, and the audit after "crawl --audit": the site audit of a
// result database (base/audit) as text, CSV or JSON, with an exit status that
// lets a CI job fail on the issues it finds.

#include "audit/uAuditCatalogue.h"

#include <QString>
#include <QStringList>

#include <optional>

// args are the words after "audit": DATABASE [--format text|csv|json]
// [--fail-on SEVERITY] [--compare OLD] [--set KEY=VALUE]... (the limits of
// the audit are settings). Prints the audit (with --compare also
// what changed since OLD) to standard output. Returns the program's exit
// status: ExitOK, ExitIssuesFound when an issue of the --fail-on severity or a
// more severe one was found, ExitBadInput, ExitFailure or ExitCancelled (see
// TCliCrawl).
int RunAuditCommand(const QStringList &args);

// The severity named by the value of --fail-on; writes why not to standard
// error and returns nullopt for any other text.
std::optional<TAuditSeverity> FailOnSeverity(const QString &value);

// "crawl --audit": the audit of the crawl's new result file as text to
// standard error, after the crawl's summary, so that standard output keeps
// only the file's path. Same exit statuses as RunAuditCommand but ExitBadInput.
int AuditCrawlResult(const QString &database, std::optional<TAuditSeverity> failOn);
