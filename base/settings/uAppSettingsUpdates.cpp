// The update check of the settings object: what is installed, what the
// download server offers, and what is newer.

#include "settings/uAppSettingsObject.h"
#include "settings/uUpdateCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

void TApplicationSettingsObject::GetInstalledApps()
{
    for (const TUpdateItem &item : UpdateItems())
        if (item.Kind == uikReferenceDatabase)
            this->*item.InstalledVersion = GetDatabaseVersion(QString::fromLatin1(item.FileName));

    // No installer records a folder on this platform: the running program is
    // the installed one.
    const QString program = QCoreApplication::applicationFilePath();
    if (program.isEmpty() || !QFileInfo::exists(program)) {
        QuilletInstalled = false;
        InstalledQuilletVersion.clear();
        InstalledQuilletFile.clear();
        InstalledQuilletFileSize = -1;
        return;
    }
    QuilletInstalled = true;
    InstalledQuilletFile = program;
    InstalledQuilletVersion = GetFileVersionText(program);
    InstalledQuilletFileSize = GetFileSize64(program);
}

void TApplicationSettingsObject::RemoveEarlierUpdateDownloads()
{
    // Only names the update manager downloads under, only in the download
    // folder, only plain files: a damaged or edited record cannot make this
    // delete anything else.
    QStringList downloadNames;
    for (const TUpdateItem &item : UpdateItems())
        downloadNames << item.DownloadFileName();
    QStringList kept;
    for (const QString &name : std::as_const(FUpdateManagerDownloads)) {
        if (!downloadNames.contains(name))
            continue;
        const QFileInfo file(QDir(DownloadFolder).filePath(name));
        if (file.isSymLink() || !file.exists())
            continue;
        if (file.isFile() && !QFile::remove(file.filePath()))
            kept << name; // tried again next time
    }
    FUpdateManagerDownloads = kept;
}

TUpdateCheckResult TApplicationSettingsObject::CheckUpdates(bool onRequest)
{
    if (FUpdateServerURL.trimmed().isEmpty())
        return ucrNoServer;
    const bool online = FOnlineCheck ? FOnlineCheck() : IsOnline();
    if (!online)
        return ucrNoInternet;
    if (!onRequest && !UpdateCheckDue(FUpdateIntervall, FLastUpdate, QDateTime::currentDateTime())) {
        UpdateAvailable = false;
        DBUpdatesAvailable = false;
        return ucrNotDue;
    }
    RemoveEarlierUpdateDownloads();

    const auto noInformation = [this] {
        UpdateAvailable = false;
        DBUpdatesAvailable = false;
        return ucrNoInformation;
    };
    const QString url = UpdateServerFileURL(*this, QString::fromLatin1(VersionFilePath));
    if (!CheckUpdateURL(*this, url).Ok())
        return noInformation();

    // The fetch runs on a thread of its own while the window's events keep
    // running; a stalled server ends with the read time-out.
    THTTPResponse response;
    THTTPClientSettings http = UpdateHTTPSettings(*this);
    http.MaxBodySize = MaxVersionFileSize + 1; // one byte more tells a file that is too large
    RunWithMessages([&response, &http, &url] {
        THTTPClient client;
        client.Settings() = http;
        response = client.Get(url);
    });
    if (!response.Success || response.BodyTruncated || response.Body.isEmpty())
        return noInformation();
    const TVersionFile file = ParseVersionFile(response.Body);
    if (!file.Usable)
        return noInformation();

    UpdateString = file.UpdateString;
    // What an earlier check found is replaced by what the server offers now,
    // so that an item installed since is no longer offered.
    WebUpdateEntries.clear();
    for (const TUpdateItem &item : UpdateItems())
        this->*item.Available = false;
    UpdateAvailable = false;
    DBUpdatesAvailable = false;

    const QString programName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    for (const TVersionFileEntry &entry : file.Entries) {
        for (const TUpdateItem &item : UpdateItems()) {
            if (!VersionEntryNames(entry, QLatin1String(item.Name)))
                continue;
            WebUpdateEntries[QLatin1String(item.Name)] = entry;
            if (item.Kind == uikProgram) {
                WebQuilletFile = entry.Name();
                WebQuilletVersion = entry.Version();
                if (entry.Size >= 0)
                    WebQuilletFileSize = entry.Size;
                if (InstalledQuilletVersion.isEmpty() && programName.contains(QLatin1String("Quillet"), Qt::CaseInsensitive)) {
                    InstalledQuilletFile = QCoreApplication::applicationFilePath();
                    InstalledQuilletVersion = GetFileVersionText(InstalledQuilletFile);
                    InstalledQuilletFileSize = GetFileSize64(InstalledQuilletFile);
                }
                if (IsNewerVersion(InstalledQuilletVersion, WebQuilletVersion)) {
                    UpdateAvailable = true;
                    QuilletUpdateAvailable = true;
                }
                continue;
            }
            const QString fileName = QString::fromLatin1(item.FileName);
            this->*item.WebVersion = entry.Version();
            if (entry.Size >= 0)
                this->*item.WebSize = entry.Size;
            if ((this->*item.InstalledVersion).isEmpty() && ReferenceDatabases::FileExists(SettingsFolder, fileName))
                this->*item.InstalledSize = GetFileSize64(ReferenceDatabaseFile(fileName));
            const QString delivered = ReferenceDatabases::DeliveredFolder();
            if ((this->*item.InstalledVersion).isEmpty() && !delivered.isEmpty()
                && ReferenceDatabases::FileExists(delivered, fileName)) {
                const QString path = ReferenceDatabases::FilePath(delivered, fileName);
                this->*item.InstalledVersion = ReferenceDatabases::Version(path, FDatabasePassword);
                this->*item.InstalledSize = GetFileSize64(path);
            }
            if (IsNewerVersionShort(this->*item.InstalledVersion, this->*item.WebVersion)) {
                DBUpdatesAvailable = true;
                this->*item.Available = true;
            }
        }
    }
    return ucrChecked;
}
