// Page analysis of any bytes, served as each type it parses and with each kind
// of charset header, every candidate text then taken through admission's
// extraction, preparation and encoding.

#include "uFuzzInput.h"

#include "routines/uGlobalRoutines.h"
#include "engine/uPageAnalysis.h"
#include "engine/uURLPreparation.h"

#include <map>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TFuzzInput in(data, size);
    static const char *const types[] = {"text/html", "text/css", "application/xml", "application/x-httpd-php"};
    static const char *const charsets[] = {"", "UTF-8", "ISO-8859-1", "windows-1252", "UTF-16", "x-unknown"};
    TURLWorkerState s;
    s.FCurrentURL = QStringLiteral("http://127.0.0.1/dir/page.html");
    s.FUpperCaseCurrentURL = s.FCurrentURL.toUpper();
    s.FCurrentURLLevel = 2;
    s.FCurrentHTTPStatus = 200;
    s.FCurrentMimeType = QString::fromLatin1(types[in.Choice(std::size(types))]);
    s.FCurrentCharset = QString::fromLatin1(charsets[in.Choice(std::size(charsets))]);
    s.FURLSource = in.Rest();

    TURLPreparationContext context;
    context.FRootURL = QStringLiteral("http://127.0.0.1/");
    context.FCurrentURL = s.FCurrentURL;
    context.FParsedURLProtocol = QStringLiteral("http");
    std::map<quint16, qsizetype> textPerKind;
    TGlobalAnalysisData global;
    AnalysePage(s, TPageAnalysisSettings(), global, [&](const QString &text, quint16 kind) {
        textPerKind[kind] += text.size();
        FUZZ_CHECK(LinkSourceOf(text).size() <= MaxLinkSourceLength);
        if (IsBlockedCandidateText(text))
            return;
        for (const QString &url : ExtractURLCandidates(context, text, kind, nullptr)) {
            FUZZ_CHECK(!url.isEmpty() && url.size() <= MaxCandidateURLLength(url));
            StripURLAnchorAndParams(url, true);
        }
    });
    // The texts of one kind never overlap: together they are no longer than the page.
    for (const auto &[kind, length] : textPerKind)
        FUZZ_CHECK(length <= s.FCurrentSiteSize);
    return 0;
}
