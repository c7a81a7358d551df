/*
 * Tests the IP geo lookups GetCountryGeoInfo and GetCityGeoInfo against a small HTTP service on
 * loopback. TGeoService serves both lookup paths with one handler. The handler records the last
 * request under a mutex and answers each "ip" parameter with the status and body set up for it, or
 * with 404. Each table case calls one lookup on a record whose ten fields all hold "old" and then
 * compares every field, so a case shows which fields were set and which were cleared. Further
 * tests check the exact query that is sent and a service that cannot be reached.
 */
#include "routines/uIPGeoInfo.h"
#include "fixtures/uTestHTTPServer.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A full city answer. The expected row wants the non-ASCII city name as one character, so the
// lookup must read the body as UTF-8.
const char CCityAnswer[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Response>
	<statusCode>OK</statusCode>
	<statusMessage></statusMessage>
	<ipAddress>192.0.2.7</ipAddress>
	<countryCode>DE</countryCode>
	<countryName>Germany</countryName>
	<regionName>Nordrhein-Westfalen</regionName>
	<cityName>Köln</cityName>
	<zipCode>50667</zipCode>
	<latitude>50.9333</latitude>
	<longitude>6.95</longitude>
	<timeZone>+01:00</timeZone>
</Response>)";

// This answer carries country elements only. The expected row wants every other field emptied
// rather than left at "old".
const char CCountryAnswer[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Response>
	<statusCode>OK</statusCode>
	<statusMessage></statusMessage>
	<ipAddress>192.0.2.8</ipAddress>
	<countryCode>FR</countryCode>
	<countryName>France</countryName>
</Response>)";

// Element names in other letter cases, as some answers write them.
const char CMixedCaseAnswer[] = "<Response><StatusMessage>fine</StatusMessage><IPADDRESS>192.0.2.9</IPADDRESS>"
                                "<CountryCode>AT</CountryCode><CityName>Wien</CityName><TIMEZONE>+01:00</TIMEZONE>"
                                "</Response>";

// The expected row shows that Status is filled from statusMessage, not from statusCode, and that
// an empty element gives an empty field.
const char CErrorAnswer[] = "<Response><statusCode>ERROR</statusCode>"
                            "<statusMessage>Invalid API key.</statusMessage><ipAddress>192.0.2.10</ipAddress>"
                            "<countryCode></countryCode></Response>";

// A geo service on loopback that answers each address with the answer set up
// for it and remembers what it was asked.
class TGeoService {
public:
    // Status and body the handler returns for one address; the status is 200 unless set.
    struct TAnswer {
        int status = 200;
        std::string body;
    };
    // Copy of the last request as the handler saw it.
    struct TRequest {
        std::string path;
        std::string key;
        std::string ip;
        std::string query; // everything after "?", as sent
    };

    explicit TGeoService(std::map<std::string, TAnswer> answers)
        : FAnswers(std::move(answers))
    {
        // Runs on the server's own thread, so FLast is written only while FMutex is held. Last
        // reads it under the same lock.
        const auto handler = [this](const httplib::Request &req, httplib::Response &res) {
            {
                std::lock_guard<std::mutex> lock(FMutex);
                // The query is cut from the raw target so that a test sees the percent-encoding as
                // sent, while get_param_value gives the decoded key and ip.
                const auto q = req.target.find('?');
                FLast = {req.path, req.get_param_value("key"), req.get_param_value("ip"),
                         q == std::string::npos ? std::string() : req.target.substr(q + 1)};
            }
            // FAnswers is const and filled before the routes exist, so it is read without the
            // lock.
            const auto it = FAnswers.find(req.get_param_value("ip"));
            // An address without a prepared answer gets 404 and no body.
            if (it == FAnswers.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.status;
            res.set_content(it->second.body, "text/xml; charset=UTF-8");
        };
        // Both lookup paths share one handler, and the recorded path tells which one a lookup
        // used.
        FServer.Server().Get("/v3/ip-country/", handler);
        FServer.Server().Get("/v3/ip-city/", handler);
    }

    bool Start() { return FServer.Start(); }
    // Base URL handed to the lookups. It ends in "/v3/", and the expected paths show that the
    // lookups append "ip-country/" or "ip-city/".
    QString URL() const { return FServer.URL(QStringLiteral("/v3/")); }
    // Returns a copy taken under the lock, so the copy stays valid while the server thread handles
    // later requests.
    TRequest Last()
    {
        std::lock_guard<std::mutex> lock(FMutex);
        return FLast;
    }

private:
    const std::map<std::string, TAnswer> FAnswers;
    std::mutex FMutex;
    TRequest FLast;
    TTestHTTPServer FServer; // last: stops before what its handler uses goes away
};

// A record whose every field holds a mark, to see which fields a lookup set.
TGeoInfo MarkedRecord()
{
    // All ten fields start as "old", so a field that still holds it after a lookup was not
    // written.
    const QString m = QStringLiteral("old");
    return {m, m, m, m, m, m, m, m, m, m};
}

std::vector<QString> Fields(const TGeoInfo &g)
{
    // Same field order as the expected vectors of the table.
    return {g.IP, g.Status, g.CountryCode, g.CountryName, g.RegionCode,
            g.City, g.ZipPostalCode, g.Latitude, g.Longitude, g.TimezoneOffset};
}

enum TDepth { dCountry, dCity };

struct TLookupCase {
    const char *name;
    TDepth depth;
    const char *ip;
    int status;
    const char *body;
    // IP, Status, CountryCode, CountryName, RegionCode, City, ZipPostalCode,
    // Latitude, Longitude, TimezoneOffset
    std::vector<QString> expected;
};

// Expected when a lookup must not touch the record.
const std::vector<QString> CUnchanged(10, QStringLiteral("old"));
// Expected when a lookup clears every field, IP included.
const std::vector<QString> CAllEmpty(10, QString());

// Each case has its own address, so one service answers them all. The rows show three outcomes. A
// 200 answer with XML sets every field, empty where its element is missing. A 200 body with no
// usable element clears all fields. An empty body or a non-200 status leaves the record alone.
const std::vector<TLookupCase> CLookupCases = {
    {"city answer", dCity, "192.0.2.7", 200, CCityAnswer,
     {"192.0.2.7", "", "DE", "Germany", "Nordrhein-Westfalen", QStringLiteral("K\u00f6ln"), "50667", "50.9333",
      "6.95", "+01:00"}},
    {"country answer", dCountry, "192.0.2.8", 200, CCountryAnswer,
     {"192.0.2.8", "", "FR", "France", "", "", "", "", "", ""}},
    {"letter case", dCity, "192.0.2.9", 200, CMixedCaseAnswer,
     {"192.0.2.9", "fine", "AT", "", "", "Wien", "", "", "", "+01:00"}},
    {"status message", dCountry, "192.0.2.10", 200, CErrorAnswer,
     {"192.0.2.10", "Invalid API key.", "", "", "", "", "", "", "", ""}},
    {"start tag without a following <", dCity, "192.0.2.11", 200, "<cityName>Bonn",
     CAllEmpty},
    {"not XML", dCity, "192.0.2.12", 200, "Service temporarily unavailable", CAllEmpty},
    {"empty body", dCity, "192.0.2.13", 200, "", CUnchanged},
    {"error status", dCity, "192.0.2.14", 500, CCityAnswer, CUnchanged},
    {"not found status", dCountry, "192.0.2.15", 404, CCountryAnswer, CUnchanged},
};

TEST(GeoInfoTest, FillsTheRecordFromTheAnswer)
{
    // One prepared answer per case, keyed by the case's address.
    std::map<std::string, TGeoService::TAnswer> answers;
    for (const TLookupCase &c : CLookupCases)
        answers[c.ip] = {c.status, c.body};
    TGeoService service(answers);
    ASSERT_TRUE(service.Start());

    for (const TLookupCase &c : CLookupCases) {
        SCOPED_TRACE(c.name);
        // A fresh marked record per case, so an earlier case cannot hide a field that this one
        // leaves untouched.
        TGeoInfo geo = MarkedRecord();
        const QString ip = QString::fromLatin1(c.ip);
        if (c.depth == dCountry)
            GetCountryGeoInfo(QStringLiteral("k"), ip, geo, service.URL());
        else
            GetCityGeoInfo(QStringLiteral("k"), ip, geo, service.URL());
        EXPECT_EQ(Fields(geo), c.expected);
        // The depth picks the service path. Last holds the request this case just made, because
        // the lookups run one after another.
        EXPECT_EQ(service.Last().path, c.depth == dCountry ? "/v3/ip-country/" : "/v3/ip-city/");
    }
}

TEST(GeoInfoTest, SendsKeyAndAddress)
{
    TGeoService service({{"192.0.2.7", {200, CCityAnswer}}});
    ASSERT_TRUE(service.Start());

    struct TCase {
        QString serviceURL;
        QString key;
        const char *query;
    };
    // The expected query fixes the order key, timezone, format, ip. The second case drops the
    // closing "/" and still expects the same path, so the lookup adds it. In the third case "&",
    // space and "#" are percent-encoded, so the ip parameter still arrives whole.
    const std::vector<TCase> cases = {
        {service.URL(), QStringLiteral("0123abcd"), "key=0123abcd&timezone=true&format=xml&ip=192.0.2.7"},
        // The base address without its closing "/".
        {service.URL().chopped(1), QStringLiteral("0123abcd"), "key=0123abcd&timezone=true&format=xml&ip=192.0.2.7"},
        // A mistyped key stays one value and cannot cut the address off the query.
        {service.URL(), QStringLiteral("a&b #c"), "key=a%26b%20%23c&timezone=true&format=xml&ip=192.0.2.7"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.query);
        TGeoInfo geo;
        GetCityGeoInfo(c.key, QStringLiteral("192.0.2.7"), geo, c.serviceURL);
        const TGeoService::TRequest request = service.Last();
        EXPECT_EQ(request.path, "/v3/ip-city/");
        EXPECT_EQ(request.query, c.query);
        // The service decodes the key again, so it must equal the key as given.
        EXPECT_EQ(request.key, c.key.toStdString());
        EXPECT_EQ(request.ip, "192.0.2.7");
        EXPECT_EQ(geo.City, QStringLiteral("K\u00f6ln"));
    }
}

TEST(GeoInfoTest, UnreachableServiceLeavesTheRecordAlone)
{
    // A port from the fixture where nothing answers, so the connection fails.
    const QString closed = QStringLiteral("http://127.0.0.1:%1/v3/").arg(TTestHTTPServer::ClosedPort());
    TGeoInfo country = MarkedRecord();
    TGeoInfo city = MarkedRecord();
    GetCountryGeoInfo(QStringLiteral("k"), QStringLiteral("192.0.2.7"), country, closed);
    GetCityGeoInfo(QStringLiteral("k"), QStringLiteral("192.0.2.7"), city, closed);
    // A failed connection must leave every field at "old", at both depths.
    EXPECT_EQ(Fields(country), CUnchanged);
    EXPECT_EQ(Fields(city), CUnchanged);
}

} // namespace
