// A stored redirect list, as any file opened may hold it.

#include "uFuzzInput.h"

#include "resultdb/uRedirectList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString stored = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    qsizetype total = 0;
    for (const TRedirectEntry &e : ParseRedirectList(stored)) {
        // Every part is a piece of the text; an entry written again reads back the same.
        total += e.Destination.size() + e.Method.size() + e.Number.size();
        const std::vector<TRedirectEntry> again = ParseRedirectList(RedirectListEntry(e));
        if (!e.Destination.contains(QLatin1String("#|TCS|#")) && !e.Method.contains(QLatin1String("#|TCS|#")) &&
            !e.Number.contains(QLatin1String("#|TCS|#")) && !(e.Destination + e.Method + e.Number).contains(QLatin1Char('\n')) &&
            !(e.Destination + e.Method + e.Number).contains(QLatin1Char('\r')) && !e.Destination.isEmpty()) {
            FUZZ_CHECK(again.size() == 1);
            FUZZ_CHECK(again[0].Destination == e.Destination && again[0].Method == e.Method &&
                       again[0].Number == e.Number && again[0].StatusCode == e.StatusCode);
        }
    }
    FUZZ_CHECK(total <= stored.size());
    return 0;
}
