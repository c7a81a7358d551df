/*
 * Builds the insert statement and the initial values for a URL row that has not been fetched yet,
 * taking the columns from the schema of AnalyseResultURLTable. NewRowValue decides each column's
 * starting value from its name or type. BindNewURLRow binds those values as named parameters for
 * NewURLRowStatement. AdmittedURLRowStatement writes the same values as literals, so only the URL,
 * the link source and the hash stay parameters. In both forms, ID is left to the database and
 * URLHASH is named after the schema's columns.
 */
#include "resultdb/uURLRowStatements.h"

#include "resultdb/uResultDBSchema.h"
#include "resultdb/uURLHash.h"

#include <QSet>

namespace {

QStringList NewRowColumns()
{
    QStringList columns = ResultDBSchema::ColumnNames(QStringLiteral("AnalyseResultURLTable"));
    // ID is left out because the database assigns it, and URLHASH is appended last.
    columns.removeAll(QStringLiteral("ID"));
    columns << QStringLiteral("URLHASH");
    return columns;
}

} // namespace

QDateTime URLRowStatements::ZeroDateTime()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QString URLRowStatements::NewURLRowStatement(bool returningID)
{
    const QString insert = ResultDBSchema::InsertStatement(QStringLiteral("AnalyseResultURLTable"), NewRowColumns());
    return returningID ? insert + QStringLiteral(" returning ID;") : insert;
}

namespace {

// The value of a column of a URL that has not been fetched yet.
QVariant NewRowValue(const TColumnDef &column, int retryCount)
{
    // These counts start at -1, which marks "not analysed yet" apart from a real count of 0.
    static const QSet<QString> unknownUntilAnalysed = {
        QStringLiteral("HTTPSTATUS"),        QStringLiteral("PAGERANK"),           QStringLiteral("TITLELENGTH"),
        QStringLiteral("KEYWORDSLENGTH"),    QStringLiteral("KEYWORDSCOUNT"),      QStringLiteral("DESCRIPTIONLENGTH"),
        QStringLiteral("KEYWORDSINTITLETAG"), QStringLiteral("KEYWORDSINDESCRIPTIONTAG"),
        QStringLiteral("KEYWORDSINHTAGS"),   QStringLiteral("URLLENGTH")};
    const QString name = QLatin1String(column.Name);
    const QLatin1String type(column.Type);
    // RETRYCOUNT is tested first, so the caller's count wins over the type-based defaults below.
    if (name == QLatin1String("RETRYCOUNT"))
        return retryCount;
    if (unknownUntilAnalysed.contains(name))
        return -1;
    // The type tests run in this order: TIMESTAMP, FLOAT, any BLOB type (an empty, non-null text),
    // and 0 for every other type.
    if (type == QLatin1String("TIMESTAMP"))
        return URLRowStatements::ZeroDateTime();
    if (type == QLatin1String("FLOAT"))
        return 0.0;
    if (type.startsWith(QLatin1String("BLOB")))
        return QString(QLatin1String(""));
    return 0;
}

bool IsURLOrLinkSource(const TColumnDef &column)
{
    return column.Name == QLatin1String("URL") || column.Name == QLatin1String("URLLINKSOURCE");
}

} // namespace

void URLRowStatements::BindNewURLRow(QSqlQuery &query, const QString &url, const QString &linkSource, int retryCount)
{
    for (const TColumnDef &column : ResultDBSchema::Table(QStringLiteral("AnalyseResultURLTable")).Columns) {
        const QString param = QLatin1Char(':') + QLatin1String(column.Name);
        // The parameter name is built before this test, but the ID column gets no binding.
        if (column.Name == QLatin1String("ID"))
            continue;
        if (column.Name == QLatin1String("URL"))
            query.bindValue(param, url);
        else if (column.Name == QLatin1String("URLLINKSOURCE"))
            query.bindValue(param, linkSource.isNull() ? QString(QLatin1String("")) : linkSource);
        else
            query.bindValue(param, NewRowValue(column, retryCount));
    }
    // The hash is bound by name, so its place in the statement's column list does not matter.
    query.bindValue(QStringLiteral(":URLHASH"), URLHash(url));
}

QString URLRowStatements::AdmittedURLRowStatement()
{
    // The same row as NewURLRowStatement(true) with BindNewURLRow(..., 0), the
    // values that never change written into the statement, so that only three
    // values go with every row.
    QStringList columns, values;
    for (const TColumnDef &column : ResultDBSchema::Table(QStringLiteral("AnalyseResultURLTable")).Columns) {
        if (column.Name == QLatin1String("ID"))
            continue;
        columns << QLatin1String(column.Name);
        // URL and URLLINKSOURCE stay "?" in the schema's order of the two, and the hash is always
        // the last "?".
        if (IsURLOrLinkSource(column)) {
            values << QStringLiteral("?");
            continue;
        }
        const QVariant value = NewRowValue(column, 0);
        // The variant's type picks the literal. A date-time becomes TIMESTAMP '1899-12-30
        // 00:00:00'. A string can only be empty here, so it becomes ''. A number goes through
        // toString, giving for example -1, or 0 for a FLOAT's 0.0.
        switch (value.typeId()) {
        case QMetaType::QDateTime:
            values << QStringLiteral("TIMESTAMP '") + value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                          QLatin1Char('\'');
            break;
        case QMetaType::QString:
            values << QStringLiteral("''");
            break;
        default:
            values << value.toString();
        }
    }
    columns << QStringLiteral("URLHASH");
    values << QStringLiteral("?");
    return QStringLiteral("INSERT INTO AnalyseResultURLTable(") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + values.join(QStringLiteral(", ")) + QStringLiteral(") returning ID;");
}
