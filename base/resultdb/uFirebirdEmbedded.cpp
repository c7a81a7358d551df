#include "resultdb/uFirebirdEmbedded.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <ibase.h>
#include <mutex>

namespace {

QString StatusText(const ISC_STATUS *status)
{
    QString text;
    char buffer[1024];
    const ISC_STATUS *cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
        if (!text.isEmpty())
            text += QStringLiteral("; ");
        text += QString::fromUtf8(buffer);
    }
    return text;
}

// Attaches with the user, the password and one more DPB item of one byte
// (a database property the attachment sets), then detaches. The status of the
// attachment is left in `status`; true when it succeeded.
bool AttachSettingProperty(const QString &path, const QString &userName, const QString &password, char item,
                           char value, ISC_STATUS *status)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray user = userName.toUtf8();
    const QByteArray pass = password.toUtf8();
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    const auto add = [&dpb](char key, const QByteArray &v) {
        dpb.append(key);
        dpb.append(char(v.size()));
        dpb.append(v);
    };
    add(char(isc_dpb_user_name), user);
    add(char(isc_dpb_password), pass);
    dpb.append(item);
    dpb.append(char(1));
    dpb.append(value);
    isc_db_handle db = 0;
    if (isc_attach_database(status, 0, file.constData(), &db, short(dpb.size()), dpb.constData()))
        return false;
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
    ISC_STATUS_ARRAY status = {};
    AttachSettingProperty(path, userName, password, char(isc_dpb_force_write), 0, status);
}

} // namespace

QString QuoteSQLLiteral(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

void PrepareFirebirdEnvironment()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
            return;
        QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (base.isEmpty())
            base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (base.isEmpty())
            base = QDir::tempPath();
        const QString lockFolder = base + QStringLiteral("/quillet-firebird-lock");
        QDir().mkpath(lockFolder);
        QFile::setPermissions(lockFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lockFolder));
    });
}

void CreateFirebirdDatabase(const QString &path, const QString &userName, const QString &password,
                            int pageSize)
{
    PrepareFirebirdEnvironment();
    if (QFileInfo::exists(path))
        throw EDatabaseError(QStringLiteral("The database file \"%1\" exists already.").arg(path).toStdString());

    const QString sql = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE %4 "
                                       "DEFAULT CHARACTER SET UTF8")
                            .arg(QuoteSQLLiteral(path), QuoteSQLLiteral(userName),
                                 QuoteSQLLiteral(password))
                            .arg(pageSize);
    const QByteArray statement = sql.toUtf8();

    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, statement.constData(), SQL_DIALECT_V6, nullptr)) {
        const QString reason = StatusText(status);
        if (db) {
            ISC_STATUS_ARRAY ignored = {};
            isc_detach_database(ignored, &db);
        }
        throw EDatabaseError(
            QStringLiteral("The database file \"%1\" cannot be created: %2").arg(path, reason).toStdString());
    }
    ISC_STATUS_ARRAY ignored = {};
    isc_detach_database(ignored, &db);
    SwitchOffForcedWrites(path, userName, password);
}

void SetFirebirdDatabaseReadOnly(const QString &path, const QString &userName, const QString &password)
{
    PrepareFirebirdEnvironment();
    ISC_STATUS_ARRAY status = {};
    if (!AttachSettingProperty(path, userName, password, char(isc_dpb_set_db_readonly), 1, status))
        throw EDatabaseError(
            QStringLiteral("The database \"%1\" cannot be made read-only: %2").arg(path, StatusText(status)).toStdString());
}
