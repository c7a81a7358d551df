// URL preparation and encoding: a start URL, a current page, a base tag, a
// candidate kind and a candidate text, all from the input.

#include "uFuzzInput.h"

#include "routines/uGlobalRoutines.h"
#include "routines/uURLEncoding.h"
#include "engine/uURLPreparation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TFuzzInput in(data, size);
    TURLPreparationContext context;
    context.FRootURL = QString::fromUtf8(in.Part('\n'));
    context.FCurrentURL = QString::fromUtf8(in.Part('\n'));
    context.FTempTagBase = QString::fromUtf8(in.Part('\n'));
    context.FParsedURLProtocol = GetURLProtocol(context.FRootURL);
    const int kind = int(ckLinkTag + in.Choice(7)); // 1001 to 1006, and one unknown kind
    const QString text = QString::fromUtf8(in.Rest());

    TURLPreparationContext single = context;
    const QString prepared = PrepareURL(single, text);
    QString encoded;
    if (URLEncode(prepared, &encoded))
        FUZZ_CHECK(!encoded.isEmpty());
    ValidURL(prepared.toUpper());
    IsBlockedCandidateText(text);
    for (const QString &url : ExtractURLCandidates(context, text, kind, nullptr)) {
        FUZZ_CHECK(!url.isEmpty() && url.size() <= MaxCandidateURLLength(url));
        StripURLAnchorAndParams(url, false);
    }
    return 0;
}
