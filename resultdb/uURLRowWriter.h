#pragma once
// The statements a URL worker runs against the result database, prepared once
// per worker and run many times.
//
// Two connections, because they need different transactions: new URL rows and
// link rows are written in one long transaction that is committed with
// "COMMIT RETAIN" after every new URL (so any worker that gets the URL next
// finds its row) and at the end of every page; the row update and the page
// source run in a transaction of their own per statement, so that the update
// sees rows other workers committed a moment ago.

#include "uConnectionDefinitions.h"

#include <QSqlQuery>
#include <QString>

#include <memory>

class TURLRowWriter
{
public:
    // Throws EDatabaseError when a connection cannot be opened.
    explicit TURLRowWriter(const QString &definitionName);
    ~TURLRowWriter();

    // The new URL's row ("... returning ID;"), committed at once; -1 on failure.
    qint32 InsertURLRow(const QString &url, const QString &linkSource, QString *error);
    bool InsertLinkRow(qint32 parentID, const QString &url, const QString &parentURL, QString *error);
    // Makes the link rows written so far permanent.
    bool CommitLinkRows(QString *error);
    // The prepared update of a finished URL's row; the caller binds and runs it.
    // byID: found by ID and URL (indexed) instead of URL alone.
    QSqlQuery *UpdateQuery(bool byID, QString *error);
    bool InsertSource(qint32 parentID, const QString &url, const QString &source, QString *error);

private:
    bool EnsureInsertTransaction(QString *error);
    bool CommitRetaining(QString *error);

    std::unique_ptr<TDBConnection> FInsertConnection;
    std::unique_ptr<TDBConnection> FUpdateConnection;
    std::unique_ptr<QSqlQuery> FURLRowQuery, FLinkQuery, FCommitRetain;
    std::unique_ptr<QSqlQuery> FUpdateByID, FUpdateByURL, FSourceQuery;
    int FRetains = 0;
};
