/*
 * Formats an audit result, optionally with a comparison, as plain text, CSV or JSON bytes. Each
 * format walks the issues in the result's order and finds each issue's comparison entry by type
 * pointer through ComparisonOf. A null comparison, or a type that was not compared, gets no change
 * data. Link fields of a finding are written only when its linking page is set.
 */
#include "audit/uAuditExport.h"

#include "resultdb/uResultListExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Linear search by pointer identity. It returns null when no comparison is given or when the type
// was not available in both audits.
const TAuditIssueComparison *ComparisonOf(const TAuditComparison *comparison, const TAuditIssueType *type)
{
    if (!comparison)
        return nullptr;
    for (const TAuditIssueComparison &c : comparison->Issues)
        if (c.Type == type)
            return &c;
    return nullptr;
}

QString FindingText(const TAuditFinding &f)
{
    QString text = f.URL;
    // For a link finding this gives, for example: the URL, then "<- page", then the quoted anchor
    // when there is one, then "(404)" from Detail.
    if (!f.LinkingPage.isEmpty())
        text += QStringLiteral("  <- %1").arg(f.LinkingPage) +
                (f.Anchor.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(f.Anchor));
    if (!f.Detail.isEmpty())
        text += QStringLiteral("  (%1)").arg(f.Detail);
    return text;
}

QJsonObject FindingJSON(const TAuditFinding &f)
{
    QJsonObject o{{QStringLiteral("url"), f.URL}};
    // The anchor key is written whenever there is a linking page, even when the anchor is empty,
    // so every link finding carries both keys.
    if (!f.LinkingPage.isEmpty()) {
        o.insert(QStringLiteral("linking_page"), f.LinkingPage);
        o.insert(QStringLiteral("anchor"), f.Anchor);
    }
    if (!f.Detail.isEmpty())
        o.insert(QStringLiteral("detail"), f.Detail);
    return o;
}

} // namespace

QByteArray AuditAsText(const TAuditResult &audit, const TAuditComparison *comparison)
{
    QString text = QStringLiteral("Audit of %1 (%2 URLs)\n").arg(audit.FileName).arg(audit.URLTotal);
    int shown = 0;
    for (const TAuditIssue &issue : audit.Issues) {
        const TAuditIssueComparison *c = ComparisonOf(comparison, issue.Type);
        // An issue is listed when it has findings or, with a comparison, fixed findings. A type
        // clean in both crawls is left out; one fixed entirely still shows its fixed lines.
        if (!issue.Available || (issue.Findings.empty() && (!c || c->Fixed.empty())))
            continue;
        ++shown;
        text += QStringLiteral("\n%1 %2: %3 URLs").arg(AuditSeverityKey(issue.Type->Severity), QLatin1String(issue.Type->Key))
                    .arg(issue.URLCount());
        // Several links can name one URL, so link issues also give the finding count. For example,
        // three pages linking to one broken URL read "1 URLs, 3 links".
        if (issue.Type->Kind == TAuditKind::Link)
            text += QStringLiteral(", %1 links").arg(issue.Findings.size());
        if (c)
            text += QStringLiteral(" (new %1, fixed %2, unchanged %3)").arg(c->New.size()).arg(c->Fixed.size()).arg(c->Unchanged);
        text += QStringLiteral(" - %1\n").arg(QLatin1String(issue.Type->Title));
        for (const TAuditFinding &f : issue.Findings)
            text += QStringLiteral("  %1\n").arg(FindingText(f));
        if (c)
            for (const TAuditFinding &f : c->Fixed)
                text += QStringLiteral("  fixed: %1\n").arg(FindingText(f));
    }
    // shown counts the issues listed above, so this line appears only when none were written.
    if (shown == 0)
        text += QStringLiteral("\nNo issues found.\n");
    // Unavailable types are named after the list, so a missing finding for them is not read as a
    // clean result.
    QStringList unavailable;
    for (const TAuditIssue &issue : audit.Issues)
        if (!issue.Available)
            unavailable << QLatin1String(issue.Type->Key);
    if (!unavailable.isEmpty())
        text += QStringLiteral("\nNot available for this file: %1\n").arg(unavailable.join(QStringLiteral(", ")));
    if (comparison && !comparison->Changes.empty()) {
        text += QStringLiteral("\nChanged URLs:\n");
        for (const TAuditURLChange &change : comparison->Changes)
            text += QStringLiteral("  %1  %2: \"%3\" -> \"%4\"\n").arg(change.URL, change.Field, change.Before, change.After);
    }
    return text.toUtf8();
}

QByteArray AuditAsCSV(const TAuditResult &audit, const TAuditComparison *comparison)
{
    using ResultListExport::CSVTextField;
    // The header is chosen so that each row has as many fields as the header; the change column
    // exists only with a comparison.
    QByteArray out = comparison ? "issue,severity,url,linking_page,anchor,detail,change\r\n"
                                : "issue,severity,url,linking_page,anchor,detail\r\n";
    const auto row = [&](const TAuditIssue &issue, const TAuditFinding &f, const char *change) {
        // Key and severity are catalogue texts and are written without quoting; every finding text
        // goes through CSVTextField.
        out += QByteArray(issue.Type->Key) + ',' + AuditSeverityKey(issue.Type->Severity).toUtf8() + ',' +
               CSVTextField(f.URL) + ',' + CSVTextField(f.LinkingPage) + ',' + CSVTextField(f.Anchor) + ',' +
               CSVTextField(f.Detail);
        if (change)
            out += QByteArray(",") + change;
        out += "\r\n";
    };
    for (const TAuditIssue &issue : audit.Issues) {
        if (!issue.Available)
            continue;
        const TAuditIssueComparison *c = ComparisonOf(comparison, issue.Type);
        // The URL, page and anchor are joined with NUL characters, so the pair ("ab", "c") and the
        // pair ("a", "bc") give different keys.
        QSet<QString> added;
        if (c)
            for (const TAuditFinding &f : c->New)
                added.insert(f.URL + QChar(0) + f.LinkingPage + QChar(0) + f.Anchor);
        // Change column: none without a comparison; "new" when the key is in c->New; "unchanged"
        // when the type was compared; an empty field when the type has no comparison entry.
        for (const TAuditFinding &f : issue.Findings)
            row(issue, f, !comparison ? nullptr
                          : added.contains(f.URL + QChar(0) + f.LinkingPage + QChar(0) + f.Anchor) ? "new"
                          : c ? "unchanged" : "");
        if (c)
            for (const TAuditFinding &f : c->Fixed)
                row(issue, f, "fixed");
    }
    return out;
}

QByteArray AuditAsJSON(const TAuditResult &audit, const TAuditComparison *comparison)
{
    QJsonArray issues;
    for (const TAuditIssue &issue : audit.Issues) {
        QJsonObject o{{QStringLiteral("key"), QLatin1String(issue.Type->Key)},
                      {QStringLiteral("severity"), AuditSeverityKey(issue.Type->Severity)},
                      {QStringLiteral("title"), QLatin1String(issue.Type->Title)},
                      {QStringLiteral("available"), issue.Available}};
        if (issue.Available) {
            // count is the number of distinct URLs, not of findings.
            o.insert(QStringLiteral("count"), issue.URLCount());
            QJsonArray findings;
            for (const TAuditFinding &f : issue.Findings)
                findings.append(FindingJSON(f));
            o.insert(QStringLiteral("findings"), findings);
        }
        // The new, fixed and unchanged keys appear only for types present in the comparison.
        if (const TAuditIssueComparison *c = ComparisonOf(comparison, issue.Type)) {
            QJsonArray added, fixed;
            for (const TAuditFinding &f : c->New)
                added.append(FindingJSON(f));
            for (const TAuditFinding &f : c->Fixed)
                fixed.append(FindingJSON(f));
            o.insert(QStringLiteral("new"), added);
            o.insert(QStringLiteral("fixed"), fixed);
            o.insert(QStringLiteral("unchanged"), c->Unchanged);
        }
        issues.append(o);
    }
    QJsonObject root{{QStringLiteral("file"), audit.FileName},
                     {QStringLiteral("start_url"), audit.StartURL},
                     {QStringLiteral("urls"), audit.URLTotal},
                     {QStringLiteral("issues"), issues}};
    // The "changes" array is written only when a comparison is given, even when it is empty.
    if (comparison) {
        QJsonArray changes;
        for (const TAuditURLChange &change : comparison->Changes)
            changes.append(QJsonObject{{QStringLiteral("url"), change.URL},
                                       {QStringLiteral("field"), change.Field},
                                       {QStringLiteral("before"), change.Before},
                                       {QStringLiteral("after"), change.After}});
        root.insert(QStringLiteral("changes"), changes);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
