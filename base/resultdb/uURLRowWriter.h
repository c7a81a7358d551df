#pragma once
// The statements that write a crawl's URL rows, link rows and page sources,
// prepared once and run many times on one connection by one thread.
//
// Everything runs in one transaction, so the update of a URL's row finds the
// row however recently it was inserted. Commit() makes what was written
// permanent ("COMMIT RETAIN", which keeps the prepared statements); now and then
// it commits for real, because a retained transaction keeps its first snapshot
// and that holds back the engine's clean-up of old record versions.
//
// Link rows are gathered and written up to LinkRowsPerBlock at a time by one
// EXECUTE BLOCK: the engine pays a fixed price per statement it runs, and a
// page has dozens of links.
//
// The statements go through the Firebird client API (uFirebirdClient.h), on a
// connection of the writer's own: texts travel as VARCHAR values where they fit.

#include "routines/uErrors.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class TFirebirdAttachment;
class TFirebirdStatement;

// The values of a finished URL's row, by column name.
struct TURLRowUpdate
{
    qint32 ID = -1; // the row's ID when the crawl knows it, else -1
    QString URL;
    std::vector<std::pair<const char *, QVariant>> Values;
};

class TURLRowWriter
{
public:
    // Throws EDatabaseError when the connection cannot be opened.
    explicit TURLRowWriter(const QString &definitionName);
    // Commits what was written.
    ~TURLRowWriter();

    // The ID of the new URL's row ("... returning ID;").
    TResult<qint32> InsertURLRow(const QString &url, const QString &linkSource);
    // Gathers a link row; written when enough have gathered, at WriteLinkRows or Commit.
    // Rows that fail when written are reported to the link row failure handler.
    // linkSource is the tag of the linking page through which the link was found.
    TStatus InsertLinkRow(qint32 parentID, const QString &url, const QString &parentURL,
                          const QString &linkSource = QString());
    using TLinkRowFailure = std::function<void(const QString &url, const QString &parentURL, const QString &error)>;
    void SetLinkRowFailureHandler(TLinkRowFailure handler) { FLinkRowFailure = std::move(handler); }
    // Writes the gathered link rows; fails when the transaction is unusable.
    TStatus WriteLinkRows();
    // The update of a finished URL's row (the columns of the row's values), found
    // by its ID when the crawl knows it (an indexed key; the URL text alone
    // means reading every row), else by its URL.
    TStatus UpdateURLRow(const TURLRowUpdate &row);
    // The page source.
    TStatus InsertSource(qint32 parentID, const QString &url, const QString &source);
    // Writes the gathered link rows and makes everything written permanent.
    TStatus Commit();

    static constexpr int LinkRowsPerBlock = 32;
    // Link texts of at most this many UTF-8 bytes go to the engine as VARCHAR
    // and become the columns' blobs there; longer ones go as blobs.
    static constexpr int ShortLinkTextBytes = 256;

private:
    struct TLinkRow {
        qint32 ParentID;
        QString URL, ParentURL, LinkSource;
    };
    using TStatement = TFirebirdStatement;
    TStatus EnsureTransaction();
    TResult<TStatement *> LinkBlockQuery(int rows, bool shortTexts);
    TResult<TStatement *> Statement(std::unique_ptr<TStatement> &slot, const QString &sql);

    std::unique_ptr<TFirebirdAttachment> FConnection;
    // Statements live as long as the connection; each runs in the transaction
    // running when it runs.
    std::unique_ptr<TStatement> FURLRowQuery, FLinkQuery, FSourceQuery;
    std::unordered_map<QString, std::unique_ptr<TStatement>> FUpdates; // by statement
    std::map<std::pair<int, bool>, std::unique_ptr<TStatement>> FLinkBlocks; // by rows and short texts
    std::vector<TLinkRow> FPendingLinkRows;
    TLinkRowFailure FLinkRowFailure;
    int FRetains = 0;
};
