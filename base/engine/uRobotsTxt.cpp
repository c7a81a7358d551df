/*
 * Turns a robots.txt into the rules for one product token and decides whether a path may be
 * fetched. Parse splits the text into lines, gathers the rules of groups naming the token and of
 * groups naming "*" into two lists, and brings each pattern into one form with Normalised. Allowed
 * normalises the path the same way and lets Matches test each rule, keeping the most specific
 * match. RobotsRulesOfAnswer chooses parsed, empty or disallow-all rules by status code, and
 * RobotsPathOf cuts out the part of a URL that Allowed expects.
 */
#include "engine/uRobotsTxt.h"

#include <QByteArrayView>

namespace {

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Called only after IsHexDigit; the OR with 0x20 lowers an upper-case letter, so 'C' gives 'c'
    // - 'a' + 10 = 12.
    return (c | 0x20) - 'a' + 10;
}

bool IsUnreserved(uchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Writes c as "%" and two upper-case hex digits, so 0xE9 gives "%E9".
void AppendEscaped(QByteArray &out, uchar c)
{
    static const char digits[] = "0123456789ABCDEF";
    out += '%';
    out += digits[c >> 4];
    out += digits[c & 0xF];
}

// The one form in which paths and patterns are compared: escapes of
// unreserved characters decoded, every other escape in upper case, bytes
// outside printable ASCII (and a "%" that starts no escape) escaped.
QByteArray Normalised(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const uchar c = uchar(text[i]);
        if (c == '%') {
            // Two hex digits must follow; "%7e" becomes "~", "%2f" becomes "%2F", and a "%4" at
            // the end becomes "%254".
            if (i + 2 < text.size() && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2])) {
                const uchar value = uchar(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
                if (IsUnreserved(value))
                    out += char(value);
                else
                    AppendEscaped(out, value);
                i += 2;
            } else {
                AppendEscaped(out, c);
            }
        } else if (c <= 0x20 || c >= 0x7F) {
            AppendEscaped(out, c);
        } else {
            out += char(c);
        }
    }
    return out;
}

// Whether the pattern ("*" for any run of octets) matches text from its
// start: to its end when anchored, otherwise any beginning of it. One
// backtracking point is enough for "*" alone, so the work stays within
// pattern length times text length.
bool Matches(const QByteArray &pattern, bool anchored, const QByteArray &text)
{
    // star is the last "*" seen and mark the text position its match currently ends at; on a
    // mismatch the star takes one more octet. Example: "/a*c" against "/abc" fails at "b", retries
    // with the star covering "b" and matches "c".
    qsizetype p = 0, t = 0, star = -1, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
            continue;
        }
        // Unanchored, a used-up pattern with text left over matches as a prefix.
        if (p == pattern.size() && !anchored)
            return true;
        if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
            continue;
        }
        if (star < 0)
            return false;
        p = star + 1;
        t = ++mark;
    }
    // Trailing stars match the empty rest, so "/a*" matches "/a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool IsTokenChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           c == QLatin1Char('_') || c == QLatin1Char('-');
}

} // namespace

// After trimming, only leading letters, "_" and "-" count; an agent starting with a digit or "/"
// gives an empty token.
QString RobotsProductToken(const QString &userAgent)
{
    const QString trimmed = userAgent.trimmed();
    qsizetype n = 0;
    while (n < trimmed.size() && IsTokenChar(trimmed[n]))
        ++n;
    return trimmed.left(n);
}

TRobotsRules TRobotsRules::DisallowAll()
{
    TRobotsRules rules;
    // Pattern "/" matches every path beginning with "/", as RobotsPathOf's always do; Allowed
    // still lets "/robots.txt" through.
    rules.FRules.append({.Pattern = "/", .Literals = 1, .AnchoredAtEnd = false, .Allow = false, .Specificity = 1});
    return rules;
}

TRobotsRules TRobotsRules::Parse(const QByteArray &text, const QString &productToken)
{
    QList<TRule> own, any;
    bool ownGroupFound = false;
    // The group being read: whether its user-agent lines name us or "*";
    // rules before the first user-agent line belong to no group.
    bool inGroup = false, readingAgents = false, groupIsOwn = false, groupIsAny = false;

    QByteArrayView rest(text);
    // A UTF-8 byte order mark is skipped so the first key still compares.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    while (!rest.isEmpty()) {
        qsizetype end = 0;
        // Lines end at CR or LF; a CRLF pair leaves an empty line between, which has no colon and
        // is skipped.
        while (end < rest.size() && rest[end] != '\n' && rest[end] != '\r')
            ++end;
        QByteArrayView line = rest.first(end);
        rest = rest.sliced(qMin(end + 1, rest.size()));

        if (const qsizetype hash = line.indexOf('#'); hash >= 0)
            line = line.first(hash);
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.first(colon).trimmed().toByteArray().toLower();
        const QByteArrayView value = line.sliced(colon + 1).trimmed();

        if (key == "user-agent") {
            // Consecutive user-agent lines form one group; the first one after a rule line starts
            // a new group and clears its flags.
            if (!readingAgents) {
                groupIsOwn = groupIsAny = false;
                readingAgents = inGroup = true;
            }
            // A group naming both the token and "*" adds each of its rules to both lists.
            if (value.startsWith('*')) {
                groupIsAny = true;
            } else {
                const QString token = RobotsProductToken(QString::fromUtf8(value));
                // Only the token part is compared, so "Foo/1.0" matches product token "foo".
                if (!token.isEmpty() && token.compare(productToken, Qt::CaseInsensitive) == 0) {
                    groupIsOwn = true;
                    ownGroupFound = true;
                }
            }
            continue;
        }
        const bool allow = key == "allow";
        if (!allow && key != "disallow")
            continue;
        // Any allow or disallow line ends the run of user-agent lines, even one skipped below.
        readingAgents = false;
        // An empty rule matches nothing.
        if (!inGroup || value.isEmpty())
            continue;
        TRule rule;
        rule.Allow = allow;
        QByteArray pattern = Normalised(value);
        // "private" becomes "/private".
        if (!pattern.startsWith('/') && !pattern.startsWith('*'))
            pattern.prepend('/');
        // Counted before the "$" is cut and stars collapse: "/a**$" has specificity 5, pattern
        // "/a*" and 2 literals.
        rule.Specificity = pattern.size();
        if (pattern.endsWith('$')) {
            pattern.chop(1);
            rule.AnchoredAtEnd = true;
        }
        // A run of "*" matches as one; the literal octets bound what a pattern can match.
        QByteArray collapsed;
        collapsed.reserve(pattern.size());
        for (const char c : std::as_const(pattern)) {
            if (c == '*' && collapsed.endsWith('*'))
                continue;
            collapsed += c;
            if (c != '*')
                ++rule.Literals;
        }
        rule.Pattern = collapsed;
        if (groupIsOwn)
            own.append(rule);
        if (groupIsAny)
            any.append(rule);
    }

    TRobotsRules rules;
    // A group naming the token replaces the "*" groups even when it holds no rules; an empty token
    // always uses "*".
    rules.FRules = ownGroupFound && !productToken.isEmpty() ? own : any;
    return rules;
}

bool TRobotsRules::Allowed(const QString &pathAndQuery) const
{
    const QByteArray path = Normalised(pathAndQuery.toUtf8());
    if (path == "/robots.txt")
        return true;
    // A rule is skipped when less specific than the best match, or equally specific and a
    // disallow, so allow wins a tie in either order: "Disallow: /a" and "Allow: /a" leave "/a"
    // allowed.
    qsizetype best = -1;
    bool allowed = true;
    for (const TRule &rule : FRules) {
        if (rule.Specificity < best || (rule.Specificity == best && !rule.Allow))
            continue;
        // Each literal octet of a pattern takes one of the path: a longer one
        // cannot match (and hostile patterns cost nothing).
        if (rule.Literals <= path.size() && Matches(rule.Pattern, rule.AnchoredAtEnd, path)) {
            best = rule.Specificity;
            allowed = rule.Allow;
        }
    }
    return allowed;
}

TRobotsRules RobotsRulesOfAnswer(int statusCode, const QByteArray &body, const QString &productToken)
{
    if (statusCode >= 200 && statusCode < 300)
        return TRobotsRules::Parse(body, productToken);
    // No answer (-1) is treated like a 5xx.
    if (statusCode < 0 || statusCode >= 500)
        return TRobotsRules::DisallowAll();
    // Codes 0 to 199 and 300 to 499 give empty rules that allow everything.
    return TRobotsRules();
}

QString RobotsPathOf(const QString &url)
{
    const qsizetype separator = url.indexOf(QLatin1String("://"));
    qsizetype start = separator < 0 ? 0 : separator + 3;
    // Skips the authority; without "://" the scan starts at 0, and the path begins at the first
    // "/", "?" or "#".
    while (start < url.size() && url[start] != QLatin1Char('/') && url[start] != QLatin1Char('?') &&
           url[start] != QLatin1Char('#'))
        ++start;
    qsizetype end = url.indexOf(QLatin1Char('#'), start);
    if (end < 0)
        end = url.size();
    QString path = url.mid(start, end - start);
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    return path;
}
