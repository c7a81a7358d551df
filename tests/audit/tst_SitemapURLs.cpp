// The page URLs read from stored sitemap bodies.

#include "audit/uSitemapURLs.h"

#include <gtest/gtest.h>

namespace {

// One case: the stored text handed to SitemapPageURLs and the page URLs it should return.
struct TSitemapCase
{
    const char *Name;
    // Bodies each followed by the separator; an empty QString stands for nothing stored.
    QString Stored;
    // Compared in order, so the order is part of the expectation: a URL comes once, where it first
    // appears ("two bodies" expects 1, then 2).
    QStringList Expected;
};

TEST(SitemapURLs, ReadsThePagesOfEachKindOfSitemap)
{
    // Every body in Stored ends with this separator, the last one included.
    const QString sep = QStringLiteral("#|SMS|#");
    // Expected: loc text is trimmed and "&amp;" is decoded; only URL lines of a text sitemap
    // count; a damaged body keeps the entries before the damage.
    const std::vector<TSitemapCase> cases = {
        {"url set", QStringLiteral("<?xml version=\"1.0\"?><urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">"
                                   "<url><loc> http://a.test/ </loc><lastmod>2026-01-01</lastmod></url>"
                                   "<url><loc>http://a.test/b?x=1&amp;y=2</loc></url></urlset>") + sep,
         {"http://a.test/", "http://a.test/b?x=1&y=2"}},
        {"index names sitemaps, not pages",
         QStringLiteral("<sitemapindex><sitemap><loc>http://a.test/s2.xml</loc></sitemap></sitemapindex>") + sep, {}},
        {"two bodies, a repeat once",
         QStringLiteral("<urlset><url><loc>http://a.test/1</loc></url></urlset>") + sep +
             QStringLiteral("<urlset><url><loc>http://a.test/2</loc></url><url><loc>http://a.test/1</loc></url></urlset>") + sep,
         {"http://a.test/1", "http://a.test/2"}},
        {"text sitemap", QStringLiteral("http://a.test/1\r\nnot a url\nhttps://a.test/2\n") + sep,
         {"http://a.test/1", "https://a.test/2"}},
        {"an error page stored as the default sitemap",
         QStringLiteral("<!DOCTYPE html><html><body><h1>Not Found</h1><a href=\"http://a.test/\">home</a></body></html>") + sep, {}},
        {"damaged after the first entry",
         QStringLiteral("<urlset><url><loc>http://a.test/1</loc></url><url><loc>http://a.test/2</lo") + sep,
         {"http://a.test/1"}},
        {"nothing stored", QString(), {}},
    };
    // EXPECT_EQ does not stop the loop, so every case runs, and a failure prints its Name.
    for (const TSitemapCase &c : cases)
        EXPECT_EQ(SitemapPageURLs(c.Stored), c.Expected) << c.Name;
}

} // namespace
