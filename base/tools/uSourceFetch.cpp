/*
 * Turns the user's settings into client settings, performs one GET and copies the response into a
 * TSourceFetchResult, and runs that fetch on a thread. The constructor gives the thread its own
 * client with the settings applied. run() checks the cancel flag before and after FetchSource.
 * Cancel() sets the flag and aborts the client. The destructor cancels and then waits, so the
 * thread never outlives the client it uses.
 */
#include "tools/uSourceFetch.h"

#include "settings/uAppSettingsObject.h"
#include "routines/uCharsetDecoder.h"
#include "routines/uURLEncoding.h"

THTTPClientSettings SourceFetchSettings(const TApplicationSettingsObject &s)
{
    THTTPClientSettings settings;
    settings.UserAgent = s.FCurrentUserAgent;
    settings.Accept = QStringLiteral("*/*");
    settings.CacheControl = QStringLiteral("no-cache");
    settings.MaxRedirects = s.FHTTPConnectionRedirections;
    settings.ConnectTimeOut = s.FHTTPConnectionTimeOut;
    settings.ReadTimeOut = s.FHTTPConnectionReadTimeOut;
    settings.MaxBodySize = SourceFetchMaxBodySize;
    settings.VerifyTLS = !s.FAcceptInvalidTLSCertificates;
    settings.UseProxy = s.FUseProxySettings;
    // The proxy fields are copied only when a proxy is in use; otherwise they keep
    // THTTPClientSettings' defaults.
    if (s.FUseProxySettings) {
        settings.ProxyHost = s.FProxyServer;
        settings.ProxyPort = s.FProxyServerPort;
        settings.ProxyUser = s.FProxyUserName;
        settings.ProxyPassword = s.FProxyUserPassword;
    }
    return settings;
}

TSourceFetchResult FetchSource(THTTPClient &client, const QString &url)
{
    TSourceFetchResult result;
    result.URL = url;
    QString encoded;
    // When URLEncode reports failure, the URL is still requested, as given.
    const THTTPResponse response = client.Get(URLEncode(url, &encoded) ? encoded : url);
    // Whatever body arrived is shown, also the page of an error status.
    const TDecodedText text = DecodeText(response.Body, response.Charset);
    result.Text = text.Text;
    // With no body, no charset is reported, even though the decoder names one.
    result.Charset = response.Body.isEmpty() ? QString() : text.Charset;
    result.MediaType = response.MediaType;
    result.StatusCode = response.StatusCode;
    result.Success = response.Success;
    result.Aborted = response.Aborted;
    result.Truncated = response.BodyTruncated;
    result.ErrorMessage = response.ErrorMessage;
    return result;
}

TSourceFetchThread::TSourceFetchThread(const QString &url, const THTTPClientSettings &settings, QObject *parent)
    : QThread(parent), FURL(url), FClient(std::make_unique<THTTPClient>())
{
    FClient->Settings() = settings;
    FResult.URL = url;
}

TSourceFetchThread::~TSourceFetchThread()
{
    // Aborting first ends a blocking GET at once; without it, wait() would last until the request
    // finished or timed out.
    Cancel();
    wait();
}

void TSourceFetchThread::Cancel()
{
    FCancelled = true;
    FClient->Abort();
}

void TSourceFetchThread::run()
{
    // A cancel before the thread starts skips the request; the result then holds only the URL and
    // Aborted.
    if (FCancelled) {
        FResult.Aborted = true;
        return;
    }
    FResult = FetchSource(*FClient, FURL);
    // FetchSource replaces FResult as a whole, so the flag is applied afterwards: a cancel during
    // the fetch marks the result aborted whatever the response said.
    if (FCancelled)
        FResult.Aborted = true;
}
