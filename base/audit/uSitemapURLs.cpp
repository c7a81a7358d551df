/*
 * Pulls the page URLs out of the sitemap bodies a crawl stored. The stored text is split at the
 * "#|SMS|#" marker, and each body is read as XML when it starts with '<' and as plain text
 * otherwise. Both readers append to one list, whose repeats are dropped at the end.
 */
#include "audit/uSitemapURLs.h"

#include <QXmlStreamReader>

namespace {

void ReadXMLSitemap(const QString &body, QStringList &urls)
{
    QXmlStreamReader xml(body);
    bool inURL = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Only a <loc> inside a <url> counts, so the <sitemap><loc> entries of a sitemap index
            // add nothing. An error makes atEnd() true and ends the loop.
            if (xml.name() == QLatin1String("url"))
                inURL = true;
            else if (inURL && xml.name() == QLatin1String("loc")) {
                const QString loc = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                // An entry cut off by damage may name a URL that does not exist.
                if (!loc.isEmpty() && !xml.hasError())
                    urls << loc;
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("url")) {
            inURL = false;
        }
    }
    // A damaged sitemap keeps what was read before the damage.
}

void ReadTextSitemap(const QString &body, QStringList &urls)
{
    const QStringList lines = body.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString url = line.trimmed();
        // Blank lines, comments and relative paths are dropped, and the scheme test ignores case.
        if (url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
            url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
            urls << url;
    }
}

} // namespace

QStringList SitemapPageURLs(const QString &storedContents)
{
    QStringList urls;
    // SkipEmptyParts drops the empty piece after the last marker.
    const QStringList bodies = storedContents.split(QStringLiteral("#|SMS|#"), Qt::SkipEmptyParts);
    for (const QString &body : bodies) {
        const QString trimmed = body.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (trimmed.startsWith(QLatin1Char('<')))
            ReadXMLSitemap(trimmed, urls);
        else
            ReadTextSitemap(trimmed, urls);
    }
    // A URL listed twice, in one sitemap or across several, stays only at its first position.
    urls.removeDuplicates();
    return urls;
}
