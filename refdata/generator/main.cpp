// quillet-refdata: builds the seven reference databases from the text sources
// of refdata/ and shared-mime-info's database. Run by the build:
//
//   quillet-refdata --sources DIR --mime-xml FILE --out DIR
//
// Each file is written under a temporary name and takes its place only when it
// is complete, so an interrupted build never leaves a half-written database.
// The finished files are read-only databases.

#include "resultdb/uConnectionDefinitions.h"
#include "resultdb/uFirebirdEmbedded.h"
#include "resultdb/uProgramDatabases.h"
#include "uRefDataSources.h"
#include "settings/uReferenceDatabases.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <stdexcept>

namespace {

void Check(bool ok, const QSqlQuery &query, const QString &what)
{
    if (!ok)
        throw std::runtime_error(QStringLiteral("%1: %2").arg(what, query.lastError().text()).toStdString());
}

void WriteDatabase(const TRefDataTable &table, const QString &outFolder)
{
    const QString password = QString::fromLatin1(DefaultDatabasePassword);
    const QString target = QDir(outFolder).filePath(table.FileName);
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    ProgramDatabases::CreateDatabaseFile(part, password);
    {
        TDBConnection connection(ProgramDatabases::Definition(QStringLiteral("Varnholt-RefData-Creation"), part, password));
        QSqlDatabase &db = connection.Database();
        for (const QString &statement : ReferenceDatabases::CreationStatements(table.FileName)) {
            QSqlQuery ddl(db);
            Check(ddl.exec(statement), ddl, statement);
        }
        // Prepared after the transaction starts: the driver runs a statement in
        // the transaction it was prepared in.
        if (!db.transaction())
            throw std::runtime_error(db.lastError().text().toStdString());
        QStringList parameters;
        for (const QString &column : table.Columns)
            parameters << QLatin1Char(':') + column.toUpper();
        const QString insert = QStringLiteral("INSERT INTO %1(%2) VALUES (%3)")
                                   .arg(table.Table, table.Columns.join(QStringLiteral(", ")),
                                        parameters.join(QStringLiteral(", ")));
        QSqlQuery rows(db);
        Check(rows.prepare(insert), rows, insert);
        for (const QVariantList &row : table.Rows) {
            for (qsizetype i = 0; i < parameters.size(); ++i)
                rows.bindValue(parameters[i], row.value(i));
            Check(rows.exec(), rows, insert);
        }
        QSqlQuery version(db);
        Check(version.prepare(QStringLiteral("INSERT INTO VersionTable(MAJORVERSION, MINORVERSION) VALUES (:MAJOR, :MINOR)")),
              version, QStringLiteral("VersionTable"));
        version.bindValue(QStringLiteral(":MAJOR"), table.MajorVersion);
        version.bindValue(QStringLiteral(":MINOR"), table.MinorVersion);
        Check(version.exec(), version, QStringLiteral("VersionTable"));
        if (!db.commit())
            throw std::runtime_error(db.lastError().text().toStdString());
    }
    // Read only from now on: nothing the program does writes to it, and an
    // installed copy that users may not write can still be opened.
    ProgramDatabases::SetDatabaseReadOnly(part, password);
    QFile::remove(target);
    if (!QFile::rename(part, target))
        throw std::runtime_error(QStringLiteral("cannot rename %1 to %2").arg(part, target).toStdString());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments().mid(1);
    QString sources, mimeXML, out;
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--sources"))
            sources = args[i + 1];
        else if (args[i] == QLatin1String("--mime-xml"))
            mimeXML = args[i + 1];
        else if (args[i] == QLatin1String("--out"))
            out = args[i + 1];
    }
    if (sources.isEmpty() || mimeXML.isEmpty() || out.isEmpty() || args.size() != 6) {
        err << "Usage: quillet-refdata --sources DIR --mime-xml FILE --out DIR\n";
        return 2;
    }
    try {
        const std::vector<TRefDataTable> tables = ReadRefDataSources(sources, mimeXML);
        if (!QDir().mkpath(out))
            throw std::runtime_error(QStringLiteral("cannot create %1").arg(out).toStdString());
        for (const TRefDataTable &table : tables)
            WriteDatabase(table, out);
    } catch (const std::exception &e) {
        err << "quillet-refdata: " << e.what() << Qt::endl;
        return 1;
    }
    return 0;
}
