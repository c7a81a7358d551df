/*
 * Describes what the download server offers as a fixed table of items. Each item is tied by member
 * pointers to its installed version, web version, sizes and availability flag in the settings
 * object. The update check uses this file to find an item by a row caption or a version-file name,
 * build a file's address, decide whether that address may be asked, configure the request, and
 * decide when a check is due. The table is built on first use and never changes afterwards, so
 * item pointers handed out stay valid while the program runs.
 */
#include "settings/uUpdateCheck.h"

#include "localisation/uGlobalResStrings.h"

#include <QUrl>

namespace {

using S = TApplicationSettingsObject;

// Builds a reference-database row with its kind fixed, so each database line in the table passes
// only the values that differ.
TUpdateItem Database(const char *name, const char *captionMarker, const char *path, const char *fileName,
                     QString S::*installed, QString S::*web, qint64 S::*installedSize, qint64 S::*webSize,
                     bool S::*available)
{
    return TUpdateItem{uikReferenceDatabase, name, captionMarker, path, fileName,
                       installed, web, installedSize, webSize, available};
}

} // namespace

QString TUpdateItem::DownloadFileName() const
{
    // Keeps what follows the last '/': "/downloads/HTMLTagDB.db" gives "HTMLTagDB.db". A path
    // without '/' gives lastIndexOf -1, so mid(0) returns it whole.
    const QString path = QString::fromLatin1(DownloadPath);
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

const std::vector<TUpdateItem> &UpdateItems()
{
    // A function-local static is initialised once, on the first call and thread-safely, so every
    // caller shares this vector and the addresses of its rows.
    static const std::vector<TUpdateItem> items = {
        TUpdateItem{uikProgram, "Quillet", "Quillet", "/downloads/Quillet-Installer.exe", "",
                    &S::InstalledQuilletVersion, &S::WebQuilletVersion, &S::InstalledQuilletFileSize,
                    &S::WebQuilletFileSize, &S::QuilletUpdateAvailable},
        Database("HTTP Ping Server Database", "HTTP Ping Server", "/downloads/HTTPPingServerDB.db",
                 ReferenceDatabases::HTTPPingServerDB, &S::InstalledHTTPPingServerDBVersion,
                 &S::WebHTTPPingServerDBVersion, &S::InstalledHTTPPingServerDatabaseFileSize,
                 &S::WebHTTPPingServerDatabaseFileSize, &S::HTTPPingServerDatabaseUpdatesAvailable),
        Database("RPC/RPC2 Ping Server Database", "RPC/RPC2 Ping Server", "/downloads/RPCPingServerDB.db",
                 ReferenceDatabases::RPCPingServerDB, &S::InstalledRPCPingServerDBVersion,
                 &S::WebRPCPingServerDBVersion, &S::InstalledRPCRPC2PingServerDatabaseFileSize,
                 &S::WebRPCRPC2PingServerDatabaseFileSize, &S::RPCRPC2PingServerDatabaseUpdatesAvailable),
        Database("MIME Type Database", "MIME Type", "/downloads/MIMETypeDB.db", ReferenceDatabases::MIMETypeDB,
                 &S::InstalledMIMETypeDBVersion, &S::WebMIMETypeDBVersion, &S::InstalledMIMETypeDatabaseFileSize,
                 &S::WebMIMETypeDatabaseFileSize, &S::MIMETypeDatabaseUpdatesAvailable),
        Database("HTTP Status Code Database", "HTTP Status Code", "/downloads/HTTPStatusCodeDB.db",
                 ReferenceDatabases::HTTPStatusCodeDB, &S::InstalledHTTPSTatusCodesDBVersion,
                 &S::WebHTTPSTatusCodesDBVersion, &S::InstalledHTTPStatusCodeDatabaseFileSize,
                 &S::WebHTTPStatusCodeDatabaseFileSize, &S::HTTPStatusCodeDatabaseUpdatesAvailable),
        Database("HTML Tag Database", "HTML Tag", "/downloads/HTMLTagDB.db", ReferenceDatabases::HTMLTagDB,
                 &S::InstalledHTMLTagDBVersion, &S::WebHTMLTagDBVersion, &S::InstalledHTMLTagDatabaseFileSize,
                 &S::WebHTMLTagDatabaseFileSize, &S::HTMLTagDatabaseUpdatesAvailable),
        Database("CSS Tag Database", "CSS Tag", "/downloads/CSSTagDB.db", ReferenceDatabases::CSSTagDB,
                 &S::InstalledCSSTagDBVersion, &S::WebCSSTagDBVersion, &S::InstalledCSSTagDatabaseFileSize,
                 &S::WebCSSTagDatabaseFileSize, &S::CSSTagDatabaseUpdatesAvailable),
        Database("Text Translation Database", "Text Translation", "/downloads/TxtTransDB.db",
                 ReferenceDatabases::TxtTransDB, &S::InstalledTextTranslationDBVersion,
                 &S::WebTextTranslationDBVersion, &S::InstalledTextTranslationDatabaseFileSize,
                 &S::WebTextTranslationDatabaseFileSize, &S::TextTranslationDatabaseUpdatesAvailable),
    };
    return items;
}

const TUpdateItem *UpdateItemOfCaption(const QString &caption)
{
    // The loop never stops early, so when a caption holds several markers the last matching row in
    // table order wins. The program row comes first and loses to any database marker found as
    // well.
    const TUpdateItem *found = nullptr;
    for (const TUpdateItem &item : UpdateItems())
        if (caption.contains(QLatin1String(item.CaptionMarker), Qt::CaseInsensitive))
            found = &item;
    return found;
}

const TUpdateItem *UpdateItemNamed(const QString &name)
{
    // Unlike the caption search, this needs the whole name (letter case ignored) and returns the
    // first match.
    for (const TUpdateItem &item : UpdateItems())
        if (name.compare(QLatin1String(item.Name), Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

QString UpdateServerFileURL(const TApplicationSettingsObject &settings, const QString &path)
{
    // Blanks around the stored server address are dropped before the path is joined on.
    return JoinURL(settings.FUpdateServerURL.trimmed(), path);
}

TStatus CheckUpdateURL(const TApplicationSettingsObject &settings, const QString &url)
{
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    // An address with no host fails here, as does one with any scheme but http or https, such as
    // ftp.
    if (!address.isValid() || address.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return TFailure{GlobalResString("The address of the update server is not valid: %1").arg(url)};
    // The plain-HTTP rule is applied only to an address that is already sound, so its message can
    // name the host that is not asked.
    if (scheme == QLatin1String("http") && !settings.FAllowPlainHTTPUpdates)
        return TFailure{GlobalResString("Updates are only downloaded over HTTPS. The update server %1 is not asked.")
                            .arg(address.host())};
    return TStatus();
}

THTTPClientSettings UpdateHTTPSettings(const TApplicationSettingsObject &settings)
{
    // Each call builds fresh client settings from the settings object, so a changed setting
    // applies from the next request on.
    THTTPClientSettings s;
    s.UserAgent = ProgramUserAgent();
    s.Accept = QStringLiteral("*/*");
    s.CacheControl = QStringLiteral("no-cache");
    // Redirections are clamped to 0..20: a stored 25 allows 20, and a negative value allows none.
    s.MaxRedirects = qBound(0, settings.FHTTPConnectionRedirections, 20);
    s.ConnectTimeOut = settings.FHTTPConnectionTimeOut;
    // A server that stalls is given up after this long without a byte.
    s.ReadTimeOut = settings.FHTTPConnectionReadTimeOut > 0 ? settings.FHTTPConnectionReadTimeOut : 10000;
    // Certificate checking is set here regardless of the settings object's flag for accepting
    // invalid certificates.
    s.VerifyTLS = true;
    // HTTPSOnly is the inverse of the plain-HTTP permission, matching the test in CheckUpdateURL.
    s.HTTPSOnly = !settings.FAllowPlainHTTPUpdates;
    // The proxy is used only when it is switched on and a host is given. Port and credentials are
    // copied either way.
    s.UseProxy = settings.FUseProxySettings && !settings.FProxyServer.isEmpty();
    s.ProxyHost = settings.FProxyServer;
    s.ProxyPort = settings.FProxyServerPort;
    s.ProxyUser = settings.FProxyUserName;
    s.ProxyPassword = settings.FProxyUserPassword;
    return s;
}

QString ProgramUserAgent()
{
    // The fixed program name is joined by '/' to the version macro set when the program is built.
    return QStringLiteral("Quillet/%1").arg(QStringLiteral(QUILLET_VERSION));
}

bool UpdateCheckDue(TUpdateIntervall interval, const QDateTime &lastUpdate, const QDateTime &now)
{
    if (interval == uiNone)
        return false;
    // uiStartUp asks on every start. For the other intervals, an invalid lastUpdate (nothing
    // recorded yet) also counts as due.
    if (interval == uiStartUp || !lastUpdate.isValid())
        return true;
    QDateTime threshold;
    switch (interval) {
    case uiDaily:
        threshold = now.addSecs(-24 * 3600);
        break;
    case uiWeekly:
        threshold = now.addSecs(-168 * 3600);
        break;
    case uiMonthly:
        // addMonths keeps the day where the month has it and otherwise takes the month's last day,
        // so from 31 March the threshold lies on the last day of February.
        threshold = now.addMonths(-1);
        break;
    // Any interval value not handled above counts as due.
    default:
        return true;
    }
    // Only dates are compared; times of day are ignored. Example: daily with now at 10 March 09:00
    // gives a threshold dated 9 March. A last update at 9 March 23:50 is not later than that date,
    // so a check is due; one on 10 March is later, so none is.
    return !(lastUpdate.date() > threshold.date());
}
