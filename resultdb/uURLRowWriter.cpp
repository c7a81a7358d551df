#include "uURLRowWriter.h"

#include "uURLRowStatements.h"

#include <QSqlError>

namespace {

// A retained transaction keeps its first snapshot, which holds back the
// engine's clean-up of old record versions: it is committed for real now and then.
constexpr int RetainsPerTransaction = 500;

std::unique_ptr<QSqlQuery> Prepare(QSqlDatabase &db, const QString &sql, QString *error)
{
    auto query = std::make_unique<QSqlQuery>(db);
    if (!query->prepare(sql)) {
        if (error)
            *error = query->lastError().text();
        return nullptr;
    }
    return query;
}

} // namespace

TURLRowWriter::TURLRowWriter(const QString &definitionName)
    : FInsertConnection(std::make_unique<TDBConnection>(definitionName)),
      FUpdateConnection(std::make_unique<TDBConnection>(definitionName))
{
}

TURLRowWriter::~TURLRowWriter()
{
    QString ignored;
    if (FCommitRetain)
        CommitLinkRows(&ignored);
    ResetInsertStatements();
    FUpdateByID.reset();
    FUpdateByURL.reset();
    FSourceQuery.reset();
    if (FInsertConnection->Database().isOpen())
        FInsertConnection->Database().commit();
}

bool TURLRowWriter::EnsureInsertTransaction(QString *error)
{
    if (FCommitRetain)
        return true;
    QSqlDatabase &db = FInsertConnection->Database();
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    // Statements run in the transaction they were prepared in: prepare after it began.
    FURLRowQuery = Prepare(db, URLRowStatements::NewURLRowStatement(true), error);
    FLinkQuery = Prepare(db,
                         QStringLiteral("INSERT INTO AnalyseResultParentURLTable(PARENTID, URL, PARENTURL) "
                                        "VALUES (:PARENTID, :URL, :PARENTURL)"),
                         error);
    FCommitRetain = Prepare(db, QStringLiteral("COMMIT RETAIN"), error);
    FRetains = 0;
    if (!FURLRowQuery || !FLinkQuery || !FCommitRetain) {
        ResetInsertStatements();
        db.rollback();
        return false;
    }
    return true;
}

void TURLRowWriter::ResetInsertStatements()
{
    FURLRowQuery.reset();
    FLinkQuery.reset();
    FCommitRetain.reset();
    FSourceQuery.reset();
    FLinkBlocks.clear();
}

bool TURLRowWriter::CommitRetaining(QString *error)
{
    if (!FCommitRetain)
        return true;
    if (++FRetains >= RetainsPerTransaction) {
        // A real commit ends the transaction the statements belong to: the
        // gathered link rows are written first.
        const bool written = WriteLinkRows(error);
        ResetInsertStatements();
        if (!FInsertConnection->Database().commit()) {
            *error = FInsertConnection->Database().lastError().text();
            return false;
        }
        return written;
    }
    if (!FCommitRetain->exec()) {
        *error = FCommitRetain->lastError().text();
        return false;
    }
    return true;
}

qint32 TURLRowWriter::InsertURLRow(const QString &url, const QString &linkSource, QString *error)
{
    if (!EnsureInsertTransaction(error))
        return -1;
    URLRowStatements::BindNewURLRow(*FURLRowQuery, url, linkSource, 0);
    if (!FURLRowQuery->exec() || !FURLRowQuery->next()) {
        *error = FURLRowQuery->lastError().text();
        return -1;
    }
    const qint32 id = FURLRowQuery->value(0).toInt();
    FURLRowQuery->finish();
    return CommitRetaining(error) ? id : -1;
}

bool TURLRowWriter::InsertLinkRow(qint32 parentID, const QString &url, const QString &parentURL, QString *error)
{
    if (!EnsureInsertTransaction(error))
        return false;
    FPendingLinkRows.push_back({parentID, url, parentURL});
    if (int(FPendingLinkRows.size()) >= LinkRowsPerBlock)
        return WriteLinkRows(error);
    return true;
}

QSqlQuery *TURLRowWriter::LinkBlockQuery(int rows, QString *error)
{
    std::unique_ptr<QSqlQuery> &query = FLinkBlocks[rows];
    if (!query) {
        // The block's own variables are written :"P0" so that the driver's
        // placeholder scan, which looks for a colon followed by a letter,
        // leaves them alone; the values come in through the "?" parameters.
        QStringList parameters, inserts;
        for (int i = 0; i < rows; ++i) {
            parameters << QStringLiteral("P%1 BIGINT = ?, U%1 BLOB SUB_TYPE TEXT = ?, R%1 BLOB SUB_TYPE TEXT = ?").arg(i);
            inserts << QStringLiteral("INSERT INTO AnalyseResultParentURLTable(PARENTID, URL, PARENTURL) "
                                      "VALUES (:\"P%1\", :\"U%1\", :\"R%1\");")
                           .arg(i);
        }
        query = Prepare(FInsertConnection->Database(),
                        QStringLiteral("EXECUTE BLOCK (") + parameters.join(QStringLiteral(", ")) +
                            QStringLiteral(") AS BEGIN ") + inserts.join(QLatin1Char(' ')) + QStringLiteral(" END"),
                        error);
    }
    return query.get();
}

bool TURLRowWriter::WriteLinkRows(QString *error)
{
    if (FPendingLinkRows.empty())
        return true;
    if (!EnsureInsertTransaction(error))
        return false;
    std::vector<TLinkRow> rows;
    rows.swap(FPendingLinkRows);
    if (rows.size() > 1) {
        QString ignored;
        if (QSqlQuery *block = LinkBlockQuery(int(rows.size()), &ignored)) {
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
    for (const TLinkRow &row : rows) {
        FLinkQuery->bindValue(QStringLiteral(":PARENTID"), row.ParentID);
        FLinkQuery->bindValue(QStringLiteral(":URL"), row.URL);
        FLinkQuery->bindValue(QStringLiteral(":PARENTURL"), row.ParentURL);
        if (!FLinkQuery->exec() && FLinkRowFailure)
            FLinkRowFailure(row.URL, row.ParentURL, FLinkQuery->lastError().text());
    }
    return true;
}

bool TURLRowWriter::CommitLinkRows(QString *error)
{
    const bool written = WriteLinkRows(error);
    return CommitRetaining(error) && written;
}

QSqlQuery *TURLRowWriter::UpdateQuery(bool byID, QString *error)
{
    std::unique_ptr<QSqlQuery> &query = byID ? FUpdateByID : FUpdateByURL;
    if (!query) {
        QString sql = URLRowStatements::URLResultUpdateStatement();
        if (byID)
            sql.replace(QStringLiteral(" WHERE URL = :URL;"), QStringLiteral(" WHERE ID = :ID AND URL = :URL;"));
        query = Prepare(FUpdateConnection->Database(), sql, error);
    }
    return query.get();
}

bool TURLRowWriter::InsertSource(qint32 parentID, const QString &url, const QString &source, QString *error)
{
    if (!EnsureInsertTransaction(error))
        return false;
    if (!FSourceQuery)
        FSourceQuery = Prepare(FInsertConnection->Database(),
                               QStringLiteral("INSERT INTO AnalyseResultURLSourceTable(PARENTID, URL, URLSOURCE) "
                                              "VALUES (:PARENTID, :URL, :URLSOURCE)"),
                               error);
    if (!FSourceQuery)
        return false;
    FSourceQuery->bindValue(QStringLiteral(":PARENTID"), parentID);
    FSourceQuery->bindValue(QStringLiteral(":URL"), url);
    FSourceQuery->bindValue(QStringLiteral(":URLSOURCE"), source);
    if (!FSourceQuery->exec()) {
        *error = FSourceQuery->lastError().text();
        return false;
    }
    return true;
}
