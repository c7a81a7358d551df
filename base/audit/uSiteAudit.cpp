/*
 * Audits one crawl result file through a fixed order of passes over URL rows held in memory.
 * ReadURLRows loads each row into TURLFacts and indexes it by URL hash and by row ID, and
 * FindURLIssues then checks each row on its own. ReadClickDepths uses stored or reckoned depths,
 * and WalkLinks reads link rows for links to broken, redirecting and insecure URLs while noting
 * every linked URL for FindSitemapIssues. FindDuplicates groups pages by title, description and
 * body hash, and Run finally sorts and deduplicates the findings, stopping whenever the progress
 * callback returns false.
 */
#include "audit/uSiteAudit.h"

#include "audit/uClickDepth.h"
#include "audit/uSitemapURLs.h"
#include "resultdb/uRedirectList.h"
#include "resultdb/uResultDBReader.h"
#include "resultdb/uURLHash.h"
#include "routines/uGlobalRoutines.h"

#include <QSet>
#include <QSqlQuery>
#include <QUrl>

#include <algorithm>
#include <map>
#include <unordered_set>

namespace {

// Failure statuses as the crawl stores them.
constexpr int NoFailure = 1, EmbeddedData = 2, FaultyLink = 3, BlockedByRobots = 4, TransferFailed = 5;
// URL statuses: answered (or given up) and failed.
constexpr int Analysed = 2, Failed = 3;

// What the audit keeps of one URL row.
struct TURLFacts
{
    qint64 ID = 0;
    qint64 Hash = 0; // URLHash of URL
    QString URL, FailureReason, MimeType, Title, Description, Canonical, Redirects, XRobotsTag, Robots;
    // -1 stands for a NULL or absent value in Status, TitleLength, DescriptionLength, TitleCount,
    // DescriptionCount and ClickDepth, so the checks on these fields skip unknown values.
    int Status = -1, URLStatus = 0, FailureStatus = 0, Location = 0, TitleLength = -1, DescriptionLength = -1,
        H1Count = 0, AnalysisTime = 0, TitleCount = -1, DescriptionCount = -1, ClickDepth = -1;
    qint64 ContentLength = 0;
    // Empty when the file has no BODYHASH column or the row has no hash; only pages with a hash
    // join the duplicate-pages groups.
    std::optional<qint64> BodyHash;

    // Only asked URLs go into the result's Pages and count as crawled for canonical and sitemap
    // checks.
    bool Asked() const { return URLStatus == Analysed || URLStatus == Failed; }
    // Location 0 marks a URL of the site itself; any other value counts as external.
    bool Internal() const { return Location == 0; }
    // An HTML page of the site that answered and was read.
    bool Page() const { return Internal() && FailureStatus == NoFailure && Status >= 200 && Status <= 299 && TitleLength != -1; }
    bool NoAnswer() const
    {
        // A transfer failure always counts. A missing status counts only when the failure is not
        // embedded data, a faulty link or a robots block, which lack a status for reasons of their
        // own.
        return Asked() && (FailureStatus == TransferFailed ||
                           (Status == -1 && FailureStatus != EmbeddedData && FailureStatus != FaultyLink &&
                            FailureStatus != BlockedByRobots));
    }
    // Status 404 with TransferFailed is a no-answer finding, not a broken one.
    bool Broken() const { return FailureStatus != TransferFailed && Status >= 400 && Status <= 599; }
    bool Redirect() const { return Status >= 300 && Status <= 399; }
    bool NoIndex() const
    {
        // A substring test that ignores case, on both the robots meta value and the header, so
        // "NOINDEX, follow" matches.
        return Robots.contains(QLatin1String("noindex"), Qt::CaseInsensitive) ||
               XRobotsTag.contains(QLatin1String("noindex"), Qt::CaseInsensitive);
    }
    bool NoFollow() const
    {
        return Robots.contains(QLatin1String("nofollow"), Qt::CaseInsensitive) ||
               XRobotsTag.contains(QLatin1String("nofollow"), Qt::CaseInsensitive);
    }
};

// The X-Robots-Tag values of a raw header, joined.
QString XRobotsTagOf(const QString &rawHeader)
{
    QStringList values;
    // trimmed drops a trailing '\r' and blanks. colon > 0 needs a name before the colon. Headers
    // "X-Robots-Tag: noindex" and "x-robots-tag: nofollow" give "noindex, nofollow".
    for (const QString &line : rawHeader.split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0 && line.left(colon).trimmed().compare(QLatin1String("X-Robots-Tag"), Qt::CaseInsensitive) == 0)
            values << line.mid(colon + 1).trimmed();
    }
    return values.join(QStringLiteral(", "));
}

// The first canonical entry of the stored list, made absolute against the page.
QString CanonicalOf(const QString &stored, const QString &pageURL)
{
    // Entries are separated by "#|TS|#" and only the first, trimmed, counts. An empty first entry
    // means no canonical.
    const QString first = stored.section(QStringLiteral("#|TS|#"), 0, 0).trimmed();
    if (first.isEmpty())
        return {};
    const QUrl resolved = QUrl(pageURL).resolved(QUrl(first));
    // A relative entry is resolved against the page URL, its fragment dropped, and the result
    // fully encoded so it compares with crawled URL texts. If the resolved URL is invalid, the
    // stored text is kept.
    return resolved.isValid() ? resolved.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded) : first;
}

QString WithoutFragment(const QString &url)
{
    // Cuts at the first '#', so a page whose canonical names itself without the fragment is not
    // reported as pointing elsewhere.
    const qsizetype hash = url.indexOf(QLatin1Char('#'));
    return hash < 0 ? url : url.left(hash);
}

// Blanks and letter case do not make two titles different.
QString TextKey(const QString &text)
{
    // For example, "Home  Page" and "home page" give the same key.
    return text.simplified().toCaseFolded();
}

bool HasUpperCaseLetter(const QString &path)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] == QLatin1Char('%')) {
            // Together with ++i this skips '%' and its two hex digits. "/a%2Fb" has no upper-case
            // letter here, while "/About" has one.
            i += 2; // an escape's hex digits are no letters of the path
            continue;
        }
        if (path[i].isUpper())
            return true;
    }
    return false;
}

// The text of a link: between its tag's first ">" and the next "<"; for an
// image its alt text.
QString AnchorOf(const QString &linkSource)
{
    // A link that wraps only an image has nothing between '>' and '<', so its alt text serves as
    // the anchor.
    const QString text = ExtractTextBetween(linkSource, QStringLiteral(">"), QStringLiteral("<")).simplified();
    if (!text.isEmpty())
        return text;
    return ExtractTextBetween(linkSource, QStringLiteral("alt=\""), QStringLiteral("\"")).simplified();
}

// A link row that the crawl made for a redirect's Location, not found on a page.
bool IsRedirectHop(const QString &linkSource)
{
    // For such rows the whole link source becomes the finding's anchor, so the finding shows which
    // redirect produced the link.
    return linkSource.startsWith(QLatin1String("HTTP ")) && linkSource.contains(QLatin1String(" Location: "));
}

class TAuditRun
{
public:
    // Each catalogue type gets an issue, available unless a later pass says otherwise, in
    // catalogue order, so results list issues as the catalogue does.
    TAuditRun(const QString &fileName, const QString &password, const TAuditThresholds &thresholds,
              const TAuditProgress &progress)
        : FReader(fileName, password), FThresholds(thresholds), FProgress(progress)
    {
        FResult.FileName = fileName;
        for (const TAuditIssueType &type : AuditIssueTypes())
            FResult.Issues.push_back({&type, true, {}});
    }

    std::optional<TAuditResult> Run()
    {
        // Progress marks: 40 after the rows are read, 50 after the URL checks, 65 after click
        // depths, 75 to 90 within WalkLinks, and 100 at the end. Any false return gives nullopt.
        if (!ReadURLRows() || !Report(40))
            return std::nullopt;
        FindURLIssues();
        if (!Report(50) || !ReadClickDepths() || !Report(65))
            return std::nullopt;
        if (!WalkLinks() || !Report(90))
            return std::nullopt;
        // FindSitemapIssues must follow WalkLinks, which fills FLinked.
        FindSitemapIssues();
        FindDuplicates();
        // A page that links to one URL many times with one text (links to the
        // parts of a page, say) needs one fix: one finding.
        const auto key = [](const TAuditFinding &f) { return std::tie(f.URL, f.LinkingPage, f.Anchor, f.Detail); };
        for (TAuditIssue &issue : FResult.Issues) {
            std::sort(issue.Findings.begin(), issue.Findings.end(),
                      [&key](const TAuditFinding &a, const TAuditFinding &b) { return key(a) < key(b); });
            issue.Findings.erase(std::unique(issue.Findings.begin(), issue.Findings.end(),
                                             [&key](const TAuditFinding &a, const TAuditFinding &b) { return key(a) == key(b); }),
                                 issue.Findings.end());
        }
        // URLs without an answer are listed by their reason.
        TAuditIssue &noAnswer = Issue("no-answer");
        // The stable sort keeps the URL order from the sort above within each reason.
        std::stable_sort(noAnswer.Findings.begin(), noAnswer.Findings.end(),
                         [](const TAuditFinding &a, const TAuditFinding &b) { return a.Detail < b.Detail; });
        if (!Report(100))
            return std::nullopt;
        return std::move(FResult);
    }

private:
    // Without a callback, the run is never cancelled.
    bool Report(int percent) { return !FProgress || FProgress(percent); }

    TAuditIssue &Issue(const char *key)
    {
        for (TAuditIssue &issue : FResult.Issues)
            if (qstrcmp(issue.Type->Key, key) == 0)
                return issue;
        // key must be a catalogue key, because each catalogue type was given an issue in the
        // constructor.
        Q_UNREACHABLE();
    }

    void Add(const char *key, const TURLFacts &url, const QString &detail = QString())
    {
        // A finding about the URL alone, with no linking page or anchor.
        Issue(key).Findings.push_back({url.URL, QString(), QString(), detail});
    }

    bool ReadURLRows()
    {
        const QString table = QStringLiteral("AnalyseResultURLTable");
        // Without a domain row, the start URL and the sitemap list stay empty. Then no click depth
        // is reckoned and the sitemap issues are marked unavailable.
        if (const auto domain = FReader.DomainRow({QStringLiteral("DOMAINURL"), QStringLiteral("SITEMAPCONTENTLIST")})) {
            FResult.StartURL = domain->value(QStringLiteral("DOMAINURL")).toString();
            FSitemapURLs = SitemapPageURLs(domain->value(QStringLiteral("SITEMAPCONTENTLIST")).toString());
        }
        const bool hasBodyHash = FReader.HasColumn(table, QStringLiteral("BODYHASH"));
        const bool hasTitleCount = FReader.HasColumn(table, QStringLiteral("TITLECOUNT"));
        const bool hasDescriptionCount = FReader.HasColumn(table, QStringLiteral("DESCRIPTIONCOUNT"));
        const bool hasClickDepth = FReader.HasColumn(table, QStringLiteral("CLICKDEPTH"));
        const bool hasURLHash = FReader.HasURLIndex();
        // Issues that need columns an older file lacks are marked unavailable, so an empty list is
        // not taken as a clean result.
        Issue("duplicate-pages").Available = hasBodyHash;
        Issue("several-titles").Available = hasTitleCount;
        Issue("several-descriptions").Available = hasDescriptionCount;
        // Each text column is read as a SplitText pair and put back together by JoinedText, so it
        // takes two result positions.
        const auto text = [](const char *column) {
            return TResultDBReader::SplitText(QLatin1String(column), QLatin1String(column));
        };
        // Texts only where they can matter: a header only when it names the
        // robots tag, redirects only of redirects.
        const QString select =
            QStringLiteral("SELECT ID, HTTPSTATUS, STATUS, FAILURESTATUS, LOCATION, TITLELENGTH, DESCRIPTIONLENGTH, "
                           "URLH1COUNT, ANALYSISTIME, CONTENTLENGTH, %1, %2, %3, %4, %5, %6, %7, %8, %9")
                .arg(text("URL"), text("FAILUREREASON"), text("MIMETYPE"), text("TITLE"), text("DESCRIPTION"),
                     text("ROBOTS"), text("CANONICAL"),
                     TResultDBReader::SplitText(QStringLiteral("IIF(HTTPSTATUS BETWEEN 300 AND 399, REDIRECTLIST, NULL)"),
                                                QStringLiteral("REDIRECTLIST")),
                     TResultDBReader::SplitText(QStringLiteral("IIF(RAWHEADER CONTAINING 'X-Robots-Tag', RAWHEADER, NULL)"),
                                                QStringLiteral("RAWHEADER"))) +
            QStringLiteral(", %1, %2, %3, %4")
                .arg(hasBodyHash ? QStringLiteral("BODYHASH") : QStringLiteral("NULL"),
                     hasTitleCount ? QStringLiteral("TITLECOUNT") : QStringLiteral("NULL"),
                     hasDescriptionCount ? QStringLiteral("DESCRIPTIONCOUNT") : QStringLiteral("NULL"),
                     hasClickDepth ? QStringLiteral("CLICKDEPTH") : QStringLiteral("NULL")) +
            QStringLiteral(", %1 FROM AnalyseResultURLTable").arg(hasURLHash ? QStringLiteral("URLHASH") : QStringLiteral("NULL"));
        // Used only to scale progress; zero rows means no progress from this loop.
        const qint64 total = FReader.URLRowCount();
        bool cancelled = false;
        FReader.ForEachRow(select, {}, [&](const QSqlQuery &q) {
            TURLFacts u;
            u.ID = q.value(0).toLongLong();
            u.Status = q.value(1).isNull() ? -1 : q.value(1).toInt();
            u.URLStatus = q.value(2).toInt();
            u.FailureStatus = q.value(3).toInt();
            u.Location = q.value(4).toInt();
            u.TitleLength = q.value(5).isNull() ? -1 : q.value(5).toInt();
            u.DescriptionLength = q.value(6).isNull() ? -1 : q.value(6).toInt();
            u.H1Count = q.value(7).toInt();
            u.AnalysisTime = q.value(8).toInt();
            u.ContentLength = q.value(9).toLongLong();
            // Positions are fixed: numbers at 0 to 9, nine texts at two columns each (10 to 27),
            // then BODYHASH 28, TITLECOUNT 29, DESCRIPTIONCOUNT 30, CLICKDEPTH 31 and URLHASH 32.
            // Missing columns are selected as NULL, so the positions never shift.
            int i = 10;
            const auto next = [&]() {
                const QString value = TResultDBReader::JoinedText(q, i).toString();
                i += 2;
                return value;
            };
            u.URL = next();
            u.FailureReason = next();
            u.MimeType = next();
            u.Title = next();
            u.Description = next();
            u.Robots = next();
            // The canonical is resolved against u.URL, so URL must be read before it.
            u.Canonical = CanonicalOf(next(), u.URL);
            u.Redirects = next();
            u.XRobotsTag = XRobotsTagOf(next());
            if (!q.value(i).isNull())
                u.BodyHash = q.value(i).toLongLong();
            u.TitleCount = q.value(i + 1).isNull() ? -1 : q.value(i + 1).toInt();
            u.DescriptionCount = q.value(i + 2).isNull() ? -1 : q.value(i + 2).toInt();
            u.ClickDepth = q.value(i + 3).isNull() ? -1 : q.value(i + 3).toInt();
            // The stored key where the file has it: the same hash, not reckoned again.
            u.Hash = q.value(i + 4).isNull() ? URLHash(u.URL) : q.value(i + 4).toLongLong();
            // Index of the element about to be pushed. emplace keeps the first row when two rows
            // share a hash or an ID.
            FRowByHash.emplace(u.Hash, FURLs.size());
            FRowByID.emplace(u.ID, FURLs.size());
            FURLs.push_back(std::move(u));
            // Every 2000 rows, progress is scaled to 0 to 40; for example, 10000 of 50000 rows
            // reports 8. A false return stops the row loop and makes ReadURLRows fail.
            if (FURLs.size() % 2000 == 0 && total > 0 && !Report(int(FURLs.size() * 40 / total))) {
                cancelled = true;
                return false;
            }
            return true;
        });
        FResult.URLTotal = qint64(FURLs.size());
        return !cancelled;
    }

    const TURLFacts *URLByText(const QString &url) const
    {
        const auto found = FRowByHash.find(URLHash(url));
        // The text comparison after the hash lookup makes sure a URL with the same hash but other
        // text yields null rather than the wrong row.
        return found != FRowByHash.end() && FURLs[found->second].URL == url ? &FURLs[found->second] : nullptr;
    }

    void FindURLIssues()
    {
        const TAuditThresholds &t = FThresholds;
        for (const TURLFacts &u : FURLs) {
            TAuditPageFacts facts;
            facts.HTTPStatus = u.Status;
            facts.Title = u.Title;
            facts.Description = u.Description;
            facts.Canonical = u.Canonical;
            facts.Indexable = !u.NoIndex();
            // Pages holds the facts of asked URLs only; CompareAudits compares them between
            // crawls.
            if (u.Asked())
                FResult.Pages.emplace(u.URL, facts);

            if (u.NoAnswer())
                Add("no-answer", u, u.FailureReason.isEmpty() ? QStringLiteral("no answer") : u.FailureReason);
            if (u.FailureStatus == BlockedByRobots)
                Add("blocked-by-robots", u);
            if (u.Redirect()) {
                const std::vector<TRedirectEntry> hops = ParseRedirectList(u.Redirects);
                // The hops of the first request (HEAD, or GET where no HEAD was sent).
                int chain = 0;
                QString target;
                for (const TRedirectEntry &hop : hops) {
                    // The chain counts hops while the method matches the first hop's. HEAD a->b,
                    // HEAD b->c, then GET a->b gives chain 2 and target c.
                    if (!hops.empty() && hop.Method != hops.front().Method)
                        break;
                    ++chain;
                    target = hop.Destination;
                }
                Add("redirects", u, target.isEmpty() ? QString::number(u.Status)
                                                     : QStringLiteral("%1 -> %2").arg(u.Status).arg(target));
                // A loop or hop-limit reason makes a loop finding instead of a chain. A chain
                // needs two hops, so a single redirect appears only under "redirects".
                if (u.FailureReason.startsWith(QLatin1String("Redirect loop")) ||
                    u.FailureReason.startsWith(QLatin1String("Maximum (")))
                    Add("redirect-loops", u, u.FailureReason);
                else if (chain >= 2)
                    Add("redirect-chains", u, QStringLiteral("%1 hops -> %2").arg(chain).arg(target));
            }
            if (u.Internal()) {
                // The path as written (escapes kept), without query and fragment.
                const QString path = QUrl(u.URL).path(QUrl::FullyEncoded);
                // Spaces are checked on the whole URL, raw or escaped; the other checks look at
                // the path only.
                if (u.URL.contains(QLatin1Char(' ')) || u.URL.contains(QLatin1String("%20")))
                    Add("url-spaces", u);
                if (HasUpperCaseLetter(path))
                    Add("url-upper-case", u);
                if (path.contains(QLatin1Char('_')))
                    Add("url-underscores", u);
                if (path.contains(QLatin1String("//")))
                    Add("url-double-slashes", u);
            }
            // Image size is checked for every location, and by MIME type rather than by page
            // rules.
            if (u.MimeType.startsWith(QLatin1String("image/"), Qt::CaseInsensitive) && u.ContentLength > t.LargeImageBytes)
                Add("large-images", u, QStringLiteral("%1 KB").arg(u.ContentLength / 1024));
            // The checks below need a read HTML page of the site.
            if (!u.Page())
                continue;
            const QString title = u.Title.trimmed();
            // Each chain of checks yields at most one finding. With limits 30 and 60, a length of
            // 65 is too long, 20 is too short and 45 passes. The stored TitleLength is compared,
            // not the trimmed text.
            if (title.isEmpty())
                Add("missing-title", u);
            else if (u.TitleLength > t.TitleMaxLength)
                Add("title-too-long", u, QStringLiteral("%1 characters").arg(u.TitleLength));
            else if (u.TitleLength < t.TitleMinLength)
                Add("title-too-short", u, QStringLiteral("%1 characters").arg(u.TitleLength));
            if (u.Description.trimmed().isEmpty())
                Add("missing-description", u);
            else if (u.DescriptionLength > t.DescriptionMaxLength)
                Add("description-too-long", u, QStringLiteral("%1 characters").arg(u.DescriptionLength));
            else if (u.DescriptionLength < t.DescriptionMinLength)
                Add("description-too-short", u, QStringLiteral("%1 characters").arg(u.DescriptionLength));
            // TitleCount and DescriptionCount are -1 when unknown, so they give no finding.
            if (u.TitleCount > 1)
                Add("several-titles", u, QStringLiteral("%1 title tags").arg(u.TitleCount));
            if (u.DescriptionCount > 1)
                Add("several-descriptions", u, QStringLiteral("%1 description tags").arg(u.DescriptionCount));
            if (u.H1Count == 0)
                Add("no-h1", u);
            else if (u.H1Count > 1)
                Add("several-h1", u, QStringLiteral("%1 H1 headings").arg(u.H1Count));
            // The detail names where noindex was found: the header when it has it, otherwise the
            // robots meta.
            if (u.NoIndex())
                Add("noindex", u, u.XRobotsTag.contains(QLatin1String("noindex"), Qt::CaseInsensitive)
                                      ? QStringLiteral("X-Robots-Tag: ") + u.XRobotsTag
                                      : QStringLiteral("robots: ") + u.Robots);
            if (u.NoFollow())
                Add("nofollow", u, u.XRobotsTag.contains(QLatin1String("nofollow"), Qt::CaseInsensitive)
                                       ? QStringLiteral("X-Robots-Tag: ") + u.XRobotsTag
                                       : QStringLiteral("robots: ") + u.Robots);
            // A canonical naming the page itself, fragment aside, is no finding.
            if (!u.Canonical.isEmpty() && u.Canonical != WithoutFragment(u.URL)) {
                Add("canonical-elsewhere", u, u.Canonical);
                const TURLFacts *target = URLByText(u.Canonical);
                // A canonical target with no row, or one never asked, is "not crawled". An asked
                // target outside 2xx is reported with its status, and -1 reads "no answer".
                if (!target || !target->Asked())
                    Add("canonical-not-ok", u, u.Canonical + QStringLiteral(" (not crawled)"));
                else if (target->Status < 200 || target->Status > 299)
                    Add("canonical-not-ok", u,
                        QStringLiteral("%1 (%2)").arg(u.Canonical,
                                                      target->Status < 0 ? QStringLiteral("no answer")
                                                                         : QString::number(target->Status)));
            }
            if (u.AnalysisTime > t.SlowPageMilliseconds)
                Add("slow-pages", u, QStringLiteral("%1 ms").arg(u.AnalysisTime));
            if (u.ContentLength > t.LargePageBytes)
                Add("large-pages", u, QStringLiteral("%1 KB").arg(u.ContentLength / 1024));
        }
    }

    bool ReadClickDepths()
    {
        // Null when the start URL has no row or no domain row was read.
        const TURLFacts *start = URLByText(FResult.StartURL);
        bool stored = false;
        for (const TURLFacts &u : FURLs)
            if (u.ClickDepth >= 0) {
                stored = true;
                break;
            }
        // Stored depths are used as soon as any row has one. Otherwise they are reckoned
        // breadth-first from the start row over the link graph, and row IDs are mapped back to
        // facts through FRowByID.
        if (!stored && start) {
            // Files of crawls that did not store the depth: reckoned here.
            const std::unordered_map<qint64, int> depths = ComputeClickDepths(start->ID, ReadLinkGraph(FReader));
            for (const auto &[id, depth] : depths)
                if (const auto row = FRowByID.find(id); row != FRowByID.end())
                    FURLs[row->second].ClickDepth = depth;
        }
        for (const TURLFacts &u : FURLs) {
            if (u.ClickDepth < 0)
                continue;
            // ClickDepths lists every URL with a known depth. Only pages beyond the limit are
            // findings: with 3, a page at depth 4 is listed.
            FResult.ClickDepths.emplace(u.URL, u.ClickDepth);
            if (u.Page() && u.ClickDepth > FThresholds.MaxClickDepth)
                Add("deep-pages", u, QStringLiteral("%1 clicks").arg(u.ClickDepth));
        }
        return true;
    }

    // One pass over the link rows for the URLs they name; then the rows of
    // the links that matter (to broken URLs, to redirects, insecure ones on
    // secure pages) read with their pages and tags.
    bool WalkLinks()
    {
        std::unordered_set<qint64> interesting;
        // Insecure links count only when the site has an internal https URL.
        bool securePages = false;
        for (const TURLFacts &u : FURLs)
            securePages = securePages || (u.Internal() && u.URL.startsWith(QLatin1String("https://"), Qt::CaseInsensitive));
        // Interesting targets are broken URLs, internal redirects and, on a secure site, plain
        // http URLs.
        for (const TURLFacts &u : FURLs)
            if (u.Broken() || (u.Redirect() && u.Internal()) ||
                (securePages && u.URL.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)))
                interesting.insert(u.Hash);
        const bool indexed = FReader.HasURLIndex();
        std::vector<qint64> linkIDs;
        // The first pass reads only each link row's target; older files hash the URL text here.
        // FLinked gets every named target.
        FReader.ForEachRow(indexed ? QStringLiteral("SELECT ID, URLHASH FROM AnalyseResultParentURLTable")
                                   : QStringLiteral("SELECT ID, URL FROM AnalyseResultParentURLTable"),
                           {}, [&](const QSqlQuery &q) {
                               if (q.value(1).isNull())
                                   return true;
                               const qint64 hash = indexed ? q.value(1).toLongLong() : URLHash(q.value(1).toString());
                               FLinked.insert(hash);
                               // Only row IDs are kept, so the texts of other links are never
                               // read.
                               if (interesting.count(hash))
                                   linkIDs.push_back(q.value(0).toLongLong());
                               return true;
                           });
        if (!Report(75))
            return false;
        std::unordered_set<qint64> linkedBroken; // targets found through a link row
        // IDs are queried 128 at a time in one IN list.
        constexpr size_t Chunk = 128;
        for (size_t from = 0; from < linkIDs.size(); from += Chunk) {
            QStringList ids;
            for (size_t i = from; i < std::min(linkIDs.size(), from + Chunk); ++i)
                ids << QString::number(linkIDs[i]);
            // The IDs are numbers read from the file.
            FReader.ForEachRow(QStringLiteral("SELECT %1, %2, %3 FROM AnalyseResultParentURLTable WHERE ID IN (%4)")
                                   .arg(TResultDBReader::SplitText(QStringLiteral("URL"), QStringLiteral("URL")),
                                        TResultDBReader::SplitText(QStringLiteral("PARENTURL"), QStringLiteral("PARENTURL")),
                                        TResultDBReader::SplitText(QStringLiteral("LINKSOURCE"), QStringLiteral("LINKSOURCE")),
                                        ids.join(QLatin1Char(','))),
                               {}, [&](const QSqlQuery &q) {
                                   TakeLink(TResultDBReader::JoinedText(q, 0).toString(),
                                            TResultDBReader::JoinedText(q, 2).toString(),
                                            TResultDBReader::JoinedText(q, 4).toString(), linkedBroken);
                                   return true;
                               });
            // Progress runs from 75 to 90 over the chunks. With 256 IDs, the first chunk reports
            // 82 and the second reports 90.
            if (!Report(75 + int(15 * (from + Chunk) / std::max<size_t>(linkIDs.size(), 1))))
                return false;
        }
        // A broken URL no row links to (the start page, say) is listed on its own.
        for (const TURLFacts &u : FURLs)
            if (u.Broken() && !linkedBroken.count(u.Hash))
                Add(u.Internal() ? "broken-internal-links" : "broken-external-links", u, QString::number(u.Status));
        return true;
    }

    void TakeLink(const QString &url, const QString &page, const QString &linkSource,
                  std::unordered_set<qint64> &linkedBroken)
    {
        // Links whose target has no row are ignored.
        const TURLFacts *target = URLByText(url);
        if (!target)
            return;
        const TURLFacts *from = URLByText(page);
        // A linking page without a row is treated as internal.
        const bool internalPage = !from || from->Internal();
        const QString anchor = IsRedirectHop(linkSource) ? linkSource : AnchorOf(linkSource);
        // A broken target is recorded even from redirect hops and external pages. Noting it in
        // linkedBroken keeps WalkLinks from listing it again on its own.
        if (target->Broken()) {
            linkedBroken.insert(target->Hash);
            Issue(target->Internal() ? "broken-internal-links" : "broken-external-links")
                .Findings.push_back({url, page, anchor, QString::number(target->Status)});
        }
        // Links to redirects and mixed content count only for links written on internal pages.
        if (IsRedirectHop(linkSource) || !internalPage)
            return;
        if (target->Redirect() && target->Internal())
            Issue("links-to-redirects").Findings.push_back({url, page, anchor, QString::number(target->Status)});
        // Mixed content means an https page linking to an http URL, compared with case ignored.
        if (page.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) &&
            url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
            Issue("mixed-content").Findings.push_back({url, page, anchor, QString()});
    }

    void FindSitemapIssues()
    {
        TAuditIssue &orphans = Issue("sitemap-orphans");
        TAuditIssue &missing = Issue("missing-from-sitemap");
        // The default sitemap is always asked for, and an error page's body
        // is stored like a sitemap's: a site has sitemaps when pages are listed.
        orphans.Available = missing.Available = !FSitemapURLs.isEmpty();
        // Every listed URL goes into the set before any skip, so the missing-from-sitemap check
        // sees the whole sitemap.
        QSet<QString> listed;
        for (const QString &url : FSitemapURLs) {
            listed.insert(url);
            // The start URL and any URL a link row names are not orphans. The others are listed
            // with the state of their row.
            if (url == FResult.StartURL || FLinked.count(URLHash(url)))
                continue;
            const TURLFacts *row = URLByText(url);
            orphans.Findings.push_back(
                {url, QString(), QString(),
                 !row || !row->Asked() ? QStringLiteral("not crawled")
                                       : (row->Status < 0 ? QStringLiteral("no answer") : QString::number(row->Status))});
        }
        if (!missing.Available)
            return;
        // Indexable pages not listed by exact URL text; noindex pages are expected to be absent.
        for (const TURLFacts &u : FURLs)
            if (u.Page() && !u.NoIndex() && !listed.contains(u.URL))
                missing.Findings.push_back({u.URL, QString(), QString(), QString()});
    }

    // Pages grouped by a key; every page of a group of two or more is listed
    // with the group's first URL or text.
    template <typename Key>
    void AddGroups(const char *issueKey, const std::map<Key, std::vector<const TURLFacts *>> &groups,
                   const std::function<QString(const TURLFacts &)> &detail)
    {
        // The detail comes from the front page, the smallest URL after sorting, and every page of
        // the group, the front one included, gets a finding.
        for (const auto &[key, pages] : groups)
            if (pages.size() > 1)
                for (const TURLFacts *page : pages)
                    Add(issueKey, *page, detail(*pages.front()));
    }

    void FindDuplicates()
    {
        std::map<QString, std::vector<const TURLFacts *>> titles, descriptions;
        std::map<qint64, std::vector<const TURLFacts *>> bodies;
        for (const TURLFacts &u : FURLs) {
            // Only pages are grouped. Empty titles and descriptions are left out, as they already
            // appear as missing findings.
            if (!u.Page())
                continue;
            if (!u.Title.trimmed().isEmpty())
                titles[TextKey(u.Title)].push_back(&u);
            if (!u.Description.trimmed().isEmpty())
                descriptions[TextKey(u.Description)].push_back(&u);
            if (u.BodyHash)
                bodies[*u.BodyHash].push_back(&u);
        }
        // Sorting each group by URL makes its front page, and so the detail, the same on every
        // run.
        const auto byURL = [](auto &groups) {
            for (auto &[key, pages] : groups)
                std::sort(pages.begin(), pages.end(), [](const TURLFacts *a, const TURLFacts *b) { return a->URL < b->URL; });
        };
        byURL(titles);
        byURL(descriptions);
        byURL(bodies);
        AddGroups<QString>("duplicate-titles", titles, [](const TURLFacts &u) { return u.Title.simplified(); });
        AddGroups<QString>("duplicate-descriptions", descriptions,
                           [](const TURLFacts &u) { return u.Description.simplified(); });
        // The detail reads "same as" the group's first URL, so the first page names itself.
        AddGroups<qint64>("duplicate-pages", bodies,
                          [](const TURLFacts &u) { return QStringLiteral("same as ") + u.URL; });
    }

    TResultDBReader FReader;
    TAuditThresholds FThresholds;
    TAuditProgress FProgress;
    TAuditResult FResult;
    std::vector<TURLFacts> FURLs;
    std::unordered_map<qint64, size_t> FRowByHash, FRowByID;
    std::unordered_set<qint64> FLinked; // hashes of every URL a link row names
    QStringList FSitemapURLs;
};

} // namespace

// Counts distinct URLs: a link issue with three links to one URL counts 1.
qint64 TAuditIssue::URLCount() const
{
    QSet<QString> urls;
    for (const TAuditFinding &finding : Findings)
        urls.insert(finding.URL);
    return urls.size();
}

const TAuditIssue *TAuditResult::Issue(const QString &key) const
{
    for (const TAuditIssue &issue : Issues)
        if (key == QLatin1String(issue.Type->Key))
            return &issue;
    return nullptr;
}

// Lower enum values are more severe (Error 0, Warning 1, Notice 2). Asking for Warning matches
// available errors and warnings that have findings.
bool TAuditResult::HasIssueAtLeast(TAuditSeverity severity) const
{
    for (const TAuditIssue &issue : Issues)
        if (issue.Available && !issue.Findings.empty() && int(issue.Type->Severity) <= int(severity))
            return true;
    return false;
}

std::optional<TAuditResult> RunSiteAudit(const QString &fileName, const TAuditThresholds &thresholds,
                                         const TAuditProgress &progress, const QString &password)
{
    // The run opens the file in its constructor and returns nullopt when the progress callback
    // cancels it.
    return TAuditRun(fileName, password, thresholds, progress).Run();
}
