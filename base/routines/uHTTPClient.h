#pragma once
// The program's one HTTP client: a thin class over a libcurl easy handle.
// Each crawl worker owns one client (with its own cookie store and its own
// connection cache) and uses it from its own thread; only Abort() may be
// called from another thread. Requests never throw: every outcome, failures
// included, is described by the returned THTTPResponse.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

struct curl_slist;
class THostLookupCache;

// libcurl's one-time initialisation; every user of libcurl calls it first.
void InitCurlLibrary();

// A status that a healthy server gives as its final word on a URL (every 4xx
// but 408 and 429, and 501 and 505): asking again brings the same answer, and
// it says nothing about the server's load.
bool IsDefinitiveHTTPStatus(int status);

// The delay a Retry-After header asks for, in seconds: a number of seconds or
// an HTTP date (counted from now, never below 0). Absent or unreadable: no value.
std::optional<qint64> RetryAfterSeconds(const QString &value, const QDateTime &now);

// One redirect that was followed.
struct THTTPRedirect {
    QString URL;        // the URL that answered with the redirect
    int StatusCode = 0; // 301, 302, 303, 307, 308 ...
    QString Location;   // where it pointed, made absolute
    QString Method;     // method of the request sent to Location ("HEAD" or "GET")
    QStringList RawHeaders; // header lines of the redirect answer, without the status line
};

// Value of the first header line of that name (letter case ignored); empty when absent.
QString HeaderValue(const QStringList &lines, const QString &name);

struct THTTPResponse {
    // True when a response with a status below 400 arrived completely (or
    // was cut at the caller's maximum body size, see BodyTruncated).
    bool Success = false;
    bool Aborted = false;  // ended by THTTPClient::Abort()
    bool TimedOut = false; // connect, read or total time-out, or a transfer too slow
    // The body reached the maximum body size; the transfer was stopped there
    // and Body holds only its first MaxBodySize bytes.
    bool BodyTruncated = false;
    // Empty on success. For a status of 400 or more it is the status line
    // ("HTTP/1.1 404 Not Found"); otherwise the transfer error.
    QString ErrorMessage;

    int StatusCode = -1; // -1 when no response arrived
    QString StatusLine;  // "HTTP/1.1 200 OK"
    QStringList RawHeaders; // header lines of the final response, without the status line
    QString MediaType;      // Content-Type without its parameters ("text/html")
    QString Charset;        // charset parameter of Content-Type ("UTF-8")
    qint64 ContentLength = -1; // Content-Length of the final response; -1 when unknown
    QString Date;              // "Date" header as sent
    QDateTime DateTime;        // ... parsed (UTC); invalid when missing or unreadable
    QString LastModified;      // "Last-Modified" header as sent
    QDateTime LastModifiedTime; // ... parsed (UTC); invalid when missing or unreadable
    QByteArray Body;            // always empty for HEAD
    QString FinalURL;           // URL of the final response, after redirects
    QList<THTTPRedirect> Redirects; // every redirect followed, in order
    // The chain of redirects went round in a loop or beyond MaxRedirects (ErrorMessage says which).
    bool RedirectFailed = false;

    // Value of the first header of that name (letter case ignored); empty when absent.
    QString Header(const QString &name) const;
    // The raw header lines as one text, lines separated by CR LF.
    QString RawHeaderText() const;
};

struct THTTPClientSettings {
    QString UserAgent;            // empty: no User-Agent header
    QString Accept = "*/*";       // empty: libcurl's default
    QString CacheControl;         // empty: no Cache-Control header
    // Redirects followed per request; a further one, or one that reaches a URL
    // of the chain a third time (a loop), fails the request.
    int MaxRedirects = 5;
    int ConnectTimeOut = 25000;   // ms; 0 or less: libcurl's default
    int ReadTimeOut = 10000;      // ms without a received byte; 0 or less: none
    // Bounds that a server sending a byte now and then cannot dodge (the read
    // time-out never trips on such a trickle). TotalTimeOut: ms for the whole
    // request, redirects included. A transfer that stays below LowSpeedLimit
    // bytes per second for LowSpeedTime seconds ends. 0 or less: no bound.
    int TotalTimeOut = 0;
    int LowSpeedLimit = 0;
    int LowSpeedTime = 30;
    qint64 MaxBodySize = -1;      // bytes kept of a body; negative: no limit
    bool VerifyTLS = true;        // check the server's certificate and host name
    bool HTTPSOnly = false;       // refuse plain HTTP, for the request and for every redirect
    bool UseProxy = false;        // HTTP proxy with basic authentication
    QString ProxyHost;
    int ProxyPort = 0;
    QString ProxyUser;
    QString ProxyPassword;
    // Host names looked up, shared with the other clients of a crawl; none:
    // the client keeps its own. Without a proxy, a host whose lookup failed
    // recently is not asked again: the request fails at once with the same
    // message (and the connection event "Not asked again: " + that message).
    std::shared_ptr<THostLookupCache> HostLookups;
};

class THTTPClient {
public:
    // Receives connection events while a request runs, on the requesting
    // thread. The texts are those of the crawl's connection log without the
    // leading time and " - ": "Socket allocated", "Before bind",
    // "After bind#|CES|#", "Connected", "Disconnected", status reports of the
    // library followed by "#|CES|#", "Header available#|CES|#" and one
    // "<header line>#|CES|#" per header, "Start reading - maximum: N",
    // "Read to position: N", "Reading completed".
    using TEventHandler = std::function<void(const QString &)>;

    THTTPClient();
    ~THTTPClient();
    THTTPClient(const THTTPClient &) = delete;
    THTTPClient &operator=(const THTTPClient &) = delete;

    // Settings apply from the next request on.
    THTTPClientSettings &Settings() { return FSettings; }
    const THTTPClientSettings &Settings() const { return FSettings; }
    void SetEventHandler(TEventHandler handler) { FOnEvent = std::move(handler); }

    // Receives the body of the final response piece by piece instead of
    // THTTPResponse::Body (which then stays empty), with the bytes received so
    // far (this piece included) and the expected total (-1 when unknown). It
    // also receives the body of an error status; the response tells the
    // outcome. Returning false stops the transfer, which then fails with a
    // write error. Runs on the requesting thread.
    using TBodyHandler = std::function<bool(QByteArrayView piece, qint64 received, qint64 expected)>;

    THTTPResponse Head(const QString &url);
    THTTPResponse Get(const QString &url);
    // A download of any size: the body goes to onBody, not into memory.
    THTTPResponse Get(const QString &url, const TBodyHandler &onBody);

    // Thread-safe: makes the request in flight end at once as aborted. Every
    // request started while the flag is set ends as aborted without touching
    // the network, until ResetAbort() is called.
    void Abort();
    void ResetAbort();
    bool AbortRequested() const { return FAbortRequested.load(); }
    // Thread-safe: from now on a request may last at most ms, the one in
    // flight counted from this call; it then ends as timed out. For a stop that
    // lets quick requests finish but not slow ones.
    void LimitRequestTime(int ms);

private:
    using TClock = std::chrono::steady_clock;

    friend struct THTTPClientCallbacks; // the libcurl callbacks, in the .cpp

    THTTPResponse Request(const QString &url, bool head, const TBodyHandler *onBody = nullptr);
    // totalTimeOutMs: what is left of the request's total bound; 0: none.
    void PrepareRequest(const QByteArray &url, bool head, qint64 totalTimeOutMs);
    int Perform(); // one transfer; returns the CURLcode
    void Emit(const QString &text);

    THTTPClientSettings FSettings;
    TEventHandler FOnEvent;
    const TBodyHandler *FOnBody = nullptr; // set while a Get with a body handler runs
    std::atomic<bool> FAbortRequested{false};
    // LimitRequestTime: the limit (0: none) and when it was set (steady clock ticks).
    std::atomic<int> FTimeLimitMs{0};
    std::atomic<TClock::rep> FTimeLimitSince{0};
    TClock::time_point FRequestStart; // of the request in progress
    void *FCurl = nullptr;  // CURL*
    void *FMulti = nullptr; // CURLM*, drives FCurl so that waits are short and wakeable
    // The lookup cache FCurl is attached to; kept alive until FCurl is gone.
    std::shared_ptr<THostLookupCache> FAttachedLookups;
    struct curl_slist *FHeaderList = nullptr;
    char FErrorBuffer[256] = {};

    // State of the transfer in progress.
    struct TTransfer {
        QString StatusLine;
        QStringList Headers;
        int StatusCode = -1;
        bool DiscardBody = false; // body of a redirect that will be followed
        bool Reading = false;     // "Start reading" was reported
        bool Truncated = false;
        bool ReadTimedOut = false;
        bool TimeLimited = false; // ended by LimitRequestTime
        bool Aborted = false;
        bool NewSocket = false;   // a socket was opened since the last "Connected"
        bool WaitingForData = false; // connected: the read time-out runs
        qint64 Received = 0;      // body bytes of the final response so far
        TClock::time_point LastData;
        QByteArray Body;
    } FTransfer;
};
