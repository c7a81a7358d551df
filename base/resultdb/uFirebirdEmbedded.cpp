/*
 * Creates, reconfigures and inspects Firebird database files through the client API directly
 * rather than through Qt SQL. Each public function first calls PrepareFirebirdEnvironment, so the
 * lock folder is set before any attachment. Creation runs CREATE DATABASE as an immediate
 * statement, detaches, and then attaches once more to switch off forced writes; making a file
 * read-only is likewise one attachment carrying a DPB item, followed by a detach.
 * QueryWithoutDatabaseTriggers opens its own attachment with triggers off, describes the
 * statement, turns every output column into a VARYING text buffer, fetches all rows and releases
 * its handles whether it succeeds or throws.
 */
#include "resultdb/uFirebirdEmbedded.h"

#include "resultdb/uFirebirdClient.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstring>

#include <ibase.h>
#include <memory>
#include <mutex>

namespace {

// Attaches with the user, the password and one more DPB item of one byte
// (a database property the attachment sets), then detaches. The status of the
// attachment is left in `status`; true when it succeeded.
bool AttachSettingProperty(const QString &path, const QString &userName, const QString &password, char item,
                           char value, ISC_STATUS *status)
{
    // The file name is passed in the local 8-bit file encoding from QFile::encodeName, while the
    // user name and password go as UTF-8.
    const QByteArray file = QFile::encodeName(path);
    const QByteArray dpb = FirebirdDPB({{char(isc_dpb_user_name), userName.toUtf8()},
                                        {char(isc_dpb_password), password.toUtf8()},
                                        {item, QByteArray(1, value)}});
    // The client API needs a zero handle to attach; a nonzero one would count as already attached.
    isc_db_handle db = 0;
    if (isc_attach_database(status, 0, file.constData(), &db, short(dpb.size()), dpb.constData()))
        return false;
    // The property is applied while attaching, so only the attach status is reported; a failing
    // detach goes unnoticed.
    ISC_STATUS_ARRAY ignored = {};
    isc_detach_database(ignored, &db);
    return true;
}

// A result database is rebuilt by crawling again, so it is written without
// waiting for the disk on every commit (asynchronous writes): a crawl commits
// once per page and once per new URL, and synchronous writes would make the
// disk, not the network, the limit of the crawl.
void SwitchOffForcedWrites(const QString &path, const QString &userName, const QString &password)
{
    // The result is not checked: if the attachment fails, the file stays as CREATE DATABASE left
    // it and no error reaches the caller.
    ISC_STATUS_ARRAY status = {};
    AttachSettingProperty(path, userName, password, char(isc_dpb_force_write), 0, status);
}

} // namespace

// For example, O'Brien becomes 'O''Brien': each quote is doubled and the whole text is wrapped in
// quotes.
QString QuoteSQLLiteral(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

void PrepareFirebirdEnvironment()
{
    // Concurrent first callers wait until the lambda has finished, so the variable is set once per
    // process.
    static std::once_flag once;
    std::call_once(once, [] {
        // A FIREBIRD_LOCK that is already set, for example by the user, takes precedence and is
        // left untouched.
        if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
            return;
        // The folder falls back from the runtime location to the cache location and then to the
        // temporary folder, whichever is first non-empty.
        QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (base.isEmpty())
            base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (base.isEmpty())
            base = QDir::tempPath();
        const QString lockFolder = base + QStringLiteral("/quillet-firebird-lock");
        QDir().mkpath(lockFolder);
        // Permissions are set on every call, so an existing folder is also restricted to its
        // owner.
        QFile::setPermissions(lockFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // This sets the variable in this process's environment, where the embedded engine looks
        // for it; every function in this file calls this before it attaches.
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lockFolder));
    });
}

void CreateFirebirdDatabase(const QString &path, const QString &userName, const QString &password,
                            int pageSize)
{
    PrepareFirebirdEnvironment();
    // An existing file is refused here, before the engine is involved.
    if (QFileInfo::exists(path))
        throw EDatabaseError(QStringLiteral("The database file \"%1\" exists already.").arg(path).toStdString());

    // Example: path /tmp/a.fdb, user U, password p and page size 16384 give CREATE DATABASE
    // '/tmp/a.fdb' USER 'U' PASSWORD 'p' PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8. The three
    // quoted texts fill %1 to %3 in one pass, and the page size fills %4 afterwards.
    const QString sql = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE %4 "
                                       "DEFAULT CHARACTER SET UTF8")
                            .arg(QuoteSQLLiteral(path), QuoteSQLLiteral(userName),
                                 QuoteSQLLiteral(password))
                            .arg(pageSize);
    const QByteArray statement = sql.toUtf8();

    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // With zero handles, CREATE DATABASE both creates the file and attaches it through db;
    // SQL_DIALECT_V6 is dialect 3.
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, statement.constData(), SQL_DIALECT_V6, nullptr)) {
        const QString reason = FirebirdStatusText(status);
        // A failed creation can still leave db attached, so it is detached before throwing, with
        // its own status discarded.
        if (db) {
            ISC_STATUS_ARRAY ignored = {};
            isc_detach_database(ignored, &db);
        }
        throw EDatabaseError(
            QStringLiteral("The database file \"%1\" cannot be created: %2").arg(path, reason).toStdString());
    }
    // The attachment opened by CREATE DATABASE is closed first; SwitchOffForcedWrites then opens a
    // fresh one that carries the property.
    ISC_STATUS_ARRAY ignored = {};
    isc_detach_database(ignored, &db);
    SwitchOffForcedWrites(path, userName, password);
}

void SetFirebirdDatabaseReadOnly(const QString &path, const QString &userName, const QString &password)
{
    PrepareFirebirdEnvironment();
    ISC_STATUS_ARRAY status = {};
    // The status left by AttachSettingProperty supplies the engine's reason in the message.
    if (!AttachSettingProperty(path, userName, password, char(isc_dpb_set_db_readonly), 1, status))
        throw EDatabaseError(
            QStringLiteral("The database \"%1\" cannot be made read-only: %2").arg(path, FirebirdStatusText(status)).toStdString());
}

std::vector<QStringList> QueryWithoutDatabaseTriggers(const QString &path, const QString &sql)
{
    PrepareFirebirdEnvironment();
    // The lambda only builds the exception; every caller throws it, and the catch block below
    // releases the handles.
    const auto fail = [&path](const QString &what, const ISC_STATUS *status) {
        return EDatabaseError(QStringLiteral("The database \"%1\" cannot be examined (%2): %3")
                                  .arg(path, what, FirebirdStatusText(status))
                                  .toStdString());
    };
    const QByteArray file = QFile::encodeName(path);
    // The DPB holds no password, only SYSDBA, UTF8 as the connection character set (so texts
    // arrive as UTF-8), and the item that switches database triggers off.
    const QByteArray dpb = FirebirdDPB({{char(isc_dpb_user_name), QByteArrayLiteral("SYSDBA")},
                                        {char(isc_dpb_lc_ctype), QByteArrayLiteral("UTF8")},
                                        {char(isc_dpb_no_db_triggers), QByteArray(1, char(1))}});

    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    if (isc_attach_database(status, 0, file.constData(), &db, short(dpb.size()), dpb.constData()))
        throw fail(QStringLiteral("attach"), status);
    // Whatever happens below, the attachment (and its transaction) ends.
    isc_tr_handle tr = 0;
    isc_stmt_handle statement = 0;
    // The cleanup frees the statement and rolls back the transaction only if their handles were
    // set; it always detaches and ignores every status. It runs on both the normal path and the
    // exception path.
    const auto finish = [&] {
        ISC_STATUS_ARRAY ignored = {};
        if (statement)
            isc_dsql_free_statement(ignored, &statement, DSQL_drop);
        if (tr)
            isc_rollback_transaction(ignored, &tr);
        isc_detach_database(ignored, &db);
    };
    // The transaction is read-only and read committed (record versions), and with nowait a lock
    // conflict fails at once instead of blocking.
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    std::vector<QStringList> rows;
    try {
        if (isc_start_transaction(status, &tr, 1, &db, short(sizeof tpb), tpb))
            throw fail(QStringLiteral("transaction"), status);
        if (isc_dsql_allocate_statement(status, &db, &statement))
            throw fail(QStringLiteral("statement"), status);
        // Room for 8 columns is allocated first; prepare reports the real count in sqld.
        int columns = 8;
        std::unique_ptr<char[]> area;
        XSQLDA *out = nullptr;
        const auto allocate = [&](int n) {
            area = std::make_unique<char[]>(XSQLDA_LENGTH(n));
            out = reinterpret_cast<XSQLDA *>(area.get());
            std::memset(out, 0, XSQLDA_LENGTH(n));
            out->version = SQLDA_VERSION1;
            out->sqln = short(n);
        };
        allocate(columns);
        const QByteArray text = sql.toUtf8();
        if (isc_dsql_prepare(status, &tr, &statement, 0, text.constData(), SQL_DIALECT_V6, out))
            throw fail(QStringLiteral("prepare"), status);
        // Example: for a 12-column select, prepare sets sqld to 12 but fills only 8 entries, so
        // the area is reallocated for 12 and the statement is described again.
        if (out->sqld > out->sqln) {
            columns = out->sqld;
            allocate(columns);
            if (isc_dsql_describe(status, &statement, SQL_DIALECT_V6, out))
                throw fail(QStringLiteral("describe"), status);
        }
        // Every column is fetched as a text of its own buffer.
        std::vector<QByteArray> buffers(size_t(out->sqld));
        std::vector<short> nulls(size_t(out->sqld));
        for (int i = 0; i < out->sqld; ++i) {
            XSQLVAR &var = out->sqlvar[i];
            // The lowest bit of sqltype is the null flag; it is masked off before the type is
            // checked.
            const int type = var.sqltype & ~1;
            if (type != SQL_TEXT && type != SQL_VARYING)
                var.sqllen = 64; // room for any number as text
            // Every column is requested as VARYING; the added 1 asks for a null indicator.
            var.sqltype = SQL_VARYING + 1;
            // A VARYING value is a 2-byte length followed by the bytes, so a column with sqllen 64
            // gets a 66-byte buffer.
            buffers[size_t(i)] = QByteArray(var.sqllen + 2, '\0');
            var.sqldata = buffers[size_t(i)].data();
            var.sqlind = &nulls[size_t(i)];
        }
        // The input descriptor is null, so the statement must take no parameters.
        if (isc_dsql_execute(status, &tr, &statement, SQL_DIALECT_V6, nullptr))
            throw fail(QStringLiteral("execute"), status);
        ISC_STATUS fetched;
        // Fetch returns 0 for each row and 100 when the rows run out; each fetch overwrites the
        // same buffers.
        while ((fetched = isc_dsql_fetch(status, &statement, SQL_DIALECT_V6, out)) == 0) {
            QStringList row;
            for (int i = 0; i < out->sqld; ++i) {
                // A negative indicator marks NULL, which becomes a null QString.
                if (nulls[size_t(i)] < 0) {
                    row << QString();
                    continue;
                }
                const char *data = buffers[size_t(i)].constData();
                unsigned short length;
                // The length is copied out with memcpy rather than read through a cast pointer,
                // and it is capped at the buffer's sqllen.
                std::memcpy(&length, data, sizeof length);
                row << QString::fromUtf8(data + 2, qMin<int>(length, out->sqlvar[i].sqllen));
            }
            rows.push_back(row);
        }
        // Any fetch result other than end of rows is an error.
        if (fetched != 100)
            throw fail(QStringLiteral("fetch"), status);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return rows;
}
