// A whois server's answer as text.

#include "uFuzzInput.h"

#include "routines/uCharsetDecoder.h"
#include "engine/uWhoisClient.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = WhoisAnswerText(answer);
    // Plain ASCII that names no character set comes back as it is.
    if (std::all_of(answer.begin(), answer.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }) &&
        DeclaredCharset(answer).isEmpty())
        FUZZ_CHECK(text == QString::fromLatin1(answer));
    return 0;
}
