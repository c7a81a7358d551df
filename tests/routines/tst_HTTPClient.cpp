/*
 * Tests THTTPClient against a loopback TTestHTTPServer whose handlers, registered in the fixture's
 * SetUp, each stage one server behaviour: labelled bodies, error statuses, redirect chains and
 * loops, stalls, trickles, an endless body, cookies, dates and a proxy that checks Basic
 * credentials. Most tests build a fresh client, change its Settings, fetch one URL and check the
 * fields of the THTTPResponse: Success, StatusCode, TimedOut, Aborted, Redirects, Body and the
 * error text. Handlers run on server threads and share state with the tests through the fixture's
 * mutex-guarded method list, the atomic endlessSent counter and the stallReached gate. A few free
 * tests cover IsDefinitiveHTTPStatus, RetryAfterSeconds, a connection that is never accepted and a
 * run where only loopback is reachable.
 */
#include "routines/uHTTPClient.h"
#include "routines/uHostLookupCache.h"
#include "fixtures/uTestHTTPServer.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <optional>
#include <arpa/inet.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Upper bound of every stalling handler and every cross-thread wait.
constexpr auto CBound = 5s;

// One row per /ct/N route: the Content-Type the server sends and the media type and charset the
// client must split it into. The rows expect quotes around a charset to be dropped, and a charset
// parameter to be found after another parameter and whatever the case of its name.
struct TContentTypeCase {
    const char *header; // nullptr: no Content-Type at all
    const char *mediaType;
    const char *charset;
};
const std::vector<TContentTypeCase> CContentTypes = {
    {"text/html; charset=UTF-8", "text/html", "UTF-8"},
    {"text/html;charset=\"ISO-8859-1\"", "text/html", "ISO-8859-1"},
    {"application/xhtml+xml; q=1; Charset=utf-8", "application/xhtml+xml", "utf-8"},
    {"image/png", "image/png", ""},
    {nullptr, "", ""},
};

// One row per /dates/N route. The first two rows give the same two instants in the RFC 1123, RFC
// 850 and asctime forms, so all of them must parse to CDate and CModified; an invalid QDateTime is
// expected where the text is no date.
struct TDateCase {
    const char *date;         // nullptr: header absent
    const char *lastModified; // nullptr: header absent
    QDateTime expectedDate;
    QDateTime expectedLastModified;
};
// Both instants are in UTC, as the GMT and asctime texts in the rows are read.
const QDateTime CDate(QDate(2015, 10, 21), QTime(7, 28, 0), Qt::UTC);
const QDateTime CModified(QDate(1994, 11, 6), QTime(8, 49, 37), Qt::UTC);
const std::vector<TDateCase> CDates = {
    {"Wed, 21 Oct 2015 07:28:00 GMT", "Sun, 06 Nov 1994 08:49:37 GMT", CDate, CModified},
    {"Wednesday, 21-Oct-15 07:28:00 GMT", "Sun Nov  6 08:49:37 1994", CDate, CModified},
    {"not a date", nullptr, QDateTime(), QDateTime()},
};

// A host whose lookup fails on this machine without any question leaving it:
// a label of more than 63 characters cannot be put into a DNS query.
QString UnresolvableHost()
{
    // 64 characters make the first label one longer than the 63 allowed, so the lookup fails here
    // whatever the resolver would say.
    return QString(64, QLatin1Char('a')) + QStringLiteral(".test");
}

// Status of the redirect answered by /hop/N (N > 0); /hop/0 is the end.
int HopStatus(int n)
{
    // Cycles through the five redirect statuses by n modulo 5: /hop/3 answers 307, /hop/2 answers
    // 303, /hop/1 answers 302, and /hop/5 wraps round to 301.
    static const int statuses[] = {301, 302, 303, 307, 308};
    return statuses[n % 5];
}

// A loopback port whose listener never completes another handshake: its
// backlog of one is filled by a connection of our own, so the kernel drops
// further connection attempts instead of refusing them.
class TUnansweredPort {
public:
    // The address is value-initialised, so its port is 0 and bind lets the kernel choose one;
    // getsockname writes the chosen port back into the same address, which the filler then
    // connects to. The && chain stops at the first failing call, and FPort is only set when all
    // four succeed.
    TUnansweredPort()
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(a);
        FListener = ::socket(AF_INET, SOCK_STREAM, 0);
        FFiller = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::bind(FListener, reinterpret_cast<sockaddr *>(&a), sizeof(a)) == 0
            && ::getsockname(FListener, reinterpret_cast<sockaddr *>(&a), &len) == 0 && ::listen(FListener, 0) == 0
            && ::connect(FFiller, reinterpret_cast<sockaddr *>(&a), sizeof(a)) == 0)
            FPort = ntohs(a.sin_port);
    }
    // Closing both sockets releases the port; a descriptor still at -1 because socket() failed
    // just makes close fail.
    ~TUnansweredPort()
    {
        ::close(FFiller);
        ::close(FListener);
    }
    // 0 when any setup step failed, which the test asserts against before using the port.
    int Port() const { return FPort; }

private:
    int FListener = -1;
    int FFiller = -1;
    int FPort = 0;
};

// Fixture with one server per test; SetUp registers every route before Start, since the tests
// expect all of them to answer.
class HTTPClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        httplib::Server &s = server.Server();
        // The number in the path indexes CContentTypes; .at throws rather than reading past the
        // table for an unknown number.
        s.Get(R"(/ct/(\d+))", [](const httplib::Request &req, httplib::Response &res) {
            const TContentTypeCase &c = CContentTypes.at(std::stoul(req.matches[1]));
            // The server library labels any non-empty body, so the unlabelled case has none.
            if (c.header) {
                res.body = "<html></html>";
                res.set_header("Content-Type", c.header);
            }
        });
        // Answers with the status taken from the path and a small HTML body, so GET tests can see
        // that an error page still arrives.
        s.Get(R"(/status/(\d+))", [](const httplib::Request &req, httplib::Response &res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("error page", "text/html");
        });
        // /hop/N is a chain of N redirects ending at /hop/0. Odd N sends a relative Location and
        // even N an absolute one: /hop/2 sends 303 to the full URL of /hop/1, which sends 302 to
        // "/hop/0".
        s.Get(R"(/hop/(\d+))", [this](const httplib::Request &req, httplib::Response &res) {
            // std::stoi accepts the path digits as they come; the route pattern allows digits
            // only.
            const int n = std::stoi(req.matches[1]);
            if (n == 0) {
                res.set_content("arrived", "text/plain");
                return;
            }
            res.status = HopStatus(n);
            // Relative and absolute locations alternate.
            const std::string next = "/hop/" + std::to_string(n - 1);
            // server.URL is called from the handler thread, which is why the lambda captures this.
            res.set_header("Location", n % 2 ? next : server.URL(QString::fromStdString(next)).toStdString());
            res.set_content("moved", "text/plain");
        });
        // Two paths that redirect to each other with 302 forever; only loop detection or the
        // redirect limit can end a request here.
        s.Get(R"(/loop/(a|b))", [](const httplib::Request &req, httplib::Response &res) {
            res.status = 302;
            res.set_header("Location", req.matches[1] == "a" ? "/loop/b" : "/loop/a");
        });
        s.Get("/tofile", [](const httplib::Request &, httplib::Response &res) {
            res.status = 302;
            // A redirect target outside HTTP, used to check that a site cannot steer the client
            // onto the local file system.
            res.set_header("Location", "file:///etc/hostname");
        });
        s.Get("/tounresolvable", [](const httplib::Request &, httplib::Response &res) {
            res.status = 301;
            // The Location's host is the one no lookup can resolve, so the failure happens on the
            // second request, after one recorded hop.
            res.set_header("Location", ("http://" + UnresolvableHost() + "/page").toStdString());
        });
        s.Get("/nolocation", [](const httplib::Request &, httplib::Response &res) {
            // A 302 without Location, which the client must take as the final answer.
            res.status = 302;
            res.set_content("found", "text/plain");
        });
        s.Get("/page", [this](const httplib::Request &req, httplib::Response &res) {
            // Handlers run on server threads while the test thread reads methods, so both sides
            // take the fixture's mutex.
            std::lock_guard<std::mutex> lock(mutex);
            methods.push_back(req.method);
            // Ten bytes, so tests can check ContentLength, the Content-Length header and the body
            // against 10.
            res.set_content("0123456789", "text/plain");
        });
        s.Get("/echoheaders", [](const httplib::Request &req, httplib::Response &res) {
            // Joins three request headers with "|" so one body comparison checks all three
            // settings; a header not sent gives an empty part.
            res.set_content(req.get_header_value("User-Agent") + "|" + req.get_header_value("Accept") + "|"
                                + req.get_header_value("Cache-Control"),
                            "text/plain");
        });
        s.Get("/setcookie", [](const httplib::Request &, httplib::Response &res) {
            // The cookie carries a Path so it belongs to every path of the server, including
            // /echocookie.
            res.set_header("Set-Cookie", "session=abc123; Path=/");
            res.set_content("set", "text/plain");
        });
        // One byte every 200 ms: never silent long enough for the read time-out.
        s.Get("/trickle", [this](const httplib::Request &, httplib::Response &res) {
            // The provider promises 100 bytes and writes one per call. The first comes at once;
            // each later one waits 200 ms on the server's stall gate, and if that gate opens (the
            // server is stopping) the provider returns false and ends. 100 bytes at 200 ms each is
            // the 20 s the tests cite.
            res.set_content_provider(100, "text/html", [this](size_t offset, size_t, httplib::DataSink &sink) {
                if (offset > 0 && server.Stalls().Wait(200ms))
                    return false;
                sink.write("x", 1);
                return true;
            });
        });
        // A body without end (as fast as the client takes it); counts what it sent.
        s.Get("/endless", [this](const httplib::Request &, httplib::Response &res) {
            res.set_chunked_content_provider("text/html", [this](size_t, httplib::DataSink &sink) {
                // A static 64 KiB block, built once and shared by every call.
                static const std::string block(64 * 1024, 'e');
                // Stops once the count passes CEndlessLimit or a write fails, which is what
                // happens when the client has closed the connection.
                if (endlessSent.load() > CEndlessLimit || !sink.write(block.data(), block.size()))
                    return false;
                // Counted only after a successful write, so endlessSent is the number of bytes the
                // sink accepted.
                endlessSent += block.size();
                return true;
            });
        });
        s.Get("/echocookie", [](const httplib::Request &req, httplib::Response &res) {
            res.set_content(req.get_header_value("Cookie"), "text/plain");
        });
        s.Get("/big", [](const httplib::Request &, httplib::Response &res) {
            // 10000 bytes labelled text/html, the body the size limit and the body handler are
            // tested on.
            res.set_content(std::string(10000, 'x'), "text/html");
        });
        s.Get(R"(/dates/(\d+))", [](const httplib::Request &req, httplib::Response &res) {
            const TDateCase &c = CDates.at(std::stoul(req.matches[1]));
            // Each header is only sent when the row has one, so the client also meets an absent
            // Last-Modified.
            if (c.date)
                res.set_header("Date", c.date);
            if (c.lastModified)
                res.set_header("Last-Modified", c.lastModified);
            res.set_content("dated", "text/plain");
        });
        // Sends its headers, then nothing until the test ends (at most CBound).
        s.Get("/stall", [this](const httplib::Request &, httplib::Response &res) {
            res.set_content_provider(10, "text/plain", [this](size_t, size_t, httplib::DataSink &sink) {
                // Opened before blocking, so a thread waiting on stallReached knows the headers
                // went out and the request is stalled in its body.
                stallReached.Open();
                // Waits on the server's gate, bounded by CBound, so a client that never gives up
                // cannot keep the test from ending.
                server.Stalls().Wait(CBound);
                sink.write("0123456789", 10);
                return true;
            });
        });
        // The proxy: an HTTP proxy receives the absolute URL as request target.
        s.Get(R"(http://.*)", [this](const httplib::Request &req, httplib::Response &res) {
            // The expected value is the Basic scheme: base64 of user and password joined by ":".
            // Any other value, including none, gets 407 with a Proxy-Authenticate challenge.
            if (req.get_header_value("Proxy-Authorization") != "Basic " + QByteArray("proxyuser:s3cret").toBase64().toStdString()) {
                res.status = 407;
                res.set_header("Proxy-Authenticate", "Basic realm=\"test\"");
                return;
            }
            // Echoes the request target, so a test can see that the client sent the absolute URL
            // to the proxy.
            res.set_content("proxied " + req.target, "text/plain");
        });
        // An ASSERT in SetUp ends the test before its body runs when the server cannot start.
        ASSERT_TRUE(server.Start());
    }

    // Declared before the server, which is destroyed (stopped) first: its
    // handlers use them until then.
    TTestGate stallReached;
    // Bytes /endless sent; it stops at CEndlessLimit, far beyond any body kept.
    static constexpr size_t CEndlessLimit = 256 * 1024 * 1024;
    // Atomic because the provider's thread adds to it while the test thread reads it.
    std::atomic<size_t> endlessSent{0};
    // Guards methods between the /page handler and the tests.
    std::mutex mutex;
    // The methods /page was requested with, in arrival order; empty proves that nothing reached
    // /page.
    std::vector<std::string> methods;
    TTestHTTPServer server;
};

// Each row is fetched by its index; the body and the Content-Type header are only present for rows
// with a header.
TEST_F(HTTPClientTest, MediaTypeAndCharsetComeFromContentType)
{
    THTTPClient client;
    for (size_t i = 0; i < CContentTypes.size(); ++i) {
        SCOPED_TRACE(CContentTypes[i].header ? CContentTypes[i].header : "(no Content-Type)");
        const THTTPResponse r = client.Get(server.URL(QStringLiteral("/ct/%1").arg(i)));
        EXPECT_TRUE(r.Success) << r.ErrorMessage.toStdString();
        EXPECT_EQ(r.StatusCode, 200);
        EXPECT_EQ(r.MediaType, QString::fromLatin1(CContentTypes[i].mediaType));
        EXPECT_EQ(r.Charset, QString::fromLatin1(CContentTypes[i].charset));
        EXPECT_EQ(r.Body, CContentTypes[i].header ? QByteArray("<html></html>") : QByteArray());
        // Header() gives an empty string for a header the answer lacks, which tells the unlabelled
        // row from the others.
        EXPECT_EQ(r.Header(QStringLiteral("Content-Type")).isEmpty(), CContentTypes[i].header == nullptr);
    }
}

TEST_F(HTTPClientTest, StatusOf400OrMoreFailsWithTheStatusInTheMessage)
{
    struct TCase {
        int status;
        bool head;
    };
    // Both a 4xx and a 5xx status, and one HEAD, so the failure is shown not to depend on the
    // method or the body.
    const std::vector<TCase> cases = {{404, false}, {404, true}, {503, false}, {400, false}};
    THTTPClient client;
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + (c.head ? " HEAD" : " GET"));
        const QString url = server.URL(QStringLiteral("/status/%1").arg(c.status));
        const THTTPResponse r = c.head ? client.Head(url) : client.Get(url);
        EXPECT_FALSE(r.Success);
        EXPECT_FALSE(r.Aborted);
        EXPECT_FALSE(r.TimedOut);
        EXPECT_EQ(r.StatusCode, c.status);
        // The message begins with the status line, so the status number can be read from it.
        EXPECT_TRUE(r.ErrorMessage.startsWith(QStringLiteral("HTTP/1.1 %1").arg(c.status))) << r.ErrorMessage.toStdString();
        // The error page still arrives with a GET.
        EXPECT_EQ(r.Body, c.head ? QByteArray() : QByteArray("error page"));
    }
}

TEST_F(HTTPClientTest, RedirectsAreFollowedUpToTheLimitAndEachHopIsReported)
{
    struct TCase {
        const char *start;
        bool head;
        int limit;
        bool success;
        int hops;
        const char *finalPath;
        int finalStatus;
        QString failure; // part of the error message; "@" stands for the server's base URL
    };
    // Traces: /hop/4 with limit 2 follows 4→3→2 and stops before /hop/2's own redirect, whose
    // status is HopStatus(2), 303. The loop starting at a goes a→b→a→b→a; the fifth URL is a's
    // third appearance, so four hops are kept and the last URL fetched is /loop/b.
    const std::vector<TCase> cases = {
        {"/hop/3", false, 5, true, 3, "/hop/0", 200, ""},
        {"/hop/3", true, 3, true, 3, "/hop/0", 200, ""},      // exactly at the limit
        {"/hop/4", false, 2, false, 2, "/hop/2", 303, "Maximum (2) redirects followed"}, // one more than allowed
        {"/hop/1", false, 0, false, 0, "/hop/1", 302, "Maximum (0) redirects followed"}, // none allowed at all
        // A loop ends when a URL comes up a third time, or at the limit if that comes first.
        {"/loop/a", true, 9, false, 4, "/loop/b", 302, "Redirect loop back to @/loop/a"},
        {"/loop/a", false, 3, false, 3, "/loop/b", 302, "Maximum (3) redirects followed"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.start) + " limit " + std::to_string(c.limit) + (c.head ? " HEAD" : " GET"));
        // A fresh client per case, so a limit set for one row does not carry over to the next.
        THTTPClient client;
        client.Settings().MaxRedirects = c.limit;
        const QString start = server.URL(QString::fromLatin1(c.start));
        const THTTPResponse r = c.head ? client.Head(start) : client.Get(start);
        EXPECT_EQ(r.Success, c.success) << r.ErrorMessage.toStdString();
        EXPECT_EQ(r.StatusCode, c.finalStatus);
        EXPECT_EQ(r.FinalURL, server.URL(QString::fromLatin1(c.finalPath)));
        EXPECT_EQ(r.ErrorMessage.isEmpty(), c.success);
        EXPECT_EQ(r.RedirectFailed, !c.success);
        // "@" becomes the server's base URL; the empty text of successful rows is contained in any
        // message.
        EXPECT_TRUE(r.ErrorMessage.contains(QString(c.failure).replace("@", server.BaseURL())))
            << r.ErrorMessage.toStdString();
        ASSERT_EQ(r.Redirects.size(), c.hops);
        // Each hop must start where the previous one pointed, and its Location must be absolute
        // even where the server sent a relative one.
        QString from = start;
        for (const THTTPRedirect &hop : r.Redirects) {
            EXPECT_EQ(hop.URL, from);
            EXPECT_TRUE(hop.Location.startsWith(server.BaseURL())) << hop.Location.toStdString();
            EXPECT_EQ(hop.Method, c.head ? QStringLiteral("HEAD") : QStringLiteral("GET"));
            from = hop.Location;
        }
        if (c.success) {
            EXPECT_EQ(r.Body, c.head ? QByteArray() : QByteArray("arrived"));
        }
    }
}

TEST(HTTPStatus, DefinitiveAnswersAreTheClientErrorsButTimeOutAndTooManyAndTwoServerErrors)
{
    // The table expects every 4xx status except 408 and 429, and among 5xx only 501 and 505, to be
    // definitive; -1, 2xx, 3xx and 999 are not.
    const std::vector<std::pair<int, bool>> cases = {
        {-1, false},  {200, false}, {301, false}, {399, false}, {400, true},  {403, true},
        {404, true},  {405, true},  {408, false}, {410, true},  {429, false}, {451, true},
        {499, true},  {500, false}, {501, true},  {502, false}, {503, false}, {504, false},
        {505, true},  {599, false}, {999, false},
    };
    for (const auto &[status, definitive] : cases)
        EXPECT_EQ(IsDefinitiveHTTPStatus(status), definitive) << status;
}

TEST(HTTPStatus, RetryAfterIsReadAsSecondsOrAsADate)
{
    // A fixed now makes date values exact: 07:28:30 is 30 s later and 07:30:00 is 120 s later.
    const QDateTime now(QDate(2015, 10, 21), QTime(7, 28, 0), Qt::UTC);
    struct TCase {
        const char *value;
        std::optional<qint64> seconds;
    };
    // A number too large for qint64 saturates at its maximum, a date in the past gives 0, and
    // blanks around a number are accepted; empty, negative, fractional or worded values give no
    // value.
    const std::vector<TCase> cases = {
        {"120", 120},
        {" 0 ", 0},
        {"Wed, 21 Oct 2015 07:28:30 GMT", 30},
        {"Wednesday, 21-Oct-15 07:30:00 GMT", 120},
        {"Wed, 21 Oct 2015 07:00:00 GMT", 0}, // a date gone by: at once
        {"99999999999999999999999", std::numeric_limits<qint64>::max()},
        {"", std::nullopt},
        {"-5", std::nullopt},
        {"1.5", std::nullopt},
        {"soon", std::nullopt},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(RetryAfterSeconds(QString::fromLatin1(c.value), now), c.seconds) << c.value;
}

TEST_F(HTTPClientTest, RedirectHopsCarryTheirStatusAndResolvedLocation)
{
    THTTPClient client;
    // /hop/2 produces one absolute and one relative Location, so both ways of resolving are
    // checked in one fetch.
    const THTTPResponse r = client.Get(server.URL("/hop/2"));
    ASSERT_EQ(r.Redirects.size(), 2);
    EXPECT_EQ(r.Redirects[0].StatusCode, HopStatus(2));
    EXPECT_EQ(r.Redirects[0].Location, server.URL("/hop/1")); // sent absolute
    EXPECT_EQ(r.Redirects[1].StatusCode, HopStatus(1));
    EXPECT_EQ(r.Redirects[1].Location, server.URL("/hop/0")); // sent relative
    // Each hop keeps its own answer's headers.
    EXPECT_EQ(HeaderValue(r.Redirects[1].RawHeaders, "location"), "/hop/0");
    EXPECT_EQ(HeaderValue(r.Redirects[0].RawHeaders, "Content-Type"), "text/plain");
    EXPECT_FALSE(r.RedirectFailed);
}

TEST_F(HTTPClientTest, A302WithoutLocationIsTheFinalAnswer)
{
    THTTPClient client;
    const THTTPResponse r = client.Get(server.URL("/nolocation"));
    // Success because 302 is below 400; the empty Redirects list shows no redirect was attempted.
    EXPECT_TRUE(r.Success);
    EXPECT_EQ(r.StatusCode, 302);
    EXPECT_TRUE(r.Redirects.isEmpty());
    EXPECT_EQ(r.Body, QByteArray("found"));
}

TEST_F(HTTPClientTest, OnlyHttpAndHttpsAreFetched)
{
    // Each of these fails before any request: a non-HTTP scheme, no host, or no URL at all. The
    // ftp URL points at a closed port, so nothing could answer it anyway.
    const QStringList urls = {
        QStringLiteral("data:image/png;base64,iVBORw0KGgo="),
        QStringLiteral("file:///etc/hostname"),
        QStringLiteral("ftp://127.0.0.1:%1/file").arg(TTestHTTPServer::ClosedPort()),
        QString(),
        QStringLiteral("http://"),
        QStringLiteral("not a url"),
    };
    THTTPClient client;
    for (const QString &url : urls) {
        SCOPED_TRACE(url.toStdString());
        const THTTPResponse r = client.Get(url);
        EXPECT_FALSE(r.Success);
        EXPECT_EQ(r.StatusCode, -1);
        EXPECT_FALSE(r.ErrorMessage.isEmpty());
        EXPECT_TRUE(r.Body.isEmpty());
    }
    // A site cannot redirect the client onto the local file system either.
    const THTTPResponse r = client.Get(server.URL("/tofile"));
    EXPECT_FALSE(r.Success);
    EXPECT_TRUE(r.Body.isEmpty());
}

TEST_F(HTTPClientTest, HeadSendsHeadAndGetSendsGet)
{
    THTTPClient client;
    const THTTPResponse head = client.Head(server.URL("/page"));
    const THTTPResponse get = client.Get(server.URL("/page"));
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The order HEAD then GET shows each call used its own method.
        EXPECT_EQ(methods, (std::vector<std::string>{"HEAD", "GET"}));
    }
    for (const THTTPResponse *r : {&head, &get}) {
        EXPECT_TRUE(r->Success);
        EXPECT_EQ(r->StatusLine, QStringLiteral("HTTP/1.1 200 OK"));
        // ContentLength comes from the header, so HEAD reports 10 even though it receives no body.
        EXPECT_EQ(r->ContentLength, 10);
        EXPECT_EQ(r->Header("content-length"), QStringLiteral("10"));
        // RawHeaders keeps header lines as received, with the server's own spelling of the name.
        EXPECT_TRUE(r->RawHeaders.contains(QStringLiteral("Content-Length: 10")));
        EXPECT_EQ(r->FinalURL, server.URL("/page"));
    }
    EXPECT_TRUE(head.Body.isEmpty());
    EXPECT_EQ(get.Body, QByteArray("0123456789"));
}

TEST_F(HTTPClientTest, RequestHeadersComeFromTheSettings)
{
    THTTPClient client;
    client.Settings().UserAgent = QStringLiteral("QuilletTest/1.0");
    client.Settings().Accept = QStringLiteral("text/html");
    client.Settings().CacheControl = QStringLiteral("no-cache");
    EXPECT_EQ(client.Get(server.URL("/echoheaders")).Body, QByteArray("QuilletTest/1.0|text/html|no-cache"));
}

TEST_F(HTTPClientTest, CookiesStayWithTheirClient)
{
    THTTPClient first;
    THTTPClient second;
    ASSERT_TRUE(first.Get(server.URL("/setcookie")).Success);
    EXPECT_EQ(first.Get(server.URL("/echocookie")).Body, QByteArray("session=abc123"));
    // The second client gets an empty Cookie: each client keeps its own cookies.
    EXPECT_EQ(second.Get(server.URL("/echocookie")).Body, QByteArray());
}

TEST_F(HTTPClientTest, ReadTimeOutEndsAStalledResponse)
{
    THTTPClient client;
    // 300 ms of silence after the headers ends the /stall request, which otherwise blocks until
    // CBound.
    client.Settings().ReadTimeOut = 300;
    const THTTPResponse r = client.Get(server.URL("/stall"));
    EXPECT_FALSE(r.Success);
    EXPECT_TRUE(r.TimedOut);
    EXPECT_FALSE(r.Aborted);
    // The status is already known when the time-out strikes, so a timed-out response can still
    // carry 200.
    EXPECT_EQ(r.StatusCode, 200); // the headers had arrived
    EXPECT_TRUE(r.ErrorMessage.contains(QStringLiteral("300 ms"))) << r.ErrorMessage.toStdString();
}

TEST_F(HTTPClientTest, TotalTimeAndLowestSpeedEndATrickleTheReadTimeOutMisses)
{
    struct TCase {
        const char *what;
        int totalTimeOut; // ms
        int lowSpeedLimit; // bytes/s over one second
        const char *message;
    };
    // The trickle's gaps of 200 ms stay under the 1000 ms read time-out, so only the total time or
    // the low-speed check can end it: 1000 ms in all, or fewer than 100 bytes over one second
    // against the trickle's roughly 5.
    const std::vector<TCase> cases = {
        {"total time", 1000, 0, "timed out after"},
        {"lowest speed", 0, 100, "too slow"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        THTTPClient client;
        client.Settings().ReadTimeOut = 1000;
        client.Settings().TotalTimeOut = c.totalTimeOut;
        client.Settings().LowSpeedLimit = c.lowSpeedLimit;
        client.Settings().LowSpeedTime = 1;
        const auto start = std::chrono::steady_clock::now();
        const THTTPResponse r = client.Get(server.URL("/trickle"));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_FALSE(r.Success);
        EXPECT_TRUE(r.TimedOut);
        EXPECT_FALSE(r.Aborted);
        EXPECT_EQ(r.StatusCode, 200); // the headers had arrived
        EXPECT_TRUE(r.ErrorMessage.contains(QLatin1String(c.message))) << r.ErrorMessage.toStdString();
        // The whole trickle would take 20 s.
        EXPECT_LT(took, 10s);
    }
}

TEST_F(HTTPClientTest, ALimitOnRequestTimeCutsTheRequestInFlightAndLetsQuickOnesFinish)
{
    THTTPClient client;
    // Set to 0 so the read time-out plays no part in ending the trickle.
    client.Settings().ReadTimeOut = 0;
    std::thread limiter([&] {
        // Waits until the trickle is running, so the limit falls on a request already in flight.
        std::this_thread::sleep_for(300ms); // the trickle has begun
        client.LimitRequestTime(500);
    });
    const auto start = std::chrono::steady_clock::now();
    const THTTPResponse slow = client.Get(server.URL("/trickle"));
    const auto took = std::chrono::steady_clock::now() - start;
    limiter.join();
    EXPECT_FALSE(slow.Success);
    EXPECT_TRUE(slow.TimedOut);
    EXPECT_FALSE(slow.Aborted);
    EXPECT_TRUE(slow.ErrorMessage.contains(QStringLiteral("cut short after 500 ms"))) << slow.ErrorMessage.toStdString();
    // Between these bounds: the request ended long before the trickle's 20 s but not at once when
    // the limit was set.
    EXPECT_GE(took, 700ms);
    EXPECT_LT(took, 10s); // the whole trickle takes 20 s
    // The same client then completes a quick request, so the limit did not end it.
    const THTTPResponse quick = client.Get(server.URL("/page"));
    EXPECT_TRUE(quick.Success) << quick.ErrorMessage.toStdString();
    EXPECT_EQ(quick.Body, QByteArray("0123456789"));
}

TEST_F(HTTPClientTest, AnEndlessBodyEndsTheTransferAtTheMaximumSize)
{
    constexpr qint64 max = 4 * 1024 * 1024;
    THTTPClient client;
    // 4 MiB kept; /endless would send up to 256 MiB before stopping itself.
    client.Settings().MaxBodySize = max;
    const THTTPResponse r = client.Get(server.URL("/endless"));
    // A body cut at the maximum still counts as success, marked by BodyTruncated.
    EXPECT_TRUE(r.Success) << r.ErrorMessage.toStdString();
    EXPECT_TRUE(r.BodyTruncated);
    EXPECT_EQ(r.Body.size(), max);
    // The client stopped reading: the server's writes fail soon after the
    // maximum (socket buffers hold some megabytes), long before its own limit.
    server.Stop();
    // 4 × 4 MiB = 16 MiB leaves room for data already buffered in the sockets, yet is far below
    // the provider's 256 MiB limit.
    EXPECT_LT(endlessSent.load(), size_t(4 * max));
}

TEST_F(HTTPClientTest, ConnectionRefusedIsAFailedRequest)
{
    THTTPClient client;
    // A port nobody listens on gives a refusal at once, not a time-out.
    const THTTPResponse r = client.Get(QStringLiteral("http://127.0.0.1:%1/").arg(TTestHTTPServer::ClosedPort()));
    EXPECT_FALSE(r.Success);
    EXPECT_FALSE(r.TimedOut);
    EXPECT_FALSE(r.Aborted);
    EXPECT_EQ(r.StatusCode, -1);
    EXPECT_TRUE(r.ErrorMessage.contains(QStringLiteral("connect"), Qt::CaseInsensitive)) << r.ErrorMessage.toStdString();
}

TEST(HTTPClient, ConnectTimeOutEndsAConnectionThatIsNeverAccepted)
{
    // If the kernel answers a full backlog with a reset, the connection is refused rather than
    // left waiting, so the time-out cannot be observed.
    QFile abortOnOverflow(QStringLiteral("/proc/sys/net/ipv4/tcp_abort_on_overflow"));
    if (abortOnOverflow.open(QIODevice::ReadOnly) && abortOnOverflow.readAll().trimmed() != "0")
        GTEST_SKIP() << "this kernel refuses connections to a full backlog";
    TUnansweredPort port;
    ASSERT_GT(port.Port(), 0);
    THTTPClient client;
    // 300 ms for a handshake that never completes, since the filler already holds the listener's
    // only backlog slot.
    client.Settings().ConnectTimeOut = 300;
    const THTTPResponse r = client.Get(QStringLiteral("http://127.0.0.1:%1/").arg(port.Port()));
    EXPECT_FALSE(r.Success);
    EXPECT_TRUE(r.TimedOut) << r.ErrorMessage.toStdString();
    EXPECT_FALSE(r.Aborted);
    // -1 because no answer ever arrived.
    EXPECT_EQ(r.StatusCode, -1);
}

TEST_F(HTTPClientTest, AbortFromAnotherThreadEndsTheRequestAndResetMakesTheClientUsable)
{
    THTTPClient client;
    // With no read time-out the request would block until CBound, so it ends early only if the
    // abort works.
    client.Settings().ReadTimeOut = 0; // only the abort can end the stall early
    std::thread aborter([&] {
        // Aborts only once the server has reached the stall; if the gate never opens within
        // CBound, no abort is sent.
        if (stallReached.Wait(CBound))
            client.Abort();
    });
    const THTTPResponse r = client.Get(server.URL("/stall"));
    aborter.join();
    EXPECT_TRUE(r.Aborted);
    EXPECT_FALSE(r.Success);
    EXPECT_FALSE(r.TimedOut);
    EXPECT_FALSE(r.ErrorMessage.isEmpty());

    // Still aborted until the caller resets the flag; then as good as new.
    EXPECT_TRUE(client.Get(server.URL("/page")).Aborted);
    client.ResetAbort();
    const THTTPResponse again = client.Get(server.URL("/page"));
    EXPECT_TRUE(again.Success);
    EXPECT_EQ(again.Body, QByteArray("0123456789"));
}

TEST_F(HTTPClientTest, AbortBeforeTheRequestSendsNothing)
{
    THTTPClient client;
    // Aborted before any request, so Head must return without sending.
    client.Abort();
    const THTTPResponse r = client.Head(server.URL("/page"));
    EXPECT_TRUE(r.Aborted);
    EXPECT_FALSE(r.Success);
    std::lock_guard<std::mutex> lock(mutex);
    // The mutex is held to the end of the test, so no late handler could change methods while it
    // is read.
    EXPECT_TRUE(methods.empty());
}

TEST_F(HTTPClientTest, BodyIsCutAtTheMaximumSize)
{
    struct TCase {
        qint64 max;
        qsizetype size;
        bool truncated;
    };
    // A maximum of 0 keeps nothing yet still marks the body cut; a maximum equal to the body's
    // 10000 bytes keeps it all without the mark; -1 keeps everything.
    const std::vector<TCase> cases = {{1000, 1000, true}, {0, 0, true}, {10000, 10000, false}, {-1, 10000, false}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.max);
        THTTPClient client;
        client.Settings().MaxBodySize = c.max;
        const THTTPResponse r = client.Get(server.URL("/big"));
        EXPECT_TRUE(r.Success) << r.ErrorMessage.toStdString();
        EXPECT_EQ(r.StatusCode, 200);
        EXPECT_EQ(r.Body.size(), c.size);
        EXPECT_EQ(r.BodyTruncated, c.truncated);
        EXPECT_EQ(r.MediaType, QStringLiteral("text/html"));
    }
}

TEST_F(HTTPClientTest, ABodyHandlerReceivesTheBodyInsteadOfTheResponse)
{
    struct TCase {
        const char *path;
        qint64 max;        // MaxBodySize
        qint64 stopAfter;  // the handler answers false once this many bytes arrived; -1: never
        bool success;
        qint64 delivered;  // bytes handed to the handler
        bool truncated;
    };
    // Traces: stopAfter 1 makes the handler refuse its first piece, whose count is already at
    // least 1, so nothing is appended and the request fails. /status/404 delivers the 10 bytes of
    // "error page"; /hop/3 only the 7 bytes of "arrived".
    const std::vector<TCase> cases = {
        {"/big", -1, -1, true, 10000, false},
        {"/big", 4000, -1, true, 4000, true},   // cut at the maximum like a body in memory
        {"/big", -1, 1, false, 0, false},       // the handler stops it: a failure
        {"/status/404", -1, -1, false, 10, false}, // an error page reaches the handler; the status tells
        {"/hop/3", -1, -1, true, 7, false},     // only the final response's body, not the redirects'
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.path) + " max " + std::to_string(c.max));
        THTTPClient client;
        client.Settings().MaxBodySize = c.max;
        QByteArray received;
        // lastExpected starts at -2, so a handler that was never called cannot pass the check of
        // expected against delivered.
        qint64 lastCount = 0, lastExpected = -2;
        const THTTPResponse r = client.Get(server.URL(c.path), [&](QByteArrayView piece, qint64 count, qint64 expected) {
            lastCount = count;
            lastExpected = expected;
            if (c.stopAfter >= 0 && count >= c.stopAfter)
                return false;
            received.append(piece);
            return true;
        });
        EXPECT_EQ(r.Success, c.success) << r.ErrorMessage.toStdString();
        // With a handler the body goes to the handler only; the response's Body stays empty.
        EXPECT_TRUE(r.Body.isEmpty());
        EXPECT_EQ(received.size(), c.delivered);
        EXPECT_EQ(r.BodyTruncated, c.truncated);
        if (c.stopAfter < 0) {
            // count is the running total, so its last value equals all the bytes handed over.
            EXPECT_EQ(lastCount, c.delivered);
            EXPECT_GE(lastExpected, c.delivered);
        }
    }
    // The same client fetches into memory again afterwards.
    THTTPClient client;
    // A client that used a handler once then fetches into memory again, keeping the whole 10000
    // bytes.
    client.Get(server.URL("/big"), [](QByteArrayView, qint64, qint64) { return true; });
    EXPECT_EQ(client.Get(server.URL("/big")).Body.size(), 10000);
}

TEST_F(HTTPClientTest, HTTPSOnlyRefusesPlainHTTPWithoutSendingARequest)
{
    THTTPClient client;
    // Plain http is refused before any connection, so /page never records a method.
    client.Settings().HTTPSOnly = true;
    const THTTPResponse r = client.Get(server.URL("/page"));
    EXPECT_FALSE(r.Success);
    EXPECT_EQ(r.StatusCode, -1);
    EXPECT_FALSE(r.ErrorMessage.isEmpty());
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_TRUE(methods.empty());
    }
    // Turning the setting off again lets the same client fetch the same URL.
    client.Settings().HTTPSOnly = false;
    EXPECT_TRUE(client.Get(server.URL("/page")).Success);
}

TEST_F(HTTPClientTest, DateAndLastModifiedAreParsed)
{
    THTTPClient client;
    for (size_t i = 0; i < CDates.size(); ++i) {
        const TDateCase &c = CDates[i];
        SCOPED_TRACE(c.date);
        // HEAD is enough: only headers are checked.
        const THTTPResponse r = client.Head(server.URL(QStringLiteral("/dates/%1").arg(i)));
        ASSERT_TRUE(r.Success);
        // Date keeps the raw text even when it cannot be parsed; DateTime is then invalid.
        EXPECT_EQ(r.Date, QString::fromLatin1(c.date));
        EXPECT_EQ(r.LastModified, c.lastModified ? QString::fromLatin1(c.lastModified) : QString());
        EXPECT_EQ(r.DateTime, c.expectedDate);
        EXPECT_EQ(r.LastModifiedTime, c.expectedLastModified);
        EXPECT_EQ(r.DateTime.isValid(), c.expectedDate.isValid());
    }
}

TEST_F(HTTPClientTest, ProxyGetsTheRequestWithBasicCredentials)
{
    struct TCase {
        const char *password;
        bool success;
        int status;
    };
    const std::vector<TCase> cases = {{"s3cret", true, 200}, {"wrong", false, 407}};
    // The target port is closed: only the proxy can answer.
    const QString target = QStringLiteral("http://127.0.0.1:%1/page").arg(TTestHTTPServer::ClosedPort());
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.password);
        THTTPClient client;
        THTTPClientSettings &s = client.Settings();
        s.UseProxy = true;
        s.ProxyHost = QStringLiteral("127.0.0.1");
        // The fixture's own server acts as the proxy through its absolute-URL route.
        s.ProxyPort = server.Port();
        s.ProxyUser = QStringLiteral("proxyuser");
        s.ProxyPassword = QString::fromLatin1(c.password);
        const THTTPResponse r = client.Get(target);
        EXPECT_EQ(r.Success, c.success);
        EXPECT_EQ(r.StatusCode, c.status);
        if (c.success) {
            EXPECT_EQ(r.Body, ("proxied " + target).toUtf8());
        } else {
            // A 407 from the proxy fails like any other status of 400 or more, its number in the
            // message.
            EXPECT_TRUE(r.ErrorMessage.contains(QStringLiteral("407")));
        }
    }
}

TEST_F(HTTPClientTest, ConnectionEventsAreReportedInOrder)
{
    QStringList events;
    THTTPClient client;
    client.SetEventHandler([&events](const QString &text) { events.append(text); });
    ASSERT_TRUE(client.Get(server.URL("/page")).Success);

    // Events that must appear in this order; others may come between them. Some carry the
    // "#|CES|#" suffix, which is matched literally.
    const QStringList expected = {
        QStringLiteral("Socket allocated"),
        QStringLiteral("Before bind"),
        QStringLiteral("After bind#|CES|#"),
        QStringLiteral("Connected"),
        QStringLiteral("Header available#|CES|#"),
        QStringLiteral("Content-Length: 10#|CES|#"),
        QStringLiteral("Start reading - maximum: 10"),
        QStringLiteral("Read to position: 10"),
        QStringLiteral("Reading completed"),
    };
    qsizetype at = 0;
    for (const QString &e : expected) {
        // Searching from the last match enforces the order; a missing event gives -1 and fails the
        // check.
        const qsizetype found = events.indexOf(e, at);
        EXPECT_GE(found, at) << e.toStdString() << " missing or out of order in:\n"
                             << events.join('\n').toStdString();
        // qMax keeps the search position from moving back after a miss, so later events are still
        // looked for.
        at = qMax(at, found);
    }
    // The library's own status texts come along, closed by the separator.
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const QString &e) {
        // Status texts from the underlying library arrive too; at least one must start with
        // "Connected to" and end with the separator.
        return e.startsWith(QLatin1String("Connected to")) && e.endsWith(QLatin1String("#|CES|#"));
    })) << events.join('\n').toStdString();
}

TEST_F(HTTPClientTest, FailedLookupIsRememberedByTheClientsOfItsCacheOnly)
{
    const auto lookups = std::make_shared<THostLookupCache>();
    const QString unresolvable = QStringLiteral("http://") + UnresolvableHost() + QStringLiteral("/page");
    QString firstMessage;
    struct TCase {
        const char *what;
        std::shared_ptr<THostLookupCache> cache;
        QString url;
        bool proxy;
        bool remembered; // fails at once with the first failure's message
        int hops;
    };
    // The rows run in order and share firstMessage. The first client asks the resolver; a second
    // client of the same cache, and one reaching the host through a redirect, fail from the cache
    // with the first message; a client without the cache, or with a cache whose entries expire at
    // once, asks again.
    const std::vector<TCase> cases = {
        {"first lookup asks the resolver", lookups, unresolvable, false, false, 0},
        {"second client of the cache", lookups, unresolvable, false, true, 0},
        {"redirect to the host", lookups, server.URL("/tounresolvable"), false, true, 1},
        {"client without the cache", nullptr, unresolvable, false, false, 0},
        {"expired at once", std::make_shared<THostLookupCache>(std::chrono::milliseconds(0)), unresolvable, false,
         false, 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList events;
        THTTPClient client;
        client.SetEventHandler([&events](const QString &text) { events.append(text); });
        client.Settings().HostLookups = c.cache;
        const THTTPResponse r = client.Head(c.url);
        EXPECT_FALSE(r.Success);
        EXPECT_EQ(r.StatusCode, -1);
        EXPECT_EQ(r.Redirects.size(), c.hops);
        EXPECT_TRUE(r.ErrorMessage.contains(UnresolvableHost())) << r.ErrorMessage.toStdString();
        // The first row's message becomes the one every later row must repeat word for word.
        if (firstMessage.isEmpty())
            firstMessage = r.ErrorMessage;
        EXPECT_EQ(r.ErrorMessage, firstMessage);
        EXPECT_EQ(events.contains(QStringLiteral("Not asked again: ") + firstMessage + QStringLiteral("#|CES|#")),
                  c.remembered)
            << events.join('\n').toStdString();
    }
    // Looked up in upper case: the cache finds the host whatever the case of its name.
    const TStatus remembered = lookups->LookupStatus(UnresolvableHost().toUpper());
    EXPECT_FALSE(remembered.Ok());
    EXPECT_EQ(remembered.Error(), firstMessage);
    // The server's address, reached by the successful redirect row, is cached as a good lookup.
    EXPECT_TRUE(lookups->LookupStatus(QStringLiteral("127.0.0.1")).Ok());

    // With a proxy the proxy looks names up: the request goes to it.
    THTTPClient proxied;
    THTTPClientSettings &s = proxied.Settings();
    s.HostLookups = lookups;
    s.UseProxy = true;
    s.ProxyHost = QStringLiteral("127.0.0.1");
    s.ProxyPort = server.Port();
    s.ProxyUser = QStringLiteral("proxyuser");
    s.ProxyPassword = QStringLiteral("s3cret");
    // Through a proxy the remembered failure plays no part: the proxy gets the unresolvable URL
    // and answers it.
    const THTTPResponse r = proxied.Get(unresolvable);
    EXPECT_TRUE(r.Success) << r.ErrorMessage.toStdString();
    EXPECT_EQ(r.Body, ("proxied " + unresolvable).toUtf8());
}

TEST_F(HTTPClientTest, AddressesFoundAreSharedByTheClientsOfACache)
{
    const auto lookups = std::make_shared<THostLookupCache>();
    // localhost rather than an address, so each client has a name to look up.
    const QString url = QStringLiteral("http://localhost:%1/page").arg(server.Port());
    const auto foundInCache = [&url](const std::shared_ptr<THostLookupCache> &cache) {
        QStringList events;
        THTTPClient client;
        client.SetEventHandler([&events](const QString &text) { events.append(text); });
        client.Settings().HostLookups = cache;
        EXPECT_TRUE(client.Get(url).Success);
        // A cache hit shows in the events as "found in DNS cache"; a client that looked the name
        // up itself sends no such event.
        return std::any_of(events.begin(), events.end(),
                           [](const QString &e) { return e.contains(QLatin1String("found in DNS cache")); });
    };
    // The order matters: the first call fills the cache the second one reads.
    EXPECT_FALSE(foundInCache(lookups)) << "the first client looks the name up";
    EXPECT_TRUE(foundInCache(lookups)) << "a second client finds it";
    EXPECT_FALSE(foundInCache(nullptr)) << "a client of its own looks it up again";
}

} // namespace

// ./test runs the tests where only loopback can be reached (scripts/offline):
// a request meant for the outside fails at once there instead of leaving the
// machine. Guards that the namespace really is in place when it says so.
TEST(OfflineTestRun, AnAddressOffTheMachineFailsAtOnce)
{
    // Only meaningful inside the loopback-only namespace the run script sets up; elsewhere the
    // address might be routed.
    if (qgetenv("QUILLET_OFFLINE") != "1")
        GTEST_SKIP() << "not run inside the loopback-only namespace of ./test";
    THTTPClient client;
    // A long connect time-out, so only a refusal, not a time-out, can end the request within 2 s.
    client.Settings().ConnectTimeOut = 10000;
    const auto started = std::chrono::steady_clock::now();
    // 192.0.2.1 is reserved for documentation: it is never anybody's server.
    const THTTPResponse r = client.Get(QStringLiteral("http://192.0.2.1/"));
    EXPECT_FALSE(r.Success);
    EXPECT_FALSE(r.TimedOut) << "refused by the missing route, not left to time out";
    // Well under the connect time-out of 10 s: the request failed at once.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
}
