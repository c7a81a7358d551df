#include "engine/uURLPreparation.h"

#include "routines/uGlobalRoutines.h"
#include "engine/uHTMLAttributes.h"

#include <QByteArray>

#include <algorithm>
#include <iterator>

namespace {

// Letters, the six characters between "Z" and "a", digits, "?" and "#": the
// first characters of a reference relative to the current page.
bool IsNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 65 && u <= 122) || (u >= '0' && u <= '9') || u == '?' || u == '#';
}

// Length of a leading URI scheme with its ":" (RFC 3986: a letter, then
// letters, digits, "+", "-" or "."); 0 when the text begins with none. Only a
// text with a scheme is absolute: a "http" elsewhere in a relative link
// ("http.client.html", "/go?to=http://x") says nothing.
qsizetype SchemeLength(const QString &p)
{
    const auto letter = [](char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (p.isEmpty() || !letter(p.at(0).unicode()))
        return 0;
    for (qsizetype i = 1; i < p.size(); ++i) {
        const char16_t c = p.at(i).unicode();
        if (c == ':')
            return i + 1;
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return 0;
    }
    return 0;
}

// Text up to and including its last "/" (empty when there is none).
QString CutAfterLastSlash(const QString &s)
{
    return s.left(s.lastIndexOf(QLatin1Char('/')) + 1);
}

// Rule for a reference relative to the current page's folder.
QString JoinToPageFolder(const TURLPreparationContext &context, const QString &p)
{
    const QString root = StartURLFolder(context.FCurrentRootURL);
    if (p == context.FCurrentRootURL)
        return JoinURL(root, p);
    QString base;
    if (context.FCurrentURL.endsWith(QLatin1Char('/')) || context.FCurrentURL == context.FCurrentRootURL)
        base = root;
    else
        base = CutAfterLastSlash(context.FCurrentURL);
    return JoinURL(base, p);
}

// Length of "scheme://host/" at the start of an absolute URL, 0 for any other text.
qsizetype RootFolderLength(const QString &url)
{
    const qsizetype schemeEnd = url.indexOf(QLatin1String("://"));
    if (schemeEnd < 0)
        return 0;
    const qsizetype slash = url.indexOf(QLatin1Char('/'), schemeEnd + 3);
    return slash < 0 ? url.size() + 1 : slash + 1;
}

// Climbs one folder for every leading "../" of p from the current page's folder.
QString ClimbFolders(const TURLPreparationContext &context, QString p)
{
    QString s = context.FCurrentURL;
    // A "../" that would climb above the host's root stays at the root, as a
    // browser resolves it; cutting on would turn "http://host/" into "http://"
    // and make the rest of the link the host name.
    const qsizetype rootLength = RootFolderLength(s);
    if (rootLength > s.size())
        s += QLatin1Char('/');
    while (!p.isEmpty() && p.size() > context.FTempTagBase.size() && p.startsWith(QLatin1String("../"))) {
        p.remove(0, 3);
        s = CutAfterLastSlash(s);
        if (p != context.FCurrentRootURL && s.size() > rootLength) {
            s.chop(1);
            s = CutAfterLastSlash(s);
        }
    }
    return JoinURL(s, p);
}

} // namespace

QString StartURLFolder(const QString &startURL)
{
    const qsizetype schemeEnd = startURL.indexOf(QLatin1String("://"));
    const qsizetype hostStart = schemeEnd < 0 ? 0 : schemeEnd + 3;
    // The path ends at the query or the fragment; a "/" in them is no folder.
    qsizetype pathEnd = startURL.size();
    for (const QChar c : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = startURL.indexOf(c, hostStart);
        if (at >= 0)
            pathEnd = qMin(pathEnd, at);
    }
    const qsizetype slash = pathEnd > 0 ? startURL.lastIndexOf(QLatin1Char('/'), pathEnd - 1) : -1;
    return slash >= hostStart ? startURL.left(slash + 1) : startURL.left(pathEnd);
}

QString PrepareURL(TURLPreparationContext &context, const QString &origurl)
{
    if (context.FCurrentRootURL.isEmpty())
        context.FCurrentRootURL = context.FRootURL;
    // Links relative to the start URL are joined to its folder: a start URL
    // that names a file ("http://host/index.html") is no folder.
    const QString root = StartURLFolder(context.FCurrentRootURL);
    const QString &protocol = context.FParsedURLProtocol;

    QString p = origurl;
    if (p.isEmpty() || p == QLatin1String("./"))
        return QString();
    if (p.size() >= 2 && p.startsWith(QLatin1String("/ ")))
        p.remove(0, 2);
    if (p.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return protocol + QLatin1String("://") + origurl;

    p.remove(QLatin1String("%5C%22"));
    if (p.startsWith(QLatin1Char('\t')))
        p.remove(0, 1);

    for (const char *marker : {"MAILTO:", "DATA:", "DOCUMENT.REFERRER", "<SCRIPT ", "JAVASCRIPT:"}) {
        if (ContainsUpperCased(p, QLatin1StringView(marker)))
            return p;
    }
    if (p.startsWith(QLatin1Char('+')) || p == context.FCurrentRootURL)
        return p;
    if (const qsizetype scheme = SchemeLength(p); scheme > 0) {
        // Only web pages are crawled: a link of any other scheme (news:,
        // file:, ftp:, tel: ...) is not admitted, as mail links are not.
        // A scheme is ASCII: its letters compare without regard to case.
        const QStringView name = QStringView(p).left(scheme - 1);
        return name.compare(QLatin1StringView("HTTP"), Qt::CaseInsensitive) == 0 ||
                       name.compare(QLatin1StringView("HTTPS"), Qt::CaseInsensitive) == 0
                   ? p
                   : QString();
    }
    if (p.startsWith(QLatin1String("/~/"))) {
        p.remove(0, 3);
        return JoinURL(root, p);
    }
    // A fragment of the page itself is no link to another URL.
    if (p.startsWith(QLatin1Char('#')))
        return QString();
    if (p.startsWith(QLatin1Char('~'))) {
        p.remove(0, 1);
        return JoinURL(root, p);
    }

    // A link written as "//host/path" takes the scheme "http" and is then
    // absolute. Only the leading "//" is meant: one inside the text belongs to
    // a path or to a URL in the query ("/go?to=http://x") and stays as it is.
    if (p.startsWith(QLatin1String("//")))
        return p.replace(0, 2, QLatin1String("http://"));
    if (p == QLatin1String("/"))
        return JoinURL(root, p);

    // From here on p has no scheme: it is relative.
    if (!p.isEmpty() && IsNameCharacter(p.at(0)))
        return JoinToPageFolder(context, p);
    if (p.size() >= 2 && p.at(0) == QLatin1Char('/') && IsNameCharacter(p.at(1)))
        return JoinURL(root, p);
    if (p.size() >= 3 && p.startsWith(QLatin1String("./")) && IsNameCharacter(p.at(2)))
        return JoinToPageFolder(context, p.mid(2));
    if (p.startsWith(QLatin1String("../")))
        return ClimbFolders(context, p);
    return p;
}

bool ValidURL(const QString &url)
{
    return !url.startsWith(QLatin1Char('+')) && !url.contains(QLatin1String("DATA:"))
        && url != QLatin1String("HTTP://") && url != QLatin1String("HTTPS://");
}

bool IsBlockedCandidateText(const QString &text)
{
    // The last marker is "mailto:" written as character references, upper-cased.
    static constexpr QLatin1StringView markers[] = {
        QLatin1StringView("<SCRIPT"),
        QLatin1StringView("JAVASCRIPT:"),
        QLatin1StringView("MAILTO:"),
        QLatin1StringView("&#109;&#97;&#105;&#X6C;&#X74;&#111;&#58;"),
        QLatin1StringView("$(THIS)"),
    };
    return std::any_of(std::begin(markers), std::end(markers),
                       [&text](QLatin1StringView marker) { return ContainsUpperCased(text, marker); });
}

QStringList ExtractURLCandidates(TURLPreparationContext &context, const QString &text, int kind,
                                 const std::function<void(const QString &msg, const QString &candidate)> &onEncodeError)
{
    QString source = text;
    if (ContainsUpperCased(source, QLatin1StringView("HTTP:///")))
        source.replace(QLatin1String("///"), QLatin1String("//"));

    const auto attribute = [&source](const char *name) { return HTMLAttributeValue(source, QLatin1StringView(name)); };

    QStringList raw;
    switch (kind) {
    case ckLinkTag:
        raw << attribute("href");
        break;
    case ckImageTag:
        raw << attribute("src") << attribute("data-src") << attribute("data-href");
        break;
    case ckAnchor:
        raw << attribute("href") << attribute("data-src") << attribute("data-href");
        break;
    case ckStyleSheetURL:
    case ckSitemapLocation:
    case ckRedirectLocation:
        raw << source;
        break;
    case ckMetaRefresh:
        if (ContainsUpperCased(source, QLatin1StringView("URL=")))
            raw << ExtractTextBetween(source + QLatin1String("<URLEND>"), QStringLiteral("URL="),
                                      QStringLiteral("<URLEND>"));
        break;
    default:
        break;
    }

    QStringList candidates;
    for (const QString &candidate : std::as_const(raw)) {
        if (candidate.isEmpty())
            continue;
        QString prepared = PrepareURL(context, candidate);
        // An empty result ("./") is dropped below; it is no URL that failed to encode.
        if (!prepared.isEmpty() && !ContainsUpperCased(prepared, QLatin1StringView("DATA:"))) {
            QString encoded;
            if (URLEncode(prepared, &encoded))
                prepared = encoded;
            else if (onEncodeError)
                onEncodeError(QStringLiteral("The URL has no scheme or no host"), prepared);
        }
        if (!prepared.isEmpty() && prepared.size() <= MaxCandidateURLLength(prepared))
            candidates << prepared;
    }
    return candidates;
}

qsizetype MaxCandidateURLLength(const QString &url)
{
    return url.startsWith(QLatin1String("data:"), Qt::CaseInsensitive) ? MaxDataURILength : MaxURLLength;
}

QString LinkSourceOf(const QString &text)
{
    return text.size() <= MaxLinkSourceLength ? text : text.left(MaxLinkSourceLength);
}
