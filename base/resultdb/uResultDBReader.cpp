#include "resultdb/uResultDBReader.h"

#include "resultdb/uConnectionDefinitions.h"
#include "resultdb/uFirebirdEmbedded.h"
#include "resultdb/uURLHash.h"

#include <QFileInfo>

#include <algorithm>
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
    FConnection = std::make_unique<TDBConnection>(ProgramDatabases::Definition(ReaderDefinitionName, fileName, password));
}

TResultDBReader::~TResultDBReader() = default;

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
    auto query = std::make_unique<QSqlQuery>(Database());
    query->setForwardOnly(true);
    if (!query->prepare(sql))
        throw EDatabaseError(QStringLiteral("%1: %2").arg(sql, query->lastError().text()).toStdString());
    return query;
}

void TResultDBReader::Execute(QSqlQuery &query, const QVariantMap &params)
{
    for (auto it = params.begin(); it != params.end(); ++it)
        query.bindValue(it.key(), it.value());
    if (!query.exec())
        throw EDatabaseError(
            QStringLiteral("%1: %2").arg(query.lastQuery(), query.lastError().text()).toStdString());
}

std::vector<TResultDBReader::TRow> TResultDBReader::ReadRows(QSqlQuery &query)
{
    std::vector<TRow> rows;
    if (!query.isSelect())
        return rows;
    const QSqlRecord record = query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).trimmed();
    while (query.next()) {
        TRow row;
        for (int i = 0; i < names.size(); ++i)
            row.insert(names[i], query.value(i));
        rows.push_back(std::move(row));
    }
    if (query.lastError().isValid())
        throw EDatabaseError(query.lastError().text().toStdString());
    return rows;
}

std::vector<TResultDBReader::TRow> TResultDBReader::Rows(const QString &sql, const QVariantMap &params)
{
    const auto query = Prepared(sql);
    Execute(*query, params);
    return ReadRows(*query);
}

qint64 TResultDBReader::PagesWithoutTagCount(const QString &lengthColumn)
{
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM AnalyseResultURLTable WHERE %1 <= 0 AND TITLELENGTH <> -1")
                      .arg(ColumnList({lengthColumn})))
        .toLongLong();
}

QVariant TResultDBReader::Scalar(const QString &sql, const QVariantMap &params)
{
    const auto rows = Rows(sql, params);
    return rows.empty() || rows.front().isEmpty() ? QVariant() : rows.front().first();
}

void TResultDBReader::ForEachRow(const QString &sql, const QVariantMap &params,
                                 const std::function<bool(const QSqlQuery &)> &each)
{
    const auto query = Prepared(sql);
    Execute(*query, params);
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
    if (query->next()) {
        const QSqlRecord record = query->record();
        row.emplace();
        for (int i = 0; i < record.count(); ++i)
            row->insert(record.fieldName(i).trimmed(), query->value(i));
    } else if (query->lastError().isValid()) {
        throw EDatabaseError(query->lastError().text().toStdString());
    }
    return row;
}

bool TResultDBReader::HasTable(const QString &table)
{
    return !Rows(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :T"),
                 {{QStringLiteral(":T"), table.toUpper()}})
                .empty();
}

bool TResultDBReader::HasURLIndex()
{
    if (!FHasURLIndex) {
        const auto rows = Rows(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = "
                                              "'URLHASH' AND RDB$RELATION_NAME IN ('ANALYSERESULTURLTABLE', "
                                              "'ANALYSERESULTPARENTURLTABLE')"));
        FHasURLIndex = !rows.empty() && rows.front().first().toInt() == 2;
    }
    return *FHasURLIndex;
}

bool TResultDBReader::HasLinkURLIndex()
{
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
    for (const QString &column : columns)
        if (!plainName.match(column).hasMatch())
            throw EDatabaseError(QStringLiteral("Not a column name: \"%1\"").arg(column).toStdString());
    return columns.join(QStringLiteral(", "));
}

std::optional<TResultDBReader::TRow> TResultDBReader::URLRow(qint64 id, const QStringList &columns)
{
    return FirstRow(QStringLiteral("SELECT %1 FROM AnalyseResultURLTable WHERE ID = :ID").arg(ColumnList(columns)),
                    {{QStringLiteral(":ID"), id}});
}

std::optional<TResultDBReader::TRow> TResultDBReader::URLRowByURL(const QString &url, const QStringList &columns)
{
    const QString select = QStringLiteral("SELECT %1 FROM AnalyseResultURLTable ").arg(ColumnList(columns));
    if (HasURLIndex())
        return FirstRow(select + QStringLiteral("WHERE URLHASH = :H AND URL = :URL"),
                        {{QStringLiteral(":H"), URLHash(url)}, {QStringLiteral(":URL"), url}});
    return FirstRow(select + QStringLiteral("WHERE URL = :URL"), {{QStringLiteral(":URL"), url}});
}

std::unordered_map<QString, TResultDBReader::TRow> TResultDBReader::URLRowsByURL(const QStringList &urls,
                                                                                const QStringList &columns)
{
    std::unordered_map<QString, TRow> found;
    if (urls.isEmpty())
        return found;
    const QSet<QString> wanted(urls.begin(), urls.end());
    QStringList selected = columns;
    if (!selected.isEmpty() && !selected.contains(QStringLiteral("URL")))
        selected << QStringLiteral("URL");
    const auto keep = [&](const QSqlQuery &query) {
        const QSqlRecord record = query.record();
        const QString url = query.value(record.indexOf(QStringLiteral("URL"))).toString();
        if (wanted.contains(url) && !found.count(url)) {
            TRow row;
            for (int i = 0; i < record.count(); ++i)
                row.insert(record.fieldName(i).trimmed(), query.value(i));
            found.emplace(url, std::move(row));
        }
        return true;
    };
    if (HasURLIndex()) {
        // Many keys per statement: a list of a few thousand rows costs a few
        // dozen statements instead of one each. The text decides, as ever.
        constexpr int KeysPerStatement = 128;
        const QStringList distinct(wanted.begin(), wanted.end());
        for (qsizetype first = 0; first < distinct.size(); first += KeysPerStatement) {
            const qsizetype count = std::min<qsizetype>(KeysPerStatement, distinct.size() - first);
            QStringList names;
            QVariantMap params;
            for (qsizetype i = 0; i < count; ++i) {
                const QString name = QStringLiteral(":H%1").arg(i);
                names << name;
                params.insert(name, URLHash(distinct[first + i]));
            }
            ForEachRow(QStringLiteral("SELECT %1 FROM AnalyseResultURLTable WHERE URLHASH IN (%2) ORDER BY ID + 0")
                           .arg(ColumnList(selected), names.join(QStringLiteral(", "))),
                       params, keep);
        }
        return found;
    }
    // Without the index every lookup reads the whole table: read it once.
    ForEachRow(QStringLiteral("SELECT %1 FROM AnalyseResultURLTable ORDER BY ID").arg(ColumnList(selected)), {},
               [&](const QSqlQuery &query) {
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
    if (textLength > 0 && !columns.isEmpty()) {
        if (!FURLTextColumns) {
            FURLTextColumns.emplace();
            ForEachRow(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                                      "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = "
                                      "'ANALYSERESULTURLTABLE' AND F.RDB$FIELD_TYPE = 261 AND F.RDB$FIELD_SUB_TYPE = 1"),
                       {}, [this](const QSqlQuery &query) {
                           FURLTextColumns->insert(query.value(0).toString());
                           return true;
                       });
        }
        // The names passed ColumnList's check; the length is a number.
        QStringList selected;
        for (const QString &column : columns)
            selected << (FURLTextColumns->contains(column)
                             ? QStringLiteral("CAST(SUBSTRING(%1 FROM 1 FOR %2) AS VARCHAR(%2)) AS %1")
                                   .arg(column)
                                   .arg(textLength)
                             : column);
        list = selected.join(QStringLiteral(", "));
    }
    ForEachRow(QStringLiteral("SELECT %1 FROM AnalyseResultURLTable").arg(list), {}, each);
}

std::unordered_map<qint64, qint64> TResultDBReader::ReferringLinkCountsByHash()
{
    // Grouped by the engine where the column exists (a sort, also without
    // the index); counted here from the link texts otherwise.
    std::unordered_map<qint64, qint64> byHash;
    if (HasURLIndex()) {
        ForEachRow(QStringLiteral("SELECT URLHASH, COUNT(*) FROM AnalyseResultParentURLTable GROUP BY URLHASH"), {},
                   [&byHash](const QSqlQuery &query) {
                       // A row without its hash is found by no lookup either.
                       if (!query.value(0).isNull())
                           byHash[query.value(0).toLongLong()] += query.value(1).toLongLong();
                       return true;
                   });
    } else {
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
    std::unordered_map<qint64, qint64> byID;
    if (byHash.empty())
        return byID;
    const bool indexed = HasURLIndex();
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
    const auto row = FirstRow(QStringLiteral("SELECT URLSOURCE FROM AnalyseResultURLSourceTable WHERE PARENTID = :ID"),
                              {{QStringLiteral(":ID"), urlRowID}});
    return row ? row->value(QStringLiteral("URLSOURCE")).toString() : QString();
}

QString TResultDBReader::PageSourceByURL(const QString &url)
{
    // The source row names its URL's row; the URL row is the one with an index.
    if (HasURLIndex()) {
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
    const QString select = QStringLiteral("SELECT %1 FROM AnalyseResultParentURLTable ").arg(ColumnList(columns));
    if (HasURLIndex())
        return Rows(select + QStringLiteral("WHERE URLHASH = :H AND URL = :URL ORDER BY ID + 0"),
                    {{QStringLiteral(":H"), URLHash(url)}, {QStringLiteral(":URL"), url}});
    return Rows(select + QStringLiteral("WHERE URL = :URL ORDER BY ID"), {{QStringLiteral(":URL"), url}});
}

std::optional<TResultDBReader::TRow> TResultDBReader::DomainRow(const QStringList &columns)
{
    return FirstRow(QStringLiteral("SELECT FIRST 1 %1 FROM AnalyseResultDomainTable").arg(ColumnList(columns)), {});
}

std::optional<TResultDBReader::TRow> TResultDBReader::SettingsRow(const QString &analyseURL)
{
    return FirstRow(QStringLiteral("SELECT FIRST 1 * FROM AnalyseSettingsTable WHERE ANALYSEURL = :URL"),
                    {{QStringLiteral(":URL"), analyseURL}});
}

std::optional<TResultDBReader::TRow> TResultDBReader::StatisticsRow(const QString &analyseURL)
{
    return FirstRow(QStringLiteral("SELECT FIRST 1 * FROM AnalyseStatisticsTable WHERE ANALYSEURL = :URL"),
                    {{QStringLiteral(":URL"), analyseURL}});
}
