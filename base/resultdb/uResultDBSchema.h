#pragma once
// The tables of a result database: one description per table, from which the
// creation statements and the column-complete INSERT statements are derived.

#include <QString>
#include <QStringList>
#include <vector>

struct TColumnDef
{
    const char *Name;
    const char *Type; // Firebird type text as it appears in CREATE TABLE
};

struct TTableDef
{
    const char *Name;
    std::vector<TColumnDef> Columns;
    const char *Generator = nullptr; // tables with an ID column
    const char *Trigger = nullptr;
};

// A statement of the file's creation with the code logged when it fails.
struct TSchemaStatement
{
    QString SQL;
    int ErrorCode;
    // The statements of the Identifier table append " | CreateTable Identifer" to their log line.
    bool IdentifierTable = false;
};

namespace ResultDBSchema {

const TTableDef &Table(const QString &name);
// Every table of a result database in creation order; IMGTagDetailTable only
// when the crawl's analyser asks for image tag details.
std::vector<const TTableDef *> Tables(bool withImageTagTable);
QStringList ColumnNames(const QString &table);
QString CreateTableStatement(const TTableDef &table);
// Tables whose rows carry the indexed URLHASH column (uURLHash.h) after the
// columns of their CREATE TABLE statement; it is added by ALTER TABLE and
// missing in files written before it existed.
bool HasURLHashColumn(const QString &table);
// Columns added to a table after URLHASH (BODYHASH, TITLECOUNT,
// DESCRIPTIONCOUNT and CLICKDEPTH of the URL rows), by ALTER TABLE like it. New
// rows leave them NULL; files written before they existed lack them
// (TResultDBReader::HasColumn).
const std::vector<TColumnDef> &AddedColumns(const QString &table);
// The creation statements in their order, each with its error code.
std::vector<TSchemaStatement> CreationStatements(bool withImageTagTable);
// Statements run once a crawl's rows are all written: the index of the link
// table's URLHASH. Kept up to date row by row, it would cost the crawl's link
// writer half again its work (its keys fall all over the index); built at the
// end it takes well under a second for 400 000 rows. Until then, and in the
// file of a crawl that never ended, lookups by URL read the whole link table.
std::vector<TSchemaStatement> FinishingStatements();
// "INSERT INTO T(A, B) VALUES (:A, :B)" over the given columns.
QString InsertStatement(const QString &table, const QStringList &columns);

} // namespace ResultDBSchema
