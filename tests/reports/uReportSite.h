#pragma once
// Test helper of the report tests: a site on 127.0.0.1 whose crawl gives every
// kind of row the reports show, with values the tests know:
//   /                start page: title, description, the keywords
//                    "alpha, beta,,  gamma", a robots tag, a canonical link, META
//                    tags (one with empty content), H1/H2/H2, links to every page
//                    below (/a.html twice) and to an address outside the site
//   /a.html /b.html /c.html   "Shared Title", "shared title" (the same title in
//                    other letters), "Shared Title"; description "Shared
//                    description" on a and c; keywords "beta, Delta" on a
//   /no-title.html   no title tag (title length 0)
//   /alternate.html  an alternate link, no canonical link
//   /base.html       a base tag
//   /missing.html    404, /gone.html 410
//   /moved           301 to /a.html
//   /doc.pdf         a PDF file
//   /many.html       links to /many/1.html ... /many/35.html, each with a title of
//                    its own and empty description and keywords tags (lists
//                    longer than their cap; a page without the tag has no
//                    measured length and is not listed)
// and robots.txt and humans.txt. Outside services point at closed loopback ports.

#include "fixtures/uLoopbackServices.h"
#include "settings/uAppSettingsObject.h"
#include "fixtures/uCrawlRunner.h"
#include "engine/uDomainCrawler32.h"
#include "fixtures/uTestHTTPServer.h"

#include <QString>

#include <string>

namespace ReportSite {

constexpr int ManyPages = 35;

inline std::string Page(const std::string &head, const std::string &body)
{
    return "<!DOCTYPE html><html><head>" + head + "</head><body>" + body + "</body></html>";
}

inline void Serve(httplib::Server &s)
{
    const auto html = [&s](const char *path, std::string content) {
        s.Get(path, [content](const httplib::Request &, httplib::Response &res) {
            res.set_content(content, "text/html; charset=UTF-8");
        });
    };
    html("/", Page("<title>Report start</title>"
                   "<meta name=\"description\" content=\"Start of the report site\">"
                   "<meta name=\"keywords\" content=\"alpha, beta,,  gamma\">"
                   "<meta name=\"robots\" content=\"noindex, nofollow\">"
                   "<meta name=\"x-empty\" content=\"\">"
                   "<link rel=\"canonical\" href=\"/\">",
                   "<h1>Start</h1><h2>Two</h2><h2>Two again</h2>"
                   "<a href=\"/a.html\">A</a> <a href=\"/b.html\">B</a> <a href=\"/c.html\">C</a>"
                   "<a href=\"/no-title.html\">No title</a> <a href=\"/alternate.html\">Alternate</a>"
                   "<a href=\"/base.html\">Base</a> <a href=\"/missing.html\">Missing</a>"
                   "<a href=\"/gone.html\">Gone</a> <a href=\"/moved\">Moved</a> <a href=\"/doc.pdf\">PDF</a>"
                   "<a href=\"/many.html\">Many</a> <a href=\"/a.html\">A again</a>"
                   "<a href=\"http://127.0.0.2:1/away.html\">Away</a>"));
    html("/a.html", Page("<title>Shared Title</title><meta name=\"description\" content=\"Shared description\">"
                         "<meta name=\"keywords\" content=\"beta, Delta\">",
                         "<a href=\"/\">home</a>"));
    html("/b.html", Page("<title>shared title</title>", "<a href=\"/\">home</a>"));
    html("/c.html", Page("<title>Shared Title</title><meta name=\"description\" content=\"Shared description\">",
                         "<a href=\"/\">home</a>"));
    html("/no-title.html", Page("", "<p>nothing</p>"));
    html("/alternate.html", Page("<title>Alternate</title><link rel=\"alternate\" hreflang=\"de\" href=\"/de.html\">",
                                 "<p>alternate</p>"));
    html("/base.html", Page("<title>Base</title><base href=\"/\">", "<p>base</p>"));
    std::string many;
    for (int i = 1; i <= ManyPages; ++i)
        many += "<a href=\"/many/" + std::to_string(i) + ".html\">" + std::to_string(i) + "</a> ";
    html("/many.html", Page("<title>Many</title>", many));
    s.Get(R"(/many/(\d+)\.html)", [](const httplib::Request &req, httplib::Response &res) {
        res.set_content(Page("<title>Many page " + std::string(req.matches[1]) +
                                 "</title><meta name=\"description\" content=\"\"><meta name=\"keywords\" content=\"\">",
                             "<p>one of many</p>"),
                        "text/html; charset=UTF-8");
    });
    s.Get("/missing.html", [](const httplib::Request &, httplib::Response &res) { res.status = 404; });
    s.Get("/gone.html", [](const httplib::Request &, httplib::Response &res) { res.status = 410; });
    s.Get("/moved", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/a.html", 301); });
    s.Get("/doc.pdf", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("%PDF-1.4\n%%EOF\n", "application/pdf");
    });
    s.Get("/robots.txt", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("User-agent: *\nDisallow: /private/\n", "text/plain");
    });
    s.Get("/humans.txt", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("/* TEAM */\nDeveloper: A. Person\n", "text/plain");
    });
}

// Crawls the site into a new result database; returns its file (empty when
// the crawl did not end). AppSettings must exist.
inline QString Crawl(TTestHTTPServer &server)
{
    AppSettings->FNumberOfThreads = 3;
    AppSettings->FThreadCreationDelay = 0;
    AppSettings->FHTTPConnectionRetries = 1;
    AppSettings->FHTTPConnectionReadTimeOut = 3000;
    AppSettings->FHTTPConnectionTimeOut = 3000;
    AppSettings->FDetectH1toH6Tags = true;
    UseLoopbackServices(*AppSettings);
    return CrawlIntoNewFile(server.URL("/"));
}

} // namespace ReportSite
