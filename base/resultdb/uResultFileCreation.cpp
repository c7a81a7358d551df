/*
 * Creates an empty database under file + PartSuffix and runs the given statements through a
 * connection that is closed before the rename; only then does the file get its final name. Any
 * exception once the part file exists, including a failed rename, removes the part file and is
 * rethrown. Failed statements do not throw; they go to the callback.
 */
#include "resultdb/uResultFileCreation.h"

#include "resultdb/uConnectionDefinitions.h"
#include "resultdb/uFirebirdEmbedded.h"
#include "resultdb/uProgramDatabases.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

void ResultFileCreation::Create(const QString &file, const QString &password,
                                const std::vector<TSchemaStatement> &statements,
                                const std::function<void(const TSchemaStatement &, const QString &)> &failed)
{
    // An existing target is refused before anything is created, so no part file is made in that
    // case.
    if (QFileInfo::exists(file))
        throw EDatabaseError(QStringLiteral("The database file \"%1\" exists already.").arg(file).toStdString());
    const QString part = file + QLatin1String(PartSuffix);
    // Left by a crawl killed while it made its file in the same second.
    if (QFileInfo(part).isFile())
        QFile::remove(part);
    ProgramDatabases::CreateDatabaseFile(part, password);
    try {
        {
            TDBConnection connection(ProgramDatabases::Definition(QStringLiteral("Varnholt-Database-Creation"), part,
                                                                  password, ProgramDatabases::omCreate));
            QSqlQuery query(connection.Database());
            // Statements run in the given order. Without a callback, failures pass unreported.
            for (const TSchemaStatement &statement : statements)
                if (!query.exec(statement.SQL) && failed)
                    failed(statement, query.lastError().text());
        }
        // The connection is closed: the engine no longer has the file open.
        if (!QFile::rename(part, file))
            throw EDatabaseError(
                QStringLiteral("The database file \"%1\" cannot be created: it cannot take its name.").arg(file).toStdString());
    } catch (...) {
        QFile::remove(part);
        throw;
    }
}
