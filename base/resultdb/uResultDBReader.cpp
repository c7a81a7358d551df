/*
 * Reads a result database through Qt SQL on one connection made at construction. Every query goes
 * through Prepared and then Execute, after which ReadRows, ForEachRow or FirstRow reads it, and
 * RowOf turns each row into a map from column name to value. Text columns found in the catalogue
 * (cached per table) can be selected as two halves by SplitText, a VARCHAR for short texts and the
 * blob for long ones, which RowOf joins back under the column's name. Lookups by URL use URLHASH
 * together with URL equality when both URL tables have that column (HasURLIndex, cached) and
 * compare texts otherwise; lists of keys go 128 per statement. Column names from callers pass
 * ColumnList's check before they are written into statements.
 */
#include "resultdb/uResultDBReader.h"

#include "resultdb/uConnectionDefinitions.h"
#include "resultdb/uFirebirdEmbedded.h"
#include "resultdb/uURLHash.h"

#include <QFileInfo>

#include <algorithm>
#include <map>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>

namespace {

const QString ReaderDefinitionName = QStringLiteral("Varnholt-Database-ItemAccess");

} // namespace

TResultDBReader::TResultDBReader(const QString &fileName, const QString &password) : FFileName(fileName)
{
    // The engine would take a missing file for a remote name and give a
    // message about the network; say what is wrong instead.
    if (!QFileInfo(fileName).isFile())
        throw EDatabaseError(QStringLiteral("The database \"%1\" does not exist.").arg(fileName).toStdString());
    // The definition uses the default omOpen, so CreateDatabase=No and a missing file is never
    // created here.
    FConnection = std::make_unique<TDBConnection>(ProgramDatabases::Definition(ReaderDefinitionName, fileName, password));
}

TResultDBReader::~TResultDBReader() = default;

// Every query of this reader runs on this one connection.
QSqlDatabase &TResultDBReader::Database()
{
    return FConnection->Database();
}

// A statement is prepared for each query: the database driver runs a prepared
// statement in the transaction it was prepared in, so a statement kept for
// later would go on seeing the file as it was then, without the rows a running
// crawl has written since.
std::unique_ptr<QSqlQuery> TResultDBReader::Prepared(const QString &sql)
{
    // Forward-only: rows are read once and in order, so the driver need not keep the rows already
    // read.
    auto query = std::make_unique<QSqlQuery>(Database());
    query->setForwardOnly(true);
    // The message carries the statement text together with the driver's error.
    if (!query->prepare(sql))
        throw EDatabaseError(QStringLiteral("%1: %2").arg(sql, query->lastError().text()).toStdString());
    return query;
}

void TResultDBReader::Execute(QSqlQuery &query, const QVariantMap &params)
{
    // Keys are placeholder names including the colon, such as ":ID", and each value is bound by
    // name.
    for (auto it = params.begin(); it != params.end(); ++it)
        query.bindValue(it.key(), it.value());
    if (!query.exec())
        throw EDatabaseError(
            QStringLiteral("%1: %2").arg(query.lastQuery(), query.lastError().text()).toStdString());
}

std::vector<TResultDBReader::TRow> TResultDBReader::ReadRows(QSqlQuery &query)
{
    std::vector<TRow> rows;
    // A statement that is not a select yields no rows instead of an error.
    if (!query.isSelect())
        return rows;
    while (query.next())
        rows.push_back(RowOf(query));
    // next() returns false both at the end and on an error, so the error is checked after the
    // loop.
    if (query.lastError().isValid())
        throw EDatabaseError(query.lastError().text().toStdString());
    return rows;
}

QVariant TResultDBReader::PlainValue(const QVariant &value)
{
    // A null value is returned as it is and keeps its type.
    if (value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        // The new string is built from the characters, so the returned value shares no storage
        // with the value the query handed back.
        return QString(text.constData(), text.size());
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return QByteArray(bytes.constData(), bytes.size());
    }
    default:
        return value;
    }
}

namespace {

// The name suffix of the short half of a split text (SplitText); the long half is "$L".
const QLatin1String ShortHalf("$S");

} // namespace

// Example with expression TITLE, name TITLE and limit N: a text of at most N bytes comes in
// TITLE$S with TITLE$L null, a longer one comes in TITLE$L with TITLE$S null, and a null text
// leaves both null.
QString TResultDBReader::SplitText(const QString &expression, const QString &name)
{
    // OCTET_LENGTH comes from the blob's header; a text of at most that many
    // bytes has at most as many characters, so the cast always fits.
    return QStringLiteral("CASE WHEN OCTET_LENGTH(%1) <= %3 THEN CAST(%1 AS VARCHAR(%3)) END AS %2$S, "
                          "CASE WHEN OCTET_LENGTH(%1) > %3 THEN %1 END AS %2$L")
        .arg(expression, name)
        .arg(ShortTextBytes);
}

QVariant TResultDBReader::JoinedText(const QSqlQuery &query, int index)
{
    // The short half sits at index and the long half at index + 1; if the short half is null, the
    // result is the long half, which is null too for a null text.
    const QVariant shortText = query.value(index);
    return PlainValue(shortText.isNull() ? query.value(index + 1) : shortText);
}

TResultDBReader::TRow TResultDBReader::RowOf(const QSqlQuery &query)
{
    TRow row;
    const QSqlRecord record = query.record();
    // Field names are trimmed before they are used as keys.
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i).trimmed();
        // A "$S" column followed by another column is taken as a split pair. For example, TITLE$S
        // and TITLE$L become one entry TITLE, and the loop steps past the long half.
        if (name.endsWith(ShortHalf) && i + 1 < record.count()) {
            row.insert(name.chopped(ShortHalf.size()), JoinedText(query, i));
            ++i; // the long half
        } else {
            row.insert(name, PlainValue(query.value(i)));
        }
    }
    return row;
}

const QSet<QString> &TResultDBReader::TextBlobColumns(const QString &table)
{
    // The table name is upper-cased, as the catalogue holds unquoted names, and that form is also
    // the cache key.
    const QString name = table.toUpper();
    if (const auto known = FTextBlobColumns.find(name); known != FTextBlobColumns.end())
        return known->second;
    QSet<QString> columns;
    // The result is cached even when empty, so a table without such columns is not queried again.
    ForEachRow(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                              "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = :T "
                              "AND F.RDB$FIELD_TYPE = 261 AND F.RDB$FIELD_SUB_TYPE = 1"),
               {{QStringLiteral(":T"), name}}, [&columns](const QSqlQuery &query) {
                   columns.insert(query.value(0).toString());
                   return true;
               });
    return FTextBlobColumns.emplace(name, std::move(columns)).first->second;
}

QString TResultDBReader::SplitColumnList(const QString &table, const QStringList &columns, const QString &prefix)
{
    // With no columns the result is the prefix followed by "*" (such as "L.*"), and nothing is
    // split.
    if (columns.isEmpty())
        return prefix + QStringLiteral("*");
    // Bad names throw here, before the catalogue is queried.
    ColumnList(columns); // checks the names
    const QSet<QString> &texts = TextBlobColumns(table);
    QStringList items;
    for (const QString &column : columns)
        items << (texts.contains(column) ? SplitText(prefix + column, column) : prefix + column);
    return items.join(QStringLiteral(", "));
}

std::vector<TResultDBReader::TRow> TResultDBReader::Rows(const QString &sql, const QVariantMap &params)
{
    // A fresh statement is used for each call, as Prepared's comment requires.
    const auto query = Prepared(sql);
    Execute(*query, params);
    return ReadRows(*query);
}

TResultDBReader::TPagesWithoutTags TResultDBReader::PagesWithoutTagCounts()
{
    // SUM over no rows is NULL, which COALESCE turns into 0. Only rows whose TITLELENGTH is not -1
    // are counted.
    const auto rows = Rows(QStringLiteral(
        "SELECT COALESCE(SUM(IIF(DESCRIPTIONLENGTH <= 0, 1, 0)), 0) AS D, COALESCE(SUM(IIF(KEYWORDSLENGTH <= 0, 1, 0)), 0) "
        "AS K FROM AnalyseResultURLTable WHERE TITLELENGTH <> -1"));
    TPagesWithoutTags counts;
    // If no row came back, both counts keep their defaults.
    if (!rows.empty()) {
        counts.Description = rows.front().value(QStringLiteral("D")).toLongLong();
        counts.Keywords = rows.front().value(QStringLiteral("K")).toLongLong();
    }
    return counts;
}

QVariant TResultDBReader::Scalar(const QString &sql, const QVariantMap &params)
{
    const auto rows = Rows(sql, params);
    // Returns a null QVariant when there is no row or the row has no value.
    return rows.empty() || rows.front().isEmpty() ? QVariant() : rows.front().first();
}

void TResultDBReader::ForEachRow(const QString &sql, const QVariantMap &params,
                                 const std::function<bool(const QSqlQuery &)> &each)
{
    const auto query = Prepared(sql);
    Execute(*query, params);
    // The callback returns false to stop; any rows left are not read, and in that case no error is
    // checked.
    while (query->next())
        if (!each(*query))
            return;
    if (query->lastError().isValid())
        throw EDatabaseError(query->lastError().text().toStdString());
}

std::optional<TResultDBReader::TRow> TResultDBReader::FirstRow(const QString &sql, const QVariantMap &params)
{
    const auto query = Prepared(sql);
    Execute(*query, params);
    std::optional<TRow> row;
    // Only the first row is read; the error is checked only when none came.
    if (query->next()) {
        row = RowOf(*query);
    } else if (query->lastError().isValid()) {
        throw EDatabaseError(query->lastError().text().toStdString());
    }
    return row;
}

bool TResultDBReader::HasTable(const QString &table)
{
    // The name is upper-cased for the catalogue, and any returned row means the table exists.
    return !Rows(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :T"),
                 {{QStringLiteral(":T"), table.toUpper()}})
                .empty();
}

bool TResultDBReader::HasURLIndex()
{
    // The answer is computed by the first call and cached in the optional for all later calls.
    if (!FHasURLIndex) {
        const auto rows = Rows(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = "
                                              "'URLHASH' AND RDB$RELATION_NAME IN ('ANALYSERESULTURLTABLE', "
                                              "'ANALYSERESULTPARENTURLTABLE')"));
        // True only when the count is 2, that is, when both tables have URLHASH; one table alone
        // counts as no index.
        FHasURLIndex = !rows.empty() && rows.front().first().toInt() == 2;
    }
    return *FHasURLIndex;
}

bool TResultDBReader::HasLinkURLIndex()
{
    // Requires HasURLIndex and at least one active index on the link table's URLHASH; an inactive
    // flag that is null counts as active.
    if (!FHasLinkURLIndex)
        FHasLinkURLIndex =
            HasURLIndex() &&
            Scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = "
                                  "I.RDB$INDEX_NAME WHERE I.RDB$RELATION_NAME = 'ANALYSERESULTPARENTURLTABLE' AND "
                                  "S.RDB$FIELD_NAME = 'URLHASH' AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0"))
                    .toLongLong() > 0;
    return *FHasLinkURLIndex;
}

bool TResultDBReader::HasColumn(const QString &table, const QString &column)
{
    // The key looks like "ANALYSERESULTURLTABLE.URL"; the column is not upper-cased, so it is
    // compared exactly as passed. Both answers are cached.
    const QString key = table.toUpper() + QLatin1Char('.') + column;
    if (const auto known = FHasColumn.find(key); known != FHasColumn.end())
        return known->second;
    const bool has = !Rows(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T AND "
                                          "RDB$FIELD_NAME = :C"),
                           {{QStringLiteral(":T"), table.toUpper()}, {QStringLiteral(":C"), column}})
                          .empty();
    FHasColumn.emplace(key, has);
    return has;
}

QString TResultDBReader::ColumnList(const QStringList &columns)
{
    if (columns.isEmpty())
        return QStringLiteral("*");
    // Column names are written into the statement, so only plain names pass.
    static const QRegularExpression plainName(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    // For example, "URL" and "PARENT_ID2" pass, while "url", "1ST" and "A B" throw.
    for (const QString &column : columns)
        if (!plainName.match(column).hasMatch())
            throw EDatabaseError(QStringLiteral("Not a column name: \"%1\"").arg(column).toStdString());
    return columns.join(QStringLiteral(", "));
}

std::optional<TResultDBReader::TRow> TResultDBReader::URLRow(qint64 id, const QStringList &columns)
{
    // Text columns are not split here, and a missing ID gives an empty optional.
    return FirstRow(QStringLiteral("SELECT %1 FROM AnalyseResultURLTable WHERE ID = :ID").arg(ColumnList(columns)),
                    {{QStringLiteral(":ID"), id}});
}

std::optional<TResultDBReader::TRow> TResultDBReader::URLRowByURL(const QString &url, const QStringList &columns)
{
    const QString select = QStringLiteral("SELECT %1 FROM AnalyseResultURLTable ").arg(ColumnList(columns));
    // The hash narrows the search to the index, and URL equality drops rows of other URLs that
    // share the hash.
    if (HasURLIndex())
        return FirstRow(select + QStringLiteral("WHERE URLHASH = :H AND URL = :URL"),
                        {{QStringLiteral(":H"), URLHash(url)}, {QStringLiteral(":URL"), url}});
    return FirstRow(select + QStringLiteral("WHERE URL = :URL"), {{QStringLiteral(":URL"), url}});
}

std::unordered_map<QString, TResultDBReader::TRow> TResultDBReader::URLRowsByURL(const QStringList &urls,
                                                                                const QStringList &columns)
{
    std::unordered_map<QString, TRow> found;
    // An empty list runs no statement.
    if (urls.isEmpty())
        return found;
    // Duplicate URLs collapse into one key.
    const QSet<QString> wanted(urls.begin(), urls.end());
    QStringList selected = columns;
    // URL is added so that keep can key each row; an empty list selects "*", which includes it.
    if (!selected.isEmpty() && !selected.contains(QStringLiteral("URL")))
        selected << QStringLiteral("URL");
    const QString table = QStringLiteral("AnalyseResultURLTable");
    const auto keep = [&](const QSqlQuery &query) {
        TRow row = RowOf(query);
        const QString url = row.value(QStringLiteral("URL")).toString();
        // Only wanted URLs are kept, and the first row per URL wins; with rows ordered by ID, that
        // is the lowest ID.
        if (wanted.contains(url) && !found.count(url))
            found.emplace(url, std::move(row));
        return true;
    };
    if (HasURLIndex()) {
        // Many keys per statement: a list of a few thousand rows costs a few
        // dozen statements instead of one each. The text decides, as ever.
        constexpr int KeysPerStatement = 128;
        const QStringList distinct(wanted.begin(), wanted.end());
        // Example: 300 distinct URLs go as 128, 128 and 44 keys in three statements.
        for (qsizetype first = 0; first < distinct.size(); first += KeysPerStatement) {
            const qsizetype count = std::min<qsizetype>(KeysPerStatement, distinct.size() - first);
            QStringList names;
            QVariantMap params;
            for (qsizetype i = 0; i < count; ++i) {
                // The placeholders are :H0 to :H127, and each is bound to one URL's hash.
                const QString name = QStringLiteral(":H%1").arg(i);
                names << name;
                params.insert(name, URLHash(distinct[first + i]));
            }
            ForEachRow(QStringLiteral("SELECT %1 FROM AnalyseResultURLTable WHERE URLHASH IN (%2) ORDER BY ID + 0")
                           .arg(SplitColumnList(table, selected), names.join(QStringLiteral(", "))),
                       params, keep);
        }
        return found;
    }
    // Without the index every lookup reads the whole table: read it once.
    ForEachRow(QStringLiteral("SELECT %1 FROM AnalyseResultURLTable ORDER BY ID").arg(SplitColumnList(table, selected)), {},
               [&](const QSqlQuery &query) {
                   // The table scan stops once every wanted URL has been found.
                   keep(query);
                   return found.size() < size_t(wanted.size());
               });
    return found;
}

qint64 TResultDBReader::URLRowCount()
{
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM AnalyseResultURLTable")).toLongLong();
}

QStringList TResultDBReader::URLsByMIMEType(const QString &mimeType)
{
    QStringList urls;
    // Both sides are lower-cased, so MIME types match regardless of case; the URLs come in ID
    // order.
    ForEachRow(QStringLiteral("SELECT URL FROM AnalyseResultURLTable WHERE LOWER(MIMETYPE) = :MIMETYPE ORDER BY ID"),
               {{QStringLiteral(":MIMETYPE"), mimeType.toLower()}}, [&urls](const QSqlQuery &q) {
                   urls << q.value(0).toString();
                   return true;
               });
    return urls;
}

void TResultDBReader::ForEachURLRow(const QStringList &columns, const std::function<bool(const QSqlQuery &)> &each,
                                    int textLength)
{
    QString list = ColumnList(columns);
    // The engine's longest text column holds 8191 four-byte characters.
    textLength = std::min(textLength, MaxTextLength);
    // With textLength 0 or less, or with all columns asked for, no text is shortened.
    if (textLength > 0 && !columns.isEmpty()) {
        const QSet<QString> &texts = TextBlobColumns(QStringLiteral("AnalyseResultURLTable"));
        // The names passed ColumnList's check; the length is a number.
        QStringList selected;
        // Example: textLength 200 and TITLE a text column give a CASE that casts TITLE whole when
        // it has at most 200 bytes, or else its first 200 characters, as VARCHAR(200). The alias
        // keeps the name TITLE.
        for (const QString &column : columns)
            selected << (texts.contains(column)
                             // A text short enough is cast whole: SUBSTRING makes a temporary blob.
                             ? QStringLiteral("CASE WHEN OCTET_LENGTH(%1) <= %2 THEN CAST(%1 AS VARCHAR(%2)) ELSE "
                                              "CAST(SUBSTRING(%1 FROM 1 FOR %2) AS VARCHAR(%2)) END AS %1")
                                   .arg(column)
                                   .arg(textLength)
                             : column);
        list = selected.join(QStringLiteral(", "));
    }
    // No ORDER BY, so rows come in the engine's order.
    ForEachRow(QStringLiteral("SELECT %1 FROM AnalyseResultURLTable").arg(list), {}, each);
}

std::unordered_map<qint64, qint64> TResultDBReader::ReferringLinkCountsByHash()
{
    // Grouped by the engine where the column exists, by a sort of the rows
    // read in the order they are stored ("+ 0": grouped along the index, the
    // engine would fetch the rows in the index's order, a page read per row);
    // counted here from the link texts otherwise.
    std::unordered_map<qint64, qint64> byHash;
    if (HasURLIndex()) {
        // Each hash arrives once from GROUP BY, and its count is added to the map.
        ForEachRow(QStringLiteral("SELECT URLHASH + 0, COUNT(*) FROM AnalyseResultParentURLTable GROUP BY 1"), {},
                   [&byHash](const QSqlQuery &query) {
                       // A row without its hash is found by no lookup either.
                       if (!query.value(0).isNull())
                           byHash[query.value(0).toLongLong()] += query.value(1).toLongLong();
                       return true;
                   });
    } else {
        // Without the column, each link's hash is computed here from its URL text.
        ForEachRow(QStringLiteral("SELECT URL FROM AnalyseResultParentURLTable"), {}, [&byHash](const QSqlQuery &query) {
            ++byHash[URLHash(query.value(0).toString())];
            return true;
        });
    }
    return byHash;
}

std::unordered_map<qint64, qint64> TResultDBReader::ReferringLinkCounts()
{
    // Link rows counted by the hash of the URL they name, then handed to the
    // URL rows with that hash.
    const std::unordered_map<qint64, qint64> byHash = ReferringLinkCountsByHash();
    // With no links there are no counts, and the URL rows are not read.
    std::unordered_map<qint64, qint64> byID;
    if (byHash.empty())
        return byID;
    const bool indexed = HasURLIndex();
    // Each URL row whose hash has links gets that count; rows with no links are absent from the
    // map.
    ForEachURLRow({QStringLiteral("ID"), indexed ? QStringLiteral("URLHASH") : QStringLiteral("URL")},
                  [&](const QSqlQuery &query) {
                      const qint64 hash = indexed ? query.value(1).toLongLong() : URLHash(query.value(1).toString());
                      const auto found = byHash.find(hash);
                      if (found != byHash.end())
                          byID[query.value(0).toLongLong()] = found->second;
                      return true;
                  });
    return byID;
}

QString TResultDBReader::PageSource(qint64 urlRowID)
{
    // The source row is found by the URL row's ID; if none is found, the result is a null QString.
    const auto row = FirstRow(QStringLiteral("SELECT URLSOURCE FROM AnalyseResultURLSourceTable WHERE PARENTID = :ID"),
                              {{QStringLiteral(":ID"), urlRowID}});
    return row ? row->value(QStringLiteral("URLSOURCE")).toString() : QString();
}

QString TResultDBReader::PageSourceByURL(const QString &url)
{
    // The source row names its URL's row; the URL row is the one with an index.
    if (HasURLIndex()) {
        // With the index this takes two statements, first the URL row's ID and then its source;
        // without it the source table's own URL column is compared.
        const auto urlRow = URLRowByURL(url, {QStringLiteral("ID")});
        return urlRow ? PageSource(urlRow->value(QStringLiteral("ID")).toLongLong()) : QString();
    }
    const auto row = FirstRow(QStringLiteral("SELECT URLSOURCE FROM AnalyseResultURLSourceTable WHERE URL = :URL"),
                              {{QStringLiteral(":URL"), url}});
    return row ? row->value(QStringLiteral("URLSOURCE")).toString() : QString();
}

std::vector<TResultDBReader::TRow> TResultDBReader::LinkRowsTo(const QString &url, const QStringList &columns)
{
    // "ID + 0": ordered after the lookup; ordered by the key itself, the
    // engine would walk the whole key index instead of using URLHASH.
    const QString select = QStringLiteral("SELECT %1 FROM AnalyseResultParentURLTable ")
                               .arg(SplitColumnList(QStringLiteral("AnalyseResultParentURLTable"), columns));
    if (HasURLIndex())
        return Rows(select + QStringLiteral("WHERE URLHASH = :H AND URL = :URL ORDER BY ID + 0"),
                    {{QStringLiteral(":H"), URLHash(url)}, {QStringLiteral(":URL"), url}});
    return Rows(select + QStringLiteral("WHERE URL = :URL ORDER BY ID"), {{QStringLiteral(":URL"), url}});
}

std::vector<qint64> TResultDBReader::LinkRowIDsTo(const QString &url)
{
    std::vector<qint64> ids;
    // Each row adds its ID; IDs come in ascending order.
    const auto keep = [&ids](const QSqlQuery &query) {
        ids.push_back(query.value(0).toLongLong());
        return true;
    };
    if (HasURLIndex())
        ForEachRow(QStringLiteral("SELECT ID FROM AnalyseResultParentURLTable WHERE URLHASH = :H AND URL = :URL "
                                  "ORDER BY ID + 0"),
                   {{QStringLiteral(":H"), URLHash(url)}, {QStringLiteral(":URL"), url}}, keep);
    else
        ForEachRow(QStringLiteral("SELECT ID FROM AnalyseResultParentURLTable WHERE URL = :URL ORDER BY ID"),
                   {{QStringLiteral(":URL"), url}}, keep);
    return ids;
}

QString TResultDBReader::ReferringPagesSelect(const QStringList &linkColumns, const QStringList &pageColumns)
{
    const QString links = QStringLiteral("AnalyseResultParentURLTable"), pages = QStringLiteral("AnalyseResultURLTable");
    // PARENTURL is moved to the front and listed once, since ReferringPageOf and
    // LookUpReferringPages read it.
    QStringList linkWanted = linkColumns;
    linkWanted.removeAll(QStringLiteral("PARENTURL"));
    linkWanted.prepend(QStringLiteral("PARENTURL"));
    // The page's columns come as "P_" + name; checked names, so written into the statement.
    ColumnList(pageColumns);
    const QSet<QString> &pageTexts = TextBlobColumns(pages);
    // SplitColumnList names the link's items after its columns, without "L.".
    // Whether the row PARENTID names holds the linking page: by the page's
    // URLHASH where the file has it (compared here, with the hash of the
    // linking page's text), else by the texts in the engine.
    QStringList items = {QStringLiteral("L.ID AS L_ID"), SplitColumnList(links, linkWanted, QStringLiteral("L.")),
                         HasURLIndex() ? QStringLiteral("P.URLHASH AS P_SAMEPAGE")
                                       : QStringLiteral("CASE WHEN P.URL = L.PARENTURL THEN 1 ELSE 0 END AS P_SAMEPAGE")};
    for (const QString &column : pageColumns)
        items << (pageTexts.contains(column) ? SplitText(QStringLiteral("P.") + column, QStringLiteral("P_") + column)
                                             : QStringLiteral("P.%1 AS P_%1").arg(column));
    // The LEFT JOIN keeps links whose PARENTID names no row, with null P_ columns; callers append
    // the WHERE clause.
    return QStringLiteral("SELECT %1 FROM AnalyseResultParentURLTable L LEFT JOIN AnalyseResultURLTable P "
                          "ON P.ID = L.PARENTID ")
        .arg(items.join(QStringLiteral(", ")));
}

TResultDBReader::TReferringPage TResultDBReader::ReferringPageOf(const QSqlQuery &query, qint64 &linkID)
{
    const TRow row = RowOf(query);
    TReferringPage found;
    const QVariant same = row.value(QStringLiteral("P_SAMEPAGE"));
    // With the index, P_SAMEPAGE holds the joined page's URLHASH, compared with the hash of the
    // link's PARENTURL; otherwise it holds the engine's 1 or 0. A null value (no joined row) never
    // counts as the same page.
    const bool samePage = !same.isNull() && (HasURLIndex() ? same.toLongLong() ==
                                                                 URLHash(row.value(QStringLiteral("PARENTURL")).toString())
                                                           : same.toInt() == 1);
    // Page is set only when the joined row is the linking page; otherwise it stays empty for
    // LookUpReferringPages.
    if (samePage)
        found.Page.emplace();
    // Example: P_TITLE goes into Page as TITLE, L_ID is left out, and all other columns go into
    // Link.
    for (auto it = row.begin(); it != row.end(); ++it) {
        if (it.key().startsWith(QLatin1String("P_"))) {
            if (samePage && it.key() != QLatin1String("P_SAMEPAGE"))
                found.Page->insert(it.key().mid(2), it.value());
        } else if (it.key() != QLatin1String("L_ID")) {
            found.Link.insert(it.key(), it.value());
        }
    }
    // The link's ID is handed back through the out parameter, so callers can key rows by it.
    linkID = row.value(QStringLiteral("L_ID")).toLongLong();
    return found;
}

void TResultDBReader::LookUpReferringPages(std::vector<TReferringPage> &pages, const QStringList &pageColumns)
{
    QStringList lookups; // pages whose row PARENTID does not name
    for (const TReferringPage &page : pages)
        if (!page.Page)
            lookups << page.Link.value(QStringLiteral("PARENTURL")).toString();
    // Equality treats null and empty strings alike, so links with an empty PARENTURL are dropped
    // as well.
    lookups.removeAll(QString());
    if (lookups.isEmpty())
        return;
    QStringList columns = pageColumns;
    // With no page columns asked for, only URL is read instead of every column.
    if (!columns.contains(QStringLiteral("URL")))
        columns << QStringLiteral("URL");
    // One batched lookup serves every page still missing.
    const auto looked = URLRowsByURL(lookups, columns);
    for (TReferringPage &page : pages)
        if (!page.Page) {
            const auto it = looked.find(page.Link.value(QStringLiteral("PARENTURL")).toString());
            // A page whose URL has no row keeps no Page.
            if (it != looked.end())
                page.Page = it->second;
        }
}

std::vector<TResultDBReader::TReferringPage>
TResultDBReader::ReferringPages(const std::vector<qint64> &linkIDs, const QStringList &linkColumns,
                                const QStringList &pageColumns)
{
    // Many keys per statement, one statement prepared for every full group.
    constexpr size_t KeysPerStatement = 128;
    const QString select = ReferringPagesSelect(linkColumns, pageColumns) + QStringLiteral("WHERE L.ID IN (%1)");
    std::unordered_map<qint64, TReferringPage> byID;
    // Statements are kept by key count: full groups of 128 reuse one prepared statement, and a
    // shorter last group prepares its own. Example: 300 IDs make groups of 128, 128 and 44, so two
    // statements are prepared and the first runs twice.
    std::map<size_t, std::unique_ptr<QSqlQuery>> statements; // by number of keys
    for (size_t at = 0; at < linkIDs.size(); at += KeysPerStatement) {
        const size_t count = std::min(KeysPerStatement, linkIDs.size() - at);
        std::unique_ptr<QSqlQuery> &query = statements[count];
        if (!query) {
            QStringList names;
            for (size_t i = 0; i < count; ++i)
                names << QStringLiteral(":K%1").arg(i);
            query = Prepared(select.arg(names.join(QStringLiteral(", "))));
        }
        QVariantMap params;
        for (size_t i = 0; i < count; ++i)
            params.insert(QStringLiteral(":K%1").arg(i), linkIDs[at + i]);
        // Every group's values are bound again before execution.
        Execute(*query, params);
        while (query->next()) {
            qint64 id = -1;
            TReferringPage page = ReferringPageOf(*query, id);
            // Rows are keyed by the link ID read from L_ID.
            byID.emplace(id, std::move(page));
        }
        if (query->lastError().isValid())
            throw EDatabaseError(query->lastError().text().toStdString());
    }
    std::vector<TReferringPage> result;
    result.reserve(linkIDs.size());
    // Results follow the order of linkIDs; IDs that returned no row are left out.
    for (const qint64 id : linkIDs)
        if (const auto found = byID.find(id); found != byID.end())
            result.push_back(std::move(found->second));
    // Pages that PARENTID did not match are then looked up by URL.
    LookUpReferringPages(result, pageColumns);
    return result;
}

std::vector<TResultDBReader::TReferringPage>
TResultDBReader::ReferringPagesTo(const QString &url, const QStringList &linkColumns, const QStringList &pageColumns)
{
    std::vector<TReferringPage> result;
    // The link ID is not needed here; rows keep the statement's order.
    const auto keep = [&](const QSqlQuery &query) {
        qint64 id = -1;
        result.push_back(ReferringPageOf(query, id));
        return true;
    };
    const QString select = ReferringPagesSelect(linkColumns, pageColumns);
    if (HasURLIndex())
        ForEachRow(select + QStringLiteral("WHERE L.URLHASH = :H AND L.URL = :URL ORDER BY L.ID + 0"),
                   {{QStringLiteral(":H"), URLHash(url)}, {QStringLiteral(":URL"), url}}, keep);
    else
        ForEachRow(select + QStringLiteral("WHERE L.URL = :URL ORDER BY L.ID"), {{QStringLiteral(":URL"), url}}, keep);
    LookUpReferringPages(result, pageColumns);
    return result;
}

std::optional<TResultDBReader::TRow> TResultDBReader::DomainRow(const QStringList &columns)
{
    // FIRST 1 without ORDER BY returns whichever row the engine yields first.
    return FirstRow(QStringLiteral("SELECT FIRST 1 %1 FROM AnalyseResultDomainTable").arg(ColumnList(columns)), {});
}

std::optional<TResultDBReader::TRow> TResultDBReader::SettingsRow(const QString &analyseURL)
{
    // The row is selected with "*", so no column is split; RowOf joins only "$S" pairs.
    return FirstRow(QStringLiteral("SELECT FIRST 1 * FROM AnalyseSettingsTable WHERE ANALYSEURL = :URL"),
                    {{QStringLiteral(":URL"), analyseURL}});
}

std::optional<TResultDBReader::TRow> TResultDBReader::StatisticsRow(const QString &analyseURL)
{
    return FirstRow(QStringLiteral("SELECT FIRST 1 * FROM AnalyseStatisticsTable WHERE ANALYSEURL = :URL"),
                    {{QStringLiteral(":URL"), analyseURL}});
}
