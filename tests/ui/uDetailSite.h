#pragma once
// Test helper of the detail window tests: a real crawl of a small site on
// 127.0.0.1 (the fixture site's files plus pages made for the windows' edge
// cases), with a DNS server, a whois server and a geo service of the test, so
// that the result database holds every kind of row the windows show. Also a
// tile server and an address lookup for the map.

#include "settings/uAppSettingsObject.h"
#include "fixtures/uCrawlRunner.h"
#include "engine/uDomainCrawler32.h"
#include "fixtures/uFixtureSite.h"
#include "fixtures/uTestDNSServer.h"
#include "fixtures/uTestHTTPServer.h"
#include "fixtures/uTestWhoisServer.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>

#include <mutex>
#include <string>
#include <vector>

// What a crawl of the detail site varies.
struct TDetailSiteOptions
{
    bool StartPageFails = false; // "/" answers 500: the domain row keeps status -1
    bool WithPostalCode = true;
    bool WithCity = true;
    bool DetectHTags = true;
};

inline QByteArray ImageBytes(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QByteArray FavIconBytes()
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(QColor(65, 105, 225, 255));
    for (int i = 0; i < 16; ++i)
        icon.setPixelColor(i, i, QColor(255, 255, 255, 128));
    return ImageBytes(icon, "ICO");
}

inline QByteArray TouchIconBytes()
{
    QImage icon(57, 57, QImage::Format_Grayscale8);
    for (int y = 0; y < 57; ++y)
        for (int x = 0; x < 57; ++x)
            icon.setPixel(x, y, qRgb(x * 4, x * 4, x * 4));
    return ImageBytes(icon, "PNG");
}

inline const char *DetailStartPage()
{
    return "<!DOCTYPE html><html><head><title>Detail start</title>"
           "<meta name=\"robots\" content=\"all\">"
           "<meta name=\"robots\" content=\"noindex, nofollow\">"
           "<meta name=\"x-robots\" content=\"\">"
           "<meta name=\"description\" content=\"Start of the detail site\">"
           "<meta name=\"keywords\" content=\"alpha,  beta,, gamma\">"
           "</head><body><h1>One</h1><h3>Three</h3><h3>Three again</h3>"
           "<a href=\"/index.html\" title=\"Fixture home\" rel=\"next\">Fixture home</a>\n"
           "<a href=\"/it's.html\">Quote</a>\n"
           "<a href=\"/no-links.html\">No links</a>\n"
           "<a href=\"/doc.pdf\">PDF</a>\n"
           "<a href=\"/moved\">Moved</a>\n"
           "<img src=\"/img/logo.png\" alt=\"Logo\" title=\"The logo\" width=\"32\" height=\"16\" style=\"border:0\">\n"
           "<a href=\"http://127.0.0.2:1/away.html\">Away</a>\n"
           "</body></html>";
}

// The site, the geo service and, for the map, a tile server and an address
// lookup, all on one server; requests to the map services are recorded.
class TDetailSite
{
public:
    explicit TDetailSite(const TDetailSiteOptions &options = {}) : FOptions(options) {}

    struct TMapRequest
    {
        std::string Path, Query, UserAgent;
    };

    bool Start()
    {
        auto &s = Server.Server();
        s.Get("/", [this](const httplib::Request &, httplib::Response &res) {
            if (FOptions.StartPageFails) {
                res.status = 500;
                return;
            }
            res.set_content(DetailStartPage(), "text/html; charset=UTF-8");
        });
        s.Get("/it's.html", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><head><title>It's quoted</title></head><body>"
                            "<a href=\"/no-links.html\">No links</a></body></html>",
                            "text/html; charset=UTF-8");
        });
        s.Get("/no-links.html", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><head><title>Nothing links from here</title></head><body>plain</body></html>",
                            "text/html; charset=UTF-8");
        });
        s.Get("/doc.pdf", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("%PDF-1.4\n%%EOF\n", "application/pdf");
        });
        s.Get("/moved", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/about.html", 301); });
        s.Get("/robots.txt", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("User-agent: *\nDisallow: /private/\n", "text/plain");
        });
        s.Get("/humans.txt", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("/* TEAM */\nDeveloper: A. Person\nLocation: Berlin\n", "text/plain");
        });
        s.Get("/favicon.ico", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(FavIconBytes().toStdString(), "image/x-icon");
        });
        s.Get("/apple-touch-icon.png", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(TouchIconBytes().toStdString(), "image/png");
        });
        s.Get("/geo/v3/ip-city/", [this](const httplib::Request &req, httplib::Response &res) {
            std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Response><statusCode>OK</statusCode>"
                              "<statusMessage>Found</statusMessage><ipAddress>" +
                              req.get_param_value("ip") + "</ipAddress><countryCode>DE</countryCode>"
                              "<countryName>Germany</countryName><regionName>Berlin</regionName>";
            if (FOptions.WithCity)
                xml += "<cityName>Berlin</cityName>";
            if (FOptions.WithPostalCode)
                xml += "<zipCode>10115</zipCode>";
            xml += "<latitude>52.52</latitude><longitude>13.405</longitude><timeZone>+01:00</timeZone></Response>";
            res.set_content(xml, "application/xml");
        });
        // The map: tiles of one colour per zoom level, and an address lookup
        // that knows Berlin only.
        s.Get(R"(/tiles/(\d+)/(\d+)/(\d+)\.png)", [this](const httplib::Request &req, httplib::Response &res) {
            Record(req);
            QImage tile(256, 256, QImage::Format_RGB32);
            tile.fill(QColor(170, 211, 223));
            for (int i = 0; i < 256; i += 32)
                for (int j = 0; j < 256; ++j) {
                    tile.setPixelColor(i, j, QColor(120, 120, 120));
                    tile.setPixelColor(j, i, QColor(120, 120, 120));
                }
            res.set_content(ImageBytes(tile, "PNG").toStdString(), "image/png");
        });
        s.Get("/search", [this](const httplib::Request &req, httplib::Response &res) {
            Record(req);
            if (req.get_param_value("q").find("Berlin") != std::string::npos && !GeocoderFinds.empty())
                res.set_content(GeocoderFinds, "application/json");
            else
                res.set_content("[]", "application/json");
        });
        ServeFixtureSiteFiles(s);
        return Server.Start();
    }

    QString StartURL() const { return Server.URL("/"); }

    std::vector<TMapRequest> MapRequests()
    {
        std::lock_guard<std::mutex> lock(FMutex);
        return FMapRequests;
    }

    // What the address lookup answers for Berlin; "" answers nothing found.
    std::string GeocoderFinds = R"([{"place_id":1,"lat":"52.5170365","lon":"13.3888599","display_name":"Berlin"}])";
    TTestHTTPServer Server;

private:
    void Record(const httplib::Request &req)
    {
        std::string query;
        for (const auto &[k, v] : req.params)
            query += k + "=" + v + "&";
        std::lock_guard<std::mutex> lock(FMutex);
        FMapRequests.push_back({req.path, query, req.get_header_value("User-Agent")});
    }

    TDetailSiteOptions FOptions;
    std::mutex FMutex;
    std::vector<TMapRequest> FMapRequests;
};

// Crawls the site with every outside service of the test; returns the result
// database (empty when the crawl did not end). AppSettings must exist.
inline QString CrawlDetailSite(TDetailSite &site, const TDetailSiteOptions &options, TDomainCrawler &crawler)
{
    TTestDNSServer dns;
    dns.Records = {"A 192.0.2.12", "AAAA 2001:db8::2", "NS ns.example.test.", "MX 10 mx.example.test."};
    TTestWhoisServer whois;
    whois.Answer = "Domain Name: 127.0.0.1\r\nRegistrar: Loopback Registry\r\n";
    if (!dns.Start() || !whois.Start())
        return QString();
    AppSettings->FNumberOfThreads = 3;
    AppSettings->FThreadCreationDelay = 0;
    AppSettings->FHTTPConnectionRetries = 1;
    AppSettings->FHTTPConnectionReadTimeOut = 3000;
    AppSettings->FHTTPConnectionTimeOut = 3000;
    AppSettings->FDetectH1toH6Tags = options.DetectHTags;
    AppSettings->FGeoIpInfoApiKey = QStringLiteral("test-key");
    AppSettings->FGeoIpInfoAnalysationDepth = 1;
    AppSettings->FDNSServer = dns.Address();
    AppSettings->FWhoisServer = whois.Address();
    AppSettings->FWhoisServerDE = whois.Address();
    AppSettings->FGeoIpInfoServiceURL = site.Server.URL("/geo/v3/");
    AppSettings->FPageRankServiceURL = QStringLiteral("http://127.0.0.1:%1/tbr").arg(TTestHTTPServer::ClosedPort());
    // The controller takes its settings from AppSettings when the runner resets it.
    TCrawlRunner runner(crawler);
    if (!runner.Run(site.StartURL(), 120))
        return QString();
    return crawler.FResultDataBaseFileName;
}
