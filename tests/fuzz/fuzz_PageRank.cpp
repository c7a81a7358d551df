// The PageRank service's answer, and the query built for a URL from a page.

#include "uFuzzInput.h"

#include "routines/uCharsetDecoder.h"
#include "routines/uGooglePR.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TFuzzInput in(data, size);
    const QString url = QString::fromUtf8(in.Part('\n'));
    const QString answer = DecodeText(in.Rest(), QString()).Text;
    PageRankOfAnswer(answer);
    FUZZ_CHECK(PageRankChecksum(url).startsWith(QLatin1Char('6')));
    FUZZ_CHECK(PageRankQueryURL(url, QStringLiteral("http://127.0.0.1:1/tbr")).startsWith(QLatin1String("http://")));
    return 0;
}
