#pragma once
// The maker's download server as the update check and the update manager see
// it: the items it may offer (the program and the seven reference databases)
// with their fields in the settings object, where their files lie on the
// server, how it is asked (HTTPS with a verified certificate), and when a
// check is due. Qt Core and Network only.

#include "settings/uAppSettingsObject.h"
#include "routines/uErrors.h"
#include "routines/uHTTPClient.h"

#include <QDateTime>
#include <QString>

#include <vector>

enum TUpdateItemKind { uikProgram, uikReferenceDatabase };

// One item the server may offer.
struct TUpdateItem
{
    TUpdateItemKind Kind;
    // Its name in the version file: "Quillet", or the database's marker ("HTML Tag Database").
    const char *Name;
    // The update manager's row caption starts with this; a caption holding it
    // (letter case ignored) selects DownloadPath.
    const char *CaptionMarker;
    // Where the file lies on the download server.
    const char *DownloadPath;
    // The reference database it replaces in the settings folder; empty for the program.
    const char *FileName;
    // Its fields in the settings object.
    QString TApplicationSettingsObject::*InstalledVersion;
    QString TApplicationSettingsObject::*WebVersion;
    qint64 TApplicationSettingsObject::*InstalledSize;
    qint64 TApplicationSettingsObject::*WebSize;
    bool TApplicationSettingsObject::*Available;

    // The file name the download is saved under ("HTMLTagDB.db").
    QString DownloadFileName() const;
};

// The program first, then the databases in the order of the update manager's
// list: HTTP ping servers, RPC ping servers, MIME types, HTTP status codes,
// HTML tags, CSS tags, text translations.
const std::vector<TUpdateItem> &UpdateItems();
// The item whose caption marker an update manager row caption holds (letter
// case ignored; when several do, the last one); nullptr when none does.
const TUpdateItem *UpdateItemOfCaption(const QString &caption);
// The item of a version file name ("Quillet", "HTML Tag Database"); nullptr when none.
const TUpdateItem *UpdateItemNamed(const QString &name);

// Where the version file lies on the download server.
inline constexpr char VersionFilePath[] = "/downloads/versioninfo.udf";

// The address of a file of the download server: the server address of the
// settings ("UpdateServerURL") followed by the file's path.
QString UpdateServerFileURL(const TApplicationSettingsObject &settings, const QString &path);
// Ok when url may be asked for updates; otherwise failed with why not, in the
// loaded language: updates come over HTTPS only, unless the settings allow
// plain HTTP (for a local server).
TStatus CheckUpdateURL(const TApplicationSettingsObject &settings, const QString &url);
// The client settings for every request to the download server: the
// certificate is always verified, plain HTTP (also by a redirect) is refused
// unless allowed, the user's proxy and time-outs apply.
THTTPClientSettings UpdateHTTPSettings(const TApplicationSettingsObject &settings);
// The program's own user agent ("Quillet/1.0.0.0").
QString ProgramUserAgent();

// Whether a check is due: never for uiNone, always for uiStartUp and when no
// update was recorded yet; for the daily, weekly and monthly intervals when
// the date of lastUpdate is not later than the date of now minus 24 hours,
// 168 hours or one calendar month.
bool UpdateCheckDue(TUpdateIntervall interval, const QDateTime &lastUpdate, const QDateTime &now);

// Largest size of a download whose size the version file does not give.
inline constexpr qint64 MaxUnannouncedDownloadSize = qint64(2) * 1024 * 1024 * 1024;
