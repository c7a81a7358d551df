/*
 * Keeps named connection definitions in one process-wide registry guarded by a mutex, and opens Qt
 * SQL connections on them through the QIBASE driver. Lookups hand out copies, so a definition
 * applied or removed later leaves an open connection untouched. Each TDBConnection registers a
 * uniquely named Qt connection in Open and removes it in its destructor.
 */
#include "resultdb/uConnectionDefinitions.h"

#include "resultdb/uFirebirdEmbedded.h"

#include <QHash>
#include <QMutexLocker>
#include <mutex>
#include <QSqlError>

#include <atomic>

namespace {

struct TRegistry
{
    std::mutex Lock;
    QHash<QString, TConnectionDefinition> Definitions;
};

TRegistry &Registry()
{
    static TRegistry registry;
    return registry;
}

// Numbers the Qt connection names atomically, so threads opening at once never share one; the
// first is quillet-db-1.
std::atomic<quint64> connectionCounter{0};

} // namespace

QString TConnectionDefinition::Param(const QString &key) const
{
    const QString prefix = key + QLatin1Char('=');
    for (const QString &p : Params)
        if (p.startsWith(prefix, Qt::CaseInsensitive))
            return p.mid(prefix.size());
    return {};
}

bool ConnectionDefinitions::Exists(const QString &name)
{
    QMutexLocker locker(&Registry().Lock);
    return Registry().Definitions.contains(name);
}

TConnectionDefinition ConnectionDefinitions::Find(const QString &name)
{
    QMutexLocker locker(&Registry().Lock);
    auto it = Registry().Definitions.constFind(name);
    if (it == Registry().Definitions.constEnd())
        throw EDatabaseError(QStringLiteral("No connection definition named \"%1\".").arg(name).toStdString());
    return *it;
}

void ConnectionDefinitions::Apply(const TConnectionDefinition &definition)
{
    QMutexLocker locker(&Registry().Lock);
    Registry().Definitions.insert(definition.Name, definition);
}

void ConnectionDefinitions::Remove(const QString &name)
{
    QMutexLocker locker(&Registry().Lock);
    Registry().Definitions.remove(name);
}

TDBConnection::TDBConnection(const QString &definitionName)
{
    Open(ConnectionDefinitions::Find(definitionName));
}

TDBConnection::TDBConnection(const TConnectionDefinition &definition)
{
    Open(definition);
}

void TDBConnection::Open(const TConnectionDefinition &definition)
{
    PrepareFirebirdEnvironment();
    FConnectionName = QStringLiteral("quillet-db-%1").arg(++connectionCounter);
    FDatabase = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), FConnectionName);
    FDatabase.setDatabaseName(definition.Database);
    FDatabase.setUserName(definition.UserName);
    FDatabase.setPassword(definition.Password);
    const QString charset = definition.Param(QStringLiteral("CharacterSet"));
    FDatabase.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=%1")
                                    .arg(charset.isEmpty() ? QStringLiteral("UTF8") : charset.toUpper()));
    if (!FDatabase.open()) {
        const QString reason = FDatabase.lastError().text();
        // The handle is dropped before removeDatabase, because Qt counts a connection as in use
        // while any QSqlDatabase copy of it lives; the destructor does not run after this throw,
        // so the cleanup happens here.
        FDatabase = QSqlDatabase();
        QSqlDatabase::removeDatabase(FConnectionName);
        throw EDatabaseError(QStringLiteral("The database \"%1\" cannot be opened: %2")
                                 .arg(definition.Database, reason)
                                 .toStdString());
    }
}

TDBConnection::~TDBConnection()
{
    if (FDatabase.isValid())
        FDatabase.close();
    // Releasing FDatabase first lets removeDatabase drop the connection instead of finding it
    // still in use.
    FDatabase = QSqlDatabase();
    QSqlDatabase::removeDatabase(FConnectionName);
}
