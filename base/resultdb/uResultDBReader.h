#pragma once
// Reads a result database: the one way windows, reports, tools, the command
// line and the tests look into a crawl's file. The reader opens a connection of
// its own (never creating, never writing), so it may read a file while a crawl
// writes to it. A reader belongs to the thread that made it.
//
// Rows come back as column name -> value. Every query takes its values as
// named parameters; a failing query throws EDatabaseError with the database's
// message, so a caller shows one error and stops.
//
// Lookups by URL use the indexed URLHASH column (uURLHash.h) when the file has
// it, and read the whole table otherwise (files written before it existed):
// both answer the same.
//
// Values are kept as plain copies: the database driver hands a text blob over
// in a buffer of tens of kilobytes, which a list of thousands of rows would
// otherwise keep. Text blob columns named in the lookups that read many rows
// come in two halves (see SplitText), so that a short text arrives with its row
// instead of as a blob of its own, which the driver reads with several calls.

#include "resultdb/uProgramDatabases.h"

#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class TDBConnection;

class TResultDBReader
{
public:
    using TRow = QVariantMap;

    // Throws EDatabaseError when the file does not exist or cannot be opened.
    explicit TResultDBReader(const QString &fileName,
                             const QString &password = QString::fromLatin1(DefaultDatabasePassword));
    ~TResultDBReader();
    TResultDBReader(const TResultDBReader &) = delete;
    TResultDBReader &operator=(const TResultDBReader &) = delete;

    const QString &FileName() const { return FFileName; }
    QSqlDatabase &Database();

    // --- General queries (named parameters ":NAME" -> value). ---
    std::vector<TRow> Rows(const QString &sql, const QVariantMap &params = {});
    // The first column of the first row; an invalid QVariant when there is no row.
    QVariant Scalar(const QString &sql, const QVariantMap &params = {});
    // Runs the query and hands each row to `each` as it is read, without
    // keeping rows: for exports and other walks over big tables. `each`
    // returns false to stop early.
    void ForEachRow(const QString &sql, const QVariantMap &params, const std::function<bool(const QSqlQuery &)> &each);

    // --- What the file holds. ---
    bool HasTable(const QString &table);
    // True when the URL tables of the file carry URLHASH (files written since it exists).
    bool HasURLIndex();
    // True when the link rows have their URLHASH index, which a crawl builds
    // only when it stops: the file of a crawl that never stopped lacks it, and
    // a lookup by URL in its link rows reads the whole table.
    bool HasLinkURLIndex();
    // True when the table has the column (upper case); files written before a
    // column was added lack it.
    bool HasColumn(const QString &table, const QString &column);

    // --- The crawl's rows. `columns` names the columns wanted (upper case, as
    // in the schema); empty means every column. Blobs are read only when named,
    // so a list that needs a few values should name them. ---

    // AnalyseResultURLTable by ID, or by URL text.
    std::optional<TRow> URLRow(qint64 id, const QStringList &columns = {});
    std::optional<TRow> URLRowByURL(const QString &url, const QStringList &columns = {});
    // Rows of AnalyseResultURLTable for many URLs at once, by URL text; a URL
    // without a row is absent from the result.
    std::unordered_map<QString, TRow> URLRowsByURL(const QStringList &urls, const QStringList &columns = {});
    qint64 URLRowCount();
    // The URLs of the rows whose MIME type is mimeType, letter case ignored, in
    // the order they were written (the image download asks for its types).
    QStringList URLsByMIMEType(const QString &mimeType);
    // Every row of AnalyseResultURLTable with the named columns, read one at a
    // time; the query's values come in the order of `columns`. `each` returns
    // false to stop early. With textLength above 0, text columns come as at
    // most that many characters, read with the row instead of as a blob of
    // their own each: many times faster for a list that shows the beginnings.
    // A textLength above MaxTextLength counts as MaxTextLength.
    static constexpr int MaxTextLength = 8000;
    void ForEachURLRow(const QStringList &columns, const std::function<bool(const QSqlQuery &)> &each,
                       int textLength = 0);
    // For each URL row (by ID), how many link rows name its URL: the pages
    // that refer to it, repeats on one page counted. Rows nothing refers to
    // are absent. Files with URLHASH are counted by the hash alone (a 64-bit
    // key, so two URLs sharing one is not a practical concern); older files by
    // the link texts, read once.
    std::unordered_map<qint64, qint64> ReferringLinkCounts();
    // Pages read as HTML (a title length other than -1) without a description
    // and without keywords: the tag's length is -1 (no tag) or 0 (an empty
    // one). Counted from the rows in one walk, so that files whose stored
    // counters missed the pages without a tag count them too.
    struct TPagesWithoutTags
    {
        qint64 Description = 0, Keywords = 0;
    };
    TPagesWithoutTags PagesWithoutTagCounts();
    // The same counts by the URLHASH of the linked URL (URLHash() of its text
    // in files without the column), from one pass over the link rows.
    std::unordered_map<qint64, qint64> ReferringLinkCountsByHash();

    // The stored page source of the URL whose row has `urlRowID`, or of `url`;
    // empty when none was stored.
    QString PageSource(qint64 urlRowID);
    QString PageSourceByURL(const QString &url);

    // Link rows (AnalyseResultParentURLTable) whose linked URL is `url`: the
    // pages that link to it, in the order they were written.
    std::vector<TRow> LinkRowsTo(const QString &url, const QStringList &columns = {});
    // The IDs of those link rows, in the same order: a list of any length is
    // known at once, and its rows are read as they are shown.
    std::vector<qint64> LinkRowIDsTo(const QString &url);
    // The link rows of `linkIDs`, in that order (a row gone since is left
    // out), each with its PARENTURL and `linkColumns`, and the row of the
    // linking page with `pageColumns` (none when the page has no row). The
    // page's row is the one PARENTID names when it holds that page, else the
    // one found by the page's text (files of other versions).
    struct TReferringPage
    {
        TRow Link;
        std::optional<TRow> Page;
    };
    std::vector<TReferringPage> ReferringPages(const std::vector<qint64> &linkIDs, const QStringList &linkColumns,
                                               const QStringList &pageColumns);
    // The same for every link row whose linked URL is `url`, in the order they
    // were written, read by one statement.
    std::vector<TReferringPage> ReferringPagesTo(const QString &url, const QStringList &linkColumns,
                                                 const QStringList &pageColumns);

    // The domain row (the first one), the settings row and the first
    // statistics row of the crawl whose start URL is `analyseURL`.
    std::optional<TRow> DomainRow(const QStringList &columns = {});
    std::optional<TRow> SettingsRow(const QString &analyseURL);
    std::optional<TRow> StatisticsRow(const QString &analyseURL);

    // --- Reading text blobs fast. ---
    // A text of at most this many bytes is read as VARCHAR with its row.
    static constexpr int ShortTextBytes = 1000;
    // The text blob columns of the table (upper case names).
    const QSet<QString> &TextBlobColumns(const QString &table);
    // The select items of `expression` named `name`: for a text blob two
    // columns, "name$S" (the text when it is short, else NULL) and "name$L"
    // (the blob when it is long, else NULL); "expression AS name" otherwise.
    static QString SplitText(const QString &expression, const QString &name);
    // The value of a text read as SplitText's two columns, the first at `index`.
    static QVariant JoinedText(const QSqlQuery &query, int index);
    // The row of the query's current record by column name, the halves of
    // split texts joined, every value a plain copy.
    static TRow RowOf(const QSqlQuery &query);
    // A copy of the value that holds no more memory than its content.
    static QVariant PlainValue(const QVariant &value);

private:
    std::unique_ptr<QSqlQuery> Prepared(const QString &sql);
    void Execute(QSqlQuery &query, const QVariantMap &params);
    static QString ColumnList(const QStringList &columns);
    // ColumnList with the text blobs of `table` split (SplitText); "*" stays "*".
    QString SplitColumnList(const QString &table, const QStringList &columns, const QString &prefix = QString());
    std::optional<TRow> FirstRow(const QString &sql, const QVariantMap &params);
    // ReferringPages: the statement up to its WHERE, one row's page and link
    // row ID, and the pages whose row PARENTID does not name, found by their text.
    QString ReferringPagesSelect(const QStringList &linkColumns, const QStringList &pageColumns);
    TReferringPage ReferringPageOf(const QSqlQuery &query, qint64 &linkID);
    void LookUpReferringPages(std::vector<TReferringPage> &pages, const QStringList &pageColumns);
    std::vector<TRow> ReadRows(QSqlQuery &query);

    QString FFileName;
    std::unique_ptr<TDBConnection> FConnection;
    std::optional<bool> FHasURLIndex;
    std::optional<bool> FHasLinkURLIndex;
    std::unordered_map<QString, bool> FHasColumn; // by "TABLE.COLUMN"
    std::unordered_map<QString, QSet<QString>> FTextBlobColumns; // by table, upper case
};
