#include "settings/uReferenceDatabases.h"

#include "resultdb/uConnectionDefinitions.h"
#include "resultdb/uFirebirdEmbedded.h"
#include "routines/uGlobalRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

namespace {

const char *const Context = "uReferenceDatabases";

// Texts of the errors; translated when shown, so that a message always
// follows the language loaded at that moment.
const char *const MissingText =
    QT_TRANSLATE_NOOP("uReferenceDatabases", "The reference database \"%1\" is missing. Reinstall the program or "
                                             "run the update manager to restore it.");
const char *const MissingBecauseText =
    QT_TRANSLATE_NOOP("uReferenceDatabases", "The reference database \"%1\" is missing (%2). Reinstall the program "
                                             "or run the update manager to restore it.");
const char *const DamagedText =
    QT_TRANSLATE_NOOP("uReferenceDatabases", "The reference database \"%1\" cannot be read (%2). Delete it and "
                                             "start the program again to restore the delivered one.");

QString Describe(EReferenceDataError::TKind kind, const QString &fileName, const QString &detail, bool translated)
{
    const char *text = kind == EReferenceDataError::rdeDamaged ? DamagedText
                       : detail.isEmpty()                       ? MissingText
                                                                : MissingBecauseText;
    const QString message = translated ? QCoreApplication::translate(Context, text) : QString::fromLatin1(text);
    // Both at once, so that a "%2" inside a file name stays as it is.
    return detail.isEmpty() ? message.arg(fileName) : message.arg(fileName, detail.simplified());
}

const QString ItemAccessName = QStringLiteral("Varnholt-Database-ItemAccess");

// Short texts are VARCHARs; the long texts of descriptions and translations blobs.
const char *const VersionTableStatement = "CREATE TABLE VersionTable (MAJORVERSION INTEGER, MINORVERSION INTEGER);";

struct TFileSchema
{
    const char *FileName;
    const char *TableStatement;
};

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

} // namespace

// --- EReferenceDataError ------------------------------------------------------------

EReferenceDataError::EReferenceDataError(TKind kind, const QString &fileName, const QString &detail)
    : EQuilletError(Describe(kind, fileName, detail, false)), FKind(kind), FFileName(fileName),
      FDetail(detail)
{
}

QString EReferenceDataError::Text() const
{
    return Describe(FKind, FFileName, FDetail, true);
}

// --- Files ------------------------------------------------------------------------------

const QStringList &ReferenceDatabases::FileNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (const TFileSchema &s : Schemas)
            n << QString::fromLatin1(s.FileName);
        return n;
    }();
    return names;
}

QStringList ReferenceDatabases::CreationStatements(const QString &fileName)
{
    for (const TFileSchema &s : Schemas)
        if (fileName.compare(QLatin1String(s.FileName), Qt::CaseInsensitive) == 0)
            return {QString::fromLatin1(s.TableStatement), QString::fromLatin1(VersionTableStatement)};
    return {};
}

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
    if (fromFolder.isEmpty() || QDir(fromFolder) == QDir(toFolder))
        return copied;
    for (const QString &name : FileNames()) {
        if (FileExists(toFolder, name))
            continue;
        const QString source = FilePath(fromFolder, name);
        if (!QFileInfo(source).isFile())
            continue;
        const QString target = JoinPath(toFolder, name);
        const QString part = target + QStringLiteral(".part");
        QFile::remove(part);
        QFile in(source);
        bool ok = in.copy(part);
        QString reason = in.errorString();
        // The delivered file may be read-only; the copy must stay replaceable
        // by the update manager.
        if (ok)
            QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ReadOther);
        if (ok && !QFile::rename(part, target)) {
            ok = false;
            reason = QFile(part).errorString();
        }
        if (ok) {
            copied << name;
        } else {
            QFile::remove(part);
            if (errors)
                errors->insert(name, QStringLiteral("copying \"%1\" failed: %2").arg(source, reason));
        }
    }
    return copied;
}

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
    try {
        FConnection = std::make_unique<TDBConnection>(ProgramDatabases::Definition(ItemAccessName, filePath, password));
    } catch (const EDatabaseError &e) {
        throw EReferenceDataError(EReferenceDataError::rdeDamaged, filePath, QString::fromStdString(e.what()));
    }
}

TReferenceDatabase::~TReferenceDatabase() = default;

void TReferenceDatabase::ForEachRow(const QString &sql, const QVariantMap &params,
                                    const std::function<void(const QSqlQuery &)> &each)
{
    QSqlQuery query(FConnection->Database());
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    if (ok) {
        for (auto it = params.begin(); it != params.end(); ++it)
            query.bindValue(it.key(), it.value());
        ok = query.exec();
    }
    if (ok) {
        while (query.next())
            each(query);
        ok = !query.lastError().isValid();
    }
    if (!ok)
        throw EReferenceDataError(EReferenceDataError::rdeDamaged, FFilePath, query.lastError().text());
}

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
