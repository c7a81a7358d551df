// A DNS server's answer in wire format, read into the records the domain
// analysis stores.

#include "uFuzzInput.h"

#include "engine/uDNSResolver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QList<TDNSAnswerRecord> records;
    QString error;
    const bool read = ParseDNSAnswer(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &records, &error);
    FUZZ_CHECK(read || (!error.isEmpty() && records.isEmpty()));
    return 0;
}
