/*
 * Exercises the shared helper routines: URL and path splitting and joining; searching, splitting,
 * counting and repairing text; duration and version texts; stored values and chart colors; file
 * sizes and file and folder deletion; waiting while the event loop runs; MIME types of URL names;
 * and the texts of caught exceptions. Most tests are tables of cases run in a loop, with each
 * failure naming its case. FolderTest builds a small tree in a temporary folder and rebuilds it
 * for each deleting case. RepairText is checked against hand-derived results and against a
 * row-by-row replay of its table on random texts.
 */
#include "routines/uErrors.h"
#include "routines/uExceptionText.h"
#include "routines/uGlobalRoutines.h"
#include "routines/uMimeTypeTable.h"
#include "routines/uRepairTextTable.h"

#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <stdexcept>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Readable failure messages for QString comparisons.
std::string S(const QString &s)
{
    // Comparing the std::string forms lets gtest print both values as text when a case fails.
    return s.toStdString();
}

// Builds a QString from UTF-16 code units, so that the test data states the
// exact characters (many of them look alike on screen).
QString U(std::initializer_list<char16_t> units)
{
    // char16_t and QChar both hold one UTF-16 unit, so the list can be read as a QChar array. The
    // length counts units, so U({0x00C3, 0x00A4}) is a two-character string.
    return QString(reinterpret_cast<const QChar *>(units.begin()), qsizetype(units.size()));
}

void WriteFile(const QString &path, const QByteArray &content)
{
    // Parent folders are made first so that nested names such as "sub/deeper/e.txt" can be
    // written. A failing ASSERT here ends only this helper, not the calling test.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << S(path);
    f.write(content);
}

// --- URL and path routines -------------------------------------------------

struct UrlCase {
    const char *name;
    std::function<QString(const QString &)> routine;
    QString input;
    QString expected;
};

// Each routine sits behind a lambda so that one std::function type fits the whole table. The two
// StripURLAnchorAndParams lambdas fix its flag: false drops only the anchor, and true drops the
// query as well, as the cases show.
TEST(GlobalRoutinesTest, UrlRoutines)
{
    const auto host = [](const QString &u) { return GetURLHost(u); };
    const auto protocol = [](const QString &u) { return GetURLProtocol(u); };
    const auto fileName = [](const QString &u) { return GetURLFileName(u); };
    const auto stripQuery = [](const QString &u) { return StripURLQuery(u); };
    const auto stripAnchor = [](const QString &u) { return StripURLAnchorAndParams(u, false); };
    const auto stripAnchorAndParams = [](const QString &u) { return StripURLAnchorAndParams(u, true); };
    const auto trailingSlash = [](const QString &u) { return IncludeTrailingURLSlash(u); };
    const auto origin = [](const QString &u) { return URLOrigin(u); };

    // GetURLHost stops at the first port, path, query or anchor. GetURLProtocol keeps the letter
    // case and gives "http" when no scheme is written. GetURLFileName keeps the query. URLOrigin
    // keeps user, password and port, and the origin cases all end in "/".
    const std::vector<UrlCase> cases = {
        {"host cut at port", host, "https://host:8080/a?b#c", "host"},
        {"host without protocol", host, "host/a", "host"},
        {"host cut at query", host, "http://host?x=1", "host"},
        {"host cut at anchor", host, "http://host#top", "host"},
        {"host of empty", host, "", ""},
        {"protocol", protocol, "https://host/a", "https"},
        {"protocol letter case kept", protocol, "HTTP://host/", "HTTP"},
        {"protocol defaults to http", protocol, "host/a", "http"},
        {"file name of folder URL", fileName, "http://host/dir/", ""},
        {"file name keeps query", fileName, "http://host/dir/page.html?x=1", "page.html?x=1"},
        {"file name of host only", fileName, "http://host", ""},
        {"file name, host letter case ignored", fileName, "http://Host.Example/a/b.css", "b.css"},
        {"file name without protocol", fileName, "host/a.png", "a.png"},
        {"strip query", stripQuery, "http://h/p?x=1#top", "http://h/p"},
        {"strip query without query", stripQuery, "http://h/p", "http://h/p"},
        {"strip anchor only", stripAnchor, "http://h/p?x=1#top", "http://h/p?x=1"},
        {"strip anchor and params", stripAnchorAndParams, "http://h/p?x=1#top", "http://h/p"},
        {"strip of empty", stripAnchorAndParams, "", ""},
        {"trailing slash added", trailingSlash, "http://h", "http://h/"},
        {"trailing slash kept", trailingSlash, "http://h/", "http://h/"},
        {"trailing slash not added to empty", trailingSlash, "", ""},
        {"origin of a page", origin, "http://127.0.0.1:8080/docs/index.html", "http://127.0.0.1:8080/"},
        {"origin of a folder", origin, "https://host/a/b/", "https://host/"},
        {"origin of the host alone", origin, "http://host", "http://host/"},
        {"origin cut at query", origin, "http://host?x=/y", "http://host/"},
        {"origin cut at anchor", origin, "http://host#/top", "http://host/"},
        {"origin keeps user and IPv6 port", origin, "http://u:p@[::1]:81/a", "http://u:p@[::1]:81/"},
        {"origin without protocol", origin, "host:81/a.html", "host:81/"},
    };
    for (const UrlCase &c : cases)
        EXPECT_EQ(S(c.routine(c.input)), S(c.expected)) << c.name << ": " << S(c.input);
}

TEST(GlobalRoutinesTest, OnlyNamedHostsHaveAWWWForm)
{
    struct Case {
        const char *host;
        bool www;
    };
    // Only named hosts such as example.com get a www form. IPv4 and IPv6 addresses do not, nor
    // does localhost in any letter case or as the last label, nor the empty host.
    const Case cases[] = {
        {"example.com", true},  {"sub.example.org", true}, {"127.0.0.1", false}, {"10.1.2.3", false},
        {"[", false}, // what GetURLHost leaves of an IPv6 address
        {"[::1]", false},       {"::1", false},          {"fe80::1", false},   {"localhost", false},
        {"LOCALHOST", false},   {"app.localhost", false}, {"localhost.", false}, {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HostHasWWWForm(QString::fromLatin1(c.host)), c.www) << c.host;
}

TEST(GlobalRoutinesTest, JoinUrlAndPath)
{
    struct Case {
        QString base, rel, expected;
    };
    // One "/" is added between base and relative part when neither has it. When both have one, the
    // relative part's leading "/" is dropped. An empty base yields the relative part without its
    // leading "/".
    const std::vector<Case> cases = {
        {"http://h", "/a", "http://h/a"},
        {"http://h/", "a", "http://h/a"},
        {"http://h/", "//a", "http://h//a"}, // only one leading "/" goes
        {"http://h/", "", "http://h/"},
        {"", "/a", "a"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(S(JoinURL(c.base, c.rel)), S(c.expected)) << S(c.base) << " + " << S(c.rel);
        // The path variants follow the same rules with "/" as folder delimiter.
        EXPECT_EQ(S(JoinPath(c.base, c.rel)), S(c.expected)) << S(c.base) << " + " << S(c.rel);
    }
    // A delimiter is added only when missing, and not to an empty path.
    EXPECT_EQ(S(AddTrailingPathDelimiter("/tmp/x")), "/tmp/x/");
    EXPECT_EQ(S(AddTrailingPathDelimiter("/tmp/x/")), "/tmp/x/");
    EXPECT_EQ(S(AddTrailingPathDelimiter("")), "");
}

// --- Text routines -----------------------------------------------------------

TEST(GlobalRoutinesTest, ExtractTextBetween)
{
    struct Case {
        QString text, start, end, expected;
    };
    // Markers are found ignoring letter case, while the result is cut from the original text. The
    // end marker must follow the start marker, and an empty text or marker yields an empty result.
    const std::vector<Case> cases = {
        {"<Title>Home</TITLE>", "<title>", "</title>", "Home"},
        {"<title>Home", "<title>", "</title>", ""},                // no end marker after the start
        {"</title><title>Home", "<title>", "</title>", ""},         // end marker only before the start
        {"no markers", "<title>", "</title>", ""},
        {"<a>1</a><a>2</a>", "<a>", "</a>", "1"},                  // only the first start marker counts
        {"<a></a>", "<a>", "</a>", ""},
        {"", "<a>", "</a>", ""},
        {"<a>x</a>", "", "</a>", ""},
        {"<a>x</a>", "<a>", "", ""},
        {"href=\"/x.html\" rel", "HREF=\"", "\"", "/x.html"},
        // Text before the markers that grows when upper-cased must not shift the result.
        {QString::fromUtf8("Straße <title>Köln</title>"), "<title>", "</title>", QString::fromUtf8("Köln")},
        {QString::fromUtf8("ﬁ ß <title>a</title>"), "<TITLE>", "</TITLE>", "a"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(S(ExtractTextBetween(c.text, c.start, c.end)), S(c.expected)) << S(c.text);
}

// The search in place finds what a search in the upper-cased copy finds,
// also where upper-casing maps a letter outside ASCII onto an ASCII one.
TEST(GlobalRoutinesTest, ContainsUpperCasedFindsWhatTheUpperCaseCopyHolds)
{
    struct Case {
        QString text;
        const char *marker;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"<a href=\"MailTo:x\">", "MAILTO:", true},
        {"mailto", "MAILTO:", false},                              // marker longer than what is left
        {"", "DATA:", false},
        {"data:", "DATA:", true},
        {"xxdata:", "DATA:", true},                                // at the very end
        {"dat a:", "DATA:", false},
        {QString::fromUtf8("javascr\u0131pt:"), "JAVASCRIPT:", true}, // dotless i upper-cases to I
        {QString::fromUtf8("\u017Fcript"), "SCRIPT", true},          // long s upper-cases to S
        {QString::fromUtf8("\u212Aey"), "KEY", false},                // the Kelvin sign stays itself
        {QString::fromUtf8("Stra\u00DFe data:"), "DATA:", true},
        {QString::fromUtf8("\U0001F600DATA:"), "DATA:", true},       // after a surrogate pair
        {QString(QChar(0xD83D)) + "data:", "DATA:", true},          // a lone surrogate is passed over
        {"&#109;&#97;&#105;&#x6c;&#x74;&#111;&#58;", "&#109;&#97;&#105;&#X6C;&#X74;&#111;&#58;", true},
    };
    for (const Case &c : cases) {
        const QLatin1StringView marker(c.marker);
        EXPECT_EQ(ContainsUpperCased(c.text, marker), c.expected) << S(c.text) << " / " << c.marker;
        // Each case is also compared with a plain search in UpperCaseSameLength's copy, so both
        // searches must agree, not just hit the expected answer.
        EXPECT_EQ(ContainsUpperCased(c.text, marker), UpperCaseSameLength(c.text).contains(marker)) << S(c.text);
    }
}

TEST(GlobalRoutinesTest, SplitTextToList)
{
    struct Case {
        QString text, separator;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"a|b||c", "|", {"a", "b", "", "c"}},
        {"a#|TS|#b#|TS|#", "#|TS|#", {"a", "b"}}, // a trailing separator ends the last line
        {"#|TS|#a", "#|TS|#", {"", "a"}},
        {"one", ",", {"one"}},
        {"", ",", {}},
        {"a\nb,c", ",", {"a", "b", "c"}},
    };
    for (const Case &c : cases) {
        // The list starts with stale entries to show that SplitTextToList replaces its content.
        // The "a\nb,c" case shows that line breaks split as well as the separator.
        QStringList list{"left", "over"};
        SplitTextToList(list, c.text, c.separator);
        EXPECT_EQ(list, c.expected) << S(c.text) << " -> " << S(list.join('|'));
    }
}

TEST(GlobalRoutinesTest, Counters)
{
    struct Case {
        const char *name;
        int actual, expected;
    };
    // CountOccurrences takes the part first and the text second, and counts without overlap: "aa"
    // occurs 2 times in "aaaa" and once in "aaa". The CountKeywords values are pinned as the
    // routine gives them, -1 for empty text and 2 for a single item, not as item counts.
    const std::vector<Case> cases = {
        {"CountChar", CountChar("http://h/a/b", '/'), 4},
        {"CountChar none", CountChar("abc", '/'), 0},
        {"CountChar empty", CountChar("", '/'), 0},
        {"no overlaps", CountOccurrences("aa", "aaaa"), 2},
        {"no overlaps, odd", CountOccurrences("aa", "aaa"), 1},
        {"letters compared exactly", CountOccurrences("A", "a"), 0},
        {"several", CountOccurrences(" STYLE=\"", "<P STYLE=\"x\"><B STYLE=\"y\">"), 2},
        {"empty sub", CountOccurrences("", "abc"), 0},
        {"empty text", CountOccurrences("a", ""), 0},
        {"sub longer than text", CountOccurrences("abcd", "abc"), 0},
        // Characters outside Windows-1252 are not taken for "?".
        {"no false match on unmappable characters", CountOccurrences("?", QString::fromUtf8("日本?")), 1},
        {"keywords of empty text", CountKeywords(""), -1},
        {"keywords with empty item", CountKeywords("a, b,,c"), 4},
        {"one keyword", CountKeywords("a"), 2},
        {"blank items", CountKeywords(" ,  , a"), 2},
        {"separators only", CountKeywords(",,"), 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

// Everything from a "<" to its ">" goes, nested tags included.
TEST(GlobalRoutinesTest, StripHTMLTags)
{
    struct Case {
        QString text, expected;
    };
    const std::vector<Case> cases = {
        {"a<b>c</b>d", "acd"},
        {"plain", "plain"},
        {"<h1>Title <i>one</i></h1>", "Title one"},
        {"", ""},
        // A stray ">" leaves the counts unequal: "y" is dropped; the next "<"
        // evens them again, so "z" is kept, and the closing ">" drops "w".
        {"x>y<z>w", "xz"},
        {"a<b", "a"}, // an unclosed tag drops the rest
    };
    for (const Case &c : cases)
        EXPECT_EQ(S(StripHTMLTags(c.text)), S(c.expected)) << S(c.text);
}

// Every expected value below was derived by hand by applying the repair
// table row by row in its order, each row to the output of the rows before:
// a row can undo or pre-empt a later one (row 112 turns every U+20AC into
// U+2020 before rows 115 to 130 look for sequences containing U+20AC).
TEST(GlobalRoutinesTest, RepairText)
{
    struct Case {
        const char *why;
        QString input, expected;
    };
    // "Feeds" means one row's output is a later row's input: "&amp;nbsp;" becomes "&nbsp;" by row
    // 15 and then a space by row 16. Where rows share a source, the first in order takes the text
    // and its duplicates find nothing.
    const std::vector<Case> cases = {
        {"percent-encoded umlaut and references", "M%C3%BCller &amp; S&ouml;hne",
         QString::fromUtf8("Müller & Söhne")},
        {"rows 1-6 compare letters exactly", "%c3%bc", "%c3%bc"},
        {"rows 7-12 compare letters exactly", "&AUML;", "&AUML;"},
        {"row 18, semicolon stays", "&#228;", U({0x00E4, ';'})},
        {"row 21, semicolon stays", "Stra&szlig;e", U({'S', 't', 'r', 'a', 0x00DF, ';', 'e'})},
        {"row 26", "&#10004;", U({0x2714, ';'})},
        {"row 13", "%34", "\""},
        {"row 14", "a%2520b", "a b"},
        {"row 15 ignores case", "&AMP;", "&"},
        {"row 15 ignores case, mixed", "&Amp;", "&"},
        {"row 16 ignores case", "&NBSP;", " "},
        {"row 16 ignores case, mixed", "&nBsP;", " "},
        {"row 15 feeds row 16", "&amp;nbsp;", " "},
        {"row 15 comes after row 7", "&amp;auml;", "&auml;"},
        {"rows 30 and 125", U({'G', 'r', 0x00C3, 0x00B6, 0x00C3, 0x0178, 'e'}), U({'G', 'r', 0x00F6, 0x00DF, 'e'})},
        {"row 134", U({0x00C3, 0x00A4}), U({0x00E4})},
        {"row 88", U({'a', ' ', 0x00E2, 0x20AC, 0x201C, ' ', 'b'}), U({'a', ' ', 0x2013, ' ', 'b'})},
        {"row 97", U({'i', 't', 0x00E2, 0x20AC, 0x2122, 's'}), U({'i', 't', 0x2019, 's'})},
        {"row 66 wins over its duplicates 72 and 75", U({0x00C4, '?'}), U({0x00E8})},
        {"row 80 wins over its duplicates 98 and 122", U({0x00C3, '?'}), U({0x00C1})},
        {"row 105 wins over its duplicate 123", U({0x00C5, '?'}), U({0x00A3})},
        {"row 47 maps to itself", U({0x00AC}), U({0x00AC})},
        {"row 108", U({0x201A}), U({0x00B3})},
        {"row 100 feeds row 108", U({0x00E2, 0x20AC, 0x0161}), U({0x00B3})},
        {"row 112", U({'1', '0', ' ', 0x20AC}), U({'1', '0', ' ', 0x2020})},
        {"row 116", U({0x0161, 'x'}), U({0x00DA, 'x'})},
        {"row 28 feeds row 116", U({0x00C5, 0x00A1}), U({0x00DA})},
        {"row 119", U({0x0153}), U({0x00DC})},
        {"row 142 comes after row 119", U({0x00C5, 0x203A}), U({0x0153})},
        {"row 131", U({0x00A2}), U({0x00E2})},
        {"row 148", U({0x00C5, 'x'}), U({0x0160, 'x'})},
        // Row 130's source: row 112 has already turned its U+20AC into U+2020,
        // so row 130 finds nothing and no later row touches the rest.
        {"row 130 source", U({' ', ' ', '-', ' ', 0x00E2, 0x20AC, 0x00BA}),
         U({' ', ' ', '-', ' ', 0x00E2, 0x2020, 0x00BA})},
        {"plain text unchanged", "Hello, World", "Hello, World"},
        {"empty", "", ""},
    };
    // RepairText runs a second time only to print what it gave.
    for (const Case &c : cases)
        EXPECT_EQ(RepairText(c.input), c.expected) << c.why << ": got " << S(RepairText(c.input));
}

// Text decoded as Unicode gets only the escapes and references replaced: the
// rows that mend UTF-8 read as Windows-1252 would damage correct characters.
TEST(GlobalRoutinesTest, RepairTextOfUnicodeTextReplacesOnlyReferences)
{
    struct Case {
        const char *why;
        QString input, expected;
    };
    // With ReferencesOnly, percent escapes and named or numeric references are still replaced. The
    // character rows that mend misdecoded UTF-8 leave the euro sign, letters and letter pairs
    // untouched.
    const std::vector<Case> cases = {
        {"escapes and references", "M%C3%BCller &amp; S&ouml;hne &#10004;", U({'M', 0xFC, 'l', 'l', 'e', 'r', ' ', '&',
                                                                               ' ', 'S', 0xF6, 'h', 'n', 'e', ' ',
                                                                               0x2714, ';'})},
        {"the euro sign stays (row 112)", U({'1', '0', ' ', 0x20AC}), U({'1', '0', ' ', 0x20AC})},
        {"letters stay (rows 116, 119, 131, 148)", U({0x0161, 0x0153, 0x00A2, 0x00C5}), U({0x0161, 0x0153, 0x00A2, 0x00C5})},
        {"a letter pair that looks misdecoded stays (row 134)", U({0x00C3, 0x00A4}), U({0x00C3, 0x00A4})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RepairText(c.input, TRepairTextScope::ReferencesOnly), c.expected)
            << c.why << ": got " << S(RepairText(c.input, TRepairTextScope::ReferencesOnly));
}

// RepairText skips rows whose characters do not occur in the text. Texts made
// of pieces of the table's own sequences (cut, mixed, in both letter cases)
// must come out exactly as when every row is applied.
TEST(GlobalRoutinesTest, RepairTextSkipsOnlyRowsThatCannotMatch)
{
    // Reference result: every row applied in table order, each with its own letter-case rule, with
    // nothing skipped.
    const auto everyRow = [](QString text) {
        for (const TRepairTextRow &row : RepairTextTable)
            text.replace(QString::fromUtf16(row.Source), QString::fromUtf16(row.Target),
                         row.IgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return text;
    };
    // A fixed seed makes the 3000 random texts the same in every run, so a failure can be
    // reproduced.
    quint32 seed = 7;
    const auto next = [&seed](quint32 bound) {
        // Linear congruential step modulo 2^32. The low bits of such a sequence repeat with short
        // periods, so eight of them are shifted off before the remainder picks a value from 0 to
        // bound-1.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // One to six pieces, each taken from a randomly chosen table row.
        const int pieces = 1 + int(next(6));
        for (int p = 0; p < pieces; ++p) {
            const TRepairTextRow &row = RepairTextTable[next(quint32(RepairTextTable.size()))];
            // One piece in four is a row's target rather than its source, so already repaired text
            // also goes through the comparison.
            QString piece = next(4) == 0 ? QString::fromUtf16(row.Target) : QString::fromUtf16(row.Source);
            if (next(3) == 0)
                piece = piece.left(1 + int(next(quint32(piece.size()))));
            if (next(4) == 0)
                piece = next(2) ? piece.toUpper() : piece.toLower();
            text += piece;
            if (next(3) == 0)
                text += QLatin1Char(" xK;&"[next(5)]);
        }
        // ASSERT stops at the first differing text, so one fault does not print thousands of
        // failures.
        ASSERT_EQ(RepairText(text), everyRow(text)) << S(text);
    }
}

// --- Duration and version texts ---------------------------------------------

TEST(GlobalRoutinesTest, DurationTexts)
{
    struct Case {
        const char *name;
        QString actual, expected;
    };
    // Hours are not folded into days: 90061 s gives 25 hours. Milliseconds are cut, not rounded:
    // 3725999 ms is 3725 s, which is 1 hour with 125 s left, so 2 minutes and 5 seconds.
    const std::vector<Case> cases = {
        {"0 s", SecondsToDurationText(0), "0 Second(s)"},
        {"59 s", SecondsToDurationText(59), "59 Second(s)"},
        {"60 s", SecondsToDurationText(60), "1 Minute(s) 0 Second(s)"},
        {"3600 s", SecondsToDurationText(3600), "1 Hour(s) 0 Minute(s) 0 Second(s)"},
        {"3661 s", SecondsToDurationText(3661), "1 Hour(s) 1 Minute(s) 1 Second(s)"},
        {"90061 s", SecondsToDurationText(90061), "25 Hour(s) 1 Minute(s) 1 Second(s)"},
        {"0 ms", MillisecondsToDurationText(0), "0 Second(s)"},
        {"999 ms", MillisecondsToDurationText(999), "0 Second(s)"},
        {"1000 ms", MillisecondsToDurationText(1000), "1 Second(s)"},
        {"59999 ms", MillisecondsToDurationText(59999), "59 Second(s)"},
        {"61500 ms", MillisecondsToDurationText(61500), "1 Minute(s) 1 Second(s)"},
        {"3600000 ms", MillisecondsToDurationText(3600000), "1 Hour(s) 0 Minute(s) 0 Second(s)"},
        {"3725999 ms", MillisecondsToDurationText(3725999), "1 Hour(s) 2 Minute(s) 5 Second(s)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(S(c.actual), S(c.expected)) << c.name;
}

TEST(GlobalRoutinesTest, IsNewerVersion)
{
    struct Case {
        QString a, b;
        bool newer, newerShort;
    };
    const std::vector<Case> cases = {
        {"1.2.3.4", "1.2.3.10", true, false}, // numbers, not texts, are compared
        {"1.2.3.10", "1.2.3.4", false, false},
        {"1.2.3.4", "1.2.3.4", false, false},
        {"1.2.9.9", "1.3.0.0", true, true},
        {"1.3.0.0", "1.2.9.9", false, false},
        {"1.2.0.0", "1.2.9.9", true, false}, // the short form looks at two numbers only
        {"2.0.0.0", "10.0.0.0", true, true},
        {"1.0.0.1", "1.0.1.0", true, false},
        {"", "1.0.0.0", false, false},
        {"1.0.0.0", "", false, false},
        {"", "", false, false},
        {"1.0.0.0", "x.y.z.w", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsNewerVersion(c.a, c.b), c.newer) << S(c.a) << " vs " << S(c.b);
        EXPECT_EQ(IsNewerVersionShort(c.a, c.b), c.newerShort) << S(c.a) << " vs " << S(c.b);
    }
}

TEST(GlobalRoutinesTest, FileVersionText)
{
    // The test binary's own version text must equal the version macro, which has four
    // dot-separated parts.
    EXPECT_EQ(S(GetFileVersionText(QCoreApplication::applicationFilePath())), QUILLET_VERSION);
    EXPECT_EQ(CountChar(QStringLiteral(QUILLET_VERSION), '.'), 3);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString other = dir.filePath("other.bin");
    WriteFile(other, "x");
    // A file without version data, a missing file and an empty name all give the same fixed text.
    EXPECT_EQ(S(GetFileVersionText(other)), "no version information");
    EXPECT_EQ(S(GetFileVersionText(dir.filePath("missing.exe"))), "no version information");
    EXPECT_EQ(S(GetFileVersionText("")), "no version information");
}

// --- Values ------------------------------------------------------------------

TEST(GlobalRoutinesTest, BooleanStorage)
{
    EXPECT_EQ(BoolToInt(true), 1);
    EXPECT_EQ(BoolToInt(false), 0);
    // Any value above zero reads as true; zero and negative values read as false.
    const std::vector<std::pair<qint64, bool>> cases = {{-1, false}, {0, false}, {1, true}, {2, true}};
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(IntToBool(value), expected) << value;
}

TEST(GlobalRoutinesTest, ChartColor)
{
    const TColor fallback = 0x00123456;
    // In these cases indexes 1 to 18 have colors, while 0, 19 and -1 return the given fallback.
    const std::vector<std::pair<int, TColor>> cases = {
        {1, 0x00E16941},  // #4169E1 stored blue-green-red
        {7, 0x000066FF},  // #FF6600
        {12, 0x0078C461}, // #61C478
        {18, 0x00287BEE}, // #EE7B28
        {0, fallback},
        {19, fallback},
        {-1, fallback},
    };
    for (const auto &[index, expected] : cases)
        EXPECT_EQ(GetChartColor(index, fallback), expected) << index;
}

// --- Files, folders and system ----------------------------------------------

TEST(GlobalRoutinesTest, SpecialFolderPath)
{
    // Canonical paths are compared, so a link or a ".." on either side does not make the same
    // folder look different.
    EXPECT_EQ(S(QDir(GetSpecialFolderPath(QStandardPaths::DocumentsLocation)).canonicalPath()),
              S(QDir(TestHome::DocumentsPath()).canonicalPath()));
}

TEST(GlobalRoutinesTest, FileSize64)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteFile(dir.filePath("five.bin"), "12345");
    WriteFile(dir.filePath("empty.txt"), "");
    QDir().mkpath(dir.filePath("folder"));

    // The name may be a wildcard pattern. A missing file, an unmatched pattern, a folder and an
    // empty name all give -1, while an empty file gives 0.
    const std::vector<std::pair<QString, qint64>> cases = {
        {dir.filePath("five.bin"), 5},
        {dir.filePath("empty.txt"), 0},
        {dir.filePath("*.bin"), 5}, // the first file matching a pattern
        {dir.filePath("missing.bin"), -1},
        {dir.filePath("*.none"), -1},
        {dir.filePath("folder"), -1},
        {"", -1},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(GetFileSize64(name), expected) << S(name);
}

// SetUp writes a.txt and b.log into root, c.txt and d.log into sub, and e.txt into sub/deeper,
// each holding one byte. Root lies inside the temporary folder, which is removed when the fixture
// is destroyed.
class FolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.filePath("root");
        for (const char *file : {"a.txt", "b.log", "sub/c.txt", "sub/d.log", "sub/deeper/e.txt"})
            WriteFile(root + "/" + file, "x");
    }
    bool Exists(const QString &relative) const { return QFileInfo::exists(root + "/" + relative); }

    QTemporaryDir dir;
    QString root;
};

TEST_F(FolderTest, DeleteFilesInFolder)
{
    struct Case {
        QString mask;
        bool recursive;
        std::vector<const char *> gone, kept;
    };
    // The mask matches names ignoring letter case, and without recursion only root's own files are
    // touched. Recursion also removes a subfolder it leaves empty, so sub/deeper goes with e.txt
    // while sub stays for d.log. "*" removes sub entirely, and an empty mask deletes nothing.
    const std::vector<Case> cases = {
        {"*.txt", false, {"a.txt"}, {"b.log", "sub/c.txt", "sub/deeper/e.txt"}},
        {"*.TXT", false, {"a.txt"}, {"b.log"}},
        {"*.txt", true, {"a.txt", "sub/c.txt", "sub/deeper"}, {"b.log", "sub/d.log"}},
        {"*", true, {"a.txt", "b.log", "sub"}, {}},
        {"", true, {}, {"a.txt", "b.log", "sub/c.txt"}},
    };
    for (const Case &c : cases) {
        // Each case starts from a freshly built tree, since earlier cases have deleted parts of
        // it.
        QDir(root).removeRecursively();
        SetUp();
        DeleteFilesInFolder(root, c.mask, c.recursive);
        for (const char *name : c.gone)
            EXPECT_FALSE(Exists(name)) << S(c.mask) << " " << c.recursive << ": " << name;
        for (const char *name : c.kept)
            EXPECT_TRUE(Exists(name)) << S(c.mask) << " " << c.recursive << ": " << name;
        EXPECT_TRUE(QFileInfo(root).isDir()) << "the folder itself stays";
    }
}

TEST_F(FolderTest, DeleteFilesInFolderRemovesReadOnlyFiles)
{
    const QString file = root + "/a.txt";
    // The file is made read-only for its owner, to check that deletion goes ahead without write
    // permission.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
    DeleteFilesInFolder(root, "*.txt", false);
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(FolderTest, DeleteFilesInFolderDoesNotFollowFolderLinks)
{
    const QString outside = dir.filePath("outside");
    WriteFile(outside + "/keep.txt", "x");
    // A link inside root points at a folder outside it. The recursive delete must remove the link
    // but not what it points to.
    ASSERT_TRUE(QFile::link(outside, root + "/link"));

    DeleteFilesInFolder(root, "*", true);

    EXPECT_TRUE(QFileInfo::exists(outside + "/keep.txt"));
    EXPECT_FALSE(QFileInfo(root + "/link").isSymLink()) << "the link itself matches and is removed";
}

TEST_F(FolderTest, DeleteFilesInFolderWithEmptyFolderTouchesNothing)
{
    // An empty folder name must not fall back to the current folder.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root));
    DeleteFilesInFolder("", "*", true);
    // Restored right after the call, so that later tests do not run inside the temporary folder.
    QDir::setCurrent(previous);
    EXPECT_TRUE(Exists("a.txt"));
    EXPECT_TRUE(Exists("sub/c.txt"));
}

TEST_F(FolderTest, DeleteFolder)
{
    EXPECT_TRUE(DeleteFolder(root + "/sub"));
    EXPECT_FALSE(Exists("sub"));
    EXPECT_TRUE(Exists("a.txt"));

    // In these cases DeleteFolder gives true only when it removed an existing folder. A missing
    // path, a file, an empty name and a link to a folder all give false.
    EXPECT_FALSE(DeleteFolder(root + "/sub")) << "no longer exists";
    EXPECT_FALSE(DeleteFolder(root + "/a.txt")) << "a file is no folder";
    EXPECT_TRUE(Exists("a.txt"));

    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root));
    EXPECT_FALSE(DeleteFolder(""));
    QDir::setCurrent(previous);
    EXPECT_TRUE(Exists("a.txt"));
}

TEST_F(FolderTest, DeleteFolderRefusesLinkToFolder)
{
    const QString outside = dir.filePath("outside");
    WriteFile(outside + "/keep.txt", "x");
    ASSERT_TRUE(QFile::link(outside, root + "/link"));
    EXPECT_FALSE(DeleteFolder(root + "/link"));
    EXPECT_TRUE(QFileInfo::exists(outside + "/keep.txt"));
}

TEST(GlobalRoutinesTest, WaitWithMessagesRunsPendingEvents)
{
    bool ran = false;
    // The queued call runs only if WaitWithMessages processes events during its wait.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&ran] { ran = true; }, Qt::QueuedConnection);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    // The 1 ms timer must fire at least once, showing that timers run during the wait.
    timer.start(1);

    QElapsedTimer elapsed;
    elapsed.start();
    WaitWithMessages(30);

    EXPECT_TRUE(ran);
    EXPECT_GT(ticks, 0);
    // Taking at least 30 ms shows that the wait lasts its full time even when the event queue
    // empties sooner.
    EXPECT_GE(elapsed.elapsed(), 30);
}

TEST(GlobalRoutinesTest, RunWithMessagesKeepsEventsRunningAndPassesFailuresOn)
{
    // The work runs on another thread and waits for an event of this one,
    // which only arrives when this thread keeps its events running.
    std::atomic<bool> eventRan{false};
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&eventRan] { eventRan = true; }, Qt::QueuedConnection);
    bool workThread = false;
    RunWithMessages([&] {
        // Set by the work itself: true when it runs on a thread other than the application's.
        workThread = QThread::currentThread() != QCoreApplication::instance()->thread();
        // The deadline bounds the loop to 5 seconds, so the test fails instead of hanging when
        // events are not processed.
        QDeadlineTimer deadline(5000);
        while (!eventRan && !deadline.hasExpired())
            QThread::msleep(1);
    });
    EXPECT_TRUE(workThread);
    EXPECT_TRUE(eventRan);

    // An exception thrown by the work reaches the caller with its own type.
    EXPECT_THROW(RunWithMessages([] { throw std::runtime_error("file cannot be made"); }), std::runtime_error);

    int polls = 0;
    // The predicate is polled until it returns true, here on its third call.
    WaitWithMessagesUntil([&polls] { return ++polls == 3; });
    EXPECT_EQ(polls, 3);
}

TEST(MimeTypeOfURLFileName, TheCrawlsNamesWhereTheTableDiffers)
{
    // The extension matches in any letter case. A query left after the name, a folder URL and an
    // unknown extension all give application/octet-stream.
    const struct { const char *url, *type; } cases[] = {
        {"http://h/index.php", "application/x-httpd-php"},
        {"http://h/a/Page.PHP", "application/x-httpd-php"},
        {"http://h/index.html", "text/html"},
        {"http://h/site.css", "text/css"},
        {"http://h/sitemap.xml", "application/xml"},
        {"http://h/logo.png", "image/png"},
        {"http://h/index.php?page=1", "application/octet-stream"}, // the query is part of the name
        {"http://h/dir/", "application/octet-stream"},
        {"http://h/file.unknownextension", "application/octet-stream"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MimeTypeOfURLFileName(c.url), QString(c.type)) << c.url;
}

TEST(ExceptionText, MessageOfAnyCaughtException)
{
    // Non-ASCII text must survive. The std::runtime_error carries the UTF-8 bytes of toStdString,
    // and the project's own error type takes a QString. A thrown value that is not an exception
    // gives the fixed text "Unknown error".
    const std::vector<std::pair<std::function<void()>, QString>> cases = {
        {[] { throw std::runtime_error(QStringLiteral("Datei \u00e4 fehlt").toStdString()); },
         QStringLiteral("Datei \u00e4 fehlt")},
        {[] { throw EQuilletError(QStringLiteral("Datei \u00f6 fehlt")); }, QStringLiteral("Datei \u00f6 fehlt")},
        {[] { throw std::out_of_range("index"); }, QStringLiteral("index")},
        {[] { throw 42; }, QStringLiteral("Unknown error")},
    };
    for (const auto &[raise, text] : cases) {
        try {
            raise();
        } catch (...) {
            // Called inside the catch block, where the thrown exception is the current one.
            EXPECT_EQ(CurrentExceptionText(), text);
        }
    }
    EXPECT_EQ(CurrentExceptionText(), QStringLiteral("Unknown error")) << "outside a catch block";
    // ExceptionText reads the message of the exception object passed to it.
    EXPECT_EQ(ExceptionText(std::logic_error("x")), QStringLiteral("x"));
}

} // namespace
