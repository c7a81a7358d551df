/*
 * Talks to the Firebird engine through its C client API. TFirebirdAttachment holds one database
 * handle and at most one transaction, which Begin starts and Commit or Rollback ends;
 * TFirebirdStatement passes that transaction to its prepare and execute calls, so a caller
 * attaches, calls Begin, then Prepare, Bind for each parameter and Execute, then commits.
 * Parameters are marshalled from QVariant into XSQLDA buffers owned by the statement, text over
 * MaxVarcharBytes goes in as a blob written just before execution, and the values a procedure
 * returns are read back as 64-bit integers.
 */
#include "resultdb/uFirebirdClient.h"

#include "resultdb/uFirebirdEmbedded.h"

#include <QDateTime>
#include <QFile>

#include <cstring>

namespace {

// The engine's number of the UTF-8 character set, the attachment's own.
constexpr short CharsetUTF8 = 4;
// Blob segments are written up to this many bytes at a time.
constexpr int BlobSegmentBytes = 32 * 1024;

bool IsNullValue(const QVariant &value)
{
    // A QString that is null, unlike an empty one, also counts as NULL: QString() binds as SQL
    // NULL, "" as empty text.
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString: return value.toString().isNull();
    case QMetaType::QByteArray: return value.toByteArray().isNull();
    case QMetaType::QDateTime: return value.toDateTime().isNull();
    default: return false;
    }
}

// Room for an XSQLDA of n variables, zeroed.
XSQLDA *AllocateSQLDA(std::unique_ptr<char[]> &area, int n)
{
    // At least one variable is reserved, so the prepare and describe calls always get a usable
    // area; they report the real count in sqld, which callers compare with sqln to see whether to
    // allocate again. Zeroing leaves every data and indicator pointer null.
    n = std::max(n, 1);
    area = std::make_unique<char[]>(XSQLDA_LENGTH(n));
    std::memset(area.get(), 0, XSQLDA_LENGTH(n));
    auto *sqlda = reinterpret_cast<XSQLDA *>(area.get());
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = short(n);
    return sqlda;
}

} // namespace

QString FirebirdStatusText(const ISC_STATUS *status)
{
    QString text;
    char buffer[1024];
    const ISC_STATUS *cursor = status;
    // fb_interpret moves cursor past each message of the status vector and returns 0 after the
    // last one; the messages are joined by semicolons.
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
        if (!text.isEmpty())
            text += QStringLiteral("; ");
        text += QString::fromUtf8(buffer);
    }
    return text;
}

QByteArray FirebirdDPB(std::initializer_list<std::pair<char, QByteArray>> items)
{
    QByteArray dpb(1, char(isc_dpb_version1));
    for (const auto &[key, value] : items) {
        dpb.append(key);
        // The length takes one byte, so each value must stay under 256 bytes; UTF8, for example,
        // goes in as the key, 4, then its four bytes.
        dpb.append(char(value.size()));
        dpb.append(value);
    }
    return dpb;
}

TFirebirdAttachment::TFirebirdAttachment(const QString &path, const QString &userName, const QString &password)
    : FPath(path)
{
    PrepareFirebirdEnvironment();
    const QByteArray dpb = FirebirdDPB({{char(isc_dpb_user_name), userName.toUtf8()},
                                        {char(isc_dpb_password), password.toUtf8()},
                                        {char(isc_dpb_lc_ctype), QByteArrayLiteral("UTF8")}});
    ISC_STATUS_ARRAY status = {};
    const QByteArray file = QFile::encodeName(path);
    if (isc_attach_database(status, 0, file.constData(), &FDatabase, short(dpb.size()), dpb.constData())) {
        FDatabase = 0;
        throw EDatabaseError(QStringLiteral("The database \"%1\" cannot be opened: %2")
                                 .arg(path, FirebirdStatusText(status))
                                 .toStdString());
    }
}

TFirebirdAttachment::~TFirebirdAttachment()
{
    // Work not committed before the attachment is destroyed is rolled back, then the database is
    // detached.
    Rollback();
    ISC_STATUS_ARRAY ignored = {};
    isc_detach_database(ignored, &FDatabase);
}

TStatus TFirebirdAttachment::Begin()
{
    // A running transaction is kept, so a second Begin joins it rather than failing.
    if (FTransaction)
        return TStatus();
    ISC_STATUS_ARRAY status = {};
    if (isc_start_transaction(status, &FTransaction, 1, &FDatabase, 0, nullptr)) {
        FTransaction = 0;
        return TFailure{FirebirdStatusText(status)};
    }
    return TStatus();
}

TStatus TFirebirdAttachment::Commit()
{
    if (!FTransaction)
        return TStatus();
    ISC_STATUS_ARRAY status = {};
    if (isc_commit_transaction(status, &FTransaction)) {
        // What cannot be committed is lost; the next Begin starts afresh.
        Rollback();
        return TFailure{FirebirdStatusText(status)};
    }
    return TStatus();
}

TStatus TFirebirdAttachment::CommitRetaining()
{
    if (!FTransaction)
        return TStatus();
    ISC_STATUS_ARRAY status = {};
    // Commit retaining keeps the transaction open, so a failure here leaves it running rather than
    // rolling back.
    if (isc_commit_retaining(status, &FTransaction))
        return TFailure{FirebirdStatusText(status)};
    return TStatus();
}

void TFirebirdAttachment::Rollback()
{
    if (!FTransaction)
        return;
    ISC_STATUS_ARRAY ignored = {};
    // The client library clears the handle when the rollback succeeds; only after a failed
    // rollback is it cleared here.
    if (isc_rollback_transaction(ignored, &FTransaction))
        FTransaction = 0; // the handle is of no use any more either way
}

TFirebirdStatement::TFirebirdStatement(TFirebirdAttachment &attachment) : FAttachment(attachment)
{
}

TFirebirdStatement::~TFirebirdStatement()
{
    if (FStatement) {
        ISC_STATUS_ARRAY ignored = {};
        isc_dsql_free_statement(ignored, &FStatement, DSQL_drop);
    }
}

QString TFirebirdStatement::Failure(const char *what) const
{
    return QStringLiteral("%1 (%2)").arg(FirebirdStatusText(FStatus), QLatin1String(what));
}

TStatus TFirebirdStatement::Prepare(const QString &sql)
{
    if (!FStatement && isc_dsql_allocate_statement(FStatus, FAttachment.Database(), &FStatement))
        return TFailure{Failure("allocate")};
    FOut = AllocateSQLDA(FOutArea, 1);
    const QByteArray text = sql.toUtf8();
    if (isc_dsql_prepare(FStatus, FAttachment.Transaction(), &FStatement, 0, text.constData(), SQL_DIALECT_V6, FOut))
        return TFailure{Failure("prepare")};
    // The first describe reserved room for one column; when the statement returns more, the area
    // is rebuilt for sqld columns and described again.
    if (FOut->sqld > FOut->sqln) {
        FOut = AllocateSQLDA(FOutArea, FOut->sqld);
        if (isc_dsql_describe(FStatus, &FStatement, SQL_DIALECT_V6, FOut))
            return TFailure{Failure("describe")};
    }
    // Every returned column is read as a 64-bit integer.
    FReturned.assign(size_t(FOut->sqld), 0);
    FReturnedNull.assign(size_t(FOut->sqld), 0);
    for (int i = 0; i < FOut->sqld; ++i) {
        XSQLVAR &var = FOut->sqlvar[i];
        var.sqltype = SQL_INT64 + 1;
        var.sqllen = sizeof(qint64);
        var.sqlscale = 0;
        // sqldata and sqlind point into FReturned and FReturnedNull, so these vectors must keep
        // their size until the next Prepare; type + 1 makes the engine fill the indicator, and the
        // engine converts each column to the integer.
        var.sqldata = reinterpret_cast<char *>(&FReturned[size_t(i)]);
        var.sqlind = &FReturnedNull[size_t(i)];
    }

    FIn = AllocateSQLDA(FInArea, 1);
    if (isc_dsql_describe_bind(FStatus, &FStatement, SQL_DIALECT_V6, FIn))
        return TFailure{Failure("describe parameters")};
    if (FIn->sqld > FIn->sqln) {
        FIn = AllocateSQLDA(FInArea, FIn->sqld);
        if (isc_dsql_describe_bind(FStatus, &FStatement, SQL_DIALECT_V6, FIn))
            return TFailure{Failure("describe parameters")};
    }
    FParameters.assign(size_t(FIn->sqld), TParameter());
    for (int i = 0; i < FIn->sqld; ++i) {
        // The described type is stored without its null flag bit; every parameter then starts as
        // NULL, so one left unbound is sent as NULL.
        FParameters[size_t(i)].DescribedType = short(FIn->sqlvar[i].sqltype & ~1);
        Bind(i, QVariant());
    }

    const char item = isc_info_sql_stmt_type;
    char info[16] = {};
    if (isc_dsql_sql_info(FStatus, &FStatement, 1, &item, sizeof info, info))
        return TFailure{Failure("statement type")};
    // The info answer holds the item byte, a two-byte little-endian length, then the value: for a
    // length of 4, the four bytes from info + 3 give the statement type. Any other first byte
    // leaves the type 0.
    FStatementType = info[0] == isc_info_sql_stmt_type ? int(isc_vax_integer(info + 3, short(isc_vax_integer(info + 1, 2)))) : 0;
    return TStatus();
}

int TFirebirdStatement::ParameterCount() const
{
    return FIn ? FIn->sqld : 0;
}

void TFirebirdStatement::Bind(int index, const QVariant &value)
{
    // index must be from 0 to ParameterCount() - 1, after a successful Prepare.
    TParameter &parameter = FParameters[size_t(index)];
    XSQLVAR &var = FIn->sqlvar[index];
    parameter.TextAsBlob = false;
    parameter.Text.clear();
    parameter.Null = 0;
    var.sqlind = &parameter.Null;
    var.sqlscale = 0;
    var.sqlsubtype = 0;
    const auto number = [&](short type, const void *data) {
        parameter.Data.resize(8);
        std::memcpy(parameter.Data.data(), data, 8);
        // Adding 1 to a type marks the variable as nullable, so the engine reads sqlind; the same
        // holds for every type set below.
        var.sqltype = short(type + 1);
        var.sqllen = 8;
    };
    if (IsNullValue(value)) {
        // Any type the engine can convert to the parameter's own will do.
        parameter.Null = -1;
        parameter.Data.fill('\0', 8);
        var.sqltype = SQL_VARYING + 1;
        var.sqllen = 0;
        var.sqlsubtype = CharsetUTF8;
        var.sqldata = parameter.Data.data();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        const qint64 v = value.toLongLong();
        number(SQL_INT64, &v);
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        number(SQL_DOUBLE, &v);
        break;
    }
    case QMetaType::QDateTime: {
        // As Qt's driver writes it: the date and time as the value holds them.
        const QDateTime dt = value.toDateTime();
        ISC_TIMESTAMP ts;
        ts.timestamp_date = ISC_DATE(QDate(1858, 11, 17).daysTo(dt.date()));
        // The engine counts the time of day in ten-thousandths of a second, hence milliseconds
        // times 10: 00:00:01.5 gives 15000.
        ts.timestamp_time = ISC_TIME(QTime(0, 0).msecsTo(dt.time()) * 10);
        number(SQL_TIMESTAMP, &ts);
        break;
    }
    default: {
        const QString text = value.toString();
        const QByteArray bytes = text.toUtf8();
        if (bytes.size() > MaxVarcharBytes) {
            // Written as a blob of its own when the statement runs.
            parameter.TextAsBlob = true;
            parameter.Text = text;
            parameter.Data.fill('\0', sizeof(ISC_QUAD));
            var.sqltype = SQL_BLOB + 1;
            var.sqllen = sizeof(ISC_QUAD);
            var.sqlsubtype = 1;
            break;
        }
        // A VARYING value is a two-byte length in the host's byte order followed by the bytes;
        // "abc" becomes 5 bytes with length 3.
        parameter.Data.resize(2 + bytes.size());
        const unsigned short length = (unsigned short)bytes.size();
        std::memcpy(parameter.Data.data(), &length, 2);
        std::memcpy(parameter.Data.data() + 2, bytes.constData(), size_t(bytes.size()));
        var.sqltype = SQL_VARYING + 1;
        var.sqllen = short(bytes.size());
        var.sqlsubtype = CharsetUTF8;
    }
    }
    // sqldata is set last because resizing Data may move its buffer; it then points into
    // FParameters, which keeps its size until the next Prepare.
    var.sqldata = parameter.Data.data();
}

TStatus TFirebirdStatement::WriteBlob(TParameter &parameter)
{
    isc_blob_handle blob = 0;
    ISC_QUAD id = {};
    if (isc_create_blob2(FStatus, FAttachment.Database(), FAttachment.Transaction(), &blob, &id, 0, nullptr))
        return TFailure{Failure("create blob")};
    const QByteArray bytes = parameter.Text.toUtf8();
    // Segments are written 32 KiB at a time: 70000 bytes go in as 32768, 32768 and 4464.
    for (qsizetype at = 0; at < bytes.size(); at += BlobSegmentBytes) {
        const auto length = (unsigned short)std::min<qsizetype>(BlobSegmentBytes, bytes.size() - at);
        if (isc_put_segment(FStatus, &blob, length, bytes.constData() + at)) {
            ISC_STATUS_ARRAY ignored = {};
            isc_cancel_blob(ignored, &blob);
            return TFailure{Failure("write blob")};
        }
    }
    if (isc_close_blob(FStatus, &blob))
        return TFailure{Failure("close blob")};
    // The new blob's id fills the 8 bytes sqldata points at, so the statement stores a reference
    // to that blob.
    std::memcpy(parameter.Data.data(), &id, sizeof id);
    return TStatus();
}

TStatus TFirebirdStatement::Execute()
{
    if (!FStatement || !FIn)
        return TFailure{QStringLiteral("The statement is not prepared.")};
    for (TParameter &parameter : FParameters)
        if (parameter.TextAsBlob)
            if (TStatus written = WriteBlob(parameter); !written.Ok())
                return written;
    XSQLDA *in = FIn->sqld > 0 ? FIn : nullptr;
    // Only a procedure that returns values uses execute2, which fills FOut in the same call;
    // FReturned is zeroed first, so a value left unset reads 0. Other statements run without an
    // output area.
    if (FOut->sqld > 0 && FStatementType == isc_info_sql_stmt_exec_procedure) {
        std::fill(FReturned.begin(), FReturned.end(), 0);
        if (isc_dsql_execute2(FStatus, FAttachment.Transaction(), &FStatement, SQL_DIALECT_V6, in, FOut))
            return TFailure{Failure("execute")};
    } else if (isc_dsql_execute(FStatus, FAttachment.Transaction(), &FStatement, SQL_DIALECT_V6, in)) {
        return TFailure{Failure("execute")};
    }
    return TStatus();
}

qint64 TFirebirdStatement::Returned(int column) const
{
    // An unknown column and a NULL both give 0, the same as a real zero.
    if (column < 0 || size_t(column) >= FReturned.size() || FReturnedNull[size_t(column)] < 0)
        return 0;
    return FReturned[size_t(column)];
}
