/*
 * Loads the MIME-type, HTTP-status-code and text-translation tables fully into memory through
 * TReferenceDatabase::ForEachRow, and answers lookups from there. Each Load opens the file, reads
 * every row and throws EReferenceDataError on failure; the matching TryLoad instead returns that
 * error's text, in the loaded language, as a failure. The MIME table keeps its entries in a vector
 * with two indexes of positions into it. The status codes are kept sorted for a binary search, and
 * the translations are keyed by their text ID. Each lookup picks the German or English column by
 * language.
 */
#include "settings/uReferenceLookups.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// A NULL column becomes an empty string.
QString ColumnText(const QSqlQuery &q, int column)
{
    return q.value(column).toString();
}

// TryLoad of every table: Load, with the error turned into a message.
template <typename TTable>
TResult<TTable> TryLoading(const QString &filePath, const QString &password)
{
    try {
        return TTable::Load(filePath, password);
    } catch (const EReferenceDataError &e) {
        return TFailure{e.Text()};
    }
}

// Lowers the case and strips any run of leading '*' and '.': " *.HTML " gives "html", and "..png"
// gives "png".
QString NormalisedExtension(const QString &extension)
{
    QString e = extension.trimmed().toLower();
    while (e.startsWith(QLatin1Char('*')) || e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    return e;
}

} // namespace

// --- MIME types -------------------------------------------------------------------------

QString TMIMETypeEntry::Description(TLanguageID language) const
{
    // lIdGerman selects the German column; every other language gets the English one.
    return language == lIdGerman ? Beschreibung : Explanation;
}

// Example: "*.htm, *.html" gives ".htm"; an empty list or a lone "*" gives an empty text.
QString TMIMETypeEntry::FirstExtension() const
{
    QString first = Extension.split(QLatin1Char(',')).value(0).trimmed();
    first.remove(QStringLiteral("*."));
    return first.isEmpty() || first == QLatin1String("*") ? QString() : QLatin1Char('.') + first;
}

TMIMETypeTable TMIMETypeTable::Load(const QString &filePath, const QString &password)
{
    TMIMETypeTable table;
    TReferenceDatabase db(filePath, password);
    db.ForEachRow(QStringLiteral("SELECT MIMETYPE, EXTENSION, BESCHREIBUNG, EXPLANATION, ALIASOF FROM MIMETypeTable"),
                  {}, [&table](const QSqlQuery &q) {
                      // The type is trimmed and lowercased, matching the key that Find builds. A
                      // row with no type, or with a type already seen, is dropped, so the first
                      // row of a type wins.
                      TMIMETypeEntry entry{ColumnText(q, 0).trimmed().toLower(), ColumnText(q, 1), ColumnText(q, 2), ColumnText(q, 3),
                                           ColumnText(q, 4)};
                      if (entry.MIMEType.isEmpty() || table.FByType.contains(entry.MIMEType))
                          return;
                      // The index is taken before push_back, so it is the position the entry will
                      // have in FEntries.
                      const qsizetype index = qsizetype(table.FEntries.size());
                      table.FByType.insert(entry.MIMEType, index);
                      // An extension already taken keeps the type of the first row that listed it.
                      for (const QString &pattern : entry.Extension.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                          const QString extension = NormalisedExtension(pattern);
                          // Aliases repeat their type's patterns: the type itself answers.
                          if (!extension.isEmpty() && entry.AliasOf.isEmpty() && !table.FByExtension.contains(extension))
                              table.FByExtension.insert(extension, index);
                      }
                      table.FEntries.push_back(std::move(entry));
                  });
    return table;
}

TResult<TMIMETypeTable> TMIMETypeTable::TryLoad(const QString &filePath, const QString &password)
{
    return TryLoading<TMIMETypeTable>(filePath, password);
}

// Parameters after ';' are dropped and case is ignored, so "Text/HTML; charset=UTF-8" finds
// "text/html". The pointer points into the table's own entries and is null when the type is
// unknown.
const TMIMETypeEntry *TMIMETypeTable::Find(const QString &mimeType) const
{
    const QString key = mimeType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    const auto it = FByType.constFind(key);
    return it == FByType.constEnd() ? nullptr : &FEntries[size_t(*it)];
}

const TMIMETypeEntry *TMIMETypeTable::FindByExtension(const QString &extension) const
{
    // The extension is normalised as in Load, so ".HTML", "*.html" and "html" find the same entry.
    const auto it = FByExtension.constFind(NormalisedExtension(extension));
    return it == FByExtension.constEnd() ? nullptr : &FEntries[size_t(*it)];
}

// --- HTTP status codes ----------------------------------------------------------------

QString THTTPStatusCodeEntry::MessageText(TLanguageID language) const
{
    return language == lIdGerman ? Nachricht : Message;
}

QString THTTPStatusCodeEntry::DescriptionText(TLanguageID language) const
{
    return language == lIdGerman ? Beschreibung : Explanation;
}

THTTPStatusCodeTable THTTPStatusCodeTable::Load(const QString &filePath, const QString &password)
{
    THTTPStatusCodeTable table;
    TReferenceDatabase db(filePath, password);
    // Sorted by code, because Find searches the entries by binary search.
    db.ForEachRow(QStringLiteral("SELECT HTTPSTATUSCODE, NACHRICHT, BESCHREIBUNG, MESSAGE, EXPLANATION "
                                 "FROM HTTPStatusCodeTable ORDER BY HTTPSTATUSCODE"),
                  {}, [&table](const QSqlQuery &q) {
                      table.FEntries.push_back({q.value(0).toInt(), ColumnText(q, 1), ColumnText(q, 2), ColumnText(q, 3), ColumnText(q, 4)});
                  });
    return table;
}

TResult<THTTPStatusCodeTable> THTTPStatusCodeTable::TryLoad(const QString &filePath, const QString &password)
{
    return TryLoading<THTTPStatusCodeTable>(filePath, password);
}

const THTTPStatusCodeEntry *THTTPStatusCodeTable::Find(int code) const
{
    // Example: for 404, lower_bound stops at the first entry with a code of at least 404, which is
    // returned only when its code is exactly 404. Among equal codes, the first is found.
    const auto it = std::lower_bound(FEntries.begin(), FEntries.end(), code,
                                     [](const THTTPStatusCodeEntry &e, int c) { return e.HTTPStatusCode < c; });
    return it != FEntries.end() && it->HTTPStatusCode == code ? &*it : nullptr;
}

// --- Translated texts -----------------------------------------------------------------

TTextTranslationTable TTextTranslationTable::Load(const QString &filePath, const QString &password)
{
    TTextTranslationTable table;
    TReferenceDatabase db(filePath, password);
    db.ForEachRow(QStringLiteral("SELECT TextID, DeutscherText, EnglishText FROM TextTranslationsTable"), {},
                  [&table](const QSqlQuery &q) {
                      const QString key = ColumnText(q, 0);
                      // The first row of a text ID wins; later rows with the same ID are ignored.
                      if (!table.FTexts.contains(key))
                          table.FTexts.insert(key, {ColumnText(q, 1), ColumnText(q, 2)});
                  });
    return table;
}

TResult<TTextTranslationTable> TTextTranslationTable::TryLoad(const QString &filePath, const QString &password)
{
    return TryLoading<TTextTranslationTable>(filePath, password);
}

QString TTextTranslationTable::Text(const QString &key, TLanguageID language) const
{
    const auto it = FTexts.constFind(key);
    // An unknown key gives an empty text in either language.
    if (it == FTexts.constEnd())
        return {};
    return language == lIdGerman ? it->German : it->English;
}

const QStringList &ReportTranslationKeys()
{
    // Built once on first use and returned by reference, so all callers share one list.
    static const QStringList keys = {
        // Title page.
        QStringLiteral("ReportInfo"),
        // Domain and analysis reports.
        QStringLiteral("GlobalHTagDescription"),
        QStringLiteral("GlobalHTTPStatusDescription"),
        QStringLiteral("GlobalPageRankDescription"),
        QStringLiteral("RobotsTXTDescription"),
        QStringLiteral("HumansTXTDescription"),
        QStringLiteral("ReverseDNSLookUpDescription"),
        QStringLiteral("PageRankTOPXDescription"),
        QStringLiteral("RobotsDescription"),
        QStringLiteral("CanonicalDescription"),
        QStringLiteral("AlternateDescription"),
        QStringLiteral("BaseDescription"),
        QStringLiteral("DomainTitleUsageDescription"),
        QStringLiteral("NoTitleDescription"),
        QStringLiteral("DomainKeywordUsageDescription"),
        QStringLiteral("NoKeywordsDescription"),
        QStringLiteral("DomainDescriptionUsageDescription"),
        QStringLiteral("NoDescriptionDescription"),
        QStringLiteral("HTTPStatus4XXDescription"),
        QStringLiteral("HTTPStatusListDescription"),
        // URL report.
        QStringLiteral("URLKeywordsDescription"),
        QStringLiteral("ReportLinksDescription"),
        QStringLiteral("ReportReferringLinksDescription"),
        QStringLiteral("ReportURLRedirectsDescription"),
        QStringLiteral("ReportConnectionProtocolDescription"),
    };
    return keys;
}
