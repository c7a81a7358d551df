#pragma once
// The live fetch of a page's source for the source window: one GET through the
// program's HTTP client, on a thread of its own so that the window stays
// responsive, cancellable at any moment. The body is decoded by the program's
// one charset decoder (header charset, the page's own declaration, UTF-8 when
// valid, else Windows-1252), never by a fixed code page.

#include "routines/uHTTPClient.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

class TApplicationSettingsObject;

struct TSourceFetchResult
{
    QString URL;          // as asked for
    QString Text;         // the decoded body; whatever arrived, also for an error status
    QString Charset;      // the character set the body was decoded with
    QString MediaType;    // Content-Type without parameters
    int StatusCode = -1;  // -1 when no response arrived
    bool Success = false; // a complete response with a status below 400
    bool Aborted = false; // cancelled by the user
    bool Truncated = false; // the body was longer than SourceFetchMaxBodySize
    QString ErrorMessage; // empty on success
};

// Sources longer than this are cut: the window is for reading, not for archives.
constexpr qint64 SourceFetchMaxBodySize = 32 * 1024 * 1024;

// The request as the user's settings want it: their current user agent, their
// proxy (basic authentication), certificate checks unless they accept invalid
// ones, their time-outs and redirect limit; "Accept: */*" and
// "Cache-Control: no-cache".
THTTPClientSettings SourceFetchSettings(const TApplicationSettingsObject &settings);

// One GET of url with client, the result decoded. Blocks; never throws.
TSourceFetchResult FetchSource(THTTPClient &client, const QString &url);

// Runs FetchSource on a thread of its own. Cancel() may be called from any
// thread and ends the request at once; Result() is valid once the thread has
// finished.
class TSourceFetchThread : public QThread
{
    Q_OBJECT
public:
    TSourceFetchThread(const QString &url, const THTTPClientSettings &settings, QObject *parent = nullptr);
    ~TSourceFetchThread() override;

    void Cancel();
    const TSourceFetchResult &Result() const { return FResult; }

protected:
    void run() override;

private:
    QString FURL;
    std::unique_ptr<THTTPClient> FClient;
    std::atomic<bool> FCancelled{false};
    TSourceFetchResult FResult;
};
