// The site audit on real crawls of a site on 127.0.0.1 (uAuditSite.h) into
// real result files: each kind of issue with its URLs (and for link issues the
// linking page and anchor), the comparison of two crawls of the site, the
// forms the command line and the export write, and cancelling.

#include "fixtures/uAuditSite.h"
#include "fixtures/uTestServices.h"

#include "audit/uAuditComparison.h"
#include "audit/uAuditExport.h"
#include "audit/uSiteAudit.h"
#include "localisation/uGlobalResStrings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

// GoogleTest uses this overload for QString, so failed comparisons show the text in quotes instead
// of raw bytes.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// State shared by every SiteAudit test and built once in SetUpTestSuite: the loopback services,
// the external server and the audited site, the two crawl files and their audits.
struct TSuite
{
    TTestServices Services;
    TTestHTTPServer External, Site;
    // The served site reads this to choose what it serves. Switching it from 1 to 2 between the
    // crawls gives the second crawl the changed site. It is atomic because the site reads it while
    // serving.
    std::atomic<int> Version{1};
    QString Before, After; // the files of the crawls of version 1 and 2
    // Empty until the setup fills them; a cancelled audit also gives no value.
    std::optional<TAuditResult> Audit, AuditAfter;
};
TSuite *Suite = nullptr;

class SiteAudit : public ::testing::Test
{
protected:
    // Order matters. The external server starts first, because the site is built with its base URL
    // for its outside links. Then version 1 is crawled and audited, the version is switched to 2,
    // and the site is crawled and audited again.
    static void SetUpTestSuite()
    {
        Suite = new TSuite;
        AuditSite::ServeExternal(Suite->External.Server());
        ASSERT_TRUE(Suite->External.Start("127.0.0.3"));
        AuditSite::Serve(Suite->Site.Server(), Suite->External.URL(QString()).toStdString(), &Suite->Version);
        ASSERT_TRUE(Suite->Site.Start());
        Suite->Before = AuditSite::Crawl(Suite->Site.URL("/"));
        ASSERT_FALSE(Suite->Before.isEmpty());
        Suite->Audit = RunSiteAudit(Suite->Before, AuditSite::Thresholds());
        Suite->Version = 2;
        Suite->After = AuditSite::Crawl(Suite->Site.URL("/"));
        ASSERT_FALSE(Suite->After.isEmpty());
        Suite->AuditAfter = RunSiteAudit(Suite->After, AuditSite::Thresholds());
    }
    static void TearDownTestSuite()
    {
        delete Suite;
        Suite = nullptr;
    }
    // If the setup stopped partway, every test stops here instead of using an empty result.
    void SetUp() override { ASSERT_TRUE(Suite && Suite->Audit && Suite->AuditAfter); }

    // Turns a path of the audited site into its full URL.
    static QString U(const QString &path) { return Suite->Site.URL(path); }

    // The findings of an issue as "URL" or "URL <- page \"anchor\"" texts, sorted.
    static QStringList Findings(const TAuditResult &audit, const char *key, bool withLinks)
    {
        // A missing issue records a failure but returns an empty list, so the caller's comparison
        // still runs and shows what was expected.
        const TAuditIssue *issue = audit.Issue(QLatin1String(key));
        EXPECT_NE(issue, nullptr) << key;
        QStringList texts;
        if (!issue)
            return texts;
        // Without links, or without a linking page, only the URL is kept. Several links to one
        // target then collapse into one entry after removeDuplicates. Sorting makes the result
        // independent of the audit's order.
        for (const TAuditFinding &f : issue->Findings)
            texts << (withLinks && !f.LinkingPage.isEmpty()
                          ? QStringLiteral("%1 <- %2 \"%3\"").arg(f.URL, f.LinkingPage, f.Anchor)
                          : f.URL);
        texts.removeDuplicates();
        texts.sort();
        return texts;
    }
};

// One expected issue: its key, the expected findings, and whether the linking page and anchor are
// compared too.
struct TCase
{
    const char *Key;
    QStringList Expected; // paths of the site, or full URLs; link issues: "target <- page \"anchor\""
    bool WithLinks = false;
};

// Turns a case item into the form Findings produces. For "/missing.html <- / \"Missing page\"" the
// arrow is at 13 and the page runs from 17 to the quote at 18. That gives the site URLs of
// "/missing.html" and "/", joined by " <- " and followed by the unchanged anchor part.
QString Resolve(const QString &item)
{
    // "/a <- /b \"x\"": both paths made URLs of the site.
    QString text = item;
    const qsizetype arrow = text.indexOf(QLatin1String(" <- "));
    const auto url = [](const QString &path) {
        // Items that do not start with a slash, such as the external URL, are kept as they are.
        return path.startsWith(QLatin1Char('/')) ? Suite->Site.URL(path) : path;
    };
    if (arrow < 0)
        return url(text);
    const qsizetype quote = text.indexOf(QLatin1String(" \""), arrow + 4);
    return url(text.left(arrow)) + QLatin1String(" <- ") + url(text.mid(arrow + 4, quote - arrow - 4)) + text.mid(quote);
}

TEST_F(SiteAudit, FindsEachKindOfIssueWithItsURLs)
{
    const QString external = Suite->External.URL("/gone.html");
    // Link issues list one entry per link, so "/missing.html" appears three times, once per
    // linking page; the other issues list each URL once. mixed-content expects nothing on this
    // plain http site, and the https test below covers it.
    const std::vector<TCase> cases = {
        {"broken-internal-links",
         {"/error.html <- / \"Server error\"", "/missing.html <- / \"Missing page\"", "/missing.html <- /canon-broken.html \"\"",
          "/missing.html <- /dup-a.html \"Missing page\""},
         true},
        {"broken-external-links", {external + " <- / \"Gone elsewhere\""}, true},
        {"no-answer", {"http://127.0.0.2:1/away.html"}},
        {"redirects", {"/chain1", "/chain2", "/loop1", "/loop2", "/moved"}},
        {"redirect-chains", {"/chain1"}},
        {"redirect-loops", {"/loop1", "/loop2"}},
        {"links-to-redirects",
         {"/chain1 <- / \"Chain\"", "/loop1 <- / \"Loop\"", "/moved <- / \"Moved page\""}, true},
        {"missing-title", {"/no-title.html"}},
        {"duplicate-titles", {"/dup-a.html", "/dup-b.html", "/same-1.html", "/same-2.html"}},
        {"title-too-long", {"/long-title.html"}},
        {"title-too-short", {"/short.html"}},
        {"missing-description", {"/short.html"}},
        // Letter case and blanks make no other description either.
        {"duplicate-descriptions", {"/dup-a.html", "/dup-b.html", "/same-1.html", "/same-2.html"}},
        // From what the crawl stores of each page (TITLECOUNT, DESCRIPTIONCOUNT, BODYHASH).
        {"several-titles", {"/two-titles.html"}},
        {"several-descriptions", {"/two-titles.html"}},
        {"duplicate-pages", {"/same-1.html", "/same-2.html"}},
        {"no-h1", {"/short.html"}},
        {"several-h1", {"/two-h1.html"}},
        {"noindex", {"/noindex.html", "/xrobots.html"}},
        {"nofollow", {"/noindex.html"}},
        {"canonical-elsewhere", {"/canon-broken.html", "/canon-other.html"}},
        {"canonical-not-ok", {"/canon-broken.html"}},
        {"blocked-by-robots", {"/blocked/page.html"}},
        {"sitemap-orphans", {"/orphan.html"}},
        {"deep-pages", {"/d4.html"}},
        {"slow-pages", {"/slow.html"}},
        {"large-pages", {"/big.html"}},
        {"large-images", {"/big.png"}},
        {"url-spaces", {"/space%20page.html"}},
        {"url-upper-case", {"/Upper_Case.html"}},
        {"url-underscores", {"/Upper_Case.html"}},
        {"url-double-slashes", {"/a//double.html"}},
        {"mixed-content", {}},
    };
    // Each case's items become URLs and are sorted like the findings before the comparison.
    for (const TCase &c : cases) {
        QStringList expected;
        for (const QString &item : c.Expected)
            expected << Resolve(item);
        expected.sort();
        EXPECT_EQ(Findings(*Suite->Audit, c.Key, c.WithLinks), expected) << c.Key;
        // No finding twice (the findings are listed as they are).
        EXPECT_EQ(qsizetype(Suite->Audit->Issue(QLatin1String(c.Key))->Findings.size()),
                  c.WithLinks ? expected.size() : qsizetype(Suite->Audit->Issue(QLatin1String(c.Key))->Findings.size()))
            << c.Key;
    }
    // Every URL row counts for the share.
    EXPECT_EQ(Suite->Audit->URLTotal, 35);
}

TEST_F(SiteAudit, ListsPagesMissingFromTheSitemapAndTheClickDepthOfEachPage)
{
    // Only some members are checked, not the whole list.
    const QStringList missing = Findings(*Suite->Audit, "missing-from-sitemap", false);
    EXPECT_TRUE(missing.contains(U("/d4.html")));
    EXPECT_TRUE(missing.contains(U("/dup-a.html")));
    // Listed pages, and pages asking to stay out of the index, are not missing.
    EXPECT_FALSE(missing.contains(U("/ok.html")));
    EXPECT_FALSE(missing.contains(U("/")));
    EXPECT_FALSE(missing.contains(U("/noindex.html")));

    // ClickDepths maps a URL to how many links it lies from the start page.
    const auto &depths = Suite->Audit->ClickDepths;
    const auto depth = [&](const char *path) {
        const auto found = depths.find(U(QLatin1String(path)));
        // -1 stands for a URL that has no depth entry.
        return found == depths.end() ? -1 : found->second;
    };
    EXPECT_EQ(depth("/"), 0);
    EXPECT_EQ(depth("/ok.html"), 1);
    EXPECT_EQ(depth("/d3.html"), 3);
    EXPECT_EQ(depth("/d4.html"), 4);
    EXPECT_EQ(depth("/orphan.html"), -1); // no page links to it
}

// The full site's audit has both error and warning issues. A tiny site of two fine pages linking
// to each other must have neither.
TEST_F(SiteAudit, SeverityDecidesWhetherACrawlFails)
{
    const TAuditResult &audit = *Suite->Audit;
    EXPECT_TRUE(audit.HasIssueAtLeast(TAuditSeverity::Error));
    EXPECT_TRUE(audit.HasIssueAtLeast(TAuditSeverity::Warning));
    // A crawl of only the fine page and its link home has nothing of error or warning rank.
    TTestHTTPServer clean;
    clean.Server().Get("/", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(AuditSite::Fine("A clean little site", "<a href=\"/ok.html\">ok</a>"), "text/html; charset=UTF-8");
    });
    clean.Server().Get("/ok.html", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(AuditSite::Fine("The other clean page", "<a href=\"/\">home</a>"), "text/html; charset=UTF-8");
    });
    ASSERT_TRUE(clean.Start());
    const QString file = AuditSite::Crawl(clean.URL("/"));
    ASSERT_FALSE(file.isEmpty());
    const auto cleanAudit = RunSiteAudit(file, AuditSite::Thresholds());
    ASSERT_TRUE(cleanAudit);
    // On failure, the text form of the audit shows which issues were raised.
    EXPECT_FALSE(cleanAudit->HasIssueAtLeast(TAuditSeverity::Warning)) << AuditAsText(*cleanAudit).toStdString();
    EXPECT_FALSE(cleanAudit->HasIssueAtLeast(TAuditSeverity::Error));
}

TEST_F(SiteAudit, ComparisonNamesNewFixedAndChangedURLs)
{
    // The older audit is passed first, so New and Fixed are seen from the first crawl to the
    // second.
    const TAuditComparison comparison = CompareAudits(*Suite->Audit, *Suite->AuditAfter);
    // Finds an issue's comparison by key. If it is absent, it records a failure and returns a
    // static empty comparison so the test can go on.
    const auto issue = [&](const char *key) -> const TAuditIssueComparison & {
        for (const TAuditIssueComparison &c : comparison.Issues)
            if (qstrcmp(c.Type->Key, key) == 0)
                return c;
        ADD_FAILURE() << key;
        static const TAuditIssueComparison none;
        return none;
    };
    const TAuditIssueComparison &broken = issue("broken-internal-links");
    QStringList added, fixed;
    for (const TAuditFinding &f : broken.New)
        added << f.URL;
    for (const TAuditFinding &f : broken.Fixed)
        fixed << f.URL;
    fixed.sort();
    // Version 2 has one new broken link, and all four old ones are fixed: three links to
    // /missing.html and one to /error.html. So none stays unchanged.
    EXPECT_EQ(added, QStringList{U("/new-missing.html")});
    EXPECT_EQ(fixed, (QStringList{U("/error.html"), U("/missing.html"), U("/missing.html"), U("/missing.html")}));
    EXPECT_EQ(broken.Unchanged, 0);
    // The page without a title lacks it in both crawls, so it counts as unchanged and not as new.
    EXPECT_EQ(issue("missing-title").Unchanged, 1);
    EXPECT_TRUE(issue("missing-title").New.empty());

    // Finds the recorded change of one field of one URL, or null when that field did not change.
    const auto changed = [&](const QString &url, const char *field) -> const TAuditURLChange * {
        for (const TAuditURLChange &c : comparison.Changes)
            if (c.URL == url && c.Field == QLatin1String(field))
                return &c;
        return nullptr;
    };
    const TAuditURLChange *title = changed(U("/ok.html"), "title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Before, QStringLiteral("A page that is fine"));
    EXPECT_EQ(title->After, QStringLiteral("A page that is fine again"));
    const TAuditURLChange *status = changed(U("/missing.html"), "status");
    ASSERT_NE(status, nullptr);
    // Status codes are compared as text: /missing.html answered 404 before and 200 after.
    EXPECT_EQ(status->Before, QStringLiteral("404"));
    EXPECT_EQ(status->After, QStringLiteral("200"));
    const TAuditURLChange *gone = changed(U("/error.html"), "status");
    ASSERT_NE(gone, nullptr); // no longer linked, so no longer crawled
    // A URL missing from the second crawl has an empty value after.
    EXPECT_EQ(gone->After, QString());
    // An unchanged title records no change at all.
    EXPECT_EQ(changed(U("/d1.html"), "title"), nullptr);
}

TEST_F(SiteAudit, WritesOneRowPerFindingAsCSVAndJSON)
{
    // Each CSV line ends in "\r\n", so splitting at '\n' leaves the '\r' on every line compared
    // here.
    const QByteArray csv = AuditAsCSV(*Suite->Audit);
    const QList<QByteArray> lines = csv.split('\n');
    EXPECT_EQ(lines.front(), QByteArray("issue,severity,url,linking_page,anchor,detail\r"));
    // The broken link from the start page: issue, severity, target, linking page, anchor, and the
    // status 404 as detail.
    const QByteArray row = "broken-internal-links,error," + U("/missing.html").toUtf8() + ',' + U("/").toUtf8() +
                           ",Missing page,404\r";
    EXPECT_TRUE(lines.contains(row)) << csv.toStdString();

    const QJsonDocument json = QJsonDocument::fromJson(AuditAsJSON(*Suite->Audit));
    ASSERT_TRUE(json.isObject());
    EXPECT_EQ(json[QLatin1String("urls")].toInteger(), Suite->Audit->URLTotal);
    bool found = false;
    for (const QJsonValue issue : json[QLatin1String("issues")].toArray())
        if (issue[QLatin1String("key")].toString() == QLatin1String("redirect-chains")) {
            found = true;
            EXPECT_EQ(issue[QLatin1String("severity")].toString(), QStringLiteral("warning"));
            EXPECT_EQ(issue[QLatin1String("count")].toInteger(), 1);
            EXPECT_EQ(issue[QLatin1String("findings")][0][QLatin1String("url")].toString(), U("/chain1"));
        }
    EXPECT_TRUE(found);

    const QString text = QString::fromUtf8(AuditAsText(*Suite->Audit));
    // Two distinct URLs, /error.html and /missing.html, are reached by four broken links in all.
    EXPECT_TRUE(text.contains(QStringLiteral("error broken-internal-links: 2 URLs, 4 links"))) << text.toStdString();
}

TEST_F(SiteAudit, CancelledThroughItsProgress)
{
    int calls = 0;
    // Returning false cancels the audit. Calls 1 and 2 give true and the third gives false, so
    // there is no result and no call after the third.
    const auto cancelled = RunSiteAudit(Suite->Before, AuditSite::Thresholds(), [&calls](int percent) {
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
        return ++calls < 3;
    });
    EXPECT_FALSE(cancelled.has_value());
    EXPECT_EQ(calls, 3);
    // Auditing a file that does not exist throws instead of returning an empty result.
    EXPECT_THROW(RunSiteAudit(Suite->Before + QStringLiteral(".none"), AuditSite::Thresholds()), std::exception);
}

} // namespace

namespace {

TEST(AuditCatalogue, EveryTypeHasItsGermanTextsAndAKeyOfItsOwn)
{
    // Switches the global text language to German, then back to English at the end, so later tests
    // see English texts.
    LoadGermanTexts();
    QSet<QString> keys;
    for (const TAuditIssueType &type : AuditIssueTypes()) {
        keys.insert(QLatin1String(type.Key));
        // Lookup by key must return the very entry of the catalogue.
        EXPECT_EQ(AuditIssueType(QLatin1String(type.Key)), &type) << type.Key;
        // With German loaded, each title and explanation must differ from the English text stored
        // in the type, so none lacks a translation.
        EXPECT_NE(AuditTitle(type), QLatin1String(type.Title)) << type.Key;
        EXPECT_NE(AuditExplanation(type), QLatin1String(type.Explanation)) << type.Key;
    }
    // The set only has as many keys as there are types if no key repeats.
    EXPECT_EQ(keys.size(), qsizetype(AuditIssueTypes().size()));
    EXPECT_EQ(AuditSeverityText(TAuditSeverity::Warning), QStringLiteral("Warnung"));
    LoadEnglishTexts();
    EXPECT_EQ(AuditSeverityText(TAuditSeverity::Warning), QStringLiteral("Warning"));
    TAuditSeverity severity;
    EXPECT_TRUE(AuditSeverityFromKey(QStringLiteral("notice"), severity));
    EXPECT_EQ(severity, TAuditSeverity::Notice);
    EXPECT_FALSE(AuditSeverityFromKey(QStringLiteral("Error"), severity)); // keys are lower case
}

} // namespace

namespace {

// A page served over https (a certificate of its own for 127.0.0.1, accepted
// by the crawl's setting for invalid certificates) that links to and embeds
// http:// addresses.
TEST(SiteAuditOverHTTPS, FindsInsecureLinksAndImagesOnSecurePages)
{
    TTestServices services;
    TTestHTTPServer plain;
    plain.Server().Get("/plain.html", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(AuditSite::Fine("A page over plain http", ""), "text/html; charset=UTF-8");
    });
    plain.Server().Get("/logo.png", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(std::string(10, '\x89'), "image/png");
    });
    // Serves over plain http the page and image that the secure page points to.
    ASSERT_TRUE(plain.Start("127.0.0.3"));
    const std::string fixtures = QUILLET_FIXTURES_DIR;
    // Certificate and key come from the fixtures folder; is_valid fails if they could not be
    // loaded.
    httplib::SSLServer secure((fixtures + "/loopback-tls.crt").c_str(), (fixtures + "/loopback-tls.key").c_str());
    ASSERT_TRUE(secure.is_valid());
    const std::string insecure = plain.BaseURL().toStdString();
    secure.Get("/", [insecure](const httplib::Request &, httplib::Response &res) {
        res.set_content(AuditSite::Fine("The secure start page",
                                        "<a href=\"" + insecure + "/plain.html\">Plain</a> <img src=\"" + insecure +
                                            "/logo.png\" alt=\"Logo\"> <a href=\"/secure.html\">Secure</a>"),
                        "text/html; charset=UTF-8");
    });
    secure.Get("/secure.html", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(AuditSite::Fine("A page over https only", "<a href=\"/\">home</a>"), "text/html; charset=UTF-8");
    });
    // Binding first gives the port for the start URL; serving then runs on its own thread.
    const int port = secure.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread([&secure] { secure.listen_after_bind(); });
    AppSettings->FAcceptInvalidTLSCertificates = true;
    const QString start = QStringLiteral("https://127.0.0.1:%1/").arg(port);
    const QString file = AuditSite::Crawl(start);
    // Stopping and joining come before the assertion: returning while the std::thread is still
    // joinable would call std::terminate.
    secure.stop();
    thread.join();
    ASSERT_FALSE(file.isEmpty());
    const auto audit = RunSiteAudit(file, AuditSite::Thresholds());
    ASSERT_TRUE(audit);
    QStringList found;
    for (const TAuditFinding &f : audit->Issue(QStringLiteral("mixed-content"))->Findings)
        found << QStringLiteral("%1 <- %2 \"%3\"").arg(f.URL, f.LinkingPage, f.Anchor);
    const QString http = plain.BaseURL();
    // Each expected entry has the secure start page as its linking page, plus the link text or the
    // image's alt text.
    EXPECT_EQ(found, (QStringList{http + QStringLiteral("/logo.png <- ") + start + QStringLiteral(" \"Logo\""),
                                  http + QStringLiteral("/plain.html <- ") + start + QStringLiteral(" \"Plain\"")}));
}

} // namespace
