/*
 * Tests AnalysePage, which reads one fetched page. Each test builds a TURLWorkerState the way a
 * worker would hand it over, runs the analysis with chosen settings and site-wide counters, and
 * checks three outputs. These are the candidate texts passed to the callback with their kind, in
 * page order; the per-page fields written into the state; and the TGlobalAnalysisData counters the
 * page adds to. FetchedPage fixes a baseline internal HTML page at level 2 with status 200, so
 * each table row changes one thing, and SCOPED_TRACE names the failing row.
 */
#include "routines/uGlobalRoutines.h"
#include "engine/uPageAnalysis.h"
#include "engine/uURLPreparation.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable QString values in failure messages.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// One callback invocation: the text AnalysePage handed over and its ck kind; equality compares
// both, so whole vectors can be checked with one EXPECT_EQ.
struct TCandidate
{
    QString Text;
    quint16 Kind;
    bool operator==(const TCandidate &o) const { return Text == o.Text && Kind == o.Kind; }
};

// gtest finds this through argument-dependent lookup because it shares TCandidate's namespace; it
// prints (kind, "text").
void PrintTo(const TCandidate &c, std::ostream *os)
{
    *os << "(" << c.Kind << ", \"" << c.Text.toStdString() << "\")";
}

// A fetched internal page of the given type, as the worker hands it over.
TURLWorkerState FetchedPage(const QByteArray &body, const QString &mimeType = "text/html",
                            const QString &charset = "UTF-8")
{
    // The baseline is an internal page (location 0; ParseGate uses 1 for external) at level 2,
    // within the level 10 that default settings let pass, with status 200. FUpperCaseCurrentURL
    // must be kept in step with FCurrentURL, which is why cases that change the URL set both. The
    // content length is the body's byte count, so a multibyte body reports more bytes than
    // characters.
    TURLWorkerState s;
    s.FCurrentURL = "http://host/dir/page.html";
    s.FUpperCaseCurrentURL = s.FCurrentURL.toUpper();
    s.FCurrentURLLevel = 2;
    s.FCurrentURLLocation = 0;
    s.FCurrentHTTPStatus = 200;
    s.FCurrentMimeType = mimeType;
    s.FCurrentCharset = charset;
    s.FURLSource = body;
    s.FResponseContentLength = body.size();
    return s;
}

std::vector<TCandidate> Analyse(TURLWorkerState &s, TGlobalAnalysisData &global,
                                const TPageAnalysisSettings &settings = {})
{
    std::vector<TCandidate> candidates;
    // The callback only records: each (text, kind) is appended in call order, so the vector keeps
    // the order in which AnalysePage reports candidates.
    AnalysePage(s, settings, global, [&](const QString &text, quint16 kind) { candidates.push_back({text, kind}); });
    return candidates;
}

// For tests that don't look at site counters: each call gets a fresh TGlobalAnalysisData,
// discarded after.
std::vector<TCandidate> Analyse(TURLWorkerState &s, const TPageAnalysisSettings &settings = {})
{
    TGlobalAnalysisData global;
    return Analyse(s, global, settings);
}

QStringList Texts(const std::vector<TCandidate> &candidates)
{
    QStringList texts;
    for (const TCandidate &c : candidates)
        texts << c.Text;
    return texts;
}

// "ü" is two bytes in UTF-8, so the body has 32 bytes and 31 characters: ParseGate expects a site
// size of 31 where the page was decoded and 32, the byte length, where it was not.
const QByteArray OneAnchor = "<p>M\xC3\xBCller</p><a href=\"/x\">x</a>"; // 31 characters, 32 bytes

// --- The parse gate ----------------------------------------------------------

TEST(PageAnalysis, ParseGate)
{
    // Cases that leave Failure out expect ufsNotAnalysed after the analysis.
    struct Case
    {
        const char *Name;
        std::function<void(TURLWorkerState &)> Change;
        bool LinksCollected;
        int64_t SiteSize;
        TURLFailureStatus Failure = ufsNotAnalysed;
    };
    // Statuses below 400, and -1 for unknown, are parsed; 400 and up give a site size of -1. With
    // no body the size is the announced length, 0, 4096 or -1. External pages, data: URLs,
    // text/xml, XHTML, image/png and even TEXT/HTML in capitals, levels past 10, a leading '+' and
    // a bare scheme all count the 32 bytes but collect nothing. A PHP type passes yet yields no
    // links, and an earlier failure status stays.
    const std::vector<Case> cases = {
        {"internal html page", [](TURLWorkerState &) {}, true, 31, ufsNoFailure},
        {"status 399", [](TURLWorkerState &s) { s.FCurrentHTTPStatus = 399; }, true, 31, ufsNoFailure},
        {"status unknown", [](TURLWorkerState &s) { s.FCurrentHTTPStatus = -1; }, true, 31, ufsNoFailure},
        {"status 400", [](TURLWorkerState &s) { s.FCurrentHTTPStatus = 400; }, false, -1},
        {"status 404", [](TURLWorkerState &s) { s.FCurrentHTTPStatus = 404; }, false, -1},
        {"empty body",
         [](TURLWorkerState &s) {
             s.FURLSource.clear();
             s.FResponseContentLength = 0;
         },
         false, 0},
        // A URL that only got a HEAD: the size its response announced.
        {"head only",
         [](TURLWorkerState &s) {
             s.FURLSource.clear();
             s.FResponseContentLength = 4096;
         },
         false, 4096},
        {"head only, length unknown",
         [](TURLWorkerState &s) {
             s.FURLSource.clear();
             s.FResponseContentLength = -1;
         },
         false, -1},
        {"external", [](TURLWorkerState &s) { s.FCurrentURLLocation = 1; }, false, 32},
        {"data uri",
         [](TURLWorkerState &s) {
             s.FCurrentURL = "http://host/data:x";
             s.FUpperCaseCurrentURL = s.FCurrentURL.toUpper();
         },
         false, 32},
        {"text/xml", [](TURLWorkerState &s) { s.FCurrentMimeType = "text/xml"; }, false, 32},
        {"xhtml", [](TURLWorkerState &s) { s.FCurrentMimeType = "application/xhtml+xml"; }, false, 32},
        {"type in capitals", [](TURLWorkerState &s) { s.FCurrentMimeType = "TEXT/HTML"; }, false, 32},
        {"image", [](TURLWorkerState &s) { s.FCurrentMimeType = "image/png"; }, false, 32},
        {"php page passes but is not scanned",
         [](TURLWorkerState &s) { s.FCurrentMimeType = "application/x-httpd-php"; },
         false, 31, ufsNoFailure},
        {"level at the limit", [](TURLWorkerState &s) { s.FCurrentURLLevel = 10; }, true, 31, ufsNoFailure},
        {"deeper than the limit", [](TURLWorkerState &s) { s.FCurrentURLLevel = 11; }, false, 32},
        {"url beginning with +",
         [](TURLWorkerState &s) {
             s.FCurrentURL = "+http://host/";
             s.FUpperCaseCurrentURL = s.FCurrentURL.toUpper();
         },
         false, 32},
        {"bare scheme",
         [](TURLWorkerState &s) {
             s.FCurrentURL = "http://";
             s.FUpperCaseCurrentURL = "HTTP://";
         },
         false, 32},
        {"earlier failure status kept",
         [](TURLWorkerState &s) { s.FCurrentURLFailureStatus = ufsFaultyLink; }, true, 31, ufsFaultyLink},
    };
    // Each row starts from a fresh baseline and fresh counters, so no row sees another's results.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TURLWorkerState s = FetchedPage(OneAnchor);
        c.Change(s);
        TGlobalAnalysisData global;
        const auto candidates = Analyse(s, global);
        EXPECT_EQ(!candidates.empty(), c.LinksCollected);
        EXPECT_EQ(s.FCurrentSiteSize, c.SiteSize);
        EXPECT_EQ(s.FCurrentURLFailureStatus, c.Failure);
        // A page that collects nothing also keeps no decoded source and is not counted as missing
        // a title, so turned-away pages leave the site's title statistics alone.
        if (!c.LinksCollected) {
            EXPECT_TRUE(s.FCurrentURLSourceString.isEmpty());
            EXPECT_EQ(global.FGLOBALURLWITHOUTTITLETAG, 0);
        }
    }
}

// --- Source text ---------------------------------------------------------------

TEST(PageAnalysis, SourceTextDecoding)
{
    struct Case
    {
        const char *Name;
        QByteArray Body;
        QString Charset;
        QString Title;
    };
    // The header charset is matched in any letter case, and ISO-8859-1 is read as windows-1252, so
    // 0x93 and 0x94 become curly quotes. Without a header charset, a meta charset or http-equiv
    // declaration is used, then valid UTF-8, then windows-1252. Each invalid UTF-8 byte becomes
    // one U+FFFD. UTF-8 bytes read under a single-byte header are mended, but text declared UTF-8
    // stays as it is even when it looks misdecoded. Percent-escapes and entities in the title are
    // decoded too.
    const std::vector<Case> cases = {
        {"utf-8 umlauts", "<title>Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln</title>", "UTF-8",
         QString::fromUtf8("Grüße aus Köln")},
        {"charset letter case ignored", "<title>K\xC3\xB6ln</title>", "utf-8", QString::fromUtf8("Köln")},
        {"windows-1252", "<title>\x93" "Caf\xE9\x94</title>", "ISO-8859-1", QString::fromUtf8("“Café”")},
        {"no charset means windows-1252", "<title>Caf\xE9</title>", "", QString::fromUtf8("Café")},
        {"invalid utf-8", "<title>a\xFF\xFE" "b</title>", "UTF-8", QString::fromUtf8("a\uFFFD\uFFFDb")},
        {"repaired references", "<title>M%C3%BCller &amp; S&ouml;hne</title>", "UTF-8",
         QString::fromUtf8("Müller & Söhne")},
        {"no charset header, the page declares utf-8", "<meta charset=\"utf-8\"><title>1.\xC2\xA0 What Is</title>", "",
         QString::fromUtf8("1.\u00A0 What Is")},
        {"no charset header, http-equiv utf-8",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><title>K\xC3\xB6ln</title>", "",
         QString::fromUtf8("Köln")},
        {"no charset anywhere, valid utf-8", "<title>K\xC3\xB6ln \xE2\x82\xAC</title>", "", QString::fromUtf8("Köln €")},
        {"utf-8 text is not mended as if misdecoded", "<title>\xE2\x82\xAC \xC3\x85 \xC5\xA1 \xC3\x83\xC2\xA4</title>",
         "UTF-8", QString::fromUtf8("€ Å š Ã¤")},
        {"utf-8 read as a single-byte page is mended", "<title>K\xC3\xB6ln</title>", "windows-1252",
         QString::fromUtf8("Köln")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TURLWorkerState s = FetchedPage(c.Body, "text/html", c.Charset);
        Analyse(s);
        EXPECT_EQ(s.FTempTagTitle, c.Title);
        // The title length counts decoded characters: "Grüße aus Köln" is 14, though its bytes are
        // 17.
        EXPECT_EQ(s.FTempTitleLength, c.Title.size());
    }
}

TEST(PageAnalysis, SourceFormsAndSiteSize)
{
    // A two-byte ä, a newline, a tab and a script block: 45 bytes, 44 characters.
    const QByteArray body = "<title>\xC3\xA4</title>\n<p>\ta</p><script>x</script>";
    TURLWorkerState s = FetchedPage(body);
    Analyse(s);
    const QString decoded = QString::fromUtf8(body);
    EXPECT_EQ(s.FCurrentURLSourceString, decoded); // kept for storage as decoded
    // The scanned form drops the script block and turns the newline and the tab into spaces; the
    // upper-case form is that same text upper-cased.
    EXPECT_EQ(s.FURLSourceString, QString::fromUtf8("<title>ä</title> <p> a</p>"));
    EXPECT_EQ(s.FUpperCaseURLSourceString, QString::fromUtf8("<TITLE>Ä</TITLE> <P> A</P>"));
    // The site size is the 44 characters of the decoded page, not its 45 bytes.
    EXPECT_EQ(s.FCurrentSiteSize, decoded.size()); // characters, not bytes

    // A style sheet keeps no source text for storage, yet its size is still counted in characters:
    // "a { color: red; }" is 17, the newline makes 18 and ä 19, where the bytes are 20.
    TURLWorkerState css = FetchedPage("a { color: red; }\n\xC3\xA4", "text/css");
    Analyse(css);
    EXPECT_TRUE(css.FCurrentURLSourceString.isEmpty());
    EXPECT_EQ(css.FCurrentSiteSize, 19);
}

// --- Title, doctype, base, inline styles ---------------------------------------

TEST(PageAnalysis, TitleCounters)
{
    struct Case
    {
        const char *Name;
        QByteArray Body;
        int64_t Length, Title, Short, Long, Missing;
    };
    // Bounds 3 and 5 are inclusive: 3 and 5 characters pass, 2 is short and 6 is long. A missing,
    // empty or unclosed title has length 0 and counts only as missing, while FGLOBALTITLE counts
    // each page with a non-empty title. The "at the minimum" row also shows that tag names match
    // in any letter case.
    TPageAnalysisSettings settings;
    settings.FMinTitleLength = 3;
    settings.FMaxTitleLength = 5;
    const std::vector<Case> cases = {
        {"missing", "<p>x</p>", 0, 0, 0, 0, 1},
        {"empty", "<title></title>", 0, 0, 0, 0, 1},
        {"unclosed", "<title>abcd", 0, 0, 0, 0, 1},
        {"too short", "<title>ab</title>", 2, 1, 1, 0, 0},
        {"at the minimum", "<TITLE>abc</Title>", 3, 1, 0, 0, 0},
        {"at the maximum", "<title>abcde</title>", 5, 1, 0, 0, 0},
        {"too long", "<title>abcdef</title>", 6, 1, 0, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TURLWorkerState s = FetchedPage(c.Body);
        TGlobalAnalysisData global;
        Analyse(s, global, settings);
        EXPECT_EQ(s.FTempTitleLength, c.Length);
        EXPECT_EQ(global.FGLOBALTITLE, c.Title);
        EXPECT_EQ(global.FGLOBALURLTITLETAGTOSHORT, c.Short);
        EXPECT_EQ(global.FGLOBALURLTITLETAGTOLONG, c.Long);
        EXPECT_EQ(global.FGLOBALURLWITHOUTTITLETAG, c.Missing);
    }
}

TEST(PageAnalysis, DocTypeBaseAndInlineStyles)
{
    // The doctype keeps the text after "!DOCTYPE" up to '>', leading space included, and BASE is
    // found in capitals with its HREF after another attribute. Of the six p tags four count as
    // inline styles, both on the page and in the site counter.
    TURLWorkerState s = FetchedPage("<!DOCTYPE html><head><BASE target=\"_top\" HREF=\"http://host/b/\"></head>"
                                    "<p style=\"a\"><p STYLE=\"b\"><p\tstyle=\"c\"><p\nstyle=\"d\">"
                                    "<p data-style=\"e\"><p style='f'>");
    TGlobalAnalysisData global;
    Analyse(s, global);
    EXPECT_EQ(s.FTempTagDocType, " html");
    EXPECT_EQ(s.FTempTagBase, "http://host/b/");
    EXPECT_EQ(s.FTempInlineStyleCounter, 4);
    EXPECT_EQ(global.FGlobalInlineCSSCount, 4);

    // Without a doctype, or with a base tag that has no href, both fields stay empty.
    TURLWorkerState plain = FetchedPage("<html><base target=\"_top\"></html>");
    Analyse(plain);
    EXPECT_EQ(plain.FTempTagDocType, "");
    EXPECT_EQ(plain.FTempTagBase, "");

    // An unquoted href value ends at the space before the next attribute.
    TURLWorkerState unquoted = FetchedPage("<html><base href=/b/ target=_top></html>");
    Analyse(unquoted);
    EXPECT_EQ(unquoted.FTempTagBase, "/b/");
}

// --- Meta tags -------------------------------------------------------------------

TEST(PageAnalysis, MetaTags)
{
    // Fields follow the initialiser order of the table below: a row names fields only up to the
    // last one it needs and leaves the rest empty, so a value's position in its row decides which
    // field it checks.
    struct Case
    {
        const char *Tag;
        QStringList TagList;
        QString Robots, Refresh, Expires, Revisit, Abstract, GoogleBot, Keywords, Description;
        std::vector<TCandidate> Candidates;
    };
    // Each meta tag adds "name#|TCS|#content#|TS|#" to the tag list, with the name as written and
    // the content entity-decoded. The robots field decodes only once, so "&amp;auml;" gives
    // "&auml;" there but "ä" in the list. An http-equiv replaces the name attribute, and a refresh
    // also yields its content as a ckMetaRefresh candidate. Single-quoted and unquoted values
    // work, while a charset meta or an unclosed tag adds nothing.
    const std::vector<Case> cases = {
        {"<meta name=\"keywords\" content=\"a, b\">", {"keywords#|TCS|#a, b#|TS|#"}, {}, {}, {}, {}, {}, {}, "a, b"},
        {"<meta name=\"description\" content=\"S&ouml;hne &amp; Co\">",
         {QString::fromUtf8("description#|TCS|#Söhne & Co#|TS|#")}, {}, {}, {}, {}, {}, {}, {},
         QString::fromUtf8("Söhne & Co")},
        {"<meta NAME=\"Robots\" CONTENT=\"noindex,&amp;auml;\">", {QString::fromUtf8("Robots#|TCS|#noindex,ä#|TS|#")},
         "noindex,&auml;"},
        {"<meta name=\"expires\" content=\"0\">", {"expires#|TCS|#0#|TS|#"}, {}, {}, "0"},
        {"<meta name=\"revisit-after\" content=\"7 days\">", {"revisit-after#|TCS|#7 days#|TS|#"}, {}, {}, {},
         "7 days"},
        {"<meta name=\"abstract\" content=\"abs\">", {"abstract#|TCS|#abs#|TS|#"}, {}, {}, {}, {}, "abs"},
        {"<meta name=\"googlebot\" content=\"noarchive\">", {"googlebot#|TCS|#noarchive#|TS|#"}, {}, {}, {}, {}, {},
         "noarchive"},
        {"<meta http-equiv=\"refresh\" content=\"5; URL=/next.html\">", {"refresh#|TCS|#5; URL=/next.html#|TS|#"}, {},
         "5; URL=/next.html", {}, {}, {}, {}, {}, {}, {{"5; URL=/next.html", ckMetaRefresh}}},
        {"<meta name=\"robots\" http-equiv=\"Refresh\" content=\"0\">", {"Refresh#|TCS|#0#|TS|#"}, {}, "0", {}, {}, {},
         {}, {}, {}, {{"0", ckMetaRefresh}}},
        {"<meta name=\"author\" content=\"me\">", {"author#|TCS|#me#|TS|#"}},
        {"<meta charset=\"utf-8\">", {}},
        {"<meta name='robots' content='noindex'>", {"robots#|TCS|#noindex#|TS|#"}, "noindex"},
        {"<meta name=description content=plain>", {"description#|TCS|#plain#|TS|#"}, {}, {}, {}, {}, {}, {}, {},
         "plain"},
        {"<meta http-equiv='refresh' content = '0; url=/r'>", {"refresh#|TCS|#0; url=/r#|TS|#"}, {}, "0; url=/r", {},
         {}, {}, {}, {}, {}, {{"0; url=/r", ckMetaRefresh}}},
        {"<meta name=\"robots\" content=\"noindex\"", {}}, // never closed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Tag);
        TURLWorkerState s = FetchedPage(QByteArray(c.Tag));
        const auto candidates = Analyse(s);
        EXPECT_EQ(s.FTempTagList.SortedEntries(), c.TagList);
        EXPECT_EQ(s.FCurrentRobotsTag, c.Robots);
        EXPECT_EQ(s.FCurrentRefreshTag, c.Refresh);
        EXPECT_EQ(s.FCurrentExpiresTag, c.Expires);
        EXPECT_EQ(s.FCurrentRevisitTag, c.Revisit);
        EXPECT_EQ(s.FCurrentAbstractTag, c.Abstract);
        EXPECT_EQ(s.FCurrentGoogleBotTag, c.GoogleBot);
        EXPECT_EQ(s.FTempTagKeywords, c.Keywords);
        EXPECT_EQ(s.FTempTagDescription, c.Description);
        EXPECT_EQ(candidates, c.Candidates);
    }
}

TEST(PageAnalysis, RepeatedMetaTags)
{
    // Descriptions are bounded to 3 to 4 characters here. The last description tag's text is kept
    // but each tag is measured: "abcdef" counts as too long, "ab" as too short, and
    // FGLOBALDESCRIPTION counts both tags.
    TPageAnalysisSettings settings;
    settings.FMinDescriptionLength = 3;
    settings.FMaxDescriptionLength = 4;
    TURLWorkerState s = FetchedPage("<meta name=\"description\" content=\"abcdef\">"
                                    "<meta name=\"description\" content=\"ab\">"
                                    "<meta name=\"keywords\" content=\"a, b\">"
                                    "<meta name=\"keywords\" content=\"c\">"
                                    "<meta name=\"robots\" content=\"first\">"
                                    "<meta name=\"robots\" content=\"second\">");
    TGlobalAnalysisData global;
    Analyse(s, global, settings);
    EXPECT_EQ(s.FTempTagDescription, "ab");
    EXPECT_EQ(s.FTempDescriptionLength, 2);
    EXPECT_EQ(global.FGLOBALDESCRIPTION, 2);
    EXPECT_EQ(global.FGLOBALURLDESCRIPTIONTOLONG, 1);
    EXPECT_EQ(global.FGLOBALURLDESCRIPTIONTOSHORT, 1);
    EXPECT_EQ(global.FGLOBALURLWITHOUTDESCRIPTION, 0);

    // Keywords tags are joined with a bare comma, so "a, b" and "c" give "a, b,c" of length 6;
    // FGLOBALKEYWORD counts one per tag.
    EXPECT_EQ(s.FTempTagKeywords, "a, b,c");
    EXPECT_EQ(s.FTempKeywordsLength, 6);
    EXPECT_EQ(s.FTempKeywordsCount, 4);
    EXPECT_EQ(global.FGLOBALKEYWORD, 2);

    // Robots keeps the last tag's value, while the tag list keeps all six entries.
    EXPECT_EQ(s.FCurrentRobotsTag, "second");
    EXPECT_EQ(s.FTempTagList.SortedEntries(),
              QStringList({"description#|TCS|#ab#|TS|#", "description#|TCS|#abcdef#|TS|#", "keywords#|TCS|#a, b#|TS|#",
                           "keywords#|TCS|#c#|TS|#", "robots#|TCS|#first#|TS|#", "robots#|TCS|#second#|TS|#"}));
}

TEST(PageAnalysis, EmptyAndMissingDescriptionAndKeywords)
{
    struct Case
    {
        const char *Name;
        QByteArray Body;
        int64_t DescriptionLength, Description, NoDescription, KeywordsLength, KeywordsCount, Keyword, NoKeyword;
    };
    // A description or keywords tag that is present but empty, with or without a content
    // attribute, gets length 0 yet still counts as missing, and its keyword count stays -1 as with
    // no tag at all.
    const std::vector<Case> cases = {
        // A missing tag keeps its length at -1 and counts as missing.
        {"neither tag", "<p>x</p>", -1, 0, 1, -1, -1, 0, 1},
        {"both empty", "<meta name=\"description\" content=\"\"><meta name=\"keywords\" content=\"\">", 0, 0, 1, 0, -1,
         0, 1},
        {"without content attribute", "<meta name=\"description\"><meta name=\"keywords\">", 0, 0, 1, 0, -1, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TURLWorkerState s = FetchedPage(c.Body);
        TGlobalAnalysisData global;
        Analyse(s, global);
        EXPECT_EQ(s.FTempDescriptionLength, c.DescriptionLength);
        EXPECT_EQ(global.FGLOBALDESCRIPTION, c.Description);
        EXPECT_EQ(global.FGLOBALURLWITHOUTDESCRIPTION, c.NoDescription);
        EXPECT_EQ(global.FGLOBALURLDESCRIPTIONTOSHORT + global.FGLOBALURLDESCRIPTIONTOLONG, 0);
        EXPECT_EQ(s.FTempKeywordsLength, c.KeywordsLength);
        EXPECT_EQ(s.FTempKeywordsCount, c.KeywordsCount);
        EXPECT_EQ(global.FGLOBALKEYWORD, c.Keyword);
        EXPECT_EQ(global.FGLOBALURLWITHOUTKEYORDTAG, c.NoKeyword);
    }
}

// Titles, descriptions and keywords are stored and measured as they read.
TEST(PageAnalysis, CharacterReferencesInTitleDescriptionAndKeywords)
{
    struct Case
    {
        const char *Name;
        QString Written, Read;
    };
    // Named, decimal and hexadecimal references are decoded, x in either case, and a numeric one
    // needs no ';'. 150 maps through windows-1252 to U+2013. Unknown names, named ones without
    // ';', a bare '&', "&#" and "&#x;" stay as written. Values past U+10FFFF, zero and a surrogate
    // each give U+FFFD.
    const std::vector<Case> cases = {
        {"named", "Fish &amp; Chips &mdash; &lt;b&gt;", QString::fromUtf8("Fish & Chips \u2014 <b>")},
        {"decimal and hexadecimal", "A&#8212;B&#x2014;C&#X2014;D", QString::fromUtf8("A\u2014B\u2014C\u2014D")},
        {"numeric without semicolon", "x&#38y", "x&y"},
        {"Windows-1252 range", "&#150;&#8217;", QString::fromUtf8("\u2013\u2019")},
        {"unknown name stays", "a &bogus; b &amp c", "a &bogus; b &amp c"},
        {"nothing after the mark", "a & b &# &#x; &", "a & b &# &#x; &"},
        {"beyond Unicode and zero", "&#1114112;&#0;&#xD800;", QString(3, QChar::ReplacementCharacter)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString &written = c.Written;
        // The same text goes into title, description and keywords, and each is compared and
        // measured after decoding: "x&#38y" reads "x&y", length 3.
        const QString page = "<title>" + written + "</title><meta name=\"description\" content=\"" + written +
                             "\"><meta name=\"keywords\" content=\"" + written + "\">";
        TURLWorkerState s = FetchedPage(page.toUtf8());
        Analyse(s);
        EXPECT_EQ(s.FTempTagTitle, c.Read);
        EXPECT_EQ(s.FTempTitleLength, c.Read.size());
        EXPECT_EQ(s.FTempTagDescription, c.Read);
        EXPECT_EQ(s.FTempDescriptionLength, c.Read.size());
        EXPECT_EQ(s.FTempTagKeywords, c.Read);
        EXPECT_EQ(s.FTempKeywordsLength, c.Read.size());
    }
}

// --- Link tags --------------------------------------------------------------------

TEST(PageAnalysis, LinkTags)
{
    struct Case
    {
        const char *Tag;
        QStringList Alternate, Canonical;
        int64_t AlternateCount, CanonicalCount, NoIndex, NoFollow, Refresh;
    };
    // A canonical entry is its href followed by "\n\r", an alternate entry its href followed by
    // "#|TS|#". A canonical without href and an alternate with an empty href still count but add
    // no entry, and "alternate stylesheet" is no alternate. noindex, nofollow and refresh are
    // found anywhere in the tag, here in a title and an http-equiv. An unclosed tag counts for
    // nothing, and "<linked" is not a link tag.
    const std::vector<Case> cases = {
        {"<link rel=\"canonical\" href=\"http://host/c\">", {}, {"http://host/c\n\r"}, 0, 1, 0, 0, 0},
        {"<LINK REL=\"CANONICAL\" HREF=\"http://host/C\">", {}, {"http://host/C\n\r"}, 0, 1, 0, 0, 0},
        {"<link rel=\"canonical\">", {}, {}, 0, 1, 0, 0, 0},
        {"<link rel=\"alternate\" hreflang=\"de\" href=\"http://host/de\">", {"http://host/de#|TS|#"}, {}, 1, 0, 0, 0,
         0},
        {"<link rel=\"alternate\" href=''>", {}, {}, 1, 0, 0, 0, 0},
        {"<link rel=\"x\" title=\"noindex nofollow\" http-equiv=\"refresh\">", {}, {}, 0, 0, 1, 1, 1},
        {"<link rel=\"canonical\" href=\"http://host/c\"", {}, {}, 0, 0, 0, 0, 0}, // never closed
        {"<link\trel=\"canonical\" href=\"http://host/c\">", {}, {"http://host/c\n\r"}, 0, 1, 0, 0, 0},
        {"<link rel='canonical' href='http://host/c'>", {}, {"http://host/c\n\r"}, 0, 1, 0, 0, 0},
        {"<link rel=alternate href=http://host/de>", {"http://host/de#|TS|#"}, {}, 1, 0, 0, 0, 0},
        {"<link rel=\"alternate stylesheet\" href=\"/a.css\">", {}, {}, 0, 0, 0, 0, 0},
        {"<link http-equiv='Refresh'>", {}, {}, 0, 0, 0, 0, 1},
        {"<linked rel=\"canonical\" href=\"http://host/c\">", {}, {}, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Tag);
        TURLWorkerState s = FetchedPage(QByteArray(c.Tag));
        TGlobalAnalysisData global;
        const auto candidates = Analyse(s, global);
        EXPECT_EQ(s.FTempAlternateList, c.Alternate);
        EXPECT_EQ(s.FTempCanonicalList, c.Canonical);
        EXPECT_EQ(global.FGLOBALURLWITHALTERNATETAG, c.AlternateCount);
        EXPECT_EQ(global.FGLOBALURLWITHCANONICALTAG, c.CanonicalCount);
        EXPECT_EQ(global.FGLOBALURLWITHNOINDEXTAG, c.NoIndex);
        EXPECT_EQ(global.FGLOBALURLWITHNOFOLLOWTAG, c.NoFollow);
        EXPECT_EQ(global.FGLOBALURLWITHREFRESHTAG, c.Refresh);
        // Each closed link tag also yields one ckLinkTag candidate: the tag as written, with the
        // tab turned into a space as in the scanned source form.
        const bool isTag = QByteArray(c.Tag).endsWith('>') && !QByteArray(c.Tag).startsWith("<linked");
        EXPECT_EQ(candidates.size(), isTag ? 1u : 0u);
        if (isTag) {
            EXPECT_EQ(candidates.front(), (TCandidate{QString(c.Tag).replace('\t', ' '), ckLinkTag}));
        }
    }
}

// --- Candidates and their order ------------------------------------------------

TEST(PageAnalysis, CandidatesInPageOrder)
{
    // Candidates come in the order where they start: the anchor before the image inside it, then
    // the refresh, which yields its content. "<abbr>" and "<area" are not anchors, and "<a\nhref"
    // is read with a space. The trailing "<img" without '>' yields nothing and, since
    // FGlobalImageLinks is 2, is not counted.
    TURLWorkerState s = FetchedPage("<link rel=\"stylesheet\" href=\"/s.css\">"
                                    "<A HREF=\"/a\">x <img src=\"/i.png\"></A>"
                                    "<meta http-equiv=\"refresh\" content=\"0; url=/r\">"
                                    "<IMG SRC=\"/j.png\"><abbr>t</abbr><area href=\"/no\"><a\nhref=\"/b\">b</a>"
                                    "<img src=\"/k.png\"");
    TGlobalAnalysisData global;
    const auto candidates = Analyse(s, global);
    const std::vector<TCandidate> expected = {
        {"<link rel=\"stylesheet\" href=\"/s.css\">", ckLinkTag},
        {"<A HREF=\"/a\">x <img src=\"/i.png\"></A>", ckAnchor},
        {"<img src=\"/i.png\">", ckImageTag},
        {"0; url=/r", ckMetaRefresh},
        {"<IMG SRC=\"/j.png\">", ckImageTag},
        {"<a href=\"/b\">b</a>", ckAnchor},
    };
    EXPECT_EQ(candidates, expected);
    EXPECT_EQ(global.FGlobalImageLinks, 2);
}

// An anchor (and so every tag and heading) ends at its closer, or at the next
// opener of its own kind when that comes first: texts of one kind never
// overlap, as a browser ends an open anchor where the next one begins.
TEST(PageAnalysis, AnchorsEndAtTheNextClosingTagOrTheNextAnchor)
{
    struct Case
    {
        const char *Body;
        QStringList Anchors;
    };
    // An anchor yields only if a closer follows somewhere, and it then ends at the earlier of that
    // closer and the next "<a" opener. So the first row gives the bare first opener, and the last
    // row gives nothing because no closer comes. "</A >" closes an anchor, and inner tags such as
    // <b> or <abbr> do not end it.
    const std::vector<Case> cases = {
        {"<a href=\"/1\"><a href=\"/2\">x</a>", {"<a href=\"/1\">", "<a href=\"/2\">x</a>"}},
        {"<a href=\"/1\">never closed<p>", {}},
        {"<a href=\"/1\">one</A ><a href=\"/2\">two</a>", {"<a href=\"/1\">one</A >", "<a href=\"/2\">two</a>"}},
        {"<a href=\"/1\">one <b>bold</b></a><a href=\"/2\">two</a>",
         {"<a href=\"/1\">one <b>bold</b></a>", "<a href=\"/2\">two</a>"}},
        {"<a href=\"/1\">x <abbr>y</abbr><a href=\"/2\">z", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Body);
        TURLWorkerState s = FetchedPage(c.Body);
        EXPECT_EQ(Texts(Analyse(s)), c.Anchors);
    }
}

// --- Scripts ------------------------------------------------------------------------

TEST(PageAnalysis, ScriptBlocksAreSkipped)
{
    struct Case
    {
        const char *Name;
        const char *Body;
        QStringList Anchors;
    };
    // Script blocks are removed in any letter case, each on its own, so text between two blocks
    // stays. A block without "</script>" is not removed and its anchors are read. Removal goes on
    // until no block is left: once the inner block is gone, "<scr<script></script>ipt>" becomes an
    // opener and is removed in turn.
    const std::vector<Case> cases = {
        {"lower case", "<script>w('<a href=\"/in\">i</a>')</script><a href=\"/out\">o</a>", {"<a href=\"/out\">o</a>"}},
        {"upper case", "<SCRIPT TYPE=\"x\"><a href=\"/in\">i</a></SCRIPT><a href=\"/out\">o</a>",
         {"<a href=\"/out\">o</a>"}},
        {"mixed case", "<ScRiPt><a href=\"/in\">i</a></sCrIpT><a href=\"/out\">o</a>", {"<a href=\"/out\">o</a>"}},
        {"two blocks", "<script>1</script><a href=\"/m\">m</a><script><a href=\"/in\">i</a></script>",
         {"<a href=\"/m\">m</a>"}},
        {"never closed", "<a href=\"/b\">b</a><script><a href=\"/in\">i</a>",
         {"<a href=\"/b\">b</a>", "<a href=\"/in\">i</a>"}},
        {"second never closed", "<script>1</script><script><a href=\"/in\">i</a>", {"<a href=\"/in\">i</a>"}},
        {"opener formed by a removal",
         "<scr<script></script>ipt><a href=\"/in\">i</a></script><a href=\"/out\">o</a>", {"<a href=\"/out\">o</a>"}},
        {"opener formed by two removals",
         "<<script></script>S<script></script>CRIPT><a href=\"/in\">i</a></script><a href=\"/out\">o</a>",
         {"<a href=\"/out\">o</a>"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TURLWorkerState s = FetchedPage(c.Body);
        EXPECT_EQ(Texts(Analyse(s)), c.Anchors);
    }
}

// --- Headings ----------------------------------------------------------------------

TEST(PageAnalysis, Headings)
{
    struct Case
    {
        const char *Body;
        QStringList Entries;
        std::array<int64_t, 6> Counts;
    };
    // Each heading adds "Hn#|TCS|#text#|TS|#" with inner tags stripped, and the list reads sorted.
    // A heading ends at its closer or at the next opener of its own level, so "<h1>a <h1>b</h1>"
    // gives "a " and "b". An h2 inside an h1 stays in the h1's text, "a b", and also counts on its
    // own. "<h3>x</h4>" has no h3 closer and yields nothing, and <hr>, <head>, <h7>, "<h1class>"
    // and an unclosed heading are ignored.
    const std::vector<Case> cases = {
        {"<h1>Title <b>bold</b></h1>", {"H1#|TCS|#Title bold#|TS|#"}, {1, 0, 0, 0, 0, 0}},
        {"<H2 class=\"x\">Two</H2>", {"H2#|TCS|#Two#|TS|#"}, {0, 1, 0, 0, 0, 0}},
        {"<h6>&auml;</h6>", {QString::fromUtf8("H6#|TCS|#ä#|TS|#")}, {0, 0, 0, 0, 0, 1}},
        {"<h2>b</h2><h1>z</h1><h2>a</h2>", {"H1#|TCS|#z#|TS|#", "H2#|TCS|#a#|TS|#", "H2#|TCS|#b#|TS|#"},
         {1, 2, 0, 0, 0, 0}},
        {"<h1>a <h1>b</h1>", {"H1#|TCS|#a #|TS|#", "H1#|TCS|#b#|TS|#"}, {2, 0, 0, 0, 0, 0}},
        {"<h1>a <h2>b</h2></h1>", {"H1#|TCS|#a b#|TS|#", "H2#|TCS|#b#|TS|#"}, {1, 1, 0, 0, 0, 0}},
        {"<h2>a <h1>b</h1><h2>c</h2>", {"H1#|TCS|#b#|TS|#", "H2#|TCS|#a b#|TS|#", "H2#|TCS|#c#|TS|#"},
         {1, 2, 0, 0, 0, 0}},
        {"<h3>x</h4><h4>y</h4>", {"H4#|TCS|#y#|TS|#"}, {0, 0, 0, 1, 0, 0}},
        {"<hr><head></head><h7>x</h7><h1class>y</h1><h1>never closed", {}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Body);
        TURLWorkerState s = FetchedPage(c.Body);
        TGlobalAnalysisData global;
        Analyse(s, global);
        EXPECT_EQ(s.FTempHTagList.SortedEntries(), c.Entries);
        const std::array<int64_t, 6> counts = {s.TempH1TagCount, s.TempH2TagCount, s.TempH3TagCount,
                                               s.TempH4TagCount, s.TempH5TagCount, s.TempH6TagCount};
        EXPECT_EQ(counts, c.Counts);
        const std::array<int64_t, 6> global6 = {global.FGlobalH1Count, global.FGlobalH2Count, global.FGlobalH3Count,
                                                global.FGlobalH4Count, global.FGlobalH5Count, global.FGlobalH6Count};
        EXPECT_EQ(global6, c.Counts);
        // FGlobalHCount counts entries, one per heading of any level.
        EXPECT_EQ(global.FGlobalHCount, c.Entries.size());
    }

    // With heading detection off, nothing is listed or counted.
    TPageAnalysisSettings off;
    off.FDetectHTags = false;
    TURLWorkerState s = FetchedPage("<h1>x</h1>");
    TGlobalAnalysisData global;
    Analyse(s, global, off);
    EXPECT_TRUE(s.FTempHTagList.isEmpty());
    EXPECT_EQ(global.FGlobalHCount, 0);
}

// --- Merging the page counters ---------------------------------------------------

TEST(PageAnalysis, PagesAddUpInTheSiteCounters)
{
    // Two pages merged into one set of counters: the first has the title, the second adds the one
    // missing title, and their h1 headings add up to 2.
    TGlobalAnalysisData global;
    TURLWorkerState first = FetchedPage("<title>t</title><link rel=\"canonical\" href=\"/c\"><h1>a</h1>");
    first.TempGLOBALURLWITHHTTPSTATUS2XX = 1; // status classes are added by result writing
    Analyse(first, global);
    TURLWorkerState second = FetchedPage("<h1>b</h1><h2>c</h2><p style=\"x\">");
    Analyse(second, global);
    EXPECT_EQ(global.FGLOBALTITLE, 1);
    EXPECT_EQ(global.FGLOBALURLWITHOUTTITLETAG, 1);
    EXPECT_EQ(global.FGLOBALURLWITHCANONICALTAG, 1);
    EXPECT_EQ(global.FGlobalHCount, 3);
    EXPECT_EQ(global.FGlobalH1Count, 2);
    EXPECT_EQ(global.FGlobalInlineCSSCount, 1);
    EXPECT_EQ(global.FGLOBALURLWITHHTTPSTATUS2XX, 0);
}

TEST(PageAnalysis, EachParsedHTMLPageCountsOnceUnderItsPageRank)
{
    struct Case
    {
        const char *Name;
        int Rank;
        QString MimeType;
        int Status;
        int64_t Expected; // added to the counter of the rank
    };
    // The worker's count for the page's rank reaches the site counters only for parsed HTML: a
    // style sheet, a PHP page or a 404 adds nothing.
    const std::vector<Case> cases = {
        {"rank 0", 0, "text/html", 200, 1},
        {"rank 7", 7, "text/html", 200, 1},
        {"rank 10", 10, "text/html", 200, 1},
        {"unknown rank", -1, "text/html", 200, 1},
        {"style sheet", 3, "text/css", 200, 0},
        {"php page", 3, "application/x-httpd-php", 200, 0},
        {"not parsed", 3, "text/html", 404, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TURLWorkerState s = FetchedPage("<p>x</p>", c.MimeType);
        s.FCurrentHTTPStatus = c.Status;
        s.FCurrentPageRank = c.Rank;
        // What the worker counts for the rank before it hands the page over.
        if (c.Rank >= 0)
            s.TempGLOBALURLWITHPAGERANK[c.Rank] = 1;
        else
            s.TempGLOBALURLWITHUNKNOWNPAGERANK = 1;
        TGlobalAnalysisData global;
        Analyse(s, global);
        // Index 0 is the unknown rank and index r + 1 is rank r, so rank 7 reads ranks[8] and -1
        // reads ranks[0]; the total over all twelve shows nothing landed under another rank.
        const TCounter TGlobalAnalysisData::*ranks[12] = {
            &TGlobalAnalysisData::FGLOBALURLWITHUNKNOWNPAGERANK, &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK0,
            &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK1,       &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK2,
            &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK3,       &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK4,
            &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK5,       &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK6,
            &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK7,       &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK8,
            &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK9,       &TGlobalAnalysisData::FGLOBALURLWITHPAGERANK10};
        int64_t total = 0;
        for (auto counter : ranks)
            total += (global.*counter).load();
        EXPECT_EQ((global.*ranks[c.Rank + 1]).load(), c.Expected);
        EXPECT_EQ(total, c.Expected);
    }
}

// --- Sitemaps and style sheets -----------------------------------------------------

TEST(PageAnalysis, SitemapLocations)
{
    // <loc> matches in any letter case, even "<Loc>…</lOC>". Its text is entity-decoded with
    // spaces kept, so "&amp;" reads "&", and the last <loc>, never closed, yields nothing. With
    // XML detection off nothing is collected, but the page still ends without failure.
    const QByteArray sitemap = "<?xml version=\"1.0\"?><urlset>"
                               "<url><loc>http://host/a</loc></url>"
                               "<url><LOC> http://host/b?x=1&amp;y=2 </LOC></url>"
                               "<url><Loc>http://host/c</lOC></url>"
                               "<url><loc>http://host/never-closed</url></urlset>";
    TURLWorkerState s = FetchedPage(sitemap, "application/xml");
    const std::vector<TCandidate> expected = {{"http://host/a", ckSitemapLocation},
                                              {" http://host/b?x=1&y=2 ", ckSitemapLocation},
                                              {"http://host/c", ckSitemapLocation}};
    EXPECT_EQ(Analyse(s), expected);
    EXPECT_EQ(s.FCurrentURLFailureStatus, ufsNoFailure);

    TPageAnalysisSettings off;
    off.FDetectXMLFiles = false;
    TURLWorkerState notScanned = FetchedPage(sitemap, "application/xml");
    EXPECT_TRUE(Analyse(notScanned, off).empty());
    EXPECT_EQ(notScanned.FCurrentURLFailureStatus, ufsNoFailure);
}

TEST(PageAnalysis, StyleSheetReferences)
{
    // url( matches in any letter case and its value loses its quotes. An empty "" gives an empty
    // candidate, spaces around a quoted value keep the quotes with them, mismatched quotes are
    // dropped, and the last url( without ')' yields nothing. With CSS detection off nothing is
    // collected, and url( inside an HTML style attribute is not scanned.
    const QByteArray css = "a { background: url(\"a.png\"); }\n"
                           "b { background: URL('b.png') }\n"
                           "c { background: url(c.png) }\n"
                           "d { background: url(\"\") }\n"
                           "e { background: url( \"e.png\" ) }\n"
                           "f { background: url('f.png\") }\n"
                           "g { background: url(\"g.png";
    TURLWorkerState s = FetchedPage(css, "text/css");
    EXPECT_EQ(Texts(Analyse(s)), QStringList({"a.png", "b.png", "c.png", "", " \"e.png\" ", "f.png"}));

    TPageAnalysisSettings off;
    off.FDetectCSSFiles = false;
    TURLWorkerState notScanned = FetchedPage(css, "text/css");
    EXPECT_TRUE(Analyse(notScanned, off).empty());

    TURLWorkerState html = FetchedPage("<p style=\"background: url(x.png)\">", "text/html");
    EXPECT_TRUE(Analyse(html).empty());
}

// --- Hostile pages -------------------------------------------------------------------

// n openers and one closer at the end: each opener yields the text up to the
// next opener of its kind (the last one up to the closer), so a page of them
// yields what it holds, once, instead of n overlapping texts of up to n characters.
TEST(PageAnalysis, OpenersWithOneCloserYieldOneTextEach)
{
    // Each kind gets n = 20 000 openers. "repeated" builds before + i + after for each i and
    // appends one closer, and "numbered" builds the expected texts, the last ending in lastAfter.
    // For style sheets, "url(/u0 url(/u1 … url(/u19999 )" must give "/u0 " to "/u19999 ", each
    // ending where the next opener begins.
    constexpr int n = 20000;
    const auto repeated = [](const char *before, const char *after, const char *closer) {
        QByteArray body;
        for (int i = 0; i < n; ++i)
            body += before + QByteArray::number(i) + after;
        return body + closer;
    };
    const auto numbered = [](const char *before, const char *after, const char *lastAfter) {
        QStringList texts;
        for (int i = 0; i < n; ++i)
            texts << before + QString::number(i) + (i + 1 < n ? after : lastAfter);
        return texts;
    };
    struct Case
    {
        const char *Name;
        QString MimeType;
        QByteArray Body;
        std::function<void(const TURLWorkerState &, const TGlobalAnalysisData &, const std::vector<TCandidate> &)> Check;
    };
    const std::vector<Case> cases = {
        {"style sheet url(", "text/css", repeated("url(/u", " ", ")"),
         [&](const TURLWorkerState &, const TGlobalAnalysisData &, const std::vector<TCandidate> &c) {
             EXPECT_EQ(Texts(c), numbered("/u", " ", " "));
         }},
        {"sitemap <loc>", "application/xml", repeated("<loc>/s", " ", "</loc>"),
         [&](const TURLWorkerState &, const TGlobalAnalysisData &, const std::vector<TCandidate> &c) {
             EXPECT_EQ(Texts(c), numbered("/s", " ", " "));
         }},
        {"anchors", "text/html", repeated("<a href=\"/p", "\">", "</a>"),
         [&](const TURLWorkerState &, const TGlobalAnalysisData &, const std::vector<TCandidate> &c) {
             EXPECT_EQ(Texts(c), numbered("<a href=\"/p", "\">", "\"></a>"));
         }},
        {"image tags", "text/html", repeated("<img src=\"/i", "\" ", ">"),
         [&](const TURLWorkerState &, const TGlobalAnalysisData &g, const std::vector<TCandidate> &c) {
             EXPECT_EQ(Texts(c), numbered("<img src=\"/i", "\" ", "\" >"));
             // Each image counts, since a '>' follows them all.
             EXPECT_EQ(g.FGlobalImageLinks, n);
         }},
        {"link tags", "text/html", repeated("<link href=\"/l", "\" ", ">"),
         [&](const TURLWorkerState &, const TGlobalAnalysisData &, const std::vector<TCandidate> &c) {
             EXPECT_EQ(Texts(c), numbered("<link href=\"/l", "\" ", "\" >"));
         }},
        {"meta tags", "text/html", repeated("<meta name=\"n", "\" content=\"c\" ", ">"),
         [&](const TURLWorkerState &s, const TGlobalAnalysisData &, const std::vector<TCandidate> &) {
             // Each meta tag adds its own entry even with no closer between them; sorting the
             // expected list matches the order SortedEntries returns.
             QStringList expected = numbered("n", "#|TCS|#c#|TS|#", "#|TCS|#c#|TS|#");
             expected.sort();
             EXPECT_EQ(s.FTempTagList.SortedEntries(), expected);
         }},
        {"keywords tags", "text/html", repeated("<meta name=\"keywords\" content=\"k", "\">", ""),
         [&](const TURLWorkerState &s, const TGlobalAnalysisData &g, const std::vector<TCandidate> &) {
             // Every keywords tag is closed here, so the n values are joined with commas, and
             // FGLOBALKEYWORD counts n tags.
             EXPECT_EQ(s.FTempTagKeywords, numbered("k", "", "").join(','));
             EXPECT_EQ(s.FTempKeywordsLength, s.FTempTagKeywords.size());
             EXPECT_EQ(s.FTempKeywordsCount, n + 1);
             EXPECT_EQ(g.FGLOBALKEYWORD, n);
         }},
        {"headings", "text/html", repeated("<h1>x", "", "</h1>"),
         [&](const TURLWorkerState &s, const TGlobalAnalysisData &g, const std::vector<TCandidate> &) {
             EXPECT_EQ(s.TempH1TagCount, n);
             EXPECT_EQ(g.FGlobalH1Count, n);
             const QStringList entries = s.FTempHTagList.SortedEntries();
             ASSERT_EQ(entries.size(), n);
             // Entries sort as strings, so "x0" comes first and "x9999" last, after "x19999".
             EXPECT_EQ(entries.front(), "H1#|TCS|#x0#|TS|#");
             EXPECT_EQ(entries.back(), "H1#|TCS|#x9999#|TS|#");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TURLWorkerState s = FetchedPage(c.Body, c.MimeType);
        TGlobalAnalysisData global;
        const auto candidates = Analyse(s, global);
        c.Check(s, global, candidates);
    }
}

// Repeated keywords tags are counted item by item as they come; the count is
// the one of the whole joined text.
TEST(PageAnalysis, KeywordsCountedAcrossTags)
{
    // Joined values use a bare comma even around empty content, so "a, b" followed by "" gives "a,
    // b,", while two empty tags join to "" with a count of -1.
    const struct
    {
        const char *Body;
        QString Keywords;
        int64_t Count;
    } cases[] = {
        {"<meta name=\"keywords\" content=\"\"><meta name=\"keywords\" content=\"a\">", "a", 2},
        {"<meta name=\"keywords\" content=\"a, b\"><meta name=\"keywords\" content=\"\">", "a, b,", 3},
        {"<meta name=\"keywords\" content=\", ,a\"><meta name=\"keywords\" content=\"b,, \">", ", ,a,b,, ", 3},
        {"<meta name=\"keywords\" content=\"\"><meta name=\"keywords\" content=\"\">", "", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Body);
        TURLWorkerState s = FetchedPage(c.Body);
        Analyse(s);
        EXPECT_EQ(s.FTempTagKeywords, c.Keywords);
        EXPECT_EQ(s.FTempKeywordsCount, c.Count);
        EXPECT_EQ(s.FTempKeywordsCount, CountKeywords(c.Keywords));
    }
}

TEST(PageAnalysis, HostilePagesFinishWithTheRightResults)
{
    struct Case
    {
        const char *Name;
        std::function<QByteArray()> Body;
        std::function<void(const TURLWorkerState &, const std::vector<TCandidate> &)> Check;
    };
    // Text from an unclosed element is not taken, repeated script blocks are removed whole, and
    // unclosed scripts leave their 100 000 images to be read.
    const std::vector<Case> cases = {
        {"a title of a million characters",
         [] { return "<title>" + QByteArray(1000000, 'x') + "</title><a href=\"/z\">z</a>"; },
         [](const TURLWorkerState &s, const std::vector<TCandidate> &c) {
             // The closed million-character title is measured in full and does not hide the anchor
             // after it.
             EXPECT_EQ(s.FTempTitleLength, 1000000);
             EXPECT_EQ(c.size(), 1u);
         }},
        {"a million characters of unclosed title",
         [] { return "<title>" + QByteArray(1000000, 'x'); },
         [](const TURLWorkerState &s, const std::vector<TCandidate> &) { EXPECT_EQ(s.FTempTitleLength, 0); }},
        {"100 000 links",
         [] {
             QByteArray body;
             for (int i = 0; i < 100000; ++i)
                 body += "<a href=\"/p" + QByteArray::number(i) + "\">" + QByteArray::number(i) + "</a>\n";
             return body;
         },
         [](const TURLWorkerState &, const std::vector<TCandidate> &c) {
             // The anchors arrive in page order, checked at both ends.
             ASSERT_EQ(c.size(), 100000u);
             EXPECT_EQ(c.front(), (TCandidate{"<a href=\"/p0\">0</a>", ckAnchor}));
             EXPECT_EQ(c.back(), (TCandidate{"<a href=\"/p99999\">99999</a>", ckAnchor}));
         }},
        {"anchors never closed", [] { return QByteArray("<a href=\"/x\">x ").repeated(100000); },
         [](const TURLWorkerState &, const std::vector<TCandidate> &c) { EXPECT_TRUE(c.empty()); }},
        {"tags without any >",
         [] { return QByteArray("<img src=\"/i.png\" <link href=\"/l\" <meta name=\"a\" ").repeated(50000); },
         [](const TURLWorkerState &s, const std::vector<TCandidate> &c) {
             EXPECT_TRUE(c.empty());
             EXPECT_TRUE(s.FTempTagList.isEmpty());
         }},
        {"headings never closed", [] { return QByteArray("<h1>x<h2>y").repeated(100000); },
         [](const TURLWorkerState &s, const std::vector<TCandidate> &) { EXPECT_TRUE(s.FTempHTagList.isEmpty()); }},
        {"100 000 script blocks",
         [] { return QByteArray("<script>x</script>").repeated(100000) + "<a href=\"/a\">a</a>"; },
         [](const TURLWorkerState &s, const std::vector<TCandidate> &c) {
             // All 100 000 blocks are gone, leaving only the anchor in the scanned form.
             EXPECT_EQ(s.FURLSourceString, "<a href=\"/a\">a</a>");
             EXPECT_EQ(c.size(), 1u);
         }},
        {"100 000 scripts never closed", [] { return QByteArray("<script><img src=\"/i\">").repeated(100000); },
         [](const TURLWorkerState &, const std::vector<TCandidate> &c) { EXPECT_EQ(c.size(), 100000u); }},
        {"100 000 meta tags and headings",
         [] {
             QByteArray body;
             for (int i = 100000; i > 0; --i)
                 body += "<meta name=\"n\" content=\"" + QByteArray::number(i) + "\"><h3>" + QByteArray::number(i) +
                         "</h3>";
             return body;
         },
         [](const TURLWorkerState &s, const std::vector<TCandidate> &) {
             ASSERT_EQ(s.FTempTagList.size(), 100000);
             const QStringList tags = s.FTempTagList.SortedEntries();
             // The tag list sorts as strings: "1" comes first and "99999" last, after "100000".
             EXPECT_EQ(tags.front(), "n#|TCS|#1#|TS|#");
             EXPECT_EQ(tags.back(), "n#|TCS|#99999#|TS|#");
             EXPECT_EQ(s.TempH3TagCount, 100000);
             const QStringList headings = s.FTempHTagList.SortedEntries();
             EXPECT_TRUE(std::is_sorted(headings.begin(), headings.end()));
         }},
        {"binary junk",
         [] {
             QByteArray body(1 << 20, '\0');
             // A fixed seed and x = x * 1103515245 + 12345 give the same megabyte on every run,
             // each byte taken from the top 8 bits of x. Afterwards "<a " and "<img " are written
             // in turn every 97 bytes, and stopping 8 short of the end keeps each copy inside the
             // buffer.
             quint32 x = 12345;
             for (char &b : body) {
                 x = x * 1103515245u + 12345u;
                 b = char(x >> 24);
             }
             // Make tag openers frequent enough to matter.
             for (int i = 0; i < body.size() - 8; i += 97)
                 memcpy(body.data() + i, (i / 97) % 2 ? "<a " : "<img ", (i / 97) % 2 ? 3 : 5);
             return body;
         },
         [](const TURLWorkerState &s, const std::vector<TCandidate> &c) {
             EXPECT_EQ(s.FCurrentURLFailureStatus, ufsNoFailure);
             // Junk bytes still leave the page without failure and still yield candidates.
             EXPECT_FALSE(c.empty());
             // Each tag ends at its ">" or, without one before it, where the next begins.
             for (const TCandidate &candidate : c) {
                 if (candidate.Kind == ckImageTag) {
                     EXPECT_TRUE(candidate.Text.startsWith("<img ", Qt::CaseInsensitive));
                     EXPECT_TRUE(candidate.Text.endsWith('>') || !candidate.Text.contains('>'));
                 } else if (candidate.Kind == ckAnchor) {
                     EXPECT_TRUE(candidate.Text.startsWith("<a ", Qt::CaseInsensitive));
                     EXPECT_TRUE(candidate.Text.endsWith("</a>", Qt::CaseInsensitive) ||
                                 !candidate.Text.contains("</a>", Qt::CaseInsensitive));
                 }
             }
         }},
        {"invalid utf-8 throughout",
         [] { return QByteArray("\xC3<a href=\"/\xFF\">\xE2\x82</a>\xF0\x9F").repeated(1000); },
         [](const TURLWorkerState &s, const std::vector<TCandidate> &c) {
             // Each of the 1000 repeats still yields its anchor despite the invalid bytes around
             // and inside it, and the decoded text holds U+FFFD where bytes were invalid.
             EXPECT_EQ(c.size(), 1000u);
             EXPECT_TRUE(s.FURLSourceString.contains(QChar(0xFFFD)));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TURLWorkerState s = FetchedPage(c.Body());
        const auto candidates = Analyse(s);
        c.Check(s, candidates);
    }
}

} // namespace
