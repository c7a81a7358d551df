#pragma once
// The catalogue of site audit issues: every kind of problem the audit looks
// for, with its key (stable: command line, CSV, JSON and comparisons use it),
// its severity, whether it is about links (then each finding names the linking
// page and the link's anchor) and its texts. Texts are English source texts,
// translated in the context "uAuditCatalogue" (quillet_de_audit.ts).

#include <QString>

#include <vector>

enum class TAuditSeverity { Error = 0, Warning = 1, Notice = 2 };

// What a finding names: a URL, or a link (linking page -> URL, with anchor).
enum class TAuditKind { URL, Link };

struct TAuditIssueType
{
    const char *Key;
    TAuditSeverity Severity;
    TAuditKind Kind;
    const char *Title;       // short, for lists: "Broken internal links"
    const char *Explanation; // why it matters and how to fix it
};

// Every issue type, in the order lists show them (errors first).
const std::vector<TAuditIssueType> &AuditIssueTypes();
// The type of `key`, or nullptr.
const TAuditIssueType *AuditIssueType(const QString &key);

// Translated texts (the current translator of the application).
QString AuditTitle(const TAuditIssueType &type);
QString AuditExplanation(const TAuditIssueType &type);
QString AuditSeverityText(TAuditSeverity severity);
// "error", "warning", "notice": command line and files, never translated.
QString AuditSeverityKey(TAuditSeverity severity);
// The severity of "error", "warning" or "notice"; false for other texts.
bool AuditSeverityFromKey(const QString &key, TAuditSeverity &severity);
