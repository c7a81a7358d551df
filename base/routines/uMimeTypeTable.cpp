/*
 * Looks up the URL's file name in Qt's MIME database, takes the first match, and returns the
 * crawl's own name where the database's name differs.
 */
#include "routines/uMimeTypeTable.h"

#include "routines/uGlobalRoutines.h"

#include <QMimeDatabase>

namespace {

// shared-mime-info's name -> the name a web server sends and the crawl tests for.
struct TMimeAlias
{
    const char *Table;
    const char *Crawl;
};
constexpr TMimeAlias MimeAliases[] = {
    {"application/x-php", "application/x-httpd-php"},
};

} // namespace

QString MimeTypeOfURLFileName(const QString &url)
{
    // Built once, on the first call; C++ makes this static's initialisation thread-safe.
    static const QMimeDatabase database;
    const QList<QMimeType> types = database.mimeTypesForFileName(GetURLFileName(url));
    if (types.isEmpty())
        return QStringLiteral("application/octet-stream");
    const QString name = types.first().name();
    // A type that is not in the table keeps the database's name.
    for (const TMimeAlias &alias : MimeAliases)
        if (name == QLatin1String(alias.Table))
            return QString::fromLatin1(alias.Crawl);
    return name;
}
