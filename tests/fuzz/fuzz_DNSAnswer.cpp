// A DNS server's answer in wire format, read into the records the domain
// analysis stores.

#include "uFuzzInput.h"

#include "engine/uDNSResolver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TResult<QList<TDNSAnswerRecord>> records =
        ParseDNSAnswer(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    FUZZ_CHECK(records.Ok() || !records.Error().isEmpty());
    return 0;
}
