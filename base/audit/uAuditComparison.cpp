/*
 * Compares two audit results in two passes. First, for each issue type of the newer audit that
 * both audits could check, findings are matched by URL, linking page and anchor and split into
 * new, fixed and unchanged. Then every URL that either crawl asked is compared field by field.
 * Because KeyOf leaves out Detail, a finding whose detail alone changed counts as unchanged.
 */
#include "audit/uAuditComparison.h"

#include <QSet>

#include <algorithm>
#include <set>
#include <tuple>

namespace {

using TFindingKey = std::tuple<QString, QString, QString>;

TFindingKey KeyOf(const TAuditFinding &finding)
{
    return {finding.URL, finding.LinkingPage, finding.Anchor};
}

QString IndexabilityText(bool indexable)
{
    return indexable ? QStringLiteral("indexable") : QStringLiteral("noindex");
}

QString StatusText(int status)
{
    return status < 0 ? QStringLiteral("no answer") : QString::number(status);
}

// Each field is compared as text after conversion, so a status of -1 on both sides is equal, and
// it reads "no answer" when it differs.
void CompareFacts(const QString &url, const TAuditPageFacts *before, const TAuditPageFacts *after,
                  std::vector<TAuditURLChange> &changes)
{
    const auto field = [&](const char *name, const QString &a, const QString &b) {
        if (a != b)
            changes.push_back({url, QLatin1String(name), a, b});
    };
    // With one side missing, only the status is recorded and the absent side is empty. For
    // example, a URL the older crawl lacked that now answers 200 gives Before "" and After "200".
    if (!before || !after) {
        // A URL only one crawl reached: its status tells the story.
        field("status", before ? StatusText(before->HTTPStatus) : QString(),
              after ? StatusText(after->HTTPStatus) : QString());
        return;
    }
    field("status", StatusText(before->HTTPStatus), StatusText(after->HTTPStatus));
    field("title", before->Title, after->Title);
    field("description", before->Description, after->Description);
    field("canonical", before->Canonical, after->Canonical);
    field("indexability", IndexabilityText(before->Indexable), IndexabilityText(after->Indexable));
}

} // namespace

TAuditComparison CompareAudits(const TAuditResult &older, const TAuditResult &newer)
{
    TAuditComparison comparison;
    // A type unavailable in either audit gets no entry, so its findings count neither as new nor
    // as fixed.
    for (const TAuditIssue &now : newer.Issues) {
        const TAuditIssue *before = older.Issue(QLatin1String(now.Type->Key));
        if (!before || !before->Available || !now.Available)
            continue;
        TAuditIssueComparison c;
        c.Type = now.Type;
        // The sets drop repeated keys. A newer finding whose key is in the older set is unchanged,
        // and an older finding whose key is absent from the newer set is fixed.
        std::set<TFindingKey> oldKeys, newKeys;
        for (const TAuditFinding &f : before->Findings)
            oldKeys.insert(KeyOf(f));
        for (const TAuditFinding &f : now.Findings) {
            newKeys.insert(KeyOf(f));
            if (oldKeys.count(KeyOf(f)))
                ++c.Unchanged;
            else
                c.New.push_back(f);
        }
        for (const TAuditFinding &f : before->Findings)
            if (!newKeys.count(KeyOf(f)))
                c.Fixed.push_back(f);
        comparison.Issues.push_back(std::move(c));
    }
    QSet<QString> urls;
    for (const auto &[url, facts] : older.Pages)
        urls.insert(url);
    for (const auto &[url, facts] : newer.Pages)
        urls.insert(url);
    QStringList sorted(urls.begin(), urls.end());
    // Sorting gives Changes its order by URL; within one URL the field order is the order of the
    // calls in CompareFacts.
    std::sort(sorted.begin(), sorted.end());
    for (const QString &url : sorted) {
        const auto before = older.Pages.find(url);
        const auto after = newer.Pages.find(url);
        CompareFacts(url, before == older.Pages.end() ? nullptr : &before->second,
                     after == newer.Pages.end() ? nullptr : &after->second, comparison.Changes);
    }
    return comparison;
}
