#pragma once
// A connection of its own through the Firebird client API, for the statements
// a crawl runs thousands of times (uURLRowWriter). Qt's driver closes a cursor
// before every execution, even one that never opened, and the engine answers
// that with an error whose text it reads from its message file; it also passes
// every text as a blob of its own (create, write, close). Here a statement runs
// with one call, and a text goes as a VARCHAR value that the engine turns into
// the column's blob itself; only a text longer than a VARCHAR can hold goes as
// a blob.
//
// Use an attachment and its statements on one thread only.

#include "routines/uErrors.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <ibase.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// The text of a failed call's status.
QString FirebirdStatusText(const ISC_STATUS *status);

// The parameters of an attachment: each item's key, then its value (at most
// 255 bytes).
QByteArray FirebirdDPB(std::initializer_list<std::pair<char, QByteArray>> items);

class TFirebirdAttachment
{
public:
    // Throws EDatabaseError (naming the file) when it cannot be opened.
    // Its texts are UTF-8.
    TFirebirdAttachment(const QString &path, const QString &userName, const QString &password);
    // Rolls back what was not committed.
    ~TFirebirdAttachment();
    TFirebirdAttachment(const TFirebirdAttachment &) = delete;
    TFirebirdAttachment &operator=(const TFirebirdAttachment &) = delete;

    // A transaction as Qt's driver starts one: snapshot, read-write, waiting.
    TStatus Begin();
    // Commits and ends the transaction; its statements must be prepared anew.
    TStatus Commit();
    // Commits and goes on in the same transaction with the same statements.
    TStatus CommitRetaining();
    void Rollback();
    bool InTransaction() const { return FTransaction != 0; }

    isc_db_handle *Database() { return &FDatabase; }
    isc_tr_handle *Transaction() { return &FTransaction; }

private:
    QString FPath;
    isc_db_handle FDatabase = 0;
    isc_tr_handle FTransaction = 0;
};

class TFirebirdStatement
{
public:
    explicit TFirebirdStatement(TFirebirdAttachment &attachment);
    ~TFirebirdStatement();
    TFirebirdStatement(const TFirebirdStatement &) = delete;
    TFirebirdStatement &operator=(const TFirebirdStatement &) = delete;

    // Prepares `sql` with "?" parameters in the attachment's transaction, which
    // must be running.
    TStatus Prepare(const QString &sql);
    int ParameterCount() const;
    // The value of parameter `index` (from 0) for the next Execute: an integer,
    // a bool, a double, a QDateTime or a text. Null are an invalid QVariant, a
    // null QString and a null QDateTime, as Qt's driver takes them.
    void Bind(int index, const QVariant &value);
    // Runs the statement with the bound values. A statement that hands back one
    // row ("RETURNING", an EXECUTE BLOCK's RETURNS) keeps it for Returned.
    TStatus Execute();
    // Column `column` of the returned row as an integer; null as 0.
    qint64 Returned(int column) const;

    // The longest text in bytes (UTF-8) that goes as a VARCHAR value.
    static constexpr int MaxVarcharBytes = 32765;

private:
    struct TParameter {
        QByteArray Data;        // the value as the engine reads it
        short Null = 0;         // -1 for NULL
        short DescribedType = 0; // the type the statement expects, without the null flag
        QString Text;           // a text that goes as a blob
        bool TextAsBlob = false;
    };
    TStatus WriteBlob(TParameter &parameter);
    QString Failure(const char *what) const;

    TFirebirdAttachment &FAttachment;
    isc_stmt_handle FStatement = 0;
    std::unique_ptr<char[]> FInArea, FOutArea;
    XSQLDA *FIn = nullptr, *FOut = nullptr;
    std::vector<TParameter> FParameters;
    std::vector<qint64> FReturned;
    std::vector<short> FReturnedNull;
    int FStatementType = 0;
    ISC_STATUS_ARRAY FStatus = {};
};
