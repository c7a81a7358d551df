// A robots.txt read from any bytes: its "Sitemap: " lines, and its rules for
// a product token matched against paths.

#include "uFuzzInput.h"

#include "routines/uCharsetDecoder.h"
#include "engine/uDomainWorker.h"
#include "engine/uRobotsTxt.h"

namespace {

void CheckSitemapLines(const QByteArray &bytes)
{
    const QString text = DecodeText(bytes, QString()).Text;
    qsizetype total = 0;
    for (const QString &url : SitemapURLsOfRobotsTxt(text)) {
        // A URL ends before the first line feed from its tenth character on
        // (a shorter one runs on into the next line, as robots.txt has always been read).
        FUZZ_CHECK(!url.isEmpty() && url.indexOf(QLatin1Char('\n'), 9) < 0);
        total += url.size();
    }
    FUZZ_CHECK(total <= text.size());
}

// The path with every ASCII letter and digit written as its escape: the same
// path to every rule.
QString EscapedUnreserved(const QString &path)
{
    QString escaped;
    for (const QChar c : path) {
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            escaped += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

void CheckRules(const QByteArray &bytes)
{
    // The token and the paths come from the text too: its first line, and
    // the values of its lines, so that rules and paths meet.
    const QList<QByteArray> lines = bytes.split('\n');
    const QString token = RobotsProductToken(QString::fromUtf8(lines.value(0)));
    const TRobotsRules rules = TRobotsRules::Parse(bytes, token);
    FUZZ_CHECK(rules.Allowed(QStringLiteral("/robots.txt")));
    int checked = 0;
    for (const QByteArray &line : lines) {
        if (++checked > 16)
            break;
        const qsizetype colon = line.indexOf(':');
        const QString path = QString::fromUtf8(colon < 0 ? line : line.mid(colon + 1)).trimmed();
        const bool allowed = rules.Allowed(path);
        // Escapes of unreserved characters are the characters themselves;
        // a "%" already in the path would change its meaning.
        if (!path.contains(QLatin1Char('%')))
            FUZZ_CHECK(rules.Allowed(EscapedUnreserved(path)) == allowed);
        // Every path of a URL starts with "/"; only robots.txt itself is left.
        if (path.startsWith(QLatin1Char('/')) && !path.contains(QLatin1Char('%')) && path != QLatin1String("/robots.txt"))
            FUZZ_CHECK(!TRobotsRules::DisallowAll().Allowed(path));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    CheckSitemapLines(bytes);
    CheckRules(bytes);
    return 0;
}
