/*
 * Names, checks, copies and opens the program's reference databases. A static table pairs each
 * file name with the statement of its own table, and the file list, the creation statements and
 * the schema check are all derived from it. Files are found without regard to letter case and
 * copied into a folder through a ".part" name. They are examined through
 * QueryWithoutDatabaseTriggers before anything opens them normally. TReferenceDatabase looks for
 * database triggers first and only then opens its own connection; each failure on the way reaches
 * callers as an EReferenceDataError, whose message is built in English for what() and in the
 * loaded language for Text().
 */
#include "settings/uReferenceDatabases.h"

#include "resultdb/uConnectionDefinitions.h"
#include "resultdb/uFirebirdEmbedded.h"
#include "routines/uGlobalRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

#include <map>
#include <utility>

namespace {

// Translation context of all texts here. It must equal the first argument of every
// QT_TRANSLATE_NOOP below, or translate() finds nothing and returns the English source.
const char *const Context = "uReferenceDatabases";

// Texts of the errors; translated when shown, so that a message always
// follows the language loaded at that moment.
const char *const MissingText =
    QT_TRANSLATE_NOOP("uReferenceDatabases", "The reference database \"%1\" is missing. Reinstall the program or "
                                             "run the update manager to restore it.");
// Used instead of MissingText when the caller passes a detail, which fills its "%2".
const char *const MissingBecauseText =
    QT_TRANSLATE_NOOP("uReferenceDatabases", "The reference database \"%1\" is missing (%2). Reinstall the program "
                                             "or run the update manager to restore it.");
const char *const DamagedText =
    QT_TRANSLATE_NOOP("uReferenceDatabases", "The reference database \"%1\" cannot be read (%2). Delete it and "
                                             "start the program again to restore the delivered one.");

const char *const UnsafeText =
    QT_TRANSLATE_NOOP("uReferenceDatabases", "The reference database \"%1\" holds database triggers (%2), code that "
                                             "would run when it is opened, and is not opened. Delete it and start the "
                                             "program again to restore the delivered one.");

// Picks the text by kind, and for rdeMissing also by whether a detail is given: rdeMissing with
// detail "no access" gives MissingBecauseText, with that detail as "%2". With translated false the
// Latin-1 source text is used, which is what the exception's what() carries.
QString Describe(EReferenceDataError::TKind kind, const QString &fileName, const QString &detail, bool translated)
{
    const char *text = kind == EReferenceDataError::rdeUnsafe    ? UnsafeText
                       : kind == EReferenceDataError::rdeDamaged ? DamagedText
                       : detail.isEmpty()                       ? MissingText
                                                                : MissingBecauseText;
    const QString message = translated ? QCoreApplication::translate(Context, text) : QString::fromLatin1(text);
    // Both at once, so that a "%2" inside a file name stays as it is.
    return detail.isEmpty() ? message.arg(fileName) : message.arg(fileName, detail.simplified());
}

const QString ItemAccessName = QStringLiteral("Varnholt-Database-ItemAccess");

// Short texts are VARCHARs; the long texts of descriptions and translations blobs.
const char *const VersionTableStatement = "CREATE TABLE VersionTable (MAJORVERSION INTEGER, MINORVERSION INTEGER);";

// One reference file: its name and the statement of its own table. VersionTable is shared by all
// files and added in CreationStatements.
struct TFileSchema
{
    const char *FileName;
    const char *TableStatement;
};

// The order here is the order of FileNames(). CheckSchema derives the tables and columns it
// accepts from these statements, so a change here changes which files pass the check.
const TFileSchema Schemas[] = {
    {ReferenceDatabases::HTMLTagDB, "CREATE TABLE HTMLTagTable (HTMLTag VARCHAR(100) CHARACTER SET UTF8);"},
    {ReferenceDatabases::CSSTagDB, "CREATE TABLE CSSTagTable (CSSTag VARCHAR(100) CHARACTER SET UTF8);"},
    {ReferenceDatabases::HTTPPingServerDB,
     "CREATE TABLE HTTPPingServerTable (PingServerURL VARCHAR(1000) CHARACTER SET UTF8, "
     "PingServerFormattedURL VARCHAR(1000) CHARACTER SET UTF8);"},
    {ReferenceDatabases::RPCPingServerDB,
     "CREATE TABLE RPCPingServerTable (PingServerURL VARCHAR(1000) CHARACTER SET UTF8);"},
    {ReferenceDatabases::MIMETypeDB,
     "CREATE TABLE MIMETypeTable (MIMETYPE VARCHAR(255) CHARACTER SET UTF8 NOT NULL PRIMARY KEY, "
     "EXTENSION VARCHAR(1000) CHARACTER SET UTF8, BESCHREIBUNG VARCHAR(1000) CHARACTER SET UTF8, "
     "EXPLANATION VARCHAR(1000) CHARACTER SET UTF8, ALIASOF VARCHAR(255) CHARACTER SET UTF8);"},
    {ReferenceDatabases::HTTPStatusCodeDB,
     "CREATE TABLE HTTPStatusCodeTable (HTTPSTATUSCODE INTEGER NOT NULL PRIMARY KEY, "
     "NACHRICHT VARCHAR(200) CHARACTER SET UTF8, BESCHREIBUNG BLOB SUB_TYPE TEXT CHARACTER SET UTF8, "
     "MESSAGE VARCHAR(200) CHARACTER SET UTF8, EXPLANATION BLOB SUB_TYPE TEXT CHARACTER SET UTF8);"},
    {ReferenceDatabases::TxtTransDB,
     "CREATE TABLE TextTranslationsTable (TextID VARCHAR(100) CHARACTER SET UTF8 NOT NULL PRIMARY KEY, "
     "DeutscherText BLOB SUB_TYPE TEXT CHARACTER SET UTF8, EnglishText BLOB SUB_TYPE TEXT CHARACTER SET UTF8);"},
};

QString Translated(const char *text)
{
    return QCoreApplication::translate(Context, text);
}

// The table and column names of a creation statement "CREATE TABLE Name (Column TYPE ..., ...)",
// in capitals as the engine stores unquoted names.
std::pair<QString, QStringList> TableOfStatement(const QString &statement)
{
    // Example: for "CREATE TABLE CSSTagTable (CSSTag VARCHAR(100) CHARACTER SET UTF8);" the third
    // word before the first '(' gives CSSTAGTABLE. The body runs to the last ')', so the
    // parentheses of VARCHAR(100) stay inside it, and the first word of each comma-separated part
    // gives CSSTAG. A column type must therefore hold no comma.
    const qsizetype open = statement.indexOf(QLatin1Char('('));
    const QString table = statement.left(open).section(QLatin1Char(' '), 2, 2, QString::SectionSkipEmpty).toUpper();
    QStringList columns;
    const QString body = statement.mid(open + 1, statement.lastIndexOf(QLatin1Char(')')) - open - 1);
    for (const QString &part : body.split(QLatin1Char(',')))
        columns << part.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    return {table, columns};
}

} // namespace

// --- EReferenceDataError ------------------------------------------------------------

EReferenceDataError::EReferenceDataError(TKind kind, const QString &fileName, const QString &detail)
    : EQuilletError(Describe(kind, fileName, detail, false)), FKind(kind), FFileName(fileName),
      FDetail(detail)
{
}

// Built again on each call, so the text follows the language loaded now rather than the one loaded
// when the error was thrown.
QString EReferenceDataError::Text() const
{
    return Describe(FKind, FFileName, FDetail, true);
}

// --- Files ------------------------------------------------------------------------------

const QStringList &ReferenceDatabases::FileNames()
{
    // Filled once, on first use, from Schemas; a local static is initialised only once, even when
    // several threads call.
    static const QStringList names = [] {
        QStringList n;
        for (const TFileSchema &s : Schemas)
            n << QString::fromLatin1(s.FileName);
        return n;
    }();
    return names;
}

// The name is compared without regard to case: "mimetypedb.DB" yields the MIMETypeTable statement
// followed by VersionTable.
QStringList ReferenceDatabases::CreationStatements(const QString &fileName)
{
    for (const TFileSchema &s : Schemas)
        if (fileName.compare(QLatin1String(s.FileName), Qt::CaseInsensitive) == 0)
            return {QString::fromLatin1(s.TableStatement), QString::fromLatin1(VersionTableStatement)};
    return {};
}

// The exact spelling is tried first, so the directory is listed only when that fails. The listing
// includes hidden files, and the first entry whose name matches without regard to case wins: with
// "htmltagdb.DB" in the folder, "HTMLTagDB.db" resolves to that file.
QString ReferenceDatabases::FilePath(const QString &folder, const QString &fileName)
{
    const QString exact = JoinPath(folder, fileName);
    if (QFileInfo(exact).isFile())
        return exact;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return exact;
}

bool ReferenceDatabases::FileExists(const QString &folder, const QString &fileName)
{
    return QFileInfo(FilePath(folder, fileName)).isFile();
}

// A folder counts as soon as any one of the seven files is in it; the program's own folder is
// tried before the share folder.
QString ReferenceDatabases::DeliveredFolder()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    for (const QString &folder : {programFolder, QDir::cleanPath(programFolder + QStringLiteral("/../share/quillet"))})
        for (const QString &name : FileNames())
            if (FileExists(folder, name))
                return folder;
    return {};
}

QStringList ReferenceDatabases::CopyMissing(const QString &fromFolder, const QString &toFolder,
                                            QMap<QString, QString> *errors)
{
    QStringList copied;
    // Nothing is copied without a source folder, or when source and target are the same folder.
    if (fromFolder.isEmpty() || QDir(fromFolder) == QDir(toFolder))
        return copied;
    for (const QString &name : FileNames()) {
        // Present in any letter case: left as it is, with no entry in errors.
        if (FileExists(toFolder, name))
            continue;
        const QString source = FilePath(fromFolder, name);
        // A file that the source folder lacks is skipped without an entry in errors.
        if (!QFileInfo(source).isFile())
            continue;
        const QString target = JoinPath(toFolder, name);
        const QString part = target + QStringLiteral(".part");
        // Removes a .part left over by an earlier interrupted copy, since QFile::copy does not
        // overwrite an existing file.
        QFile::remove(part);
        QFile in(source);
        bool ok = in.copy(part);
        QString reason = in.errorString();
        // The delivered file may be read-only; the copy must stay replaceable
        // by the update manager.
        if (ok)
            QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ReadOther);
        // Only a complete copy is renamed to the real name.
        if (ok && !QFile::rename(part, target)) {
            ok = false;
            reason = QFile(part).errorString();
        }
        if (ok) {
            copied << name;
        } else {
            // On any failure the .part file is removed, so the target folder keeps no partial
            // file; the reason is recorded in English.
            QFile::remove(part);
            if (errors)
                errors->insert(name, QStringLiteral("copying \"%1\" failed: %2").arg(source, reason));
        }
    }
    return copied;
}

// Runs on an attachment that fires no database triggers, so reading the list cannot run the
// triggers it looks for; each result row holds one trimmed name.
QStringList ReferenceDatabases::DatabaseTriggers(const QString &filePath)
{
    // 8192 and above: the database and DDL triggers, whatever their flags say.
    QStringList names;
    for (const QStringList &row : QueryWithoutDatabaseTriggers(
             filePath, QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_TYPE >= 8192")))
        names << row.value(0);
    return names;
}

// Checks in a fixed order and stops at the first failure: unknown file name, unreadable file, any
// code of its own, any view or external table, any table not in the creation statements, and then
// the presence and columns of each expected table.
TStatus ReferenceDatabases::CheckSchema(const QString &filePath, const QString &fileName)
{
    const QStringList statements = CreationStatements(fileName);
    if (statements.isEmpty())
        return TFailure{Translated(QT_TRANSLATE_NOOP("uReferenceDatabases", "\"%1\" is no reference database of the program."))
                            .arg(fileName)};
    // Maps each expected table, VERSIONTABLE included, to its column names in capitals.
    std::map<QString, QStringList> expected;
    for (const QString &statement : statements)
        expected.insert(TableOfStatement(statement));

    std::vector<QStringList> relations, code;
    try {
        // Every relation of the user with its columns, whether it is a view or an external table.
        relations = QueryWithoutDatabaseTriggers(
            filePath, QStringLiteral("SELECT TRIM(r.RDB$RELATION_NAME), TRIM(f.RDB$FIELD_NAME), "
                                     "CASE WHEN r.RDB$VIEW_BLR IS NULL AND r.RDB$EXTERNAL_FILE IS NULL "
                                     "AND COALESCE(r.RDB$RELATION_TYPE, 0) = 0 THEN 0 ELSE 1 END "
                                     "FROM RDB$RELATIONS r LEFT JOIN RDB$RELATION_FIELDS f "
                                     "ON f.RDB$RELATION_NAME = r.RDB$RELATION_NAME "
                                     "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0"));
        // Code of its own: a reference database is data only.
        code = QueryWithoutDatabaseTriggers(
            filePath, QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS "
                                     "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 OR RDB$TRIGGER_TYPE >= 8192 "
                                     "UNION ALL SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES "
                                     "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                     "UNION ALL SELECT TRIM(RDB$FUNCTION_NAME) FROM RDB$FUNCTIONS "
                                     "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                     "UNION ALL SELECT TRIM(RDB$PACKAGE_NAME) FROM RDB$PACKAGES "
                                     "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    } catch (const EDatabaseError &e) {
        // Any engine error while the system tables are read ends the check, with the engine's text
        // as the reason.
        return TFailure{Translated(QT_TRANSLATE_NOOP("uReferenceDatabases", "The file is no readable reference database: %1"))
                            .arg(QString::fromStdString(e.what()))};
    }
    // Code is reported before any table problem, naming every trigger, procedure, function and
    // package found.
    if (!code.empty()) {
        QStringList names;
        for (const QStringList &row : code)
            names << row.value(0);
        return TFailure{Translated(QT_TRANSLATE_NOOP("uReferenceDatabases",
                                                     "It holds code (%1); a reference database holds data only."))
                            .arg(names.join(QStringLiteral(", ")))};
    }
    std::map<QString, QStringList> found;
    // The LEFT JOIN gives one row per column, or a single row with a null column name for a
    // relation without columns. The third value is "0" only for a plain persistent table.
    for (const QStringList &row : relations) {
        const QString table = row.value(0).toUpper();
        if (row.value(2) != QLatin1String("0"))
            return TFailure{Translated(QT_TRANSLATE_NOOP("uReferenceDatabases",
                                                         "Its table %1 is a view or an external table."))
                                .arg(table)};
        // operator[] creates the entry, so a relation without columns still counts as a table,
        // with an empty column list.
        QStringList &columns = found[table];
        if (!row.value(1).isNull())
            columns << row.value(1).toUpper();
    }
    for (const auto &[table, columns] : found)
        if (expected.find(table) == expected.end())
            return TFailure{Translated(QT_TRANSLATE_NOOP("uReferenceDatabases",
                                                         "It holds the table %1, which does not belong to it."))
                                .arg(table)};
    for (const auto &[table, columns] : expected) {
        const auto it = found.find(table);
        if (it == found.end())
            return TFailure{Translated(QT_TRANSLATE_NOOP("uReferenceDatabases", "Its table %1 is missing.")).arg(table)};
        // Sorted copies, so the order of the columns in the file does not matter; the message
        // shows both lists unsorted. Example: HTMLTAG against HTMLTAG passes, while HTMLTAG, EXTRA
        // fails.
        QStringList have = it->second, want = columns;
        have.sort();
        want.sort();
        if (have != want)
            return TFailure{Translated(QT_TRANSLATE_NOOP("uReferenceDatabases",
                                                         "The columns of its table %1 are %2 instead of %3."))
                                .arg(table, it->second.join(QStringLiteral(", ")), columns.join(QStringLiteral(", ")))};
    }
    return TStatus();
}

// Empty for a missing file, without constructing anything. A file that cannot be opened or read
// raises EReferenceDataError, which is caught and also gives an empty text.
QString ReferenceDatabases::Version(const QString &filePath, const QString &password)
{
    if (!QFileInfo(filePath).isFile())
        return {};
    try {
        TReferenceDatabase db(filePath, password);
        return db.Version();
    } catch (const EReferenceDataError &) {
        return {};
    }
}

// --- TReferenceDatabase --------------------------------------------------------------

TReferenceDatabase::TReferenceDatabase(const QString &filePath, const QString &password) : FFilePath(filePath)
{
    // The engine takes a missing file for a remote name and answers with a
    // message about the network; say what is wrong instead.
    if (!QFileInfo(filePath).isFile())
        throw EReferenceDataError(EReferenceDataError::rdeMissing, filePath);
    // Its database triggers would run with the connection: a file that has
    // any is not opened (looked for in an attachment that fires none).
    QStringList triggers;
    // Any error while looking for triggers means the file cannot be examined, and is reported as
    // damaged with the engine's text as detail.
    try {
        triggers = ReferenceDatabases::DatabaseTriggers(filePath);
    } catch (const EDatabaseError &e) {
        throw EReferenceDataError(EReferenceDataError::rdeDamaged, filePath, QString::fromStdString(e.what()));
    }
    // Example: a file with one ON CONNECT trigger named T1 throws rdeUnsafe with detail "T1", and
    // no normal connection to it is made.
    if (!triggers.isEmpty())
        throw EReferenceDataError(EReferenceDataError::rdeUnsafe, filePath, triggers.join(QStringLiteral(", ")));
    try {
        // Opened only after the trigger check, because opening the connection is what would fire
        // them; a failure to connect also becomes rdeDamaged.
        FConnection = std::make_unique<TDBConnection>(ProgramDatabases::Definition(ItemAccessName, filePath, password));
    } catch (const EDatabaseError &e) {
        throw EReferenceDataError(EReferenceDataError::rdeDamaged, filePath, QString::fromStdString(e.what()));
    }
}

// Defined here rather than in the header, where TDBConnection is only declared; std::unique_ptr
// needs the complete type to delete it.
TReferenceDatabase::~TReferenceDatabase() = default;

void TReferenceDatabase::ForEachRow(const QString &sql, const QVariantMap &params,
                                    const std::function<void(const QSqlQuery &)> &each)
{
    QSqlQuery query(FConnection->Database());
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    if (ok) {
        // Each key of params is bound as given, so keys must carry the ":NAME" form used in sql.
        for (auto it = params.begin(); it != params.end(); ++it)
            query.bindValue(it.key(), it.value());
        ok = query.exec();
    }
    if (ok) {
        while (query.next())
            each(query);
        // next() also returns false when fetching fails, so the error is checked after the loop to
        // tell the end of the rows from a failure.
        ok = !query.lastError().isValid();
    }
    // Failures of prepare, exec and fetch all end here, reported as rdeDamaged with the driver's
    // text.
    if (!ok)
        throw EReferenceDataError(EReferenceDataError::rdeDamaged, FFilePath, query.lastError().text());
}

// Every row is read, but only the first is formatted, and a NULL column counts as 0. Example:
// MAJORVERSION 1 and MINORVERSION 12 give "1.12".
QString TReferenceDatabase::Version()
{
    QString version;
    bool first = true;
    ForEachRow(QStringLiteral("SELECT MAJORVERSION, MINORVERSION FROM VersionTable"), {}, [&](const QSqlQuery &q) {
        if (first)
            version = QStringLiteral("%1.%2").arg(q.value(0).toLongLong()).arg(q.value(1).toLongLong());
        first = false;
    });
    return version;
}
