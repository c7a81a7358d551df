/*
 * Writes a crawl's URL rows, link rows and source rows through one Firebird attachment and keeps a
 * prepared statement for each statement text, for reuse. Each write first opens a transaction if
 * none is open. Commit writes the buffered link rows and then does a retaining commit, with a full
 * commit on every RetainsPerTransaction-th call. Link rows wait in a buffer and go out as one
 * EXECUTE BLOCK; if that fails they are inserted one at a time, and the failures go to
 * FLinkRowFailure without ending the write. The destructor writes what is pending and commits.
 */
#include "resultdb/uURLRowWriter.h"

#include "resultdb/uConnectionDefinitions.h"
#include "resultdb/uFirebirdClient.h"
#include "resultdb/uProgramDatabases.h"
#include "resultdb/uURLHash.h"
#include "resultdb/uURLRowStatements.h"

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
    // With the limit as L, a text of at most L/3 UTF-16 units passes without converting. A text of
    // at most L units is converted and its UTF-8 bytes are counted. A text of more than L units
    // always fails, since each unit takes at least one byte.
    return text.size() * 3 <= limit || (text.size() <= limit && text.toUtf8().size() <= limit);
}

bool IsEmptyText(const QVariant &value)
{
    // Only an empty string counts; a null variant or a numeric 0 is still written.
    return value.typeId() == QMetaType::QString && value.toString().isEmpty();
}

// Prepared updates kept at once, one for each set of columns that got a value.
constexpr size_t MaxUpdateStatements = 64;

} // namespace

TURLRowWriter::TURLRowWriter(const QString &definitionName)
{
    const TConnectionDefinition definition = ConnectionDefinitions::Find(definitionName);
    FConnection = std::make_unique<TFirebirdAttachment>(definition.Database, definition.UserName, definition.Password);
}

// Writes the pending link rows, frees every prepared statement and then commits. Any failure is
// dropped, because a destructor returns nothing.
TURLRowWriter::~TURLRowWriter()
{
    (void)WriteLinkRows();
    FURLRowQuery.reset();
    FLinkQuery.reset();
    FSourceQuery.reset();
    FUpdates.clear();
    FLinkBlocks.clear();
    (void)FConnection->Commit();
}

TStatus TURLRowWriter::EnsureTransaction()
{
    if (FConnection->InTransaction())
        return TStatus();
    // FRetains counts the retaining commits of the current transaction, so it restarts at 0 with
    // each new one.
    FRetains = 0;
    return FConnection->Begin();
}

TResult<TFirebirdStatement *> TURLRowWriter::Statement(std::unique_ptr<TStatement> &slot, const QString &sql)
{
    // A statement is prepared only once per slot. After a failure the slot stays empty, so the
    // next call prepares it again.
    if (!slot) {
        auto statement = std::make_unique<TStatement>(*FConnection);
        if (TStatus prepared = statement->Prepare(sql); !prepared.Ok())
            return TFailure{prepared.Error()};
        slot = std::move(statement);
    }
    return slot.get();
}

TStatus TURLRowWriter::Commit()
{
    // Buffered link rows are written before either kind of commit, so they are part of it. Their
    // status is returned unless the commit itself fails.
    TStatus written = WriteLinkRows();
    if (!FConnection->InTransaction())
        return written;
    // For example, the first 199 calls do CommitRetaining and the 200th does a full Commit. That
    // ends the transaction, and the next write's EnsureTransaction begins a new one with the count
    // reset.
    if (++FRetains >= RetainsPerTransaction) {
        if (TStatus committed = FConnection->Commit(); !committed.Ok())
            return committed;
        return written;
    }
    if (TStatus committed = FConnection->CommitRetaining(); !committed.Ok())
        return committed;
    return written;
}

TResult<qint32> TURLRowWriter::InsertURLRow(const QString &url, const QString &linkSource)
{
    if (const TStatus transaction = EnsureTransaction(); !transaction.Ok())
        return TFailure{transaction.Error()};
    // The statement text is built once, because it depends only on the schema.
    static const QString sql = URLRowStatements::AdmittedURLRowStatement();
    const TResult<TStatement *> statement = Statement(FURLRowQuery, sql);
    if (!statement.Ok())
        return TFailure{statement.Error()};
    TStatement *query = statement.Value();
    query->Bind(0, url);
    // Parameters in order: the URL, the stored form of the link source, and the URL's hash.
    query->Bind(1, ProgramDatabases::StoredText(linkSource));
    query->Bind(2, URLHash(url));
    if (TStatus executed = query->Execute(); !executed.Ok())
        return TFailure{executed.Error()};
    // Column 0 of what the statement returns is the new row's ID, from "returning ID".
    return qint32(query->Returned(0));
}

TStatus TURLRowWriter::InsertLinkRow(qint32 parentID, const QString &url, const QString &parentURL,
                                     const QString &linkSource)
{
    // A link row only reaches the database when the buffer fills, or on Commit or destruction, so
    // the status returned here belongs to that write, not to this row.
    FPendingLinkRows.push_back({parentID, url, parentURL, linkSource});
    if (int(FPendingLinkRows.size()) >= LinkRowsPerBlock)
        return WriteLinkRows();
    return TStatus();
}

TResult<TFirebirdStatement *> TURLRowWriter::LinkBlockQuery(int rows, bool shortTexts)
{
    // Statements are kept per row count and text kind. operator[] creates an empty slot, which is
    // erased again if preparing fails.
    std::unique_ptr<TStatement> &slot = FLinkBlocks[{rows, shortTexts}];
    if (slot)
        return slot.get();
    // The values come in through the "?" parameters; the block's own variables
    // hold them for the inserts.
    const QString textType = shortTexts ? QStringLiteral("VARCHAR(%1) CHARACTER SET UTF8").arg(ShortLinkTextBytes)
                                        : QStringLiteral("BLOB SUB_TYPE TEXT");
    QStringList parameters, inserts;
    for (int i = 0; i < rows; ++i) {
        parameters << QStringLiteral("P%1 BIGINT = ?, U%1 %2 = ?, R%1 %2 = ?, S%1 %2 = ?, H%1 BIGINT = ?")
                          .arg(QString::number(i), textType);
        inserts << QStringLiteral("INSERT INTO AnalyseResultParentURLTable(PARENTID, URL, PARENTURL, LINKSOURCE, "
                                  "URLHASH) VALUES (:P%1, :U%1, :R%1, :S%1, :H%1);")
                       .arg(i);
    }
    const TResult<TStatement *> statement =
        Statement(slot, QStringLiteral("EXECUTE BLOCK (") + parameters.join(QStringLiteral(", ")) +
                            QStringLiteral(") AS BEGIN ") + inserts.join(QLatin1Char(' ')) + QStringLiteral(" END"));
    if (!statement.Ok())
        FLinkBlocks.erase({rows, shortTexts});
    return statement;
}

TStatus TURLRowWriter::WriteLinkRows()
{
    if (FPendingLinkRows.empty())
        return TStatus();
    std::vector<TLinkRow> rows;
    // The buffer is emptied before anything is written, so each buffered row is tried at most
    // once.
    rows.swap(FPendingLinkRows);
    if (TStatus transaction = EnsureTransaction(); !transaction.Ok())
        return transaction;
    if (rows.size() > 1) {
        // A single text too long for the VARCHAR makes the whole block use blob parameters.
        const bool shortTexts = std::all_of(rows.begin(), rows.end(), [](const TLinkRow &row) {
            return IsShortText(row.URL) && IsShortText(row.ParentURL) && IsShortText(row.LinkSource);
        });
        if (const TResult<TStatement *> statement = LinkBlockQuery(int(rows.size()), shortTexts); statement.Ok()) {
            TStatement *block = statement.Value();
            int position = 0;
            for (const TLinkRow &row : rows) {
                block->Bind(position++, row.ParentID);
                block->Bind(position++, row.URL);
                block->Bind(position++, row.ParentURL);
                block->Bind(position++, ProgramDatabases::StoredText(row.LinkSource));
                block->Bind(position++, URLHash(row.URL));
            }
            // If the block fails, control falls through to the row-by-row inserts below.
            if (block->Execute().Ok())
                return TStatus();
            // The block wrote nothing; each row on its own shows which one fails.
        }
    }
    const TResult<TStatement *> statement =
        Statement(FLinkQuery, QStringLiteral("INSERT INTO AnalyseResultParentURLTable(PARENTID, URL, PARENTURL, "
                                             "LINKSOURCE, URLHASH) VALUES (?, ?, ?, ?, ?)"));
    // If preparing the single insert failed, the pointer is null and each row is reported with the
    // preparing error.
    TStatement *single = statement.ValueOr(nullptr);
    for (const TLinkRow &row : rows) {
        QString failure = statement.Error();
        if (single) {
            single->Bind(0, row.ParentID);
            single->Bind(1, row.URL);
            single->Bind(2, row.ParentURL);
            single->Bind(3, ProgramDatabases::StoredText(row.LinkSource));
            single->Bind(4, URLHash(row.URL));
            const TStatus executed = single->Execute();
            if (executed.Ok())
                continue;
            failure = executed.Error();
        }
        if (FLinkRowFailure)
            FLinkRowFailure(row.URL, row.ParentURL, failure);
    }
    // The result is always success here: failures of single rows reach only the callback.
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
    // Both this loop and the binding loop below skip the same empty texts, so the parameter
    // positions line up.
    for (const auto &[column, value] : row.Values)
        if (!IsEmptyText(value))
            assignments << QLatin1String(column) + QStringLiteral(" = ?");
    if (assignments.isEmpty())
        return TStatus();
    // A positive ID finds the row by its key. Otherwise the row is found by hash and then by URL
    // text, so a hash collision cannot pick the wrong row.
    const bool byID = row.ID > 0;
    // The ID is the row's own key, handed back when the row was written.
    const QString sql = QStringLiteral("UPDATE AnalyseResultURLTable SET ") + assignments.join(QStringLiteral(", ")) +
                        (byID ? QStringLiteral(" WHERE ID = ?;") : QStringLiteral(" WHERE URLHASH = ? AND URL = ?;"));
    // At most 64 statement texts are kept. A new one beyond that drops them all, and each is
    // prepared again when next used.
    if (FUpdates.size() >= MaxUpdateStatements && !FUpdates.contains(sql))
        FUpdates.clear();
    const TResult<TStatement *> statement = Statement(FUpdates[sql], sql);
    if (!statement.Ok()) {
        FUpdates.erase(sql);
        return TFailure{statement.Error()};
    }
    TStatement *query = statement.Value();
    int position = 0;
    for (const auto &[column, value] : row.Values)
        if (!IsEmptyText(value))
            query->Bind(position++, value);
    // After the values come the WHERE parameters: the ID alone, or the hash followed by the URL.
    if (byID) {
        query->Bind(position, row.ID);
    } else {
        query->Bind(position++, URLHash(row.URL));
        query->Bind(position, row.URL);
    }
    return query->Execute();
}

TStatus TURLRowWriter::InsertSource(qint32 parentID, const QString &url, const QString &source)
{
    if (TStatus transaction = EnsureTransaction(); !transaction.Ok())
        return transaction;
    const TResult<TStatement *> statement =
        Statement(FSourceQuery, QStringLiteral("INSERT INTO AnalyseResultURLSourceTable(PARENTID, URL, URLSOURCE) "
                                               "VALUES (?, ?, ?)"));
    if (!statement.Ok())
        return TFailure{statement.Error()};
    TStatement *query = statement.Value();
    query->Bind(0, parentID);
    query->Bind(1, url);
    // The source text is bound as given, unlike link sources, which pass through StoredText.
    query->Bind(2, source);
    return query->Execute();
}
