/*
 * Checks the network helpers against a local HTTP server: whether a URL is reachable and where its
 * redirects end, which headers the check sends, when a redirect replaces the typed site address,
 * and how a download lands in a stream. Before starting the server, the fixture registers one
 * route for each answer the helpers must handle. The /ok route records request headers under a
 * mutex, which the tests lock before reading them. Only the connectivity test runs without the
 * server, and it checks something only when the machine reports a connection.
 */
#include "routines/uGlobalRoutines.h"
#include "fixtures/uTestHTTPServer.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <mutex>
#include <vector>

namespace {

class GlobalNetRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Routes are registered before Start, so every route exists when the first request
        // arrives.
        httplib::Server &s = server.Server();
        s.Get("/ok", [this](const httplib::Request &req, httplib::Response &res) {
            // The handlers run on the server's threads, so the vectors are only touched under the
            // lock.
            std::lock_guard<std::mutex> lock(mutex);
            userAgents.push_back(req.get_header_value("User-Agent"));
            cacheControls.push_back(req.get_header_value("Cache-Control"));
            res.set_content("fine", "text/html");
        });
        s.Get("/found", [](const httplib::Request &, httplib::Response &res) {
            res.status = 302; // no Location: the 302 itself is the final answer
            res.set_content("found", "text/html");
        });
        s.Get("/moved", [](const httplib::Request &, httplib::Response &res) {
            res.status = 301;
            res.set_header("Location", "/ok");
        });
        s.Get("/missing", [](const httplib::Request &, httplib::Response &res) {
            res.status = 404;
            res.set_content("not here", "text/html");
        });
        s.Get("/empty", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("", "application/octet-stream");
        });
        s.Get("/file", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("file contents", "application/octet-stream");
        });
        ASSERT_TRUE(server.Start());
    }

    // Declared before the server, which is destroyed (stopped) first.
    std::mutex mutex;
    std::vector<std::string> userAgents;
    std::vector<std::string> cacheControls;
    TTestHTTPServer server;
};

// A 302 without a Location header counts as reachable and is its own final URL. A 301 is followed
// to /ok. A 404 and the closed port both count as unreachable.
TEST_F(GlobalNetRoutinesTest, URLIsReachableWhenTheFinalStatusIs200Or302)
{
    struct TCase {
        QString url;
        bool reachable;
        QString finalURL; // empty: not compared
    };
    const QString closed = QStringLiteral("http://127.0.0.1:%1/ok").arg(TTestHTTPServer::ClosedPort());
    const std::vector<TCase> cases = {
        {server.URL("/ok"), true, server.URL("/ok")},
        {server.URL("/found"), true, server.URL("/found")},
        {server.URL("/moved"), true, server.URL("/ok")},
        {server.URL("/missing"), false, QString()},
        {closed, false, QString()},
        // Without a scheme "http://" is put in front; a scheme in capitals is left alone.
        {QStringLiteral("127.0.0.1:%1/moved").arg(server.Port()), true, server.URL("/ok")},
        {QStringLiteral("HTTP://127.0.0.1:%1/ok").arg(server.Port()), true, QString()},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        // Preset so that the check must clear the out value on failure, not just leave it alone.
        QString finalURL = QStringLiteral("stale");
        EXPECT_EQ(IsURLReachable(c.url, &finalURL), c.reachable);
        // The overload without an out value must give the same answer.
        EXPECT_EQ(IsURLReachable(c.url), c.reachable);
        if (!c.reachable) {
            EXPECT_TRUE(finalURL.isEmpty());
        } else if (!c.finalURL.isEmpty()) {
            EXPECT_EQ(finalURL, c.finalURL);
        }
    }
}

TEST_F(GlobalNetRoutinesTest, ReachabilityCheckSendsItsUserAgentAndAsksForNoCachedCopy)
{
    ASSERT_TRUE(IsURLReachable(server.URL("/ok")));
    std::lock_guard<std::mutex> lock(mutex);
    // One entry in each vector shows that the check made a single request to the server.
    EXPECT_EQ(userAgents, std::vector<std::string>{"InetURL:/1.1"});
    EXPECT_EQ(cacheControls, std::vector<std::string>{"no-cache"});
}

TEST(FollowSiteRedirectTest, TakesTheFinalAddressOnlyForAnotherSchemeOrHost)
{
    struct TCase {
        const char *typed;
        const char *finalURL;
        const char *expected;
    };
    const std::vector<TCase> cases = {
        {"http://example.com/", "", "http://example.com/"},
        {"http://example.com/", "https://example.com/", "https://example.com/"},
        {"http://example.com/", "http://www.example.com/", "http://www.example.com/"},
        {"http://example.com/", "HTTP://EXAMPLE.COM/start.html", "http://example.com/"},
        {"http://example.com/a", "http://example.com/b", "http://example.com/a"},
    };
    // The final address replaces the typed one only when the scheme or host differs. The
    // comparison ignores letter case, so an upper-cased form of the same site keeps the typed
    // address and does not take on the new path. An empty final address also keeps the typed one.
    for (const TCase &c : cases)
        EXPECT_EQ(FollowSiteRedirect(QString::fromLatin1(c.typed), QString::fromLatin1(c.finalURL)),
                  QString::fromLatin1(c.expected))
            << c.typed << " -> " << c.finalURL;
}

TEST_F(GlobalNetRoutinesTest, DownloadWritesTheBodyAndRewindsToItsStart)
{
    EXPECT_FALSE(DownloadURLToStream(server.URL("/file"), nullptr));

    struct TCase {
        const char *path;
        bool success;
        QByteArray written;
    };
    const std::vector<TCase> cases = {
        {"/file", true, "file contents"},
        {"/empty", true, ""},
        {"/missing", false, ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.path);
        QBuffer buffer;
        ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
        buffer.write("prefix");
        EXPECT_EQ(DownloadURLToStream(server.URL(QString::fromLatin1(c.path)), &buffer), c.success);
        // Six is the end of "prefix". The stream is left where the download began, so readAll
        // returns only the body. A 404 writes nothing there.
        EXPECT_EQ(buffer.pos(), 6);
        EXPECT_EQ(buffer.data(), QByteArray("prefix") + c.written);
        EXPECT_EQ(buffer.readAll(), c.written);
    }
}

TEST(GlobalNetRoutines, AConnectedMachineIsAlsoOnline)
{
    // Both answer from the local interfaces only; connected implies online.
    if (IsInternetConnected()) {
        EXPECT_TRUE(IsOnline());
    }
}

} // namespace
