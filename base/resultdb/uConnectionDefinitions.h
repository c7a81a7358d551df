#pragma once
// Named connection definitions: a small registry that maps a definition name to
// the parameters of a database, so that every thread can open a connection of
// its own by name. Each open connection belongs to the thread that opened it.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Name of the definition every crawl writer and reader uses.
inline constexpr char VarnholtDatabaseConnection[] = "Varnholt_Database_Connection";

struct TConnectionDefinition
{
    QString Name;
    QString DriverID = QStringLiteral("FB");
    QString Database;
    QString UserName;
    QString Password;
    bool Pooled = false;
    int PoolMaximumItems = 0;
    // Remaining parameter strings, e.g. "CharacterSet=utf8", "Protocol=Local".
    QStringList Params;

    // Value of a "Key=Value" parameter string; empty when absent.
    QString Param(const QString &key) const;
};

namespace ConnectionDefinitions {
bool Exists(const QString &name);
// Copy of a definition; throws EDatabaseError when none has that name.
TConnectionDefinition Find(const QString &name);
// Creates the definition or replaces the one of the same name.
void Apply(const TConnectionDefinition &definition);
void Remove(const QString &name);
} // namespace ConnectionDefinitions

// One connection on a named definition (or on explicit parameters), opened by
// the constructor and closed by the destructor. Use it on one thread only.
class TDBConnection
{
public:
    // Throws EDatabaseError when the definition is unknown or the file cannot be opened.
    explicit TDBConnection(const QString &definitionName);
    explicit TDBConnection(const TConnectionDefinition &definition);
    ~TDBConnection();
    TDBConnection(const TDBConnection &) = delete;
    TDBConnection &operator=(const TDBConnection &) = delete;

    QSqlDatabase &Database() { return FDatabase; }

private:
    void Open(const TConnectionDefinition &definition);
    QString FConnectionName;
    QSqlDatabase FDatabase;
};
