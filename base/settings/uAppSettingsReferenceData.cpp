// The reference-data part of the settings object: the lists it keeps from the
// reference databases, their versions, the copy of the delivered files into
// the settings folder and the result-column captions.

#include "settings/uAppSettingsObject.h"
#include "localisation/uGlobalResStrings.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

// Erases this file's earlier note first, so a read that succeeds now leaves no problem recorded
// for it. An EReferenceDataError thrown while opening the file or inside `read` becomes the file's
// note, stored under its name without regard to case. Any other exception passes on to the caller.
void TApplicationSettingsObject::ReadReferenceDatabase(const char *fileName,
                                                       const std::function<void(TReferenceDatabase &)> &read)
{
    const QString name = QString::fromLatin1(fileName);
    const QString path = ReferenceDatabaseFile(name);
    FReferenceDataProblems.erase(name);
    try {
        TReferenceDatabase db(path, FDatabasePassword);
        read(db);
    } catch (const EReferenceDataError &e) {
        FReferenceDataProblems.insert_or_assign(name, e);
    }
}

// An example: rows "div", "" and "span" give {"div ", "span "}. A table with no rows leaves the
// list as it was. A table whose rows all hold empty tags empties the list, because `rows` is still
// set.
void TApplicationSettingsObject::LoadTagList(const char *fileName, const char *table, QStringList &list)
{
    ReadReferenceDatabase(fileName, [&](TReferenceDatabase &db) {
        // Read whole before the list changes, so that a failure part-way leaves it as it was.
        QStringList tags;
        bool rows = false;
        // Only the first column of each row is read. The table name is put straight into the SQL
        // text, so only the constant names given by the two tag loaders belong here.
        db.ForEachRow(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)), {}, [&](const QSqlQuery &q) {
            rows = true;
            const QString tag = q.value(0).toString();
            if (!tag.isEmpty())
                tags << tag + QLatin1Char(' ');
        });
        if (rows)
            list = tags;
    });
}

void TApplicationSettingsObject::LoadHTMLTagListFromDB()
{
    LoadTagList(ReferenceDatabases::HTMLTagDB, "HTMLTagTable", FHTMLTagList);
}

void TApplicationSettingsObject::LoadCSSTagListFromDB()
{
    LoadTagList(ReferenceDatabases::CSSTagDB, "CSSTagTable", FCSSTagList);
}

// Servers new to the list are gathered in `added` and merged only after the whole table has been
// read. A read that fails part-way therefore adds nothing. Servers already listed keep their
// Selected and FormattedURL. Within the table, the first row for a URL wins, with letter case
// ignored.
void TApplicationSettingsObject::LoadHTTPPingServerFromDB()
{
    ReadReferenceDatabase(ReferenceDatabases::HTTPPingServerDB, [this](TReferenceDatabase &db) {
        std::map<QString, THTTPPingServerListItem, TNoCaseLess> added;
        db.ForEachRow(QStringLiteral("SELECT PingServerURL, PingServerFormattedURL FROM HTTPPingServerTable"), {},
                      [&](const QSqlQuery &q) {
                          const QString url = q.value(0).toString();
                          if (!url.isEmpty() && !FHTTPPingServerList.count(url))
                              added.emplace(url, THTTPPingServerListItem{url, q.value(1).toString(), true});
                      });
        FHTTPPingServerList.merge(added);
    });
}

// Works like the HTTP loader: new servers only, all selected, merged after the whole table has
// been read.
void TApplicationSettingsObject::LoadRPCPingServerFromDB()
{
    ReadReferenceDatabase(ReferenceDatabases::RPCPingServerDB, [this](TReferenceDatabase &db) {
        std::map<QString, TRPCPingServerListItem, TNoCaseLess> added;
        db.ForEachRow(QStringLiteral("SELECT PingServerURL FROM RPCPingServerTable"), {}, [&](const QSqlQuery &q) {
            const QString url = q.value(0).toString();
            if (!url.isEmpty() && !FRPCPingServerList.count(url))
                added.emplace(url, TRPCPingServerListItem{url, true});
        });
        FRPCPingServerList.merge(added);
    });
}

void TApplicationSettingsObject::LoadMIMETypesFromDB()
{
}

void TApplicationSettingsObject::LoadHTTPStatusCodesFromDB()
{
}

void TApplicationSettingsObject::LoadTextTranslationListFromDB()
{
}

void TApplicationSettingsObject::LoadDataFromDatabases()
{
    LoadHTMLTagListFromDB();
    LoadCSSTagListFromDB();
    LoadRPCPingServerFromDB();
    LoadHTTPPingServerFromDB();
    LoadMIMETypesFromDB();
    LoadHTTPStatusCodesFromDB();
    LoadTextTranslationListFromDB();
}

QString TApplicationSettingsObject::ReferenceDatabaseFile(const QString &DBFileName) const
{
    return ReferenceDatabases::FilePath(SettingsFolder, DBFileName);
}

// Two examples: "\HTMLTAGDB.db" loses its backslash and, having no '/', is looked up in
// SettingsFolder. "/data/x/HTMLTagDB.db" is looked up in "/data/x", with FilePath matching the
// name's letter case.
QString TApplicationSettingsObject::GetDatabaseVersion(const QString &DBFileName) const
{
    // A bare name, or one written "\HTMLTAGDB.db", names a file of the settings folder.
    QString name = DBFileName;
    if (name.startsWith(QLatin1Char('\\')))
        name.remove(0, 1);
    const QFileInfo info(name);
    const QString folder = name.contains(QLatin1Char('/')) ? info.absolutePath() : SettingsFolder;
    return ReferenceDatabases::Version(ReferenceDatabases::FilePath(folder, info.fileName()), FDatabasePassword);
}

// Every one of the listed files first loses its old note, even one left by a failed load of a file
// that is present. Only files still missing after the copy get a new rdeMissing note. That note
// carries the copy's error message for the file, or an empty text when CopyMissing reported none.
void TApplicationSettingsObject::InstallReferenceDatabases(const QString &deliveredFolder)
{
    const QString from = deliveredFolder.isEmpty() ? ReferenceDatabases::DeliveredFolder() : deliveredFolder;
    QMap<QString, QString> copyErrors;
    ReferenceDatabases::CopyMissing(from, SettingsFolder, &copyErrors);
    for (const QString &name : ReferenceDatabases::FileNames()) {
        FReferenceDataProblems.erase(name);
        if (ReferenceDatabases::FileExists(SettingsFolder, name))
            continue;
        FReferenceDataProblems.insert_or_assign(name, EReferenceDataError(EReferenceDataError::rdeMissing,
                                                                          JoinPath(SettingsFolder, name),
                                                                          copyErrors.value(name)));
    }
}

// The problems come out in the map's order, by file name without regard to case.
std::vector<EReferenceDataError> TApplicationSettingsObject::ReferenceDataProblems() const
{
    std::vector<EReferenceDataError> problems;
    for (const auto &[name, problem] : FReferenceDataProblems)
        problems.push_back(problem);
    return problems;
}

// The `::` is needed because, inside a member, the bare name would find this member and call it
// again. The qualifier sends the call to the global lookup instead.
QString TApplicationSettingsObject::GetResStringFromTableRow(const QString &Key) const
{
    return ::GetResStringFromTableRow(Key);
}

QString TApplicationSettingsObject::GetTableRowFromResString(const QString &Caption) const
{
    return ::GetTableRowFromResString(Caption);
}
