#pragma once
// The Firebird engine runs inside this process (no server). Creating a database
// file is the one thing Qt's QIBASE driver cannot do, so it goes through the
// client API here; so do the crawl writer's statements (uFirebirdClient.h);
// everything else uses Qt SQL.

#include "routines/uErrors.h"

#include <QString>
#include <QStringList>

#include <vector>

// A database operation that failed; the message names the file concerned.
class EDatabaseError : public EQuilletError
{
public:
    using EQuilletError::EQuilletError;
};

// Points the engine's lock folder at a folder of the current user unless
// FIREBIRD_LOCK is already set: the engine's default lock folder is shared by
// all users and owned by whoever used it first, which locks out everyone else.
// Safe to call any number of times from any thread.
void PrepareFirebirdEnvironment();

// Creates an empty database file with the given page size and UTF-8 as its
// character set. Throws EDatabaseError (with the path in its text) when the
// file exists already or cannot be written.
void CreateFirebirdDatabase(const QString &path, const QString &userName, const QString &password,
                            int pageSize);

// Marks a database read-only: the engine then never writes to it, and it can be
// opened from a file the user may not write (an installed one). Nobody else may
// have it open. Throws EDatabaseError when that fails.
void SetFirebirdDatabaseReadOnly(const QString &path, const QString &userName, const QString &password);

// The rows of `sql`, every column as text (NULL as a null QString), read in an
// attachment that fires none of the file's database triggers (ON CONNECT,
// ON TRANSACTION START and the like): the way to look into a file before it
// is trusted. The embedded engine takes the user name as given; SYSDBA is the
// one it lets switch the triggers off. Read-only transaction. Throws
// EDatabaseError (naming the file) when the file cannot be opened or the
// statement fails.
std::vector<QStringList> QueryWithoutDatabaseTriggers(const QString &path, const QString &sql);

// Text form of a SQL string literal: quotes doubled, so no path or password can
// change what the statement does.
QString QuoteSQLLiteral(const QString &text);
