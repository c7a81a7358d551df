/*
 * Holds the fixed list of audit issue types: a key, a severity, a kind, a title and an explanation
 * each. Titles and explanations are kept as untranslated literals, marked for extraction under the
 * context "uAuditCatalogue", and translated only when AuditTitle or AuditExplanation asks for
 * them. Lookup by key searches the list. The severity helpers turn a severity into a translated
 * word or into a fixed text key, and turn a key back.
 */
#include "audit/uAuditCatalogue.h"

#include <QCoreApplication>

namespace {

using S = TAuditSeverity;
using K = TAuditKind;

// QT_TRANSLATE_NOOP yields its literal unchanged and only marks it for the translation tools under
// this context. translate must use the same context, or the text stays untranslated.
#define T(text) QT_TRANSLATE_NOOP("uAuditCatalogue", text)

// The list holds 36 entries: 4 errors, 16 warnings and 16 notices, in that order, which is the
// order AuditIssueTypes gives. Keys are matched exactly, so a second entry with a key already used
// would never be found by AuditIssueType. Each entry points at string literals, which live as long
// as the program.
const std::vector<TAuditIssueType> Catalogue = {
    // --- Errors -----------------------------------------------------------------
    {"broken-internal-links", S::Error, K::Link, T("Broken internal links"),
     T("Links to pages of the site that answer with an error (4xx or 5xx). Visitors and search engines "
       "reach a dead end. Fix or remove each link on the pages listed, or make the target answer again.")},
    {"no-answer", S::Error, K::URL, T("URLs without an answer"),
     T("URLs that gave no complete answer: the connection failed, timed out or broke off. The detail "
       "names the reason. Check the server and the address; a temporary failure may disappear on the "
       "next crawl.")},
    {"redirect-loops", S::Error, K::URL, T("Redirect loops"),
     T("Redirects that lead back to a URL of their own chain, or a chain longer than the crawl follows: "
       "the page can never be reached. Make every redirect point straight at a page that answers.")},
    {"missing-title", S::Error, K::URL, T("Pages without a title"),
     T("HTML pages with no title tag or an empty one. Search engines show the title as the link of the "
       "result; write a short, unique title for every page.")},
    // --- Warnings ---------------------------------------------------------------
    {"broken-external-links", S::Warning, K::Link, T("Broken external links"),
     T("Links to other sites that answer with an error (4xx or 5xx). Update the link to the new address "
       "or remove it.")},
    {"redirect-chains", S::Warning, K::URL, T("Redirect chains"),
     T("Redirects that take two hops or more to reach their page. Each hop costs a request; point the "
       "first redirect straight at the final page.")},
    {"links-to-redirects", S::Warning, K::Link, T("Internal links to redirects"),
     T("Links of the site that point at a URL which redirects. Link to the final address instead, so "
       "that no visitor or crawler takes the detour.")},
    {"duplicate-titles", S::Warning, K::URL, T("Duplicate titles"),
     T("Several pages share one title (letter case and blanks ignored). Search engines cannot tell the "
       "pages apart by it; give each page its own title.")},
    {"title-too-long", S::Warning, K::URL, T("Titles too long"),
     T("Titles longer than the length rule of the settings. Search engines cut long titles short; put "
       "the words that matter first and shorten the rest.")},
    {"title-too-short", S::Warning, K::URL, T("Titles too short"),
     T("Titles shorter than the length rule of the settings. A short title says little about the page; "
       "describe its content in a few more words.")},
    {"several-titles", S::Warning, K::URL, T("Several title tags"),
     T("Pages whose head holds more than one title tag. Search engines use only one of them; keep one.")},
    {"missing-description", S::Warning, K::URL, T("Pages without a description"),
     T("HTML pages with no description meta tag or an empty one. Search engines often show the "
       "description below the title; write one for every page.")},
    {"duplicate-descriptions", S::Warning, K::URL, T("Duplicate descriptions"),
     T("Several pages share one description (letter case and blanks ignored). Give each page a "
       "description of its own content.")},
    {"several-descriptions", S::Warning, K::URL, T("Several description tags"),
     T("Pages with more than one description meta tag. Only one is used; keep one.")},
    {"no-h1", S::Warning, K::URL, T("Pages without an H1 heading"),
     T("HTML pages without a first-level heading. The H1 tells visitors and search engines what the "
       "page is about; give every page one.")},
    {"canonical-not-ok", S::Warning, K::URL, T("Canonical to a redirect, an error or an uncrawled URL"),
     T("Pages whose canonical link names a URL that redirects, answers with an error or was not "
       "crawled. Search engines may ignore such a canonical; point it at a page that answers 200.")},
    {"sitemap-orphans", S::Warning, K::URL, T("Sitemap URLs no page links to"),
     T("URLs listed in a sitemap of the site that no crawled page links to (orphans). Visitors cannot "
       "reach them; link them from a page, or remove them from the sitemap if they are obsolete.")},
    {"slow-pages", S::Warning, K::URL, T("Slow pages"),
     T("Pages whose answer took longer than the limit of the Audit settings. Slow pages lose visitors "
       "and rank lower; look at the server, caching and page weight.")},
    {"mixed-content", S::Warning, K::Link, T("Mixed content"),
     T("Pages served over https that link to or embed http:// addresses. Browsers block or warn about "
       "insecure content; change the addresses to https://.")},
    {"duplicate-pages", S::Warning, K::URL, T("Exact duplicate pages"),
     T("Pages with exactly the same content under different URLs. Keep one URL, redirect the others to "
       "it or name it as their canonical.")},
    // --- Notices ----------------------------------------------------------------
    {"redirects", S::Notice, K::URL, T("Redirects"),
     T("URLs that answer with a redirect (3xx). Redirects are fine for moved pages; the links of the "
       "site should name the final address.")},
    {"description-too-long", S::Notice, K::URL, T("Descriptions too long"),
     T("Descriptions longer than the length rule of the settings. Search engines cut them short.")},
    {"description-too-short", S::Notice, K::URL, T("Descriptions too short"),
     T("Descriptions shorter than the length rule of the settings. Say a little more about the page.")},
    {"several-h1", S::Notice, K::URL, T("Pages with several H1 headings"),
     T("Pages with more than one first-level heading. One H1 per page makes its subject clear.")},
    {"noindex", S::Notice, K::URL, T("Pages excluded from indexing (noindex)"),
     T("Pages that ask search engines not to index them, by a robots meta tag or an X-Robots-Tag header. "
       "Make sure each of them is meant to stay out of search results.")},
    {"nofollow", S::Notice, K::URL, T("Pages whose links are not followed (nofollow)"),
     T("Pages that ask search engines not to follow their links, by a robots meta tag or an "
       "X-Robots-Tag header. Links from them pass no value.")},
    {"canonical-elsewhere", S::Notice, K::URL, T("Canonical pointing to another URL"),
     T("Pages whose canonical link names another URL: search engines index that URL instead. Right for "
       "copies of a page; a mistake anywhere else.")},
    {"blocked-by-robots", S::Notice, K::URL, T("URLs blocked by robots.txt"),
     T("URLs the crawl did not fetch because the site's robots.txt forbids it. Search engines do not "
       "crawl them either; check that this is intended.")},
    {"missing-from-sitemap", S::Notice, K::URL, T("Pages missing from the sitemaps"),
     T("Pages of the site that are linked but not listed in any sitemap the site declares. Add them so "
       "that search engines learn of them.")},
    {"deep-pages", S::Notice, K::URL, T("Pages deep in the site"),
     T("Pages more clicks away from the start page than the limit of the Audit settings. Deep pages are "
       "found and crawled less often; link them from pages nearer the start.")},
    {"large-pages", S::Notice, K::URL, T("Large pages"),
     T("HTML pages larger than the limit of the Audit settings. Large pages load slowly, above all on "
       "mobile connections.")},
    {"large-images", S::Notice, K::URL, T("Large images"),
     T("Images larger than the limit of the Audit settings. Compress them or serve smaller sizes.")},
    {"url-spaces", S::Notice, K::URL, T("URLs with spaces"),
     T("URLs whose address holds spaces (or %20). They break when copied and look untidy; use hyphens.")},
    {"url-upper-case", S::Notice, K::URL, T("URLs with upper-case letters"),
     T("URLs whose path holds capital letters. Paths are case-sensitive on most servers, so the same page "
       "may appear under two addresses; use lower case.")},
    {"url-underscores", S::Notice, K::URL, T("URLs with underscores"),
     T("URLs whose path holds underscores. Search engines read hyphens as word separators, underscores "
       "not; prefer hyphens.")},
    {"url-double-slashes", S::Notice, K::URL, T("URLs with several slashes in a row"),
     T("URLs whose path holds two or more slashes in a row, often a fault of a relative link. The same "
       "page may appear under several addresses.")},
};

#undef T

} // namespace

const std::vector<TAuditIssueType> &AuditIssueTypes()
{
    // A reference to the static list, valid for the whole run, so callers may keep pointers to its
    // entries.
    return Catalogue;
}

const TAuditIssueType *AuditIssueType(const QString &key)
{
    // A linear search with an exact, case-sensitive match. The first entry with the key wins.
    for (const TAuditIssueType &type : Catalogue)
        if (key == QLatin1String(type.Key))
            return &type;
    // An unknown or empty key gives nullptr, so callers must check before using the result.
    return nullptr;
}

QString AuditTitle(const TAuditIssueType &type)
{
    // When no installed translator has the text, translate returns the English literal.
    return QCoreApplication::translate("uAuditCatalogue", type.Title);
}

QString AuditExplanation(const TAuditIssueType &type)
{
    return QCoreApplication::translate("uAuditCatalogue", type.Explanation);
}

QString AuditSeverityText(TAuditSeverity severity)
{
    // Any value other than Error or Warning falls to the default arm and reads as Notice.
    switch (severity) {
    case TAuditSeverity::Error:
        return QCoreApplication::translate("uAuditCatalogue", "Error");
    case TAuditSeverity::Warning:
        return QCoreApplication::translate("uAuditCatalogue", "Warning");
    case TAuditSeverity::Notice:
    default:
        return QCoreApplication::translate("uAuditCatalogue", "Notice");
    }
}

namespace {
// Indexed by the severity's integer value, in the same order as the cases of AuditSeverityText.
const char *const SeverityKeys[] = {"error", "warning", "notice"};
}

QString AuditSeverityKey(TAuditSeverity severity)
{
    // The key is the entry at the severity's integer value, so this array's order is tied to the
    // enum's.
    return QLatin1String(SeverityKeys[static_cast<int>(severity)]);
}

bool AuditSeverityFromKey(const QString &key, TAuditSeverity &severity)
{
    // Tries the three keys in order, exactly and case-sensitively, so "Warning" matches none. With
    // no match, severity is left untouched and false is returned.
    for (int i = 0; i < 3; ++i)
        if (key == QLatin1String(SeverityKeys[i])) {
            // The inverse of AuditSeverityKey: "warning" matches at i = 1 and gives the severity
            // whose value is 1.
            severity = static_cast<TAuditSeverity>(i);
            return true;
        }
    return false;
}
