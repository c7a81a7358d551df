// Character references of page text: any text, decoded as titles,
// descriptions and keywords are.

#include "uFuzzInput.h"

#include "routines/uHTMLEntities.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TFuzzInput in(data, size);
    const QString text = QString::fromUtf8(in.Rest());
    const QString decoded = DecodeHTMLCharacterReferences(text);
    // A reference is never shorter than what it stands for.
    FUZZ_CHECK(decoded.size() <= text.size());
    // Only references are replaced: a text without "&" stays as it is.
    if (!text.contains(QLatin1Char('&')))
        FUZZ_CHECK(decoded == text);
    return 0;
}
