// The "Sitemap: " lines of a robots.txt, read from any bytes.

#include "uFuzzInput.h"

#include "routines/uCharsetDecoder.h"
#include "engine/uDomainWorker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = DecodeText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), QString()).Text;
    qsizetype total = 0;
    for (const QString &url : SitemapURLsOfRobotsTxt(text)) {
        // A URL ends before the first line feed from its tenth character on
        // (a shorter one runs on into the next line, as robots.txt has always been read).
        FUZZ_CHECK(!url.isEmpty() && url.indexOf(QLatin1Char('\n'), 9) < 0);
        total += url.size();
    }
    FUZZ_CHECK(total <= text.size());
    return 0;
}
