/*
 * Writes crawl results through one connection, keeping a transaction open across many small
 * commits. Each write first makes sure a transaction is open, then takes its prepared statement
 * from a slot filled on first use. The slots are emptied whenever the transaction really ends,
 * because a statement runs in the transaction it was prepared in. Link rows are buffered and
 * written together in one EXECUTE BLOCK, with a fallback of one insert per row. Commit flushes the
 * buffered links, then issues COMMIT RETAIN, or a real commit every RetainsPerTransaction calls.
 */
#include "uURLRowWriter.h"

#include "uURLRowStatements.h"

#include <QSqlError>

#include <algorithm>

namespace {

// Retained commits between two real ones.
constexpr int RetainsPerTransaction = 200;

// The character count is a cheap first bound: UTF-8 never has fewer bytes than UTF-16 units, so a
// text failing it skips the conversion.
bool IsShortText(const QString &text)
{
    // A VARCHAR of n characters holds any UTF-8 text of at most n bytes.
    return text.size() <= TURLRowWriter::ShortLinkTextBytes &&
           text.toUtf8().size() <= TURLRowWriter::ShortLinkTextBytes;
}

} // namespace

TURLRowWriter::TURLRowWriter(const QString &definitionName)
    : FConnection(std::make_unique<TDBConnection>(definitionName))
{
}

// Flushes buffered link rows, dropping any error, then drops the statements before the final
// commit, so none outlives its transaction.
TURLRowWriter::~TURLRowWriter()
{
    QString ignored;
    if (FConnection->Database().isOpen())
        WriteLinkRows(&ignored);
    ResetStatements();
    if (FInTransaction && FConnection->Database().isOpen())
        FConnection->Database().commit();
}

// Starting a transaction resets the retain count, so each real transaction gets its full run of
// COMMIT RETAIN calls.
bool TURLRowWriter::EnsureTransaction(QString *error)
{
    if (FInTransaction)
        return true;
    QSqlDatabase &db = FConnection->Database();
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    FInTransaction = true;
    FRetains = 0;
    return true;
}

// Statements run in the transaction they were prepared in: they are prepared
// after it began and dropped when it ends.
QSqlQuery *TURLRowWriter::Statement(std::unique_ptr<QSqlQuery> &slot, const QString &sql, QString *error)
{
    // A failed prepare leaves the slot empty, so the next call tries again; error may be null
    // here, unlike in the other methods.
    if (!slot) {
        auto query = std::make_unique<QSqlQuery>(FConnection->Database());
        if (!query->prepare(sql)) {
            if (error)
                *error = query->lastError().text();
            return nullptr;
        }
        slot = std::move(query);
    }
    return slot.get();
}

void TURLRowWriter::ResetStatements()
{
    FURLRowQuery.reset();
    FLinkQuery.reset();
    FCommitRetain.reset();
    FUpdateByID.reset();
    FUpdateByURL.reset();
    FSourceQuery.reset();
    FLinkBlocks.clear();
}

// Returns the link flush's result unless the commit itself fails. A flush whose transaction could
// not start returns false without committing.
bool TURLRowWriter::Commit(QString *error)
{
    const bool written = WriteLinkRows(error);
    if (!FInTransaction)
        return written;
    QSqlDatabase &db = FConnection->Database();
    // With 200, calls 1 to 199 retain and the 200th ends the transaction for real; the next write
    // starts a new one through EnsureTransaction. The statements are dropped and FInTransaction
    // cleared even when the commit fails.
    if (++FRetains >= RetainsPerTransaction) {
        ResetStatements();
        FInTransaction = false;
        if (!db.commit()) {
            *error = db.lastError().text();
            return false;
        }
        return written;
    }
    // COMMIT RETAIN makes the work permanent but keeps the transaction, and with it the prepared
    // statements, alive.
    QSqlQuery *retain = Statement(FCommitRetain, QStringLiteral("COMMIT RETAIN"), error);
    if (!retain)
        return false;
    if (!retain->exec()) {
        *error = retain->lastError().text();
        return false;
    }
    return written;
}

qint32 TURLRowWriter::InsertURLRow(const QString &url, const QString &linkSource, QString *error)
{
    if (!EnsureTransaction(error))
        return -1;
    QSqlQuery *query = Statement(FURLRowQuery, URLRowStatements::NewURLRowStatement(true), error);
    if (!query)
        return -1;
    URLRowStatements::BindNewURLRow(*query, url, linkSource, 0);
    if (!query->exec() || !query->next()) {
        *error = query->lastError().text();
        return -1;
    }
    // finish closes the returned row so the same statement can run again.
    const qint32 id = query->value(0).toInt();
    query->finish();
    return id;
}

bool TURLRowWriter::InsertLinkRow(qint32 parentID, const QString &url, const QString &parentURL, QString *error)
{
    // Rows wait in memory until LinkRowsPerBlock are pending, or until a Commit or the destructor
    // flushes them; until then a failing row is not reported.
    FPendingLinkRows.push_back({parentID, url, parentURL});
    if (int(FPendingLinkRows.size()) >= LinkRowsPerBlock)
        return WriteLinkRows(error);
    return true;
}

// Blocks are cached per row count and text type, so a flush of 7 short rows and one of 7 long rows
// use two different statements.
QSqlQuery *TURLRowWriter::LinkBlockQuery(int rows, bool shortTexts, QString *error)
{
    std::unique_ptr<QSqlQuery> &slot = FLinkBlocks[{rows, shortTexts}];
    if (slot)
        return slot.get();
    // The block's own variables are written :"P0" so that the driver's
    // placeholder scan, which looks for a colon followed by a letter, leaves
    // them alone; the values come in through the "?" parameters. A blob
    // parameter costs the driver three calls of its own, a VARCHAR none.
    const QString textType = shortTexts ? QStringLiteral("VARCHAR(%1) CHARACTER SET UTF8").arg(ShortLinkTextBytes)
                                        : QStringLiteral("BLOB SUB_TYPE TEXT");
    QStringList parameters, inserts;
    for (int i = 0; i < rows; ++i) {
        // For i = 0 this gives "P0 BIGINT = ?, U0 <type> = ?, R0 <type> = ?": three positional
        // parameters per row, in the order WriteLinkRows binds them.
        parameters << QStringLiteral("P%1 BIGINT = ?, U%1 %2 = ?, R%1 %2 = ?").arg(QString::number(i), textType);
        inserts << QStringLiteral("INSERT INTO AnalyseResultParentURLTable(PARENTID, URL, PARENTURL) "
                                  "VALUES (:\"P%1\", :\"U%1\", :\"R%1\");")
                       .arg(i);
    }
    return Statement(slot,
                     QStringLiteral("EXECUTE BLOCK (") + parameters.join(QStringLiteral(", ")) +
                         QStringLiteral(") AS BEGIN ") + inserts.join(QLatin1Char(' ')) + QStringLiteral(" END"),
                     error);
}

bool TURLRowWriter::WriteLinkRows(QString *error)
{
    if (FPendingLinkRows.empty())
        return true;
    // The buffer is taken over before anything can fail, so a later flush never sees these rows
    // again.
    std::vector<TLinkRow> rows;
    rows.swap(FPendingLinkRows);
    if (!EnsureTransaction(error))
        return false;
    // A single row skips the block and goes straight to the plain insert.
    if (rows.size() > 1) {
        // One long text anywhere in the batch makes every row use BLOB parameters.
        const bool shortTexts = std::all_of(rows.begin(), rows.end(), [](const TLinkRow &row) {
            return IsShortText(row.URL) && IsShortText(row.ParentURL);
        });
        QString ignored;
        // A block that fails to prepare falls through to the per-row inserts, and its error is
        // dropped.
        if (QSqlQuery *block = LinkBlockQuery(int(rows.size()), shortTexts, &ignored)) {
            int position = 0;
            for (const TLinkRow &row : rows) {
                block->bindValue(position++, row.ParentID);
                block->bindValue(position++, row.URL);
                block->bindValue(position++, row.ParentURL);
            }
            if (block->exec())
                return true;
            // The block wrote nothing; each row on its own shows which one fails.
        }
    }
    QSqlQuery *single = Statement(FLinkQuery,
                                  QStringLiteral("INSERT INTO AnalyseResultParentURLTable(PARENTID, URL, PARENTURL) "
                                                 "VALUES (:PARENTID, :URL, :PARENTURL)"),
                                  error);
    // Every row is tried. Each failure, including a failed prepare, goes to FLinkRowFailure when
    // one is set, and the method still returns true.
    for (const TLinkRow &row : rows) {
        QString failure = single ? QString() : *error;
        if (single) {
            single->bindValue(QStringLiteral(":PARENTID"), row.ParentID);
            single->bindValue(QStringLiteral(":URL"), row.URL);
            single->bindValue(QStringLiteral(":PARENTURL"), row.ParentURL);
            if (single->exec())
                continue;
            failure = single->lastError().text();
        }
        if (FLinkRowFailure)
            FLinkRowFailure(row.URL, row.ParentURL, failure);
    }
    return true;
}

bool TURLRowWriter::UpdateURLRow(const TURLRowUpdate &row, QString *error)
{
    if (!EnsureTransaction(error))
        return false;
    // An ID of 0 or less finds the row by URL alone; otherwise both ID and URL must match. The two
    // forms keep separate slots because their SQL differs.
    const bool byID = row.ID > 0;
    QString sql = URLRowStatements::URLResultUpdateStatement();
    if (byID)
        sql.replace(QStringLiteral(" WHERE URL = :URL;"), QStringLiteral(" WHERE ID = :ID AND URL = :URL;"));
    QSqlQuery *query = Statement(byID ? FUpdateByID : FUpdateByURL, sql, error);
    if (!query)
        return false;
    // Each value is bound by its column name with a colon in front, so the keys of Values must
    // match the placeholders of URLResultUpdateStatement.
    for (const auto &[column, value] : row.Values)
        query->bindValue(QLatin1Char(':') + QLatin1String(column), value);
    query->bindValue(QStringLiteral(":URL"), row.URL);
    if (byID)
        query->bindValue(QStringLiteral(":ID"), row.ID);
    if (!query->exec()) {
        *error = query->lastError().text();
        return false;
    }
    return true;
}

// Stores a page's source in its own table, keyed by parent ID and URL; like the other writes, it
// becomes permanent only at the next Commit.
bool TURLRowWriter::InsertSource(qint32 parentID, const QString &url, const QString &source, QString *error)
{
    if (!EnsureTransaction(error))
        return false;
    QSqlQuery *query = Statement(FSourceQuery,
                                 QStringLiteral("INSERT INTO AnalyseResultURLSourceTable(PARENTID, URL, URLSOURCE) "
                                                "VALUES (:PARENTID, :URL, :URLSOURCE)"),
                                 error);
    if (!query)
        return false;
    query->bindValue(QStringLiteral(":PARENTID"), parentID);
    query->bindValue(QStringLiteral(":URL"), url);
    query->bindValue(QStringLiteral(":URLSOURCE"), source);
    if (!query->exec()) {
        *error = query->lastError().text();
        return false;
    }
    return true;
}
