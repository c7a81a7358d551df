/*
 * Builds the program's connection definitions and passes file creation and read-only marking to
 * the Firebird helpers. It supplies the fixed user name and page size from the header, so every
 * database file the program makes or opens uses the same ones.
 */
#include "resultdb/uProgramDatabases.h"

#include "resultdb/uFirebirdEmbedded.h"

// Only the CreateDatabase item depends on the mode; the page size goes in as its number, giving
// "PageSize=16384".
TConnectionDefinition ProgramDatabases::Definition(const QString &name, const QString &file, const QString &password,
                                                   TOpenMode mode)
{
    TConnectionDefinition definition;
    definition.Name = name;
    definition.DriverID = QStringLiteral("FB");
    definition.Database = file;
    definition.UserName = QString::fromLatin1(UserName);
    definition.Password = password;
    definition.Params = {QStringLiteral("OSAuthent=No"),
                         QStringLiteral("CharacterSet=utf8"),
                         QStringLiteral("Protocol=Local"),
                         QStringLiteral("PageSize=%1").arg(PageSize),
                         QStringLiteral("MonitorBy=Remote"),
                         QStringLiteral("DropDatabase=No"),
                         mode == omCreate ? QStringLiteral("CreateDatabase=Yes") : QStringLiteral("CreateDatabase=No")};
    return definition;
}

void ProgramDatabases::CreateDatabaseFile(const QString &file, const QString &password)
{
    // The user name is converted from its Latin-1 constant; the password is the caller's own and
    // is passed on unchanged.
    CreateFirebirdDatabase(file, QString::fromLatin1(UserName), password, PageSize);
}

void ProgramDatabases::SetDatabaseReadOnly(const QString &file, const QString &password)
{
    SetFirebirdDatabaseReadOnly(file, QString::fromLatin1(UserName), password);
}
