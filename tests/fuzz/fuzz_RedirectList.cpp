// A stored redirect list, as any file opened may hold it.

#include "uFuzzInput.h"

#include "resultdb/uRedirectList.h"

namespace {

bool Plain(const QString &part)
{
    return !part.contains(QLatin1Char('|')) && !part.contains(QLatin1Char('\r')) && !part.contains(QLatin1Char('\n'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString stored = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    qsizetype total = 0;
    for (const TRedirectEntry &e : ParseRedirectList(stored)) {
        // Every part is a piece of the text.
        total += e.Destination.size() + e.Method.size() + e.Number.size();
        // Written again, an entry is one entry whatever its destination holds;
        // the parts the crawl writes itself read back the same.
        if (e.Destination.isEmpty() || !Plain(e.Method) || !Plain(e.Number))
            continue;
        const std::vector<TRedirectEntry> again = ParseRedirectList(RedirectListEntry(e));
        FUZZ_CHECK(again.size() == 1);
        FUZZ_CHECK(again[0].Method == e.Method && again[0].Number == e.Number && again[0].StatusCode == e.StatusCode);
        FUZZ_CHECK(!Plain(e.Destination) || again[0].Destination == e.Destination);
    }
    FUZZ_CHECK(total <= stored.size());
    return 0;
}
