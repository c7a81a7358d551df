#pragma once
// The reference databases: seven small Firebird files with the lists the
// program does not compute itself (HTML and CSS tags, ping servers, MIME
// types, HTTP status codes, the long texts of the reports). They are built at
// build time from the text sources in refdata/, delivered beside the program,
// copied into the settings folder when missing there, and replaced there by
// the update manager. Every file also holds VersionTable (MAJORVERSION,
// MINORVERSION); its first row is the file's version.
//
// This header names the files and their tables, opens and checks them and
// copies the delivered ones. The typed lookups for reports and windows are in
// uReferenceLookups.h. Qt Core and Qt SQL only; any thread, but a
// TReferenceDatabase belongs to the thread that made it.

#include "resultdb/uProgramDatabases.h"
#include "routines/uErrors.h"

#include <QMap>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class TDBConnection;

// A reference database that is missing or cannot be read. what() is a clear
// English sentence naming the file; Text() the same in the loaded language.
class EReferenceDataError : public EQuilletError
{
public:
    // rdeUnsafe: the file holds database triggers (code that would run on
    // opening it); it is never opened.
    enum TKind { rdeMissing, rdeDamaged, rdeUnsafe };
    EReferenceDataError(TKind kind, const QString &fileName, const QString &detail = QString());

    TKind Kind() const { return FKind; }
    const QString &FileName() const { return FFileName; }
    const QString &Detail() const { return FDetail; }
    // The message in the language loaded now (see uGlobalResStrings.h).
    QString Text() const;

private:
    TKind FKind;
    QString FFileName;
    QString FDetail;
};

namespace ReferenceDatabases {

// The seven files. Names are matched without regard to letter case
// ("HTTPSTATUSCODEDB.db" is HTTPStatusCodeDB).
inline constexpr char HTMLTagDB[] = "HTMLTagDB.db";
inline constexpr char CSSTagDB[] = "CSSTagDB.db";
inline constexpr char HTTPPingServerDB[] = "HTTPPingServerDB.db";
inline constexpr char RPCPingServerDB[] = "RPCPingServerDB.db";
inline constexpr char MIMETypeDB[] = "MIMETypeDB.db";
inline constexpr char HTTPStatusCodeDB[] = "HTTPStatusCodeDB.db";
inline constexpr char TxtTransDB[] = "TxtTransDB.db";

// The seven file names above, in this order.
const QStringList &FileNames();

// The CREATE TABLE statements of a file (its own table, then VersionTable),
// as the generator executes them. Tables and columns, by file:
//   HTMLTagDB         HTMLTagTable(HTMLTag)
//   CSSTagDB          CSSTagTable(CSSTag)
//   HTTPPingServerDB  HTTPPingServerTable(PingServerURL, PingServerFormattedURL)
//   RPCPingServerDB   RPCPingServerTable(PingServerURL)
//   MIMETypeDB        MIMETypeTable(MIMETYPE, EXTENSION, BESCHREIBUNG, EXPLANATION, ALIASOF)
//   HTTPStatusCodeDB  HTTPStatusCodeTable(HTTPSTATUSCODE, NACHRICHT, BESCHREIBUNG, MESSAGE, EXPLANATION)
//   TxtTransDB        TextTranslationsTable(TextID, DeutscherText, EnglishText)
// Empty for a name that is none of the seven.
QStringList CreationStatements(const QString &fileName);

// The file `fileName` in `folder`, found without regard to letter case; when
// there is none, folder joined with fileName as written (which does not exist).
QString FilePath(const QString &folder, const QString &fileName);
bool FileExists(const QString &folder, const QString &fileName);

// The folder the program delivers its reference databases in: the program's
// own folder (build tree) or <program folder>/../share/quillet (installed),
// whichever holds them; empty when neither does.
QString DeliveredFolder();

// Copies every one of the seven files that `toFolder` lacks from `fromFolder`
// (through a temporary name, so that no half-copied file is ever left under
// the real name). Files already in `toFolder` are never touched: the update
// manager may have put newer ones there. Returns the names copied; *errors
// (may be null) maps the name of each file that could not be copied to the
// reason.
QStringList CopyMissing(const QString &fromFolder, const QString &toFolder, QMap<QString, QString> *errors = nullptr);

// The names of the file's database triggers (ON CONNECT, ON TRANSACTION ...,
// DDL triggers), looked for in an attachment that fires none; empty when it
// has none. Every reference database is checked so before it is opened
// normally. Throws EDatabaseError when the file cannot be examined.
QStringList DatabaseTriggers(const QString &filePath);

// Ok when the file (examined without firing anything) is the reference
// database `fileName` and nothing else: exactly the tables and columns its
// creation statements give, no views or external tables, and no code of its
// own (triggers, procedures, functions, packages). Failed otherwise with a
// clear reason in the loaded language. For a downloaded file, before it
// replaces the installed one.
TStatus CheckSchema(const QString &filePath, const QString &fileName);

// The version text of a file: MAJORVERSION + "." + MINORVERSION of the first
// row of VersionTable ("1.12"); empty when the file does not exist, cannot be
// read or the table is empty.
QString Version(const QString &filePath, const QString &password = QString::fromLatin1(DefaultDatabasePassword));

} // namespace ReferenceDatabases

// One open reference database, read-only in use. Opens a connection of its own
// ("Varnholt-Database-ItemAccess", the program's database parameters, never
// creating) and closes it when destroyed.
class TReferenceDatabase
{
public:
    // Throws EReferenceDataError: rdeMissing when filePath does not exist,
    // rdeDamaged when it is no readable Firebird database.
    explicit TReferenceDatabase(const QString &filePath,
                                const QString &password = QString::fromLatin1(DefaultDatabasePassword));
    ~TReferenceDatabase();
    TReferenceDatabase(const TReferenceDatabase &) = delete;
    TReferenceDatabase &operator=(const TReferenceDatabase &) = delete;

    const QString &FilePath() const { return FFilePath; }

    // Runs sql (values as named parameters ":NAME") and hands each row to
    // `each`. Throws EReferenceDataError (rdeDamaged) when the statement fails,
    // e.g. because the file lacks the table.
    void ForEachRow(const QString &sql, const QVariantMap &params, const std::function<void(const QSqlQuery &)> &each);
    // The first row of VersionTable as "major.minor"; empty when the table is empty.
    QString Version();

private:
    QString FFilePath;
    std::unique_ptr<TDBConnection> FConnection;
};
