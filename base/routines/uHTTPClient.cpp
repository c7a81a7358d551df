#include "routines/uHTTPClient.h"

#include "routines/uHostLookupCache.h"

#include <QHash>

#include <curl/curl.h>

#include <algorithm>
#include <limits>
#include <mutex>
#include <unistd.h>

namespace {

// Closes a group of entries in the crawl's connection log.
const QString CConnectionLogSeparator = QStringLiteral("#|CES|#");
// Longest wait inside libcurl before the client looks at the abort flag and
// the read time-out again (libcurl's own idle wait is a whole second).
constexpr int CPollIntervalMs = 50;

using TClock = std::chrono::steady_clock;

QString ErrorText(CURLcode code, const char *detail)
{
    QString text = QString::fromUtf8(curl_easy_strerror(code));
    const QString more = QString::fromUtf8(detail).trimmed();
    if (!more.isEmpty())
        text += QStringLiteral(": ") + more;
    return text;
}

// HTTP dates come in three historic forms; libcurl reads all of them.
QDateTime ParseHTTPDate(const QString &text)
{
    if (text.isEmpty())
        return {};
    const time_t t = curl_getdate(text.toLatin1().constData(), nullptr);
    if (t == -1)
        return {};
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC);
}

void SplitContentType(const QString &value, QString &mediaType, QString &charset)
{
    const QStringList parts = value.split(QLatin1Char(';'));
    mediaType = parts.value(0).trimmed();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString parameter = parts.at(i).trimmed();
        const qsizetype eq = parameter.indexOf(QLatin1Char('='));
        if (eq < 0 || parameter.left(eq).trimmed().compare(QLatin1String("charset"), Qt::CaseInsensitive) != 0)
            continue;
        QString v = parameter.mid(eq + 1).trimmed();
        if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
            v = v.mid(1, v.size() - 2);
        charset = v;
        return;
    }
}

// The host a request goes to, as libcurl reads it from the URL; empty when it
// cannot read one.
QString RequestHost(const QByteArray &url)
{
    CURLU *parsed = curl_url();
    QString host;
    char *part = nullptr;
    if (parsed && curl_url_set(parsed, CURLUPART_URL, url.constData(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK)
        host = QString::fromUtf8(part);
    curl_free(part);
    curl_url_cleanup(parsed);
    return host;
}

} // namespace

bool IsDefinitiveHTTPStatus(int status)
{
    if (status >= 400 && status <= 499)
        return status != 408 && status != 429;
    return status == 501 || status == 505;
}

std::optional<qint64> RetryAfterSeconds(const QString &value, const QDateTime &now)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); })) {
        bool ok = false;
        const qint64 seconds = text.toLongLong(&ok);
        // Too many digits for a number is still "a very long time".
        return ok ? seconds : std::numeric_limits<qint64>::max();
    }
    const QDateTime at = ParseHTTPDate(text);
    if (!at.isValid() || !now.isValid())
        return std::nullopt;
    return qMax<qint64>(0, now.secsTo(at));
}

void InitCurlLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The libcurl callbacks; each gets the client as its user pointer and runs on
// the requesting thread, inside Perform().
struct THTTPClientCallbacks {
    static size_t Header(char *data, size_t size, size_t count, void *userdata)
    {
        auto *client = static_cast<THTTPClient *>(userdata);
        auto &t = client->FTransfer;
        const size_t n = size * count;
        t.LastData = TClock::now();
        QString line = QString::fromLatin1(data, qsizetype(n));
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);

        if (line.startsWith(QLatin1String("HTTP/"))) {
            // A new response begins; interim 1xx responses come before the real one.
            t.StatusLine = line;
            t.StatusCode = line.section(QLatin1Char(' '), 1, 1).toInt();
            t.Headers.clear();
            return n;
        }
        if (line.isEmpty()) {
            if (!t.Headers.isEmpty()) {
                client->Emit(QStringLiteral("Header available") + CConnectionLogSeparator);
                for (const QString &h : std::as_const(t.Headers))
                    client->Emit(h + CConnectionLogSeparator);
            }
            // The body of a redirect is of no use to anyone.
            bool hasLocation = false;
            for (const QString &h : std::as_const(t.Headers))
                hasLocation = hasLocation || h.startsWith(QLatin1String("Location:"), Qt::CaseInsensitive);
            t.DiscardBody = t.StatusCode >= 300 && t.StatusCode < 400 && hasLocation;
            return n;
        }
        t.Headers.append(line);
        return n;
    }

    static size_t Write(char *data, size_t size, size_t count, void *userdata)
    {
        auto *client = static_cast<THTTPClient *>(userdata);
        auto &t = client->FTransfer;
        const size_t n = size * count;
        t.LastData = TClock::now();
        if (t.DiscardBody)
            return n;
        if (!t.Reading) {
            t.Reading = true;
            curl_off_t expected = -1;
            curl_easy_getinfo(client->FCurl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
            client->Emit(QStringLiteral("Start reading - maximum: ") + QString::number(qMax<qint64>(expected, 0)));
        }
        const qint64 max = client->FSettings.MaxBodySize;
        if (client->FOnBody) {
            qsizetype keep = qsizetype(n);
            if (max >= 0 && t.Received + qint64(n) > max) {
                keep = qsizetype(max - t.Received);
                t.Truncated = true;
            }
            t.Received += keep;
            curl_off_t expected = -1;
            curl_easy_getinfo(client->FCurl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
            bool more = false;
            try {
                more = (*client->FOnBody)(QByteArrayView(data, keep), t.Received, qint64(expected));
            } catch (...) {
                // An exception must not unwind through libcurl: it stops the transfer.
            }
            client->Emit(QStringLiteral("Read to position: ") + QString::number(t.Received));
            if (!more)
                t.Truncated = false; // a stop by the handler is a failure, not a cut at the maximum
            return more && !t.Truncated ? n : 0;
        }
        if (max >= 0 && t.Body.size() + qint64(n) > t.Body.capacity()) {
            // Grown as usual, but never beyond the maximum (the usual doubling
            // would hold twice the maximum for a body cut there).
            t.Body.reserve(qsizetype(qMin(max, qMax(t.Body.size() + qint64(n), 2 * qint64(t.Body.capacity())))));
        }
        if (max >= 0 && t.Body.size() + qint64(n) > max) {
            // Keep what fits and stop the transfer; the caller learns it was cut.
            t.Body.append(data, qsizetype(max - t.Body.size()));
            t.Truncated = true;
            client->Emit(QStringLiteral("Read to position: ") + QString::number(t.Body.size()));
            return 0;
        }
        t.Body.append(data, qsizetype(n));
        client->Emit(QStringLiteral("Read to position: ") + QString::number(t.Body.size()));
        return n;
    }

    // Called every few milliseconds while a transfer runs (see Perform()).
    static int Progress(void *userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        auto *client = static_cast<THTTPClient *>(userdata);
        auto &t = client->FTransfer;
        if (client->FAbortRequested.load()) {
            t.Aborted = true;
            return 1;
        }
        if (const int limit = client->FTimeLimitMs.load(); limit > 0) {
            const auto since = std::max(client->FRequestStart, TClock::time_point(TClock::duration(client->FTimeLimitSince.load())));
            if (TClock::now() - since >= std::chrono::milliseconds(limit)) {
                t.TimeLimited = true;
                return 1;
            }
        }
        const int readTimeOut = client->FSettings.ReadTimeOut;
        if (readTimeOut > 0 && t.WaitingForData
            && TClock::now() - t.LastData >= std::chrono::milliseconds(readTimeOut)) {
            t.ReadTimedOut = true;
            return 1;
        }
        return 0;
    }

    static int SocketOptions(void *userdata, curl_socket_t, curlsocktype purpose)
    {
        auto *client = static_cast<THTTPClient *>(userdata);
        if (purpose == CURLSOCKTYPE_IPCXN) {
            // libcurl binds a local address (when one is configured) right after this call.
            client->FTransfer.NewSocket = true;
            client->Emit(QStringLiteral("Socket allocated"));
            client->Emit(QStringLiteral("Before bind"));
            client->Emit(QStringLiteral("After bind") + CConnectionLogSeparator);
        }
        return CURL_SOCKOPT_OK;
    }

    static int CloseSocket(void *userdata, curl_socket_t socket)
    {
        static_cast<THTTPClient *>(userdata)->Emit(QStringLiteral("Disconnected"));
        return close(socket);
    }

    // Called once the connection stands (new or reused), right before the request goes out.
    static int Prerequest(void *userdata, char *, char *, int, int)
    {
        auto *client = static_cast<THTTPClient *>(userdata);
        auto &t = client->FTransfer;
        if (t.NewSocket) {
            t.NewSocket = false;
            client->Emit(QStringLiteral("Connected"));
        }
        t.WaitingForData = true;
        t.LastData = TClock::now();
        return CURL_PREREQFUNC_OK;
    }

    static int Debug(CURL *, curl_infotype type, char *data, size_t size, void *userdata)
    {
        // Only libcurl's own status texts; never the request headers, which
        // carry the proxy credentials.
        if (type != CURLINFO_TEXT)
            return 0;
        const QString text = QString::fromUtf8(data, qsizetype(size)).trimmed();
        if (!text.isEmpty())
            static_cast<THTTPClient *>(userdata)->Emit(text + CConnectionLogSeparator);
        return 0;
    }
};

QString HeaderValue(const QStringList &lines, const QString &name)
{
    const QString prefix = name + QLatin1Char(':');
    for (const QString &line : lines)
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size()).trimmed();
    return {};
}

QString THTTPResponse::Header(const QString &name) const
{
    return HeaderValue(RawHeaders, name);
}

QString THTTPResponse::RawHeaderText() const
{
    return RawHeaders.join(QStringLiteral("\r\n"));
}

THTTPClient::THTTPClient()
{
    static_assert(sizeof(FErrorBuffer) >= CURL_ERROR_SIZE);
    InitCurlLibrary();
    FCurl = curl_easy_init();
    FMulti = curl_multi_init();
    CURL *h = FCurl;
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, FErrorBuffer);
    // Only web pages: a redirect to file:// or any other scheme fails.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // Redirects are followed by Request(), which reports every hop.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // An empty file name switches on the in-memory cookie store of this handle.
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &THTTPClientCallbacks::Header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &THTTPClientCallbacks::Write);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &THTTPClientCallbacks::Progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(h, CURLOPT_SOCKOPTFUNCTION, &THTTPClientCallbacks::SocketOptions);
    curl_easy_setopt(h, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, &THTTPClientCallbacks::CloseSocket);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, &THTTPClientCallbacks::Prerequest);
    curl_easy_setopt(h, CURLOPT_PREREQDATA, this);
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &THTTPClientCallbacks::Debug);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, this);
}

THTTPClient::~THTTPClient()
{
    // Closing the cached connections reports "Disconnected"; the receiver may be gone.
    FOnEvent = nullptr;
    curl_multi_cleanup(FMulti);
    curl_easy_cleanup(FCurl);
    curl_slist_free_all(FHeaderList);
}

THTTPResponse THTTPClient::Head(const QString &url) { return Request(url, true); }

THTTPResponse THTTPClient::Get(const QString &url) { return Request(url, false); }

THTTPResponse THTTPClient::Get(const QString &url, const TBodyHandler &onBody)
{
    return Request(url, false, onBody ? &onBody : nullptr);
}

void THTTPClient::Abort()
{
    FAbortRequested.store(true);
    curl_multi_wakeup(FMulti);
}

void THTTPClient::ResetAbort() { FAbortRequested.store(false); }

void THTTPClient::LimitRequestTime(int ms)
{
    FTimeLimitSince.store(TClock::now().time_since_epoch().count());
    FTimeLimitMs.store(qMax(0, ms));
    curl_multi_wakeup(FMulti);
}

void THTTPClient::Emit(const QString &text)
{
    if (!FOnEvent)
        return;
    try {
        FOnEvent(text);
    } catch (...) {
        // An exception must not unwind through libcurl.
    }
}

void THTTPClient::PrepareRequest(const QByteArray &url, bool head, qint64 totalTimeOutMs)
{
    CURL *h = FCurl;
    FErrorBuffer[0] = '\0';
    FTransfer = TTransfer();

    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    if (head)
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    else
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);

    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(0, FSettings.ConnectTimeOut)));
    // What is left of the request's total bound.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(totalTimeOutMs > 0 ? totalTimeOutMs : 0));
    const bool lowSpeed = FSettings.LowSpeedLimit > 0 && FSettings.LowSpeedTime > 0;
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, long(lowSpeed ? FSettings.LowSpeedLimit : 0));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(lowSpeed ? FSettings.LowSpeedTime : 0));
    curl_easy_setopt(h, CURLOPT_USERAGENT,
                     FSettings.UserAgent.isEmpty() ? nullptr : FSettings.UserAgent.toUtf8().constData());

    curl_slist_free_all(FHeaderList);
    FHeaderList = nullptr;
    if (!FSettings.Accept.isEmpty())
        FHeaderList = curl_slist_append(FHeaderList, ("Accept: " + FSettings.Accept).toUtf8().constData());
    if (!FSettings.CacheControl.isEmpty())
        FHeaderList = curl_slist_append(FHeaderList, ("Cache-Control: " + FSettings.CacheControl).toUtf8().constData());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, FHeaderList);

    if (FSettings.UseProxy) {
        curl_easy_setopt(h, CURLOPT_PROXY, FSettings.ProxyHost.toUtf8().constData());
        curl_easy_setopt(h, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        curl_easy_setopt(h, CURLOPT_PROXYPORT, long(FSettings.ProxyPort));
        // Basic only, so that the credentials go with the first request.
        curl_easy_setopt(h, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
        const bool credentials = !FSettings.ProxyUser.isEmpty();
        curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, credentials ? FSettings.ProxyUser.toUtf8().constData() : nullptr);
        curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, credentials ? FSettings.ProxyPassword.toUtf8().constData() : nullptr);
    } else {
        // An empty proxy also keeps libcurl from taking one from the environment.
        curl_easy_setopt(h, CURLOPT_PROXY, "");
        curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, nullptr);
        curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, nullptr);
    }

    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, FSettings.HTTPSOnly ? "https" : "http,https");
    if (FSettings.HostLookups != FAttachedLookups) {
        curl_easy_setopt(h, CURLOPT_SHARE, FSettings.HostLookups ? FSettings.HostLookups->ShareHandle() : nullptr);
        FAttachedLookups = FSettings.HostLookups;
    }

    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, FSettings.VerifyTLS ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, FSettings.VerifyTLS ? 2L : 0L);
    // The debug callback (the status texts) only runs in verbose mode.
    curl_easy_setopt(h, CURLOPT_VERBOSE, FOnEvent ? 1L : 0L);
}

int THTTPClient::Perform()
{
    // Driving the handle through a multi handle lets the wait end every few
    // milliseconds (read time-out) or at once (curl_multi_wakeup in Abort()).
    if (curl_multi_add_handle(FMulti, FCurl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    int running = 1;
    while (running) {
        if (curl_multi_perform(FMulti, &running) != CURLM_OK || !running)
            break;
        if (curl_multi_poll(FMulti, nullptr, 0, CPollIntervalMs, nullptr) != CURLM_OK)
            break;
    }
    CURLcode result = CURLE_FAILED_INIT;
    int left = 0;
    while (CURLMsg *message = curl_multi_info_read(FMulti, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == FCurl)
            result = message->data.result;
    curl_multi_remove_handle(FMulti, FCurl);
    return result;
}

THTTPResponse THTTPClient::Request(const QString &url, bool head, const TBodyHandler *onBody)
{
    // The handler belongs to this request only.
    struct TBodyScope {
        THTTPClient &Client;
        TBodyScope(THTTPClient &client, const TBodyHandler *handler) : Client(client) { Client.FOnBody = handler; }
        ~TBodyScope() { Client.FOnBody = nullptr; }
    } bodyScope(*this, onBody);
    THTTPResponse r;
    r.FinalURL = url;
    if (!FCurl || !FMulti) {
        r.ErrorMessage = ErrorText(CURLE_FAILED_INIT, "");
        return r;
    }
    if (FAbortRequested.load()) {
        r.Aborted = true;
        r.ErrorMessage = QStringLiteral("Request aborted");
        return r;
    }

    FRequestStart = TClock::now();
    const QString method = head ? QStringLiteral("HEAD") : QStringLiteral("GET");
    const int maxRedirects = qMax(0, FSettings.MaxRedirects);
    QByteArray current = url.toUtf8();
    CURLcode code = CURLE_OK;
    QString redirectFailure;
    QHash<QByteArray, int> visits{{current, 1}};
    // The total bound covers every hop of the request.
    const std::optional<TClock::time_point> deadline =
        FSettings.TotalTimeOut > 0
            ? std::optional(TClock::now() + std::chrono::milliseconds(FSettings.TotalTimeOut))
            : std::nullopt;
    // Only without a proxy: with one, the proxy looks the names up.
    THostLookupCache *lookups = FSettings.UseProxy ? nullptr : FSettings.HostLookups.get();
    for (;;) { // one pass per hop, at most maxRedirects + 1
        const QString host = lookups ? RequestHost(current) : QString();
        if (const TStatus known = host.isEmpty() ? TStatus() : lookups->LookupStatus(host); !known.Ok()) {
            Emit(QStringLiteral("Not asked again: ") + known.Error() + CConnectionLogSeparator);
            r.FinalURL = QString::fromUtf8(current);
            r.ErrorMessage = known.Error();
            return r;
        }
        qint64 timeLeft = 0;
        if (deadline)
            timeLeft = qMax<qint64>(1, std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - TClock::now()).count());
        PrepareRequest(current, head, timeLeft);
        code = static_cast<CURLcode>(Perform());
        if (code == CURLE_COULDNT_RESOLVE_HOST && !host.isEmpty())
            lookups->RememberFailedLookup(host, ErrorText(code, FErrorBuffer));
        char *effective = nullptr;
        curl_easy_getinfo(FCurl, CURLINFO_EFFECTIVE_URL, &effective);
        r.FinalURL = effective ? QString::fromUtf8(effective) : QString::fromUtf8(current);
        if (code != CURLE_OK)
            break;
        char *location = nullptr; // set for a 3xx with a Location, made absolute by libcurl
        curl_easy_getinfo(FCurl, CURLINFO_REDIRECT_URL, &location);
        if (!location)
            break;
        if (r.Redirects.size() >= maxRedirects) {
            code = CURLE_TOO_MANY_REDIRECTS;
            redirectFailure = QStringLiteral("Maximum (%1) redirects followed").arg(maxRedirects);
            break;
        }
        r.Redirects.append({r.FinalURL, FTransfer.StatusCode, QString::fromUtf8(location), method, FTransfer.Headers});
        current = QByteArray(location);
        // A site may send the client back once (to set a cookie, say); a
        // chain that reaches a URL a third time would only go round until the limit.
        if (++visits[current] > 2) {
            code = CURLE_TOO_MANY_REDIRECTS;
            redirectFailure = QStringLiteral("Redirect loop back to ") + QString::fromUtf8(current);
            break;
        }
    }

    const TTransfer &t = FTransfer;
    long status = 0;
    curl_easy_getinfo(FCurl, CURLINFO_RESPONSE_CODE, &status);
    r.StatusCode = status > 0 ? int(status) : -1;
    r.StatusLine = t.StatusLine;
    r.RawHeaders = t.Headers;
    SplitContentType(r.Header(QStringLiteral("Content-Type")), r.MediaType, r.Charset);
    curl_off_t length = -1;
    curl_easy_getinfo(FCurl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    r.ContentLength = length;
    r.Date = r.Header(QStringLiteral("Date"));
    r.DateTime = ParseHTTPDate(r.Date);
    r.LastModified = r.Header(QStringLiteral("Last-Modified"));
    r.LastModifiedTime = ParseHTTPDate(r.LastModified);
    r.Body = std::move(FTransfer.Body); // the client keeps no second reference to it
    r.BodyTruncated = t.Truncated;
    if (t.Reading)
        Emit(QStringLiteral("Reading completed"));

    if (t.Truncated && code == CURLE_WRITE_ERROR)
        code = CURLE_OK; // stopped on purpose at the maximum body size

    if (code == CURLE_ABORTED_BY_CALLBACK && t.Aborted) {
        r.Aborted = true;
        r.ErrorMessage = QStringLiteral("Request aborted");
    } else if (code == CURLE_ABORTED_BY_CALLBACK && t.TimeLimited) {
        r.TimedOut = true;
        r.ErrorMessage = ErrorText(CURLE_OPERATION_TIMEDOUT, "")
            + QStringLiteral(": cut short after %1 ms as the work was stopped").arg(FTimeLimitMs.load());
    } else if (code == CURLE_ABORTED_BY_CALLBACK && t.ReadTimedOut) {
        r.TimedOut = true;
        r.ErrorMessage = ErrorText(CURLE_OPERATION_TIMEDOUT, "")
            + QStringLiteral(": no data received for %1 ms").arg(FSettings.ReadTimeOut);
    } else if (code == CURLE_TOO_MANY_REDIRECTS) {
        r.RedirectFailed = true;
        // Our own words say which it was (a loop, or too long a chain).
        r.ErrorMessage = redirectFailure.isEmpty() ? ErrorText(code, "") : redirectFailure;
        Emit(r.ErrorMessage + CConnectionLogSeparator);
    } else if (code != CURLE_OK) {
        r.TimedOut = code == CURLE_OPERATION_TIMEDOUT;
        r.ErrorMessage = ErrorText(code, FErrorBuffer);
    } else if (r.StatusCode >= 400) {
        r.ErrorMessage = r.StatusLine.isEmpty() ? QStringLiteral("HTTP %1").arg(r.StatusCode) : r.StatusLine;
    } else {
        r.Success = true;
    }
    return r;
}
