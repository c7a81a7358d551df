// The network checks of the shared routines.

#include "routines/uGlobalRoutines.h"
#include "routines/uHTTPClient.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QThread>
#include <QUrl>

#include <optional>

namespace {

bool AnyInterface(QNetworkInterface::InterfaceFlags required)
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        const auto flags = i.flags();
        if (!flags.testFlag(QNetworkInterface::IsLoopBack) && (flags & required) == required)
            return true;
    }
    return false;
}

} // namespace

// There is no system-wide connection state here: a network interface that is
// up and running is the best local answer. Nothing is sent anywhere.
bool IsInternetConnected()
{
    return AnyInterface(QNetworkInterface::IsUp | QNetworkInterface::IsRunning);
}

// The desktop's own answer (NetworkManager, GLib's network monitor) where a
// backend for it is installed and running; nothing otherwise (no backend, an
// unknown state, or not the main thread, which owns the backend).
std::optional<bool> DesktopReachability()
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return std::nullopt;
    static const bool loaded =
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    const QNetworkInformation *information = loaded ? QNetworkInformation::instance() : nullptr;
    if (!information)
        return std::nullopt;
    switch (information->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
        return false;
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        return true;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return std::nullopt;
}

bool IsOnline()
{
    // Any connection at all counts, a local one included. Without an answer of
    // the desktop, a network interface besides the loopback one is the sign.
    if (const std::optional<bool> reachable = DesktopReachability())
        return *reachable;
    return AnyInterface({});
}

bool IsURLReachable(const QString &url)
{
    return IsURLReachable(url, nullptr);
}

bool IsURLReachable(const QString &url, QString *finalURL)
{
    THTTPClientSettings settings;
    settings.UserAgent = QStringLiteral("InetURL:/1.1");
    settings.CacheControl = QStringLiteral("no-cache");
    return IsURLReachable(url, settings, finalURL);
}

bool IsURLReachable(const QString &url, const THTTPClientSettings &settings, QString *finalURL)
{
    if (finalURL)
        finalURL->clear();
    QString target = url;
    if (!target.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !target.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        target.prepend(QLatin1String("http://"));

    THTTPClient client;
    THTTPClientSettings &s = client.Settings();
    s = settings;
    // The check follows a site's redirects further than a crawl's page does:
    // where they lead is the crawl's start.
    s.MaxRedirects = 10;
    s.MaxBodySize = 0; // the status is all we need: stop at the first byte of the body
    const THTTPResponse r = client.Get(target);
    const bool reachable = r.Success && (r.StatusCode == 200 || r.StatusCode == 302);
    if (reachable && finalURL)
        *finalURL = r.FinalURL;
    return reachable;
}

QString FollowSiteRedirect(const QString &typed, const QString &finalURL)
{
    if (finalURL.isEmpty())
        return typed;
    const QUrl a(typed), b(finalURL);
    if (a.scheme().compare(b.scheme(), Qt::CaseInsensitive) != 0 || a.host().compare(b.host(), Qt::CaseInsensitive) != 0)
        return finalURL;
    return typed;
}

bool DownloadURLToStream(const QString &url, QIODevice *stream)
{
    if (!stream)
        return false;
    THTTPClient client;
    const THTTPResponse r = client.Get(url);
    if (!r.Success)
        return false;
    const qint64 start = stream->pos();
    if (stream->write(r.Body) != r.Body.size())
        return false;
    return stream->seek(start);
}
