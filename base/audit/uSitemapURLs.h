#pragma once
// The page URLs a site's sitemaps list, read from the bodies the crawl stored
// (the domain row's SITEMAPCONTENTLIST: each body followed by "#|SMS|#").
// XML sitemaps give the <loc> of each <url>; a sitemap index's own entries
// name sitemaps, not pages, and are left out. A body that is not XML is read
// as a text sitemap: one URL per line.

#include <QStringList>

QStringList SitemapPageURLs(const QString &storedContents);
