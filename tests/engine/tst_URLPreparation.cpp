/*
 * Tests turn the raw text of links into crawlable URLs in the context of the page they were found
 * on. That context holds the start URL, the current page, the crawl's scheme and a base tag.
 * PrepareURL resolves a single reference, and StartURLFolder gives the folder that start-relative
 * joins use. ValidURL and URLEncode check and percent-encode the result, and ExtractURLCandidates
 * pulls attribute values out of tag text by kind and runs each through preparation and encoding.
 * Since preparation writes the root it takes from the start URL back into the context, every case
 * works on its own copy of a shared context.
 */
#include "engine/uURLPreparation.h"

#include "routines/uGlobalRoutines.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable QString values in failure messages.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A worker that has just taken a URL: the root for root-relative references is
// not set yet and is taken from the start URL by the first preparation.
TURLPreparationContext Context(const QString &rootURL, const QString &currentURL, const QString &protocol = "http",
                               const QString &tagBase = QString())
{
    // Everything else in the context keeps its default, so FCurrentRootURL starts empty and the
    // first preparation fills it.
    TURLPreparationContext c;
    c.FRootURL = rootURL;
    c.FCurrentURL = currentURL;
    c.FParsedURLProtocol = protocol;
    // Empty unless a row needs a base tag; only kBaseTagPage sets one.
    c.FTempTagBase = tagBase;
    return c;
}

// The page most rows are prepared on, and a few others.
const TURLPreparationContext kPage = Context("http://host", "http://host/dir/index.html");
// Three folders deep, for links that climb with "../".
const TURLPreparationContext kDeepPage = Context("http://host", "http://host/a/b/c.html");
// The page URL ends in a slash: the rows expect relative links here to join the start URL, not
// /dir/.
const TURLPreparationContext kFolderPage = Context("http://host", "http://host/dir/");
// Start page and current page are the bare host, with no path at all.
const TURLPreparationContext kStartPage = Context("http://host", "http://host");
const TURLPreparationContext kStartFilePage = Context("http://host/start.html", "http://host/start.html");
const TURLPreparationContext kHttpsPage = Context("https://host", "https://host/dir/index.html", "https");
// A base tag is set, which limits how far "../" climbs on this page.
const TURLPreparationContext kBaseTagPage = Context("http://host", "http://host/a/b/c.html", "http", "http://h/b");
// No scheme anywhere, to check that the root itself comes back unchanged.
const TURLPreparationContext kNoSchemeRoot = Context("host", "host");
// A start URL that names a file in a folder, and a page below it.
const TURLPreparationContext kStartInFolder = Context("http://host/docs/index.html", "http://host/docs/index.html");
const TURLPreparationContext kBelowStartInFolder = Context("http://host/docs/index.html", "http://host/docs/a/b.html");
const TURLPreparationContext kStartWithQuery = Context("http://host/index.php?p=a/b", "http://host/index.php?p=a/b");

// what names the row in failure messages, context is copied before use, input is the raw link text
// and expected is the prepared URL, or empty when none is admitted.
struct PrepareCase
{
    const char *what;
    TURLPreparationContext context;
    QString input;
    QString expected;
};

TEST(PrepareURL, RulesInTheirOrder)
{
    const std::vector<PrepareCase> cases = {
        {"empty", kPage, "", ""},
        {"dot slash alone", kPage, "./", ""},
        {"slash blank removed, then page relative", kPage, "/ about", "http://host/dir/about"},
        {"www. in any case takes the crawl's scheme", kPage, "WWW.Example.com/x", "http://WWW.Example.com/x"},
        {"www. on an https crawl", kHttpsPage, "www.example.com", "https://www.example.com"},
        {"escaped backslash-quote removed", kPage, "%5C%22/a.html%5C%22", "http://host/a.html"},
        {"leading tab removed", kPage, "\tpage.html", "http://host/dir/page.html"},
        {"mail link unchanged", kPage, "mailto:a@b.de", "mailto:a@b.de"},
        {"script link unchanged", kPage, "JavaScript:void(0)", "JavaScript:void(0)"},
        {"data URI unchanged", kPage, "data:image/gif;base64,R0l", "data:image/gif;base64,R0l"},
        {"referrer script unchanged", kPage, "x.html?r=document.referrer", "x.html?r=document.referrer"},
        {"plus unchanged", kPage, "+next", "+next"},
        {"the root itself unchanged", kNoSchemeRoot, "host", "host"},
        {"absolute http in any case", kPage, "HTTPS://Other/x", "HTTPS://Other/x"},
        {"http without slashes is absolute", kPage, "http:x.html", "http:x.html"},
        // Only web pages are admitted: any other scheme gives no URL.
        {"ftp is not admitted", kPage, "ftp://files/a.zip", ""},
        {"newsgroup", kPage, "news://comp.ai.genetic", ""},
        {"local file", kPage, "file:///usr/share/doc/index.html", ""},
        {"telephone", kPage, "tel:+49301234", ""},
        {"scheme with digits, plus, minus and dot", kPage, "svn+ssh.v-2://repo", ""},
        {"drive letter reads as a scheme", kPage, "C:\\docs\\a.html", ""},
        // A relative link is joined whatever it contains.
        {"relative link beginning with http", kPage, "http.client.html", "http://host/dir/http.client.html"},
        {"relative link beginning with ftp", kPage, "ftpdocs/a.html", "http://host/dir/ftpdocs/a.html"},
        {"colon after a character no scheme has", kPage, "a_b:c.html", "http://host/dir/a_b:c.html"},
        {"colon after a query", kPage, "x.html?t=10:30", "http://host/dir/x.html?t=10:30"},
        {"slash tilde slash", kPage, "/~/a/b.html", "http://host/a/b.html"},
        // A fragment of the page itself links to no other URL.
        {"fragment of the page itself", kPage, "#top", ""},
        {"bare fragment mark", kPage, "#", ""},
        {"tilde", kPage, "~/x.html", "http://host/x.html"},
        {"protocol relative", kPage, "//cdn/x.js", "http://cdn/x.js"},
        {"protocol relative on an https crawl", kHttpsPage, "//cdn/x.js", "http://cdn/x.js"},
        {"single slash", kPage, "/", "http://host/"},
        {"double slash inside stays", kPage, "a//b", "http://host/dir/a//b"},
        {"page folder", kPage, "page.html", "http://host/dir/page.html"},
        {"page folder keeps the fragment", kPage, "page.html#top", "http://host/dir/page.html#top"},
        {"page folder keeps letter case", kPage, "Page.HTML", "http://host/dir/Page.HTML"},
        {"query alone", kPage, "?x=1", "http://host/dir/?x=1"},
        {"underscore is a name character", kPage, "_a.html", "http://host/dir/_a.html"},
        {"digit is a name character", kPage, "2.html", "http://host/dir/2.html"},
        {"page ending in a slash joins the start URL", kFolderPage, "page.html", "http://host/page.html"},
        {"page equal to the start URL", kStartPage, "page.html", "http://host/page.html"},
        {"https page folder", kHttpsPage, "page.html", "https://host/dir/page.html"},
        {"root relative", kPage, "/about", "http://host/about"},
        // Joins to the start URL use its folder, not a file it names.
        {"root relative on a file start URL", kStartFilePage, "/about", "http://host/about"},
        {"page link on a file start URL", kStartFilePage, "docs.html", "http://host/docs.html"},
        {"fragment on a file start URL", kStartFilePage, "#top", ""},
        {"root relative on a start URL in a folder", kStartInFolder, "/about", "http://host/docs/about"},
        {"page link on a start URL in a folder", kStartInFolder, "a.html", "http://host/docs/a.html"},
        {"tilde on a start URL in a folder", kStartInFolder, "~/x.html", "http://host/docs/x.html"},
        {"single slash on a start URL in a folder", kStartInFolder, "/", "http://host/docs/"},
        {"page below the start keeps its own folder", kBelowStartInFolder, "c.html", "http://host/docs/a/c.html"},
        {"root relative below the start", kBelowStartInFolder, "/about", "http://host/docs/about"},
        {"a slash in the start URL's query is no folder", kStartWithQuery, "/a.html", "http://host/a.html"},
        {"root relative with a URL in its query", kPage, "/go?to=http://x.de", "http://host/go?to=http://x.de"},
        {"protocol at position 5 of the path", kPage, "/abchttp", "http://host/abchttp"},
        {"protocol at position 4 of the path", kPage, "/abhttp", "http://host/abhttp"},
        {"dot slash", kPage, "./page.html", "http://host/dir/page.html"},
        {"dot slash on a folder page", kFolderPage, "./page.html", "http://host/page.html"},
        {"dot slash without a name character", kPage, "./-x", "./-x"},
        {"one folder up", kDeepPage, "../img/a.png", "http://host/a/img/a.png"},
        {"two folders up", kDeepPage, "../../x.html", "http://host/x.html"},
        {"up from the root stays at the root", kDeepPage, "../../../x.html", "http://host/x.html"},
        {"up from a start URL without path", kStartPage, "../x.html", "http://host/x.html"},
        {"climbing ends when no longer than the base tag", kBaseTagPage, "../../x.html",
         "http://host/a/../x.html"},
        {"up with a protocol inside", kPage, "../http://x", "http://host/http://x"},
        {"no rule", kPage, "-x", "-x"},
        {"slash without a name character", kPage, "/-x", "/-x"},
    };
    // PrepareURL takes the context by reference and sets FCurrentRootURL. A fresh copy per row
    // keeps the root taken in one row from reaching the next.
    for (const PrepareCase &c : cases) {
        TURLPreparationContext context = c.context;
        EXPECT_EQ(PrepareURL(context, c.input), c.expected) << c.what;
    }
}

// On the first call the root is taken from FRootURL. When it is already set, it is kept as it is.
TEST(PrepareURL, TakesTheRootFromTheStartURLOnce)
{
    TURLPreparationContext context = Context("http://host", "http://host/dir/index.html");
    EXPECT_EQ(PrepareURL(context, "/a"), "http://host/a");
    EXPECT_EQ(context.FCurrentRootURL, "http://host");

    context.FCurrentRootURL = "http://host/start.html";
    EXPECT_EQ(PrepareURL(context, "/a"), "http://host/a");
    EXPECT_EQ(context.FCurrentRootURL, "http://host/start.html");
}

TEST(StartURLFolder, UpToTheLastSlashAfterTheHost)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"http://host", "http://host"},
        {"http://host/", "http://host/"},
        {"http://host/index.html", "http://host/"},
        {"https://host:8080/a/b/start.php", "https://host:8080/a/b/"},
        {"http://host/docs", "http://host/"},
        {"http://host/index.php?page=a/b", "http://host/"},
        {"http://host/a/#x/y", "http://host/a/"},
        {"http://host?x=1", "http://host"},
        {"host/a.html", "host/"},
        {"host", "host"},
    };
    for (const auto &[url, folder] : cases)
        EXPECT_EQ(StartURLFolder(url), folder) << url.toStdString();
}

TEST(ValidURL, RefusesPlusDataAndBareSchemes)
{
    const std::vector<std::pair<QString, bool>> cases = {
        {"HTTP://HOST/", true},
        {"HTTPS://HOST", true},
        {"HTTP:///", true},
        {"+NEXT", false},
        {"HTTP://", false},
        {"HTTPS://", false},
        {"DATA:IMAGE/PNG;BASE64,AA", false},
        {"HTTP://HOST/?X=DATA:1", false},
        {"data:image/png", true}, // letter case as written; callers upper-case
    };
    for (const auto &[url, valid] : cases)
        EXPECT_EQ(ValidURL(url), valid) << url.toStdString();
}

// Only path and query are encoded, as UTF-8 bytes. Scheme, user info, host, port and fragment stay
// as written. A valid escape is kept, while a '%' without two hex digits becomes "%25", e.g.
// "100%.html" gives "100%25.html" and "a%2" gives "a%252". '+' is escaped in the path but kept in
// the query.
TEST(URLEncode, EncodesPathAndQueryOnly)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"http://host/a b.html", "http://host/a%20b.html"},
        {"http://host/a\tb\x7f", "http://host/a%09b%7F"},
        {"http://host/x*<>\"{}|\\^[]`.html", "http://host/x%2A%3C%3E%22%7B%7D%7C%5C%5E%5B%5D%60.html"},
        {"http://host/a+b/c+d.html?x=1+2", "http://host/a%2Bb/c%2Bd.html?x=1+2"},
        {"http://host/s?q=a b&t=<\"x\">", "http://host/s?q=a%20b&t=%3C%22x%22%3E"},
        {"http://host/a;b,c'(d)~e!$&=:@.html?a=1&b=/x:y;z,'()~?", "http://host/a;b,c'(d)~e!$&=:@.html?a=1&b=/x:y;z,'()~?"},
        {"http://host/a%20b.html?q=%2f", "http://host/a%20b.html?q=%2f"},
        {"http://host/100%.html?p=5%&q=%zz", "http://host/100%25.html?p=5%25&q=%25zz"},
        {"http://host/a%2", "http://host/a%252"},
        {QString::fromUtf8("http://host/Müller €.html"), "http://host/M%C3%BCller%20%E2%82%AC.html"},
        {QString::fromUtf8("http://host/s?q=ä ö"), "http://host/s?q=%C3%A4%20%C3%B6"},
        {QString::fromUtf8("http://host/\U0001F600"), "http://host/%F0%9F%98%80"},
        {QString::fromUtf8("http://host/a b#frag ment+ü"), QString::fromUtf8("http://host/a%20b#frag ment+ü")},
        {QString::fromUtf8("http://us er:pw@Bücher.de:8080/x y"), QString::fromUtf8("http://us er:pw@Bücher.de:8080/x%20y")},
        {"http://host", "http://host"},
        {"http://host?a b", "http://host?a%20b"},
        {"HTTPS://Host/Upper Case", "HTTPS://Host/Upper%20Case"},
    };
    for (const auto &[url, expected] : cases) {
        QString encoded;
        ASSERT_TRUE(URLEncode(url, &encoded)) << url.toStdString();
        EXPECT_EQ(encoded, expected) << url.toStdString();
        // An encoded URL encodes to itself: the worker encodes the stored URL again before fetching.
        QString again;
        ASSERT_TRUE(URLEncode(encoded, &again));
        EXPECT_EQ(again, encoded) << url.toStdString();
    }
}

// Relative text, a scheme without "//", an empty or missing host and empty text all fail. The
// output string must stay as it was.
TEST(URLEncode, FailsWithoutSchemeOrHost)
{
    for (const QString url : {"page.html", "+next", "mailto:a@b.de", "http://", "http:///x", "http://user@:80/",
                              "/ahttp://b", ""}) {
        // A sentinel that shows URLEncode left the output alone on failure.
        QString encoded = "untouched";
        EXPECT_FALSE(URLEncode(url, &encoded)) << url.toStdString();
        EXPECT_EQ(encoded, "untouched");
    }
}

// Blocked are mail and script links in any letter case, script tags, and a jQuery-style "$(" in an
// attribute. A folder named scripts and a noscript tag do not count.
TEST(IsBlockedCandidateText, ScriptsAndMailLinks)
{
    const std::vector<std::pair<QString, bool>> cases = {
        {"<a href=\"mailto:x@y.de\">x</a>", true},
        {"<A HREF=\"JavaScript:go()\">x</A>", true},
        {"<script src=\"a.js\"></script>", true},
        {"<a href=\"a.html\"><SCRIPT>x()</SCRIPT></a>", true},
        {"<a href=\"&#109;&#97;&#105;&#x6C;&#x74;&#111;&#58;x@y.de\">", true},
        {"<a onclick=\"$(this).hide()\" href=\"a.html\">", true},
        {"<a href=\"page.html\">", false},
        {"<a href=\"scripts/a.html\">", false},
        {"<noscript><a href=\"a.html\"></a></noscript>", false},
    };
    for (const auto &[text, blocked] : cases)
        EXPECT_EQ(IsBlockedCandidateText(text), blocked) << text.toStdString();
}

// kind is one of the ck constants (or an unknown number), and expected lists the candidates in the
// order returned.
struct ExtractCase
{
    const char *what;
    QString text;
    int kind;
    QStringList expected;
};

// Each tag kind reads its own attributes. Link tags read only href. Images read src, data-src and
// data-href, but not href. Anchors read href, data-src and data-href, but not the src of a nested
// image. Values may be quoted either way or unquoted, ending at a blank or '>'. The other kinds
// take the whole text as the value. Refresh uses what follows the first "URL=", in any case. Every
// result is prepared on kPage and encoded.
TEST(ExtractURLCandidates, PerKind)
{
    const std::vector<ExtractCase> cases = {
        {"link tag", "<link rel=\"stylesheet\" href=\"css/a.css\">", ckLinkTag, {"http://host/dir/css/a.css"}},
        {"link tag takes no src", "<link src=\"a.css\">", ckLinkTag, {}},
        {"single quotes", "<link href='x.css'>", ckLinkTag, {"http://host/dir/x.css"}},
        {"no quotes", "<a href=x.html>x</a>", ckAnchor, {"http://host/dir/x.html"}},
        {"no quotes, ending at >", "<a href=/p/q.html>x</a>", ckAnchor, {"http://host/p/q.html"}},
        {"no quotes, ending at a blank", "<img src=a.png alt=x>", ckImageTag, {"http://host/dir/a.png"}},
        {"blanks around the equals sign", "<a href = \"x.html\">x</a>", ckAnchor, {"http://host/dir/x.html"}},
        {"a double quote inside single quotes", "<a href='q\"uote.html'>x</a>", ckAnchor,
         {"http://host/dir/q%22uote.html"}},
        {"attribute names in any case and form", "<A HREF='p.html' DATA-SRC=s.png Data-Href=\"d.html\">x</A>",
         ckAnchor, {"http://host/dir/p.html", "http://host/dir/s.png", "http://host/dir/d.html"}},
        {"image: data-src before src in single quotes gives its value twice",
         "<img data-src='lazy.png' src=ph.gif>", ckImageTag, {"http://host/dir/lazy.png", "http://host/dir/lazy.png"}},
        {"a marker inside another attribute's value is no attribute", "<a title=\"href=x.html\" href='p.html'>x</a>",
         ckAnchor, {"http://host/dir/p.html"}},
        {"a quote never closed", "<a href=\"x.html>x</a>", ckAnchor, {}},
        {"an attribute without a value", "<a href data-href=d.html>x</a>", ckAnchor, {"http://host/dir/d.html"}},
        {"an empty unquoted value", "<a href=>x</a>", ckAnchor, {}},
        {"image: src before data-href whatever their order", "<img data-href=\"c.html\" src=\"a.png\">",
         ckImageTag, {"http://host/dir/a.png", "http://host/dir/c.html"}},
        {"image: src before data-src", "<img src=\"a.png\" data-src=\"b.png\">", ckImageTag,
         {"http://host/dir/a.png", "http://host/dir/b.png"}},
        {"image: data-src before src gives its value twice", "<img data-src=\"lazy.png\" src=\"ph.gif\">", ckImageTag,
         {"http://host/dir/lazy.png", "http://host/dir/lazy.png"}},
        {"image takes no href", "<img href=\"a.png\">", ckImageTag, {}},
        {"anchor, attribute name in any case", "<a HREF=\"Page.html\">x</a>", ckAnchor, {"http://host/dir/Page.html"}},
        {"anchor: href, data-src, data-href; no src",
         "<a data-src=\"s.png\" href=\"p.html\" data-href=\"d.html\"><img src=\"i.png\"></a>",
         ckAnchor,
         {"http://host/dir/p.html", "http://host/dir/s.png", "http://host/dir/d.html"}},
        {"anchor: data-href before href gives its value twice", "<a data-href=\"d.html\" href=\"p.html\">x</a>",
         ckAnchor, {"http://host/dir/d.html", "http://host/dir/d.html"}},
        {"anchor is encoded", "<a href=\"a b+c.html?x=1+2\">x</a>", ckAnchor,
         {"http://host/dir/a%20b%2Bc.html?x=1+2"}},
        {"anchor with an empty or dot-slash value", "<a href=\"./\" data-href=\"\">x</a>", ckAnchor, {}},
        {"style sheet url", "img/bg.png", ckStyleSheetURL, {"http://host/dir/img/bg.png"}},
        {"sitemap location", "http://host/s p.html", ckSitemapLocation, {"http://host/s%20p.html"}},
        {"refresh", "5; URL=/next.html", ckMetaRefresh, {"http://host/next.html"}},
        {"refresh in lower case", "0;url=http://other/x", ckMetaRefresh, {"http://other/x"}},
        {"refresh after the first URL=", "0; Url=page 2.html?u=URL=x", ckMetaRefresh,
         {"http://host/dir/page%202.html?u=URL=x"}},
        {"refresh without URL=", "5", ckMetaRefresh, {}},
        {"triple slash repaired", "<a href=\"http:///host/x.html\">x</a>", ckAnchor, {"http://host/x.html"}},
        {"every triple slash repaired", "<a href=\"HTTP:///host///x.html\">x</a>", ckAnchor,
         {"HTTP://host//x.html"}},
        {"data URI is not encoded", "<img src=\"data:image/png;base64,iV B+/=\">", ckImageTag,
         {"data:image/png;base64,iV B+/="}},
        {"unknown kind", "<a href=\"a.html\">", 999, {}},
    };
    // With a fresh copy of kPage each row starts without a root. The callback counts encoding
    // failures, which must stay at zero here.
    for (const ExtractCase &c : cases) {
        TURLPreparationContext context = kPage;
        int failures = 0;
        const QStringList got = ExtractURLCandidates(context, c.text, c.kind,
                                                     [&failures](const QString &, const QString &) { ++failures; });
        EXPECT_EQ(got, c.expected) << c.what;
        EXPECT_EQ(failures, 0) << c.what;
    }
}

// Bounds of what one link can make the crawl hold: the URL as prepared and
// encoded, and the link source stored with a new URL.
TEST(ExtractURLCandidates, LengthLimits)
{
    // 16 characters, so MaxURLLength - 16 letters joined to it make exactly MaxURLLength.
    const QString folder = "http://host/dir/"; // the page folder a relative link joins
    const struct
    {
        const char *what;
        QString value;
        // 0 means nothing may be returned. Otherwise one candidate of exactly this length is
        // expected.
        qsizetype admittedLength; // 0: not admitted
    } cases[] = {
        {"a URL at the limit", QString(MaxURLLength - folder.size(), 'a'), MaxURLLength},
        {"a URL one character over it", QString(MaxURLLength - folder.size() + 1, 'a'), 0},
        {"the limit holds for the encoded URL", "a" + QString(MaxURLLength / 6, QChar(0xFC)), 0},
        {"a data URI at its own limit", "data:," + QString(MaxDataURILength - 6, 'a'), MaxDataURILength},
        {"a data URI over it", "data:," + QString(MaxDataURILength - 5, 'a'), 0},
    };
    for (const auto &c : cases) {
        TURLPreparationContext context = kPage;
        // A null callback is allowed when failures need not be seen.
        const QStringList got = ExtractURLCandidates(context, "<a href=\"" + c.value + "\">x</a>", ckAnchor, nullptr);
        if (c.admittedLength == 0) {
            EXPECT_TRUE(got.isEmpty()) << c.what;
        } else {
            ASSERT_EQ(got.size(), 1) << c.what;
            EXPECT_EQ(got.first().size(), c.admittedLength) << c.what;
        }
    }

    const QString longAnchor = "<a href=\"/x\">" + QString(10000, 'y') + "</a>";
    // The stored link source is cut to its first MaxLinkSourceLength characters, and a short one
    // is kept whole.
    EXPECT_EQ(LinkSourceOf(longAnchor), longAnchor.left(MaxLinkSourceLength));
    EXPECT_EQ(LinkSourceOf("<a href=\"/x\">x</a>"), "<a href=\"/x\">x</a>");
}

// "+next" prepares to itself, and URLEncode then refuses it. The callback gets a message and the
// candidate, and the candidate stays in the list unencoded, in its place, before the valid one.
TEST(ExtractURLCandidates, KeepsTheCandidateTheEncoderRefuses)
{
    TURLPreparationContext context = kPage;
    QStringList failed;
    const QStringList got = ExtractURLCandidates(context, "<a href=\"+next\" data-href=\"a.html\">x</a>", ckAnchor,
                                                 [&failed](const QString &msg, const QString &candidate) {
                                                     EXPECT_FALSE(msg.isEmpty());
                                                     failed << candidate;
                                                 });
    EXPECT_EQ(got, QStringList({"+next", "http://host/dir/a.html"}));
    EXPECT_EQ(failed, QStringList({"+next"}));
    // Once upper-cased, as callers do, ValidURL refuses it.
    EXPECT_FALSE(ValidURL(got.first().toUpper()));
}

// The admitted URL of one link (fragment cut, query kept) as admission stores it.
TEST(ExtractURLCandidates, EdgeCasesOfAdmission)
{
    // admitted is the candidate with its fragment cut and its query kept, as
    // StripURLAnchorAndParams gives it with false.
    struct Case
    {
        TURLPreparationContext context;
        QString text;
        int kind;
        QString admitted;
    };
    const std::vector<Case> cases = {
        {Context("http://host", "http://host/dir/index.html"), "<a href=\"page.html#top\">x</a>", ckAnchor,
         "http://host/dir/page.html"},
        {Context("http://host", "http://host/a/b/c.html"), "<img src=\"../img/a.png\">", ckImageTag,
         "http://host/a/img/a.png"},
        {Context("http://host", "http://host/a/b/c.html"), "<img src=\"../../img/a.png\">", ckImageTag,
         "http://host/img/a.png"},
        {Context("http://host", "http://host/dir/page.html"), "<a href=\"/about\">x</a>", ckAnchor,
         "http://host/about"},
        {Context("http://host/start.html", "http://host/dir/page.html"), "<a href=\"/about\">x</a>", ckAnchor,
         "http://host/about"},
        {Context("http://host", "http://host/dir/"), "<a href=\"page.html\">x</a>", ckAnchor,
         "http://host/page.html"},
        {Context("https://host", "https://host/dir/", "https"), "<a href=\"Www.Other.de/x\">x</a>", ckAnchor,
         "https://Www.Other.de/x"},
        {Context("https://host", "https://host/dir/", "https"), "//cdn/x.css", ckStyleSheetURL, "http://cdn/x.css"},
        {Context("http://host", "http://host/dir/"), "<a href=\"a.php?id=1#x\">x</a>", ckAnchor,
         "http://host/a.php?id=1"},
    };
    // Each row must give exactly one candidate before it is stripped.
    for (const Case &c : cases) {
        TURLPreparationContext context = c.context;
        const QStringList got = ExtractURLCandidates(context, c.text, c.kind, nullptr);
        ASSERT_EQ(got.size(), 1) << c.text.toStdString();
        EXPECT_EQ(StripURLAnchorAndParams(got.first(), false), c.admitted) << c.text.toStdString();
    }
}

} // namespace
