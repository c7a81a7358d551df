#include "resultdb/uURLRowWriter.h"

#include "resultdb/uProgramDatabases.h"
#include "resultdb/uURLHash.h"
#include "resultdb/uURLRowStatements.h"

#include <QSqlError>
#include <QStringList>

#include <algorithm>

namespace {

// Retained commits between two real ones.
constexpr int RetainsPerTransaction = 200;

bool IsShortText(const QString &text)
{
    // A VARCHAR of n characters holds any UTF-8 text of at most n bytes; a
    // UTF-16 unit takes at most three of them, so most texts need no converting.
    constexpr qsizetype limit = TURLRowWriter::ShortLinkTextBytes;
    return text.size() * 3 <= limit || (text.size() <= limit && text.toUtf8().size() <= limit);
}

bool IsEmptyText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString && value.toString().isEmpty();
}

// Prepared updates kept at once, one for each set of columns that got a value.
constexpr size_t MaxUpdateStatements = 64;

} // namespace

TURLRowWriter::TURLRowWriter(const QString &definitionName)
    : FConnection(std::make_unique<TDBConnection>(definitionName))
{
}

TURLRowWriter::~TURLRowWriter()
{
    if (FConnection->Database().isOpen())
        (void)WriteLinkRows();
    ResetStatements();
    if (FInTransaction && FConnection->Database().isOpen())
        FConnection->Database().commit();
}

TStatus TURLRowWriter::EnsureTransaction()
{
    if (FInTransaction)
        return TStatus();
    QSqlDatabase &db = FConnection->Database();
    if (!db.transaction())
        return TFailure{db.lastError().text()};
    FInTransaction = true;
    FRetains = 0;
    return TStatus();
}

// Statements run in the transaction they were prepared in: they are prepared
// after it began and dropped when it ends.
TResult<QSqlQuery *> TURLRowWriter::Statement(std::unique_ptr<QSqlQuery> &slot, const QString &sql)
{
    if (!slot) {
        auto query = std::make_unique<QSqlQuery>(FConnection->Database());
        if (!query->prepare(sql))
            return TFailure{query->lastError().text()};
        slot = std::move(query);
    }
    return slot.get();
}

void TURLRowWriter::ResetStatements()
{
    FURLRowQuery.reset();
    FLinkQuery.reset();
    FCommitRetain.reset();
    FUpdates.clear();
    FSourceQuery.reset();
    FLinkBlocks.clear();
}

TStatus TURLRowWriter::Commit()
{
    TStatus written = WriteLinkRows();
    if (!FInTransaction)
        return written;
    QSqlDatabase &db = FConnection->Database();
    if (++FRetains >= RetainsPerTransaction) {
        ResetStatements();
        FInTransaction = false;
        if (!db.commit())
            return TFailure{db.lastError().text()};
        return written;
    }
    const TResult<QSqlQuery *> retain = Statement(FCommitRetain, QStringLiteral("COMMIT RETAIN"));
    if (!retain.Ok())
        return TFailure{retain.Error()};
    if (!retain.Value()->exec())
        return TFailure{retain.Value()->lastError().text()};
    return written;
}

TResult<qint32> TURLRowWriter::InsertURLRow(const QString &url, const QString &linkSource)
{
    if (const TStatus transaction = EnsureTransaction(); !transaction.Ok())
        return TFailure{transaction.Error()};
    static const QString sql = URLRowStatements::AdmittedURLRowStatement();
    const TResult<QSqlQuery *> statement = Statement(FURLRowQuery, sql);
    if (!statement.Ok())
        return TFailure{statement.Error()};
    QSqlQuery *query = statement.Value();
    query->bindValue(QStringLiteral(":URL"), url);
    query->bindValue(QStringLiteral(":URLLINKSOURCE"), ProgramDatabases::StoredText(linkSource));
    query->bindValue(QStringLiteral(":URLHASH"), URLHash(url));
    if (!query->exec() || !query->next())
        return TFailure{query->lastError().text()};
    const qint32 id = query->value(0).toInt();
    query->finish();
    return id;
}

TStatus TURLRowWriter::InsertLinkRow(qint32 parentID, const QString &url, const QString &parentURL,
                                     const QString &linkSource)
{
    FPendingLinkRows.push_back({parentID, url, parentURL, linkSource});
    if (int(FPendingLinkRows.size()) >= LinkRowsPerBlock)
        return WriteLinkRows();
    return TStatus();
}

TResult<QSqlQuery *> TURLRowWriter::LinkBlockQuery(int rows, bool shortTexts)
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
        parameters << QStringLiteral("P%1 BIGINT = ?, U%1 %2 = ?, R%1 %2 = ?, S%1 %2 = ?, H%1 BIGINT = ?")
                          .arg(QString::number(i), textType);
        inserts << QStringLiteral("INSERT INTO AnalyseResultParentURLTable(PARENTID, URL, PARENTURL, LINKSOURCE, "
                                  "URLHASH) VALUES (:\"P%1\", :\"U%1\", :\"R%1\", :\"S%1\", :\"H%1\");")
                       .arg(i);
    }
    return Statement(slot,
                     QStringLiteral("EXECUTE BLOCK (") + parameters.join(QStringLiteral(", ")) +
                         QStringLiteral(") AS BEGIN ") + inserts.join(QLatin1Char(' ')) + QStringLiteral(" END"));
}

TStatus TURLRowWriter::WriteLinkRows()
{
    if (FPendingLinkRows.empty())
        return TStatus();
    std::vector<TLinkRow> rows;
    rows.swap(FPendingLinkRows);
    if (TStatus transaction = EnsureTransaction(); !transaction.Ok())
        return transaction;
    if (rows.size() > 1) {
        const bool shortTexts = std::all_of(rows.begin(), rows.end(), [](const TLinkRow &row) {
            return IsShortText(row.URL) && IsShortText(row.ParentURL) && IsShortText(row.LinkSource);
        });
        if (const TResult<QSqlQuery *> statement = LinkBlockQuery(int(rows.size()), shortTexts); statement.Ok()) {
            QSqlQuery *block = statement.Value();
            int position = 0;
            for (const TLinkRow &row : rows) {
                block->bindValue(position++, row.ParentID);
                block->bindValue(position++, row.URL);
                block->bindValue(position++, row.ParentURL);
                block->bindValue(position++, ProgramDatabases::StoredText(row.LinkSource));
                block->bindValue(position++, URLHash(row.URL));
            }
            if (block->exec())
                return TStatus();
            // The block wrote nothing; each row on its own shows which one fails.
        }
    }
    const TResult<QSqlQuery *> statement =
        Statement(FLinkQuery, QStringLiteral("INSERT INTO AnalyseResultParentURLTable(PARENTID, URL, PARENTURL, "
                                             "LINKSOURCE, URLHASH) VALUES (:PARENTID, :URL, :PARENTURL, "
                                             ":LINKSOURCE, :URLHASH)"));
    QSqlQuery *single = statement.ValueOr(nullptr);
    for (const TLinkRow &row : rows) {
        QString failure = statement.Error();
        if (single) {
            single->bindValue(QStringLiteral(":PARENTID"), row.ParentID);
            single->bindValue(QStringLiteral(":URL"), row.URL);
            single->bindValue(QStringLiteral(":PARENTURL"), row.ParentURL);
            single->bindValue(QStringLiteral(":LINKSOURCE"), ProgramDatabases::StoredText(row.LinkSource));
            single->bindValue(QStringLiteral(":URLHASH"), URLHash(row.URL));
            if (single->exec())
                continue;
            failure = single->lastError().text();
        }
        if (FLinkRowFailure)
            FLinkRowFailure(row.URL, row.ParentURL, failure);
    }
    return TStatus();
}

TStatus TURLRowWriter::UpdateURLRow(const TURLRowUpdate &row)
{
    if (TStatus transaction = EnsureTransaction(); !transaction.Ok())
        return transaction;
    // A URL's row is written with empty texts when the URL is admitted and
    // updated once, when the URL is finished: an empty text left out of the
    // update leaves the same empty text, and a blob that is not written costs
    // nothing. So the statement names the columns that get a value.
    QStringList assignments;
    for (const auto &[column, value] : row.Values)
        if (!IsEmptyText(value))
            assignments << QLatin1String(column) + QStringLiteral(" = :") + QLatin1String(column);
    if (assignments.isEmpty())
        return TStatus();
    const bool byID = row.ID > 0;
    // The ID is the row's own key, handed back when the row was written.
    const QString sql = QStringLiteral("UPDATE AnalyseResultURLTable SET ") + assignments.join(QStringLiteral(", ")) +
                        (byID ? QStringLiteral(" WHERE ID = :ID;")
                              : QStringLiteral(" WHERE URLHASH = :URLHASH AND URL = :URL;"));
    if (FUpdates.size() >= MaxUpdateStatements && !FUpdates.contains(sql))
        FUpdates.clear();
    const TResult<QSqlQuery *> statement = Statement(FUpdates[sql], sql);
    if (!statement.Ok()) {
        FUpdates.erase(sql);
        return TFailure{statement.Error()};
    }
    QSqlQuery *query = statement.Value();
    for (const auto &[column, value] : row.Values)
        if (!IsEmptyText(value))
            query->bindValue(QLatin1Char(':') + QLatin1String(column), value);
    if (byID)
        query->bindValue(QStringLiteral(":ID"), row.ID);
    else {
        query->bindValue(QStringLiteral(":URLHASH"), URLHash(row.URL));
        query->bindValue(QStringLiteral(":URL"), row.URL);
    }
    if (!query->exec())
        return TFailure{query->lastError().text()};
    return TStatus();
}

TStatus TURLRowWriter::InsertSource(qint32 parentID, const QString &url, const QString &source)
{
    if (TStatus transaction = EnsureTransaction(); !transaction.Ok())
        return transaction;
    const TResult<QSqlQuery *> statement =
        Statement(FSourceQuery, QStringLiteral("INSERT INTO AnalyseResultURLSourceTable(PARENTID, URL, URLSOURCE) "
                                               "VALUES (:PARENTID, :URL, :URLSOURCE)"));
    if (!statement.Ok())
        return TFailure{statement.Error()};
    QSqlQuery *query = statement.Value();
    query->bindValue(QStringLiteral(":PARENTID"), parentID);
    query->bindValue(QStringLiteral(":URL"), url);
    query->bindValue(QStringLiteral(":URLSOURCE"), source);
    if (!query->exec())
        return TFailure{query->lastError().text()};
    return TStatus();
}
