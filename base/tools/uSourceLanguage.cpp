/*
 * Chooses a highlighting language, first by substrings of the page's name and then by its MIME
 * type, and gives each language a lower-case name. The MIME fallback lives in an unnamed namespace
 * and is reached only when no name pattern matches.
 */
#include "tools/uSourceLanguage.h"

#include <array>
#include <utility>

namespace {

TSourceLanguage LanguageOfMimeType(const QString &mimeType)
{
    // Parameters ("; charset=...") do not matter here.
    const QString type = mimeType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    // The default empty MIME type of SourceLanguageFor ends here, as HTML.
    if (type.isEmpty())
        return slHTML;
    if (type == QLatin1String("text/css"))
        return slCSS;
    // The suffix test covers every variant that ends in these words, such as
    // "application/javascript", "text/javascript" and "application/x-javascript".
    if (type.endsWith(QLatin1String("javascript")) || type.endsWith(QLatin1String("ecmascript")))
        return slJavaScript;
    if (type.endsWith(QLatin1String("/sql")))
        return slSQL;
    // For example, "application/x-httpd-php" ends in "php".
    if (type.endsWith(QLatin1String("php")))
        return slPHP;
    if (type.endsWith(QLatin1String("perl")))
        return slPerl;
    // text/xml, application/xml and the +xml family, but XHTML is a page.
    if (type == QLatin1String("text/xml") || type == QLatin1String("application/xml") ||
        (type.endsWith(QLatin1String("+xml")) && type != QLatin1String("application/xhtml+xml")))
        return slXML;
    return slHTML;
}

} // namespace

TSourceLanguage SourceLanguageFor(const QString &name, const QString &mimeType)
{
    // The order decides ties. "page.js.php" contains ".JS" before ".PHP" is tried, so it is
    // JavaScript. A ".json" name contains ".JS" and also counts as JavaScript.
    static const std::array<std::pair<const char *, TSourceLanguage>, 8> byName = {{
        {".JS", slJavaScript},
        {".CSS", slCSS},
        {".SQL", slSQL},
        {".XML", slXML},
        {".PHP", slPHP},
        {".PL", slPerl},
        {".PM", slPerl},
        {".CGI", slPerl},
    }};
    const QString upper = name.toUpper();
    for (const auto &[text, language] : byName)
        if (upper.contains(QLatin1String(text)))
            return language;
    return LanguageOfMimeType(mimeType);
}

QString SourceLanguageName(TSourceLanguage language)
{
    switch (language) {
    case slJavaScript:
        return QStringLiteral("javascript");
    case slCSS:
        return QStringLiteral("css");
    case slSQL:
        return QStringLiteral("sql");
    case slXML:
        return QStringLiteral("xml");
    case slPHP:
        return QStringLiteral("php");
    case slPerl:
        return QStringLiteral("perl");
    case slHTML:
    // Any value outside the enum falls back to "html".
    default:
        return QStringLiteral("html");
    }
}
