#pragma once
// The statements a URL worker runs against the result database, prepared once
// per worker and run many times.
//
// Two connections, because they need different transactions: new URL rows and
// link rows are written in one long transaction that is committed with
// "COMMIT RETAIN" after every new URL (so any worker that gets the URL next
// finds its row) and at the end of every page, together with the page source;
// the row update runs in a transaction of its own, so that it sees rows other
// workers committed a moment ago.
//
// Link rows are gathered and written up to LinkRowsPerBlock at a time by one
// EXECUTE BLOCK: the database driver pays a fixed price per statement it runs,
// and a page has dozens of links.

#include "uConnectionDefinitions.h"

#include <QSqlQuery>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class TURLRowWriter
{
public:
    // Throws EDatabaseError when a connection cannot be opened.
    explicit TURLRowWriter(const QString &definitionName);
    ~TURLRowWriter();

    // The new URL's row ("... returning ID;"), committed at once; -1 on failure.
    qint32 InsertURLRow(const QString &url, const QString &linkSource, QString *error);
    // Gathers a link row; written when enough have gathered or at CommitLinkRows.
    // Rows that fail when written are reported to the link row failure handler.
    bool InsertLinkRow(qint32 parentID, const QString &url, const QString &parentURL, QString *error);
    using TLinkRowFailure = std::function<void(const QString &url, const QString &parentURL, const QString &error)>;
    void SetLinkRowFailureHandler(TLinkRowFailure handler) { FLinkRowFailure = std::move(handler); }
    // Writes the gathered link rows and makes them permanent.
    bool CommitLinkRows(QString *error);
    // The prepared update of a finished URL's row; the caller binds and runs it.
    // byID: found by ID and URL (indexed) instead of URL alone.
    QSqlQuery *UpdateQuery(bool byID, QString *error);
    // The page source; made permanent with the link rows (CommitLinkRows).
    bool InsertSource(qint32 parentID, const QString &url, const QString &source, QString *error);

    static constexpr int LinkRowsPerBlock = 32;

private:
    struct TLinkRow {
        qint32 ParentID;
        QString URL, ParentURL;
    };
    bool EnsureInsertTransaction(QString *error);
    // Writes the gathered link rows; false when the transaction is unusable.
    bool WriteLinkRows(QString *error);
    QSqlQuery *LinkBlockQuery(int rows, QString *error);
    void ResetInsertStatements();
    bool CommitRetaining(QString *error);

    std::unique_ptr<TDBConnection> FInsertConnection;
    std::unique_ptr<TDBConnection> FUpdateConnection;
    std::unique_ptr<QSqlQuery> FURLRowQuery, FLinkQuery, FCommitRetain;
    std::unique_ptr<QSqlQuery> FUpdateByID, FUpdateByURL, FSourceQuery;
    std::map<int, std::unique_ptr<QSqlQuery>> FLinkBlocks; // by number of rows
    std::vector<TLinkRow> FPendingLinkRows;
    TLinkRowFailure FLinkRowFailure;
    int FRetains = 0;
};
