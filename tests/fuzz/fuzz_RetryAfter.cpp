// A Retry-After header value as a server may send it: seconds or a date.

#include "uFuzzInput.h"

#include "routines/uHTTPClient.h"

#include <QDateTime>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString value = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const QDateTime now(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    const std::optional<qint64> seconds = RetryAfterSeconds(value, now);
    // Never a negative wait; and nothing read from a value without a digit.
    FUZZ_CHECK(!seconds || *seconds >= 0);
    FUZZ_CHECK(!seconds || std::any_of(value.begin(), value.end(), [](QChar c) { return c.isDigit(); }));
    return 0;
}
