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
        CommitRetaining(&ignored);
    FURLRowQuery.reset();
    FLinkQuery.reset();
    FCommitRetain.reset();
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
        FURLRowQuery.reset();
        FLinkQuery.reset();
        FCommitRetain.reset();
        db.rollback();
        return false;
    }
    return true;
}

bool TURLRowWriter::CommitRetaining(QString *error)
{
    if (!FCommitRetain)
        return true;
    if (++FRetains >= RetainsPerTransaction) {
        FURLRowQuery.reset();
        FLinkQuery.reset();
        FCommitRetain.reset();
        if (!FInsertConnection->Database().commit()) {
            *error = FInsertConnection->Database().lastError().text();
            return false;
        }
        return true;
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
    FLinkQuery->bindValue(QStringLiteral(":PARENTID"), parentID);
    FLinkQuery->bindValue(QStringLiteral(":URL"), url);
    FLinkQuery->bindValue(QStringLiteral(":PARENTURL"), parentURL);
    if (!FLinkQuery->exec()) {
        *error = FLinkQuery->lastError().text();
        return false;
    }
    return true;
}

bool TURLRowWriter::CommitLinkRows(QString *error)
{
    return CommitRetaining(error);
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
    if (!FSourceQuery)
        FSourceQuery = Prepare(FUpdateConnection->Database(),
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
