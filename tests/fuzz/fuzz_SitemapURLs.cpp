// Stored sitemap bodies, as a site may send anything as its sitemap.

#include "uFuzzInput.h"

#include "audit/uSitemapURLs.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString stored = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList urls = SitemapPageURLs(stored);
    // Each URL once, none empty, none with blanks around it.
    FUZZ_CHECK(urls.size() == QSet<QString>(urls.begin(), urls.end()).size());
    for (const QString &url : urls)
        FUZZ_CHECK(!url.isEmpty() && url == url.trimmed());
    return 0;
}
