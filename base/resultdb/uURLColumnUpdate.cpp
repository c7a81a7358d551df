/*
 * Writes one integer column of many URL rows in a single transaction. The column name is first
 * checked against the schema's added columns of AnalyseResultURLTable. The (ID, value) pairs then
 * go out in EXECUTE BLOCK statements of RowsPerBlock rows each, and any remainder goes row by row
 * through a plain UPDATE. Each statement is prepared once and reused. Every failing step returns
 * before Commit, so the transaction is never committed after a failure.
 */
#include "resultdb/uURLColumnUpdate.h"

#include "routines/uExceptionText.h"
#include "resultdb/uConnectionDefinitions.h"
#include "resultdb/uFirebirdEmbedded.h"
#include "resultdb/uFirebirdClient.h"
#include "resultdb/uResultDBSchema.h"

#include <QStringList>

#include <algorithm>
#include <memory>

namespace {

bool IsUpdatableColumn(const char *column)
{
    // The column name is put into the SQL text itself, so only names found in this schema list
    // ever reach a statement.
    const auto &columns = ResultDBSchema::AddedColumns(QStringLiteral("AnalyseResultURLTable"));
    return std::any_of(columns.begin(), columns.end(),
                       [column](const TColumnDef &c) { return qstrcmp(c.Name, column) == 0; });
}

// "EXECUTE BLOCK (V0 INTEGER = ?, I0 BIGINT = ?, ...) AS BEGIN UPDATE ... END"
// for `rows` rows; one plain UPDATE for a single row.
QString UpdateStatement(const QString &column, int rows)
{
    if (rows == 1)
        return QStringLiteral("UPDATE AnalyseResultURLTable SET %1 = ? WHERE ID = ?").arg(column);
    QStringList parameters, updates;
    for (int i = 0; i < rows; ++i) {
        // Each row takes two parameters, the value and then the ID, so a block of 128 rows has 256
        // "?" placeholders that are bound in that order.
        parameters << QStringLiteral("V%1 INTEGER = ?, I%1 BIGINT = ?").arg(i);
        updates << QStringLiteral("UPDATE AnalyseResultURLTable SET %1 = :V%2 WHERE ID = :I%2;").arg(column).arg(i);
    }
    return QStringLiteral("EXECUTE BLOCK (") + parameters.join(QStringLiteral(", ")) + QStringLiteral(") AS BEGIN ") +
           updates.join(QLatin1Char(' ')) + QStringLiteral(" END");
}

} // namespace

TStatus URLColumnUpdate::Write(const QString &definitionName, const char *column,
                               const std::vector<std::pair<qint64, qint32>> &values)
{
    if (!IsUpdatableColumn(column))
        return TFailure{QStringLiteral("%1 is no column to update by ID").arg(QLatin1String(column))};
    // An empty list succeeds without opening a connection.
    if (values.empty())
        return TStatus();
    try {
        const TConnectionDefinition definition = ConnectionDefinitions::Find(definitionName);
        TFirebirdAttachment connection(definition.Database, definition.UserName, definition.Password);
        if (TStatus begun = connection.Begin(); !begun.Ok())
            return begun;
        const QString name = QLatin1String(column);
        // Full blocks through one prepared statement, the rest row by row.
        std::unique_ptr<TFirebirdStatement> block, single;
        size_t next = 0;
        while (next < values.size()) {
            // For example, 300 values with RowsPerBlock 128 give two block executions (256 rows)
            // and then 44 single updates.
            const bool full = values.size() - next >= size_t(RowsPerBlock);
            std::unique_ptr<TFirebirdStatement> &statement = full ? block : single;
            const int rows = full ? RowsPerBlock : 1;
            if (!statement) {
                statement = std::make_unique<TFirebirdStatement>(connection);
                if (TStatus prepared = statement->Prepare(UpdateStatement(name, rows)); !prepared.Ok())
                    return prepared; // rolled back with the connection
            }
            int position = 0;
            for (int i = 0; i < rows; ++i, ++next) {
                // The pair's second member is the value and its first is the ID, matching the
                // V-then-I order of the parameters.
                statement->Bind(position++, values[next].second);
                statement->Bind(position++, values[next].first);
            }
            if (TStatus executed = statement->Execute(); !executed.Ok())
                return executed;
        }
        // Both statements are released before the commit ends the transaction they were prepared
        // in.
        block.reset();
        single.reset();
        return connection.Commit();
    } catch (const EDatabaseError &e) {
        // A database error thrown by the connection or a statement becomes a failed status instead
        // of leaving the call.
        return TFailure{ExceptionText(e)};
    }
}
