#include "routines/uGooglePR.h"
#include "fixtures/uTestHTTPServer.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// Bob Jenkins' lookup2 hash (December 1996) as he published it: the golden
// ratio in a and b, the caller's initial value in c, 12-byte blocks, and a
// final switch whose c cases start at the second byte because the first one
// holds the length.
#define REFERENCE_MIX(a, b, c) \
    { \
        a -= b; a -= c; a ^= (c >> 13); \
        b -= c; b -= a; b ^= (a << 8); \
        c -= a; c -= b; c ^= (b >> 13); \
        a -= b; a -= c; a ^= (c >> 12); \
        b -= c; b -= a; b ^= (a << 16); \
        c -= a; c -= b; c ^= (b >> 5); \
        a -= b; a -= c; a ^= (c >> 3); \
        b -= c; b -= a; b ^= (a << 10); \
        c -= a; c -= b; c ^= (b >> 15); \
    }

uint32_t ReferenceLookup2(const uint8_t *k, uint32_t length, uint32_t initval)
{
    uint32_t a = 0x9e3779b9, b = 0x9e3779b9, c = initval;
    uint32_t len = length;
    while (len >= 12) {
        a += (k[0] + ((uint32_t)k[1] << 8) + ((uint32_t)k[2] << 16) + ((uint32_t)k[3] << 24));
        b += (k[4] + ((uint32_t)k[5] << 8) + ((uint32_t)k[6] << 16) + ((uint32_t)k[7] << 24));
        c += (k[8] + ((uint32_t)k[9] << 8) + ((uint32_t)k[10] << 16) + ((uint32_t)k[11] << 24));
        REFERENCE_MIX(a, b, c);
        k += 12;
        len -= 12;
    }
    c += length;
    switch (len) {
    case 11: c += ((uint32_t)k[10] << 24); [[fallthrough]];
    case 10: c += ((uint32_t)k[9] << 16); [[fallthrough]];
    case 9: c += ((uint32_t)k[8] << 8); [[fallthrough]];
    case 8: b += ((uint32_t)k[7] << 24); [[fallthrough]];
    case 7: b += ((uint32_t)k[6] << 16); [[fallthrough]];
    case 6: b += ((uint32_t)k[5] << 8); [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += ((uint32_t)k[3] << 24); [[fallthrough]];
    case 3: a += ((uint32_t)k[2] << 16); [[fallthrough]];
    case 2: a += ((uint32_t)k[1] << 8); [[fallthrough]];
    case 1: a += k[0];
    }
    REFERENCE_MIX(a, b, c);
    return c;
}
#undef REFERENCE_MIX

// The checksum text the service expects: "6" and the hash of the text's bytes
// (the low 8 bits of each character) with the service's initial value.
QString ReferenceChecksum(const QString &text)
{
    std::vector<uint8_t> bytes;
    for (const QChar ch : text)
        bytes.push_back(uint8_t(ch.unicode() & 0xFF));
    return QStringLiteral("6%1").arg(ReferenceLookup2(bytes.data(), uint32_t(bytes.size()), PageRankChecksumSeed));
}

// --- the checksum -------------------------------------------------------------

TEST(PageRankChecksumTest, AgreesWithLookup2ForEveryBlockAndTailLength)
{
    const QString cases[] = {
        QString(),
        QStringLiteral("a"),
        QStringLiteral("abcdefghijk"),               // 11: a tail only
        QStringLiteral("abcdefghijkl"),              // 12: one block, no tail
        QStringLiteral("info:http:///"),             // 13: the shortest query text
        QStringLiteral("info:http://abcdefghij/"),   // 23: the longest tail
        QStringLiteral("info:http://abcdefghijk/"),  // 24: two blocks, only the length added
        QStringLiteral("info:http://abcdefghijkl/"), // 25
        QStringLiteral("info:http://www.h\u00e4ndler.de/stra\u00dfe"), // characters 228 and 223
        QStringLiteral("info:http://host/\u20ac\u0100\uffff"),         // characters above 255
        QStringLiteral("info:http://host/a b/%20?x=1&y=\"2\"#top"),
    };
    for (const QString &text : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(PageRankChecksum(text), ReferenceChecksum(text));
    }
}

TEST(PageRankChecksumTest, KnownValues)
{
    // Worked out with a separate script written from the published hash.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("info:http://www.example.com/"), QStringLiteral("6540747202")}, // tail of 4
        {QStringLiteral("info:http://host/page"), QStringLiteral("63139779736")},       // tail of 9
    };
    for (const auto &[text, checksum] : cases)
        EXPECT_EQ(PageRankChecksum(text), checksum) << text.toStdString();
}

TEST(PageRankChecksumTest, CharacterAbove255CountsWithItsLowByteOnly)
{
    // U+20AC and U+01AC share their low byte with U+00AC.
    const QString latin = PageRankChecksum(QStringLiteral("info:http://host/\u00ac"));
    EXPECT_EQ(PageRankChecksum(QStringLiteral("info:http://host/\u20ac")), latin);
    EXPECT_EQ(PageRankChecksum(QStringLiteral("info:http://host/\u01ac")), latin);
    EXPECT_NE(PageRankChecksum(QStringLiteral("info:http://host/\u00ad")), latin);
}

// --- the query URL --------------------------------------------------------------

const QString CService = QStringLiteral("http://127.0.0.1:1/tbr");

struct TQueryCase {
    const char16_t *url;
    const char16_t *normalised; // the URL the checksum is computed for
    const char16_t *q;          // the q value that goes out
};

const std::vector<TQueryCase> CQueryCases = {
    {u"host/page", u"http://host/page", u"info:http://host/page"},
    {u"host", u"http://host/", u"info:http://host/"},
    {u"http://host", u"http://host/", u"info:http://host/"},
    {u"http://host/a/", u"http://host/a/", u"info:http://host/a/"},
    {u"https://host/", u"http://https://host/", u"info:http://https://host/"},
    {u"HTTP://host/x", u"http://HTTP://host/x", u"info:http://HTTP://host/x"},
    // Only the first "http://" goes, also when it is not at the start.
    {u"http://host/go?to=http://other/", u"http://host/go?to=http://other/", u"info:http://host/go?to=http://other/"},
    {u"host?to=http://other", u"http://host?to=other/", u"info:http://host?to=other/"},
    // Path and query are encoded as the crawl stores URLs; the checksum is not.
    {u"host/a b", u"http://host/a b", u"info:http://host/a%20b"},
    {u"host/stra\u00dfe/\u20ac", u"http://host/stra\u00dfe/\u20ac", u"info:http://host/stra%C3%9Fe/%E2%82%AC"},
    {u"host/a%20b/100%", u"http://host/a%20b/100%", u"info:http://host/a%20b/100%25"},
    {u"host/x+y?z=a+b", u"http://host/x+y?z=a+b", u"info:http://host/x%2By?z=a+b"},
    {u"host/{a}|^[b]`*?q=<\"x\">", u"http://host/{a}|^[b]`*?q=<\"x\">",
     u"info:http://host/%7Ba%7D%7C%5E%5Bb%5D%60%2A?q=%3C%22x%22%3E"},
    {u"host/a\tb?c=d e", u"http://host/a\tb?c=d e", u"info:http://host/a%09b?c=d%20e"},
    {u"host/p~!$&'();=:@,.-_", u"http://host/p~!$&'();=:@,.-_", u"info:http://host/p~!$&'();=:@,.-_"},
};

TEST(PageRankQueryURLTest, NormalisesEncodesAndSignsTheURL)
{
    for (const TQueryCase &c : CQueryCases) {
        const QString url = QString::fromUtf16(c.url);
        SCOPED_TRACE(url.toStdString());
        const QString expected = CService + QStringLiteral("?client=navclient-auto&features=Rank&ch=")
            + ReferenceChecksum(QStringLiteral("info:") + QString::fromUtf16(c.normalised)) + QStringLiteral("&q=")
            + QString::fromUtf16(c.q);
        EXPECT_EQ(PageRankQueryURL(url, CService), expected);
    }
}

// --- the service ------------------------------------------------------------------

// A PageRank service that answers each queried URL with the body set up for it.
class TPageRankService {
public:
    struct TAnswer {
        int status = 200;
        std::string body;
    };

    explicit TPageRankService(std::map<std::string, TAnswer> answers)
        : FAnswers(std::move(answers))
    {
        FServer.Server().Get("/tbr", [this](const httplib::Request &req, httplib::Response &res) {
            {
                std::lock_guard<std::mutex> lock(FMutex);
                FTarget = req.target;
                FUserAgent = req.get_header_value("User-Agent");
            }
            const auto it = FAnswers.find(req.get_param_value("q"));
            if (it == FAnswers.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.status;
            res.set_content(it->second.body, "text/plain");
        });
    }

    bool Start() { return FServer.Start(); }
    QString URL() const { return FServer.URL(QStringLiteral("/tbr")); }
    std::string Target()
    {
        std::lock_guard<std::mutex> lock(FMutex);
        return FTarget;
    }
    std::string UserAgent()
    {
        std::lock_guard<std::mutex> lock(FMutex);
        return FUserAgent;
    }

private:
    const std::map<std::string, TAnswer> FAnswers;
    std::mutex FMutex;
    std::string FTarget;
    std::string FUserAgent;
    TTestHTTPServer FServer; // last: stops before what its handler uses goes away
};

struct TAnswerCase {
    const char *host; // queried as "host/", one answer per host
    int status;
    const char *body;
    int rank;
};

const std::vector<TAnswerCase> CAnswerCases = {
    {"five", 200, "Rank_1:1:5", 5},
    {"zero", 200, "Rank_1:1:0", 0},
    {"lf", 200, "Rank_1:1:5\n", 5},
    {"crlf", 200, "Rank_1:1:7\r\n", 7},
    {"blank-before", 200, "Rank_1:1: 9", 9},
    {"eleven", 200, "Rank_1:1:11", 11},
    {"negative", 200, "Rank_1:1:-2", -2},
    {"lines", 200, "Rank_1\n1\n3", 3},
    {"empty", 200, "", -1},
    {"colons", 200, ":::", -1},
    {"blanks-and-breaks", 200, " : \r\n ", -1},
    {"letters", 200, "Rank_1:1:x", -1},
    {"blank-after", 200, "Rank_1:1:5 ", -1},
    {"too-big", 200, "Rank_1:1:99999999999", -1},
    {"hex", 200, "Rank_1:1:$A", -1},
    {"open-quote", 200, "Rank_1:\"1:5", -1}, // a quote keeps ":" inside its item
    {"error-status", 500, "Rank_1:1:5", -1},
    {"not-found", 404, "Rank_1:1:5", -1},
};

TEST(GetPageRankTest, ReadsTheRankFromTheAnswer)
{
    std::map<std::string, TPageRankService::TAnswer> answers;
    for (const TAnswerCase &c : CAnswerCases)
        answers[std::string("info:http://") + c.host + "/"] = {c.status, c.body};
    TPageRankService service(answers);
    ASSERT_TRUE(service.Start());

    for (const TAnswerCase &c : CAnswerCases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(GetPageRank(QString::fromLatin1(c.host), service.URL()), c.rank);
    }
}

TEST(GetPageRankTest, SendsTheToolbarQuery)
{
    TPageRankService service({{"info:http://host/a b", {200, "Rank_1:1:4"}}});
    ASSERT_TRUE(service.Start());

    EXPECT_EQ(GetPageRank(QStringLiteral("http://host/a b"), service.URL()), 4);
    const std::string expected = "/tbr?client=navclient-auto&features=Rank&ch="
        + ReferenceChecksum(QStringLiteral("info:http://host/a b")).toStdString() + "&q=info:http://host/a%20b";
    EXPECT_EQ(service.Target(), expected);
    EXPECT_EQ(service.UserAgent(), "Mozilla/4.0 (MSIE 6.0; Windows NT 5.1)");
}

TEST(GetPageRankAnswerTest, GivesTheBodyAsSingleByteText)
{
    // 0x80 is the euro sign in Windows-1252, 0xE4 is "ä".
    TPageRankService service({{"info:http://host/", {200, std::string("Rank_1:1:3 \x80\xE4")}}});
    ASSERT_TRUE(service.Start());

    EXPECT_EQ(GetPageRankAnswer(PageRankQueryURL(QStringLiteral("host"), service.URL())),
              QStringLiteral("Rank_1:1:3 \u20ac\u00e4"));
}

TEST(GetPageRankAnswerTest, FailedRequestGivesNoAnswer)
{
    const QString closed = QStringLiteral("http://127.0.0.1:%1/tbr").arg(TTestHTTPServer::ClosedPort());
    EXPECT_EQ(GetPageRankAnswer(PageRankQueryURL(QStringLiteral("host"), closed)), QString());
    EXPECT_EQ(GetPageRank(QStringLiteral("host"), closed), -1);
}

} // namespace
