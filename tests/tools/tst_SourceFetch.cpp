// The live fetch of a page's source from a server of the test on 127.0.0.1:
// the decoding of its bytes, what a failed fetch leaves, cancelling a fetch
// that stalls, and the request the user's settings make.

#include "settings/uAppSettingsObject.h"
#include "tools/uSourceFetch.h"
#include "fixtures/uTestHTTPServer.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

// Upper limit for each wait on a gate in this file, so a handler or fetch that never gets there
// fails an assertion instead of blocking the run.
constexpr std::chrono::seconds CBound(20);

class SourceFetchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every route is registered before Start below, and the handlers answer on the server's
        // side while Fetch blocks on the test's thread.
        auto &s = FServer.Server();
        // "Grüße – €" in UTF-8, without a charset in the header or the page.
        s.Get("/utf8.html", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><body>Gr\xc3\xbc\xc3\x9f" "e \xe2\x80\x93 \xe2\x82\xac</body></html>", "text/html");
        });
        // The same words in Windows-1252, with nothing said about it.
        s.Get("/ansi.html", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><body>Gr\xfc\xdf" "e \x96 \x80</body></html>", "text/html");
        });
        // The page declares ISO-8859-15, where 0xA4 is the euro sign.
        s.Get("/declared.html", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><head><meta charset=\"iso-8859-15\"></head><body>\xa4</body></html>", "text/html");
        });
        // The header's charset wins over the page's declaration.
        s.Get("/header.html", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><head><meta charset=\"utf-8\"></head><body>\xa4</body></html>",
                            "text/html; charset=iso-8859-15");
        });
        // The 404 carries a body, so the failed-fetch test can check that the text which arrived
        // is kept.
        s.Get("/missing.html", [](const httplib::Request &, httplib::Response &res) {
            res.status = 404;
            res.set_content("<html><body>Not here</body></html>", "text/html");
        });
        // The client must follow this redirect: the result is expected to read like /utf8.html,
        // with status 200 and UTF-8.
        s.Get("/moved", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/utf8.html", 301); });
        // Stores three request headers under FMutex, because the handler runs on the server's side
        // while the test reads the same strings afterwards.
        s.Get("/headers", [this](const httplib::Request &req, httplib::Response &res) {
            {
                std::lock_guard<std::mutex> lock(FMutex);
                FUserAgent = req.get_header_value("User-Agent");
                FAccept = req.get_header_value("Accept");
                FCacheControl = req.get_header_value("Cache-Control");
            }
            res.set_content("ok", "text/plain");
        });
        s.Get("/stall", [this](const httplib::Request &, httplib::Response &res) {
            // Opens FStallReached once the body is about to be sent, then holds the response on
            // the server's stall gate for up to CBound, so the client is left mid-read when the
            // test cancels.
            res.set_content_provider(10, "text/html", [this](size_t, size_t, httplib::DataSink &sink) {
                FStallReached.Open();
                FServer.Stalls().Wait(CBound);
                sink.write("0123456789", 10);
                return true;
            });
        });
        // As a proxy the server receives the absolute URL.
        s.Get(R"(http://.*)", [](const httplib::Request &req, httplib::Response &res) {
            // Any absolute-URL target is taken as a proxied request; without the expected Basic
            // credentials it answers 407, so success proves the user name and password from the
            // settings were sent.
            if (req.get_header_value("Proxy-Authorization") !=
                "Basic " + QByteArray("proxyuser:s3cret").toBase64().toStdString()) {
                res.status = 407;
                return;
            }
            // Echoes the full target, so the test sees which URL the client asked the proxy for.
            res.set_content("proxied " + req.target, "text/plain");
        });
        ASSERT_TRUE(FServer.Start());
        // A fresh settings object per test, with its own user agent and connection and read
        // timeouts; each test may change it before calling Fetch.
        FSettings = std::make_unique<TApplicationSettingsObject>(asmQuillet);
        FSettings->FCurrentUserAgent = QStringLiteral("Quillet source test");
        FSettings->FHTTPConnectionTimeOut = 3000;
        FSettings->FHTTPConnectionReadTimeOut = 3000;
    }

    // Builds a new client from the current FSettings on every call, so edits made between calls,
    // as in the proxy test, reach the next fetch.
    TSourceFetchResult Fetch(const QString &url)
    {
        THTTPClient client;
        client.Settings() = SourceFetchSettings(*FSettings);
        return FetchSource(client, url);
    }

    // Declared before FServer, these members are destroyed after it, so they still exist while the
    // server object whose handlers use them is torn down.
    std::mutex FMutex;
    std::string FUserAgent, FAccept, FCacheControl;
    TTestGate FStallReached;
    TTestHTTPServer FServer;
    std::unique_ptr<TApplicationSettingsObject> FSettings;
};

TEST_F(SourceFetchTest, BodyIsDecodedAsABrowserWould)
{
    struct Case {
        const char *path;
        QString text;    // what the body holds
        QString charset; // what it was decoded with
    };
    // The UTF-8 page and the Windows-1252 page must both decode to these same words, each through
    // its own charset.
    const QString words = QStringLiteral("Gr\u00fc\u00dfe \u2013 \u20ac");
    const std::vector<Case> cases = {
        {"/utf8.html", words, "UTF-8"},
        {"/ansi.html", words, "windows-1252"},
        {"/declared.html", QStringLiteral("\u20ac"), "iso-8859-15"},
        {"/header.html", QStringLiteral("\u20ac"), "iso-8859-15"},
        {"/moved", words, "UTF-8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const TSourceFetchResult r = Fetch(FServer.URL(QString::fromLatin1(c.path)));
        EXPECT_TRUE(r.Success);
        EXPECT_EQ(r.StatusCode, 200);
        EXPECT_TRUE(r.Text.contains(c.text)) << r.Text.toStdString();
        // Charset names are compared in lower case, so only the name decides and not how it is
        // spelled.
        EXPECT_EQ(r.Charset.toLower(), c.charset.toLower());
        EXPECT_EQ(r.MediaType, "text/html");
    }
}

TEST_F(SourceFetchTest, AFailedFetchLeavesWhatArrived)
{
    const TSourceFetchResult missing = Fetch(FServer.URL("/missing.html"));
    EXPECT_FALSE(missing.Success);
    // A failed fetch keeps the status and the body; Success alone marks the failure.
    EXPECT_EQ(missing.StatusCode, 404);
    EXPECT_EQ(missing.Text, "<html><body>Not here</body></html>");
    EXPECT_TRUE(missing.ErrorMessage.contains("404")) << missing.ErrorMessage.toStdString();

    // Nothing answers on ClosedPort, so there is no response at all: StatusCode is -1, Text stays
    // empty and only ErrorMessage tells why.
    const TSourceFetchResult refused =
        Fetch(QStringLiteral("http://127.0.0.1:%1/page.html").arg(TTestHTTPServer::ClosedPort()));
    EXPECT_FALSE(refused.Success);
    EXPECT_EQ(refused.StatusCode, -1);
    EXPECT_TRUE(refused.Text.isEmpty());
    EXPECT_FALSE(refused.ErrorMessage.isEmpty());
}

TEST_F(SourceFetchTest, RequestCarriesTheUsersAgentAndAsksForAFreshCopy)
{
    ASSERT_TRUE(Fetch(FServer.URL("/headers")).Success);
    // Takes the lock the handler used before reading what it stored.
    std::lock_guard<std::mutex> lock(FMutex);
    EXPECT_EQ(FUserAgent, "Quillet source test");
    EXPECT_EQ(FAccept, "*/*");
    EXPECT_EQ(FCacheControl, "no-cache");
}

TEST_F(SourceFetchTest, ProxyOfTheSettingsIsUsedWithItsCredentials)
{
    // The target's port is closed: only the proxy can answer.
    const QString target = QStringLiteral("http://127.0.0.1:%1/page.html").arg(TTestHTTPServer::ClosedPort());
    // The proxy is the test server itself; since the target's port is closed, only a request sent
    // through the proxy can succeed.
    FSettings->FUseProxySettings = true;
    FSettings->FProxyServer = QStringLiteral("127.0.0.1");
    FSettings->FProxyServerPort = FServer.Port();
    FSettings->FProxyUserName = QStringLiteral("proxyuser");
    FSettings->FProxyUserPassword = QStringLiteral("s3cret");
    const TSourceFetchResult r = Fetch(target);
    EXPECT_TRUE(r.Success) << r.ErrorMessage.toStdString();
    EXPECT_EQ(r.Text, "proxied " + target);

    // Switched off, the proxy fields are not used.
    FSettings->FUseProxySettings = false;
    EXPECT_FALSE(Fetch(target).Success);
}

TEST_F(SourceFetchTest, CertificatesAreCheckedUnlessTheUserAcceptsInvalidOnes)
{
    // Only the mapping from settings to VerifyTLS is checked here; no TLS connection is made, and
    // by default certificates are verified.
    EXPECT_TRUE(SourceFetchSettings(*FSettings).VerifyTLS);
    FSettings->FAcceptInvalidTLSCertificates = true;
    EXPECT_FALSE(SourceFetchSettings(*FSettings).VerifyTLS);
}

TEST_F(SourceFetchTest, CancelEndsAStalledFetchAtOnce)
{
    TSourceFetchThread fetch(FServer.URL("/stall"), SourceFetchSettings(*FSettings));
    fetch.start();
    // Waits until the server's content provider runs, so the request has been answered and the
    // body is held before Cancel is called.
    ASSERT_TRUE(FStallReached.Wait(CBound));
    // Timing starts right before Cancel, so the time spent reaching the stall is not counted
    // against the 2000 ms limit.
    QElapsedTimer timer;
    timer.start();
    fetch.Cancel();
    ASSERT_TRUE(fetch.wait(QDeadlineTimer(5000)));
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_TRUE(fetch.Result().Aborted);
    EXPECT_FALSE(fetch.Result().Success);
    // Even an aborted result names the URL it was fetched for.
    EXPECT_EQ(fetch.Result().URL, FServer.URL("/stall"));
}

TEST_F(SourceFetchTest, FetchOnItsOwnThreadGivesTheResult)
{
    // The same fetch on TSourceFetchThread; Result is read only once wait has returned true.
    TSourceFetchThread fetch(FServer.URL("/utf8.html"), SourceFetchSettings(*FSettings));
    fetch.start();
    ASSERT_TRUE(fetch.wait(QDeadlineTimer(10000)));
    EXPECT_TRUE(fetch.Result().Success);
    EXPECT_FALSE(fetch.Result().Aborted);
    EXPECT_TRUE(fetch.Result().Text.contains(QStringLiteral("Gr\u00fc\u00dfe")));
}

} // namespace
